// The minimum of a function of a few parameters, with the errors Minuit gives: NLopt's BOBYQA
// finds it, Newton steps on careful numerical second derivatives (as Minuit's HESSE takes them)
// polish it, the inverse of those derivatives is the covariance, and profiles of the function
// give MINOS-style asymmetric errors.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rootio {

/// One parameter as the minimizer starts from it.
struct fit_parameter {
  std::string name;
  double value = 0.0;
  double step = 0.0; ///< the first step; 0 takes 0.1 |value|, or 0.1
  bool fixed = false;
  bool limited = false;
  double lower = 0.0, upper = 0.0; ///< the limits when limited
};

/// The function to minimize, with its parameters, and the change of it that one standard
/// deviation makes: 1 for a chi2, 0.5 for a negative log-likelihood.
struct fit_problem {
  std::function<double(const double*)> fcn;
  std::vector<fit_parameter> parameters;
  double error_def = 1.0;
  bool minos = false; ///< asymmetric errors by profiling the function too
};

/// What the minimization found.
struct fit_minimum {
  /// 0 a minimum with a positive definite covariance; 1 the covariance had to be made positive;
  /// 3 the distance to the minimum stayed above Minuit2's goal (1e-5 of up); 4 the search failed
  /// (values as started, errors 0).
  int status = 4;
  double fval = 0.0;
  double edm = 0.0; ///< the expected distance to the minimum, g^T H^-1 g / 2
  int ncalls = 0;
  std::vector<double> values, errors;
  /// npar x npar, row by row; the rows and columns of fixed parameters are 0.
  std::vector<double> covariance;
  /// MINOS errors (lower negative) when asked for; 0 for fixed parameters.
  std::vector<double> lower_errors, upper_errors;
  bool valid() const { return status == 0 || status == 1; }
};

/// Minimizes the problem's function; never throws.
fit_minimum minimize(const fit_problem& problem);

/// The second derivatives of fcn at the minimum's values over the free parameters (steps from
/// its errors), npar x npar with the rows and columns of fixed parameters 0.
std::vector<double> hessian_at(const std::function<double(const double*)>& fcn,
                               const fit_minimum& at, const std::vector<fit_parameter>& parameters);

} // namespace rootio
