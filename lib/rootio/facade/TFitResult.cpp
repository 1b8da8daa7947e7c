// TFitResult: the result's calls and ROOT's printout of it.
#include "TFitResult.h"

#include "stat_math.h"

#include <cmath>
#include <iomanip>
#include <iostream>

// Takes the filling by value and moves its vectors. Their sizes are not checked here: later calls
// need a covariance of n * n values for n parameters, errors and fixed flags for each parameter,
// and, when minos is set, lower and upper as well.
TFitResult::TFitResult(filling f)
    : _status(f.status), _valid(f.valid), _chi2(f.chi2), _fval(f.fval), _edm(f.edm), _ndf(f.ndf),
      _ncalls(f.ncalls), _likelihood(f.likelihood), _minos(f.minos), _params(std::move(f.params)),
      _errors(std::move(f.errors)), _covariance(std::move(f.covariance)),
      _lower(std::move(f.lower)), _upper(std::move(f.upper)), _names(std::move(f.names)),
      _fixed(std::move(f.fixed)), _bound(std::move(f.bound)), _minimizer(std::move(f.minimizer)) {}

Double_t TFitResult::Prob() const { return rootio::chi2_prob(_chi2, _ndf); }

// Counts the entries of _fixed that are false, so fixed flags {false, true, false} give 2. The
// count follows the length of _fixed, not that of _params.
UInt_t TFitResult::NFreeParameters() const {
  UInt_t n = 0;
  for (const bool f : _fixed) {
    n += f ? 0U : 1U;
  }
  return n;
}

// The matrix is stored row by row in one vector: with 3 parameters, (1, 2) is element 1 * 3 + 2 =
// 5. An index out of range gives 0.
Double_t TFitResult::CovMatrix(UInt_t i, UInt_t j) const {
  const std::size_t n = _params.size();
  return i < n && j < n ? _covariance[i * n + j] : 0.0;
}

// Variances 4 and 9 with covariance 3 give 3 / 6 = 0.5. A zero variance, or a negative product
// whose root is NaN, fails the test d > 0 and gives 0 instead of a division.
Double_t TFitResult::Correlation(UInt_t i, UInt_t j) const {
  const double d = std::sqrt(CovMatrix(i, i) * CovMatrix(j, j));
  return d > 0.0 ? CovMatrix(i, j) / d : 0.0;
}

TMatrixDSym TFitResult::GetCovarianceMatrix() const {
  const auto n = static_cast<Int_t>(_params.size());
  TMatrixDSym m(n);
  for (Int_t i = 0; i < n; ++i) {
    for (Int_t j = 0; j < n; ++j) {
      m(i, j) = CovMatrix(static_cast<UInt_t>(i), static_cast<UInt_t>(j));
    }
  }
  return m;
}

TMatrixDSym TFitResult::GetCorrelationMatrix() const {
  const auto n = static_cast<Int_t>(_params.size());
  TMatrixDSym m(n);
  for (Int_t i = 0; i < n; ++i) {
    for (Int_t j = 0; j < n; ++j) {
      m(i, j) = Correlation(static_cast<UInt_t>(i), static_cast<UInt_t>(j));
    }
  }
  return m;
}

void TFitResult::Print(Option_t* option) const {
  std::ostream& os = std::cout;
  const std::size_t npar = _params.size();
  if (npar == 0) {
    os << "<Empty FitResult>\n";
    return;
  }
  os << "\n****************************************\n";
  if (!_valid) {
    os << "         Invalid FitResult    (status = " << _status << " )";
    os << "\n****************************************\n";
  }
  os << "Minimizer is " << _minimizer << '\n';
  const int nw = 25, nn = 12; // the widths of names and of numbers
  // std::left and std::right stay set on std::cout after use, so the caller's flags are kept here
  // and put back after the table.
  const auto flags = os.flags();
  if (_likelihood) {
    os << std::left << std::setw(nw) << "MinFCN"
       << " = " << std::right << std::setw(nn) << _fval << '\n';
  }
  os << std::left << std::setw(nw) << "Chi2"
     << " = " << std::right << std::setw(nn) << _chi2 << '\n';
  os << std::left << std::setw(nw) << "NDf"
     << " = " << std::right << std::setw(nn) << _ndf << '\n';
  os << std::left << std::setw(nw) << "Edm"
     << " = " << std::right << std::setw(nn) << _edm << '\n';
  os << std::left << std::setw(nw) << "NCalls"
     << " = " << std::right << std::setw(nn) << _ncalls << '\n';
  for (std::size_t i = 0; i < npar; ++i) {
    const auto u = static_cast<UInt_t>(i);
    os << std::left << std::setw(nw) << ParName(u);
    os << " = " << std::right << std::setw(nn) << _params[i];
    if (IsParameterFixed(u)) {
      // Blanks of 9 + 12 characters stand in for the "+/-" text and the error, so that "(fixed)"
      // lines up with "(limited)" of rows without MINOS errors.
      os << std::setw(9) << " " << std::setw(nn) << " "
         << " \t (fixed)";
    } else {
      os << "   +/-   " << std::left << std::setw(nn) << _errors[i] << std::right;
      // The lower error prints with its own sign, while the upper one gets its plus from the text
      // before it.
      if (HasMinosError(u)) {
        os << "  " << std::left << std::setw(nn) << LowerError(u) << " +" << std::setw(nn)
           << UpperError(u) << std::right;
      }
      if (IsParameterBound(u)) {
        os << " \t (limited)";
      }
    }
    os << '\n';
  }
  os.flags(flags);
  const std::string o = option == nullptr ? "" : option;
  if (o.find('V') != std::string::npos || o.find('v') != std::string::npos) {
    os << "\nCovariance Matrix:\n\n";
    GetCovarianceMatrix().Print();
    os << "\nCorrelation Matrix:\n\n";
    GetCorrelationMatrix().Print();
  }
  os.flush();
}
