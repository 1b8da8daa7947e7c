// TF1: a function of x with parameters, with ROOT's calls: from a formula (ROOT's syntax or a
// predefined name such as "gaus" or "gaus(0)+pol1(3)"), from a compiled function
// double f(double* x, double* p), or from any callable with the number of parameters.
#pragma once

#include "RtypesCore.h"
#include "TObject.h"
#include "formula.h"
#include "tf1.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class TF1 : public TObject {
public:
  /// A formula in ROOT's syntax or a predefined function; an expression that does not compile
  /// is said on standard error and leaves the function invalid (IsValid).
  TF1(const char* name, const char* formula, Double_t xmin = 0, Double_t xmax = 1);
  TF1(const char* name, Double_t (*fcn)(Double_t*, Double_t*), Double_t xmin = 0, Double_t xmax = 1,
      Int_t npar = 0, Int_t ndim = 1);
  TF1(const char* name, Double_t (*fcn)(const Double_t*, const Double_t*), Double_t xmin = 0,
      Double_t xmax = 1, Int_t npar = 0, Int_t ndim = 1);
  /// Any callable f(x, p) with x and p arrays of double (a lambda, a functor).
  template <typename Func, typename = std::enable_if_t<!std::is_convertible_v<Func, const char*>>>
  TF1(const char* name, Func f, Double_t xmin, Double_t xmax, Int_t npar, Int_t ndim = 1)
      : TF1(name, xmin, xmax, npar, callable(std::move(f))) {
    (void)ndim;
  }
  /// A copy with the same function, parameters and fit results.
  TF1(const TF1& other);
  /// A function as a file stores it (Not in ROOT): its formula is compiled again from the
  /// title when it is one, else it is drawn from its saved points.
  explicit TF1(const rootio::tf1_model& stored);
  ~TF1() override;

  const char* GetName() const override { return _m.name.c_str(); }
  const char* GetTitle() const override { return _m.title.c_str(); }
  const char* ClassName() const override { return "TF1"; }
  void SetName(const char* name);
  void SetTitle(const char* title);
  Bool_t IsValid() const { return static_cast<bool>(_fn); }

  Double_t Eval(Double_t x, Double_t y = 0, Double_t z = 0, Double_t t = 0) const;
  Double_t operator()(Double_t x, Double_t y = 0, Double_t z = 0, Double_t t = 0) const {
    return Eval(x, y, z, t);
  }
  /// f(x[0]) with the parameters given, or the function's own when params is nullptr.
  Double_t EvalPar(const Double_t* x, const Double_t* params = nullptr) const;

  Int_t GetNpar() const { return _m.npar; }
  Int_t GetNdim() const { return _m.ndim; }
  void SetParameter(Int_t ipar, Double_t value);
  void SetParameter(const char* name, Double_t value);
  void SetParameters(const Double_t* params);
  void SetParameters(Double_t p0, Double_t p1 = 0, Double_t p2 = 0, Double_t p3 = 0,
                     Double_t p4 = 0, Double_t p5 = 0, Double_t p6 = 0, Double_t p7 = 0,
                     Double_t p8 = 0, Double_t p9 = 0, Double_t p10 = 0);
  Double_t GetParameter(Int_t ipar) const;
  Double_t GetParameter(const char* name) const;
  Double_t* GetParameters() { return _m.parameters.data(); }
  const Double_t* GetParameters() const { return _m.parameters.data(); }
  void GetParameters(Double_t* params) const;
  void SetParName(Int_t ipar, const char* name);
  void SetParNames(const char* n0 = "p0", const char* n1 = "p1", const char* n2 = "p2",
                   const char* n3 = "p3", const char* n4 = "p4", const char* n5 = "p5",
                   const char* n6 = "p6", const char* n7 = "p7", const char* n8 = "p8",
                   const char* n9 = "p9", const char* n10 = "p10");
  const char* GetParName(Int_t ipar) const;
  /// The index of a parameter by name, or -1.
  Int_t GetParNumber(const char* name) const;
  Double_t GetParError(Int_t ipar) const;
  const Double_t* GetParErrors() const { return _m.par_errors.data(); }
  void SetParError(Int_t ipar, Double_t error);
  void SetParErrors(const Double_t* errors);
  /// Limits for the fits; equal non-zero limits fix the parameter, as in ROOT.
  void SetParLimits(Int_t ipar, Double_t parmin, Double_t parmax);
  void GetParLimits(Int_t ipar, Double_t& parmin, Double_t& parmax) const;
  /// Sets the parameter and keeps it there in fits.
  void FixParameter(Int_t ipar, Double_t value);
  void ReleaseParameter(Int_t ipar);
  Bool_t IsFixed(Int_t ipar) const;
  Int_t GetNumberFreeParameters() const;

  Double_t GetChisquare() const { return _m.chisquare; }
  void SetChisquare(Double_t chi2) { _m.chisquare = chi2; }
  Int_t GetNDF() const;
  void SetNDF(Int_t ndf) { _m.ndf = ndf; }
  Int_t GetNumberFitPoints() const { return _m.npfits; }
  void SetNumberFitPoints(Int_t npfits) { _m.npfits = npfits; }
  /// The chi2 probability of the fit, TMath::Prob(chi2, ndf).
  Double_t GetProb() const;

  /// The integral over [a, b], adaptive Gauss-Legendre to a relative 1e-12.
  Double_t Integral(Double_t a, Double_t b, Double_t epsrel = 1.e-12) const;
  /// df/dx at x by Richardson's rule over steps of epsilon times the range, as ROOT.
  Double_t Derivative(Double_t x, Double_t* params = nullptr, Double_t epsilon = 0.001) const;
  /// The x of the largest (smallest) value in [xmin, xmax] (the range when xmin >= xmax): the
  /// best of fNpx points, then Brent's search around it.
  Double_t GetMaximumX(Double_t xmin = 0, Double_t xmax = 0, Double_t epsilon = 1.E-10,
                       Int_t maxiter = 100) const;
  Double_t GetMinimumX(Double_t xmin = 0, Double_t xmax = 0, Double_t epsilon = 1.E-10,
                       Int_t maxiter = 100) const;
  Double_t GetMaximum(Double_t xmin = 0, Double_t xmax = 0, Double_t epsilon = 1.E-10,
                      Int_t maxiter = 100) const;
  Double_t GetMinimum(Double_t xmin = 0, Double_t xmax = 0, Double_t epsilon = 1.E-10,
                      Int_t maxiter = 100) const;

  void SetRange(Double_t xmin, Double_t xmax);
  void GetRange(Double_t& xmin, Double_t& xmax) const;
  Double_t GetXmin() const { return _m.xmin; }
  Double_t GetXmax() const { return _m.xmax; }
  void SetNpx(Int_t npx = 100);
  Int_t GetNpx() const { return _m.npx; }
  /// The formula with the predefined names written out, or "" for a compiled function.
  std::string GetExpFormula() const { return _formula ? _formula->expanded() : ""; }

  void SetLineColor(Short_t color) { _m.line.color = color; }
  void SetLineStyle(Short_t style) { _m.line.style = style; }
  void SetLineWidth(Short_t width) { _m.line.width = width; }
  Short_t GetLineColor() const { return _m.line.color; }
  Short_t GetLineWidth() const { return _m.line.width; }

  rootio::keyed_object keyed() const override;
  /// What a file stores for the function, its values saved over the range (Not in ROOT).
  rootio::tf1_model stored() const;
  /// The function as the fits evaluate it, f(x, p) (Not in ROOT).
  const rootio::model_fn& function() const { return _fn; }
  /// "gaus", "expo", "pol" ... for a lone predefined function, else "" (Not in ROOT).
  std::string predefined() const { return _formula ? _formula->single_predefined() : ""; }
  /// The function of that name made by the program (ROOT's gROOT->GetFunction), or nullptr;
  /// the copies histograms and graphs keep are not among them (Not in ROOT).
  static TF1* FindGlobal(const char* name);
  /// Takes the function off that list, as ROOT's kNotGlobal (Not in ROOT).
  void SetNotGlobal();
  /// Marks a histogram's function as not drawn (Fit option "0"). Not in ROOT (a bit there).
  void SetNotDraw(bool on);

private:
  using callable_fn = std::function<double(double*, double*)>;
  template <typename Func> static callable_fn callable(Func f) {
    return [f = std::move(f)](double* x, double* p) mutable -> double {
      return static_cast<double>(f(x, p));
    };
  }
  TF1(const char* name, Double_t xmin, Double_t xmax, Int_t npar, callable_fn fcn);
  void Resize(Int_t npar);
  Double_t Extremum(Double_t xmin, Double_t xmax, bool maximum, Double_t epsilon,
                    Int_t maxiter) const;

  rootio::tf1_model _m;
  std::shared_ptr<rootio::formula> _formula; ///< the compiled formula, shared by copies
  rootio::model_fn _fn;                      ///< f(x, p), empty when invalid
  bool _global = true;
};
