// TFitResult: what a fit found, as ROOT's TH1::Fit gives it with option "S": the parameters,
// their errors (and MINOS errors with "E"), the covariance, the chi2 and its degrees of freedom,
// the status, and ROOT's printout of it.
#pragma once

#include "RtypesCore.h"
#include "TMatrixDSym.h"

#include <string>
#include <vector>

class TFitResult {
public:
  TFitResult() = default;

  /// As Minuit2's: 0 a converged fit with a positive covariance, 1 the covariance had to be made
  /// positive, 3 the distance to the minimum stayed above its goal, 4 the search failed.
  Int_t Status() const { return _status; }
  Bool_t IsValid() const { return _valid; }
  Bool_t IsEmpty() const { return _params.empty(); }
  /// The chi2 at the minimum (for likelihood fits the Baker-Cousins chi2, twice the minimum).
  Double_t Chi2() const { return _chi2; }
  UInt_t Ndf() const { return static_cast<UInt_t>(_ndf < 0 ? 0 : _ndf); }
  Double_t Prob() const;
  Double_t MinFcnValue() const { return _fval; }
  Double_t Edm() const { return _edm; }
  UInt_t NCalls() const { return static_cast<UInt_t>(_ncalls); }
  UInt_t NPar() const { return static_cast<UInt_t>(_params.size()); }
  UInt_t NFreeParameters() const;
  UInt_t NTotalParameters() const { return NPar(); }
  Double_t Parameter(UInt_t i) const { return i < _params.size() ? _params[i] : 0.0; }
  Double_t ParError(UInt_t i) const { return i < _errors.size() ? _errors[i] : 0.0; }
  Double_t Error(UInt_t i) const { return ParError(i); }
  const std::vector<double>& Parameters() const { return _params; }
  const std::vector<double>& Errors() const { return _errors; }
  const Double_t* GetParams() const { return _params.data(); }
  const Double_t* GetErrors() const { return _errors.data(); }
  std::string ParName(UInt_t i) const { return i < _names.size() ? _names[i] : ""; }
  std::string GetParameterName(UInt_t i) const { return ParName(i); }
  Bool_t IsParameterFixed(UInt_t i) const { return i < _fixed.size() && _fixed[i]; }
  Bool_t IsParameterBound(UInt_t i) const { return i < _bound.size() && _bound[i]; }
  /// MINOS errors: lower (negative) and upper; the parabolic error when there are none.
  Bool_t HasMinosError(UInt_t i) const { return _minos && i < _params.size() && !_fixed[i]; }
  Double_t LowerError(UInt_t i) const { return HasMinosError(i) ? _lower[i] : -ParError(i); }
  Double_t UpperError(UInt_t i) const { return HasMinosError(i) ? _upper[i] : ParError(i); }
  Double_t CovMatrix(UInt_t i, UInt_t j) const;
  Double_t Correlation(UInt_t i, UInt_t j) const;
  TMatrixDSym GetCovarianceMatrix() const;
  TMatrixDSym GetCorrelationMatrix() const;
  /// ROOT's printout of a fit; option "V" adds the covariance and correlation matrices.
  void Print(Option_t* option = "") const;

  /// Fills the result (Not in ROOT, where the fitter does).
  struct filling {
    Int_t status = 0;
    bool valid = false;
    double chi2 = 0.0, fval = 0.0, edm = 0.0;
    int ndf = 0, ncalls = 0;
    bool likelihood = false, minos = false;
    std::vector<double> params, errors, covariance, lower, upper;
    std::vector<std::string> names;
    std::vector<bool> fixed, bound;
    std::string minimizer;
  };
  explicit TFitResult(filling f);

private:
  Int_t _status = -1;
  bool _valid = false;
  double _chi2 = 0.0, _fval = 0.0, _edm = 0.0;
  int _ndf = 0, _ncalls = 0;
  bool _likelihood = false, _minos = false;
  std::vector<double> _params, _errors, _covariance, _lower, _upper;
  std::vector<std::string> _names;
  std::vector<bool> _fixed, _bound;
  std::string _minimizer;
};
