// Functions of x with parameters in ROOT's words: the predefined ones (gaus, gausn, expo,
// landau, landaun, breitwigner, pol0..pol9, and sums of them such as "gaus(0)+pol1(3)"), compiled
// here, and formula strings in TFormula's syntax ([0], [name], x, pi, ^, TMath:: functions),
// translated to muparser's and evaluated by it. muparser (MIT licence) is a well-kept expression
// parser that compiles an expression to byte code once and evaluates it fast.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rootio {

/// A function of x with npar parameters, as a fit evaluates it.
using model_fn = std::function<double(double x, const double* p)>;

/// A compiled formula. Copies share the compiled form; evaluation is not thread-safe.
class formula {
public:
  /// Compiles ROOT's expression; false, with error() saying what and where, when it cannot.
  bool compile(const std::string& expression);
  const std::string& error() const { return _error; }
  /// The expression as given, and as ROOT's TFormula stores it (the predefined names
  /// expanded, e.g. "[0]*exp(-0.5*((x-[1])/[2])*((x-[1])/[2]))").
  const std::string& expression() const { return _expression; }
  const std::string& expanded() const { return _expanded; }
  int npar() const { return static_cast<int>(_names.size()); }
  /// ROOT's names: those in brackets, "p0".. for numbered ones, "Constant", "Mean", "Sigma"
  /// for a lone gaus (and the like for expo, landau, breitwigner).
  const std::vector<std::string>& parameter_names() const { return _names; }
  /// The function, compiled C++ for the predefined names and their sums, else muparser.
  const model_fn& function() const { return _fn; }
  double eval(double x, const double* p) const { return _fn(x, p); }
  /// "gaus", "expo", "landau" ... when the expression is that one predefined function, from
  /// parameter 0 (the fits then take their first values from the data, as ROOT's do); else "".
  const std::string& single_predefined() const { return _single; }

private:
  std::string _expression, _expanded, _error, _single;
  std::vector<std::string> _names;
  model_fn _fn;
};

/// Whether the name is one of ROOT's predefined functions (gaus, expo, pol3 ...).
bool is_predefined_function(const std::string& name);

} // namespace rootio
