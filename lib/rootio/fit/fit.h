// Fits of a function of x over plain arrays, with ROOT's definitions: the chi2 of a histogram's
// bins (each with its own error), the Poisson likelihood of its counts, the weighted likelihood,
// and the chi2 of a graph's points (x errors through the effective variance).
#pragma once

#include "formula.h"
#include "minimizer.h"

#include <vector>

namespace rootio {

/// The bins of a 1-D histogram in the fit range: centre, edges, content and error.
struct bin_data {
  std::vector<double> x, low, high, y, ey;
};

/// The points of a graph; empty error arrays mean none (a TGraph: every point of weight 1).
/// Symmetric errors have exl == exh and eyl == eyh.
struct graph_data {
  std::vector<double> x, y, exl, exh, eyl, eyh;
};

enum class fit_method {
  chi2,               ///< sum ((y - f) / e)^2; bins of error 0 left out
  likelihood,         ///< Poisson: 2 sum (f - n + n ln(n / f)), the Baker-Cousins chi2, halved
  weighted_likelihood ///< the same with each bin's sum of w^2 / sum of w, errors corrected
};

struct fit_options {
  fit_method method = fit_method::chi2;
  bool integral = false;     ///< the function's mean over each bin, not its value at the centre
  bool unit_weights = false; ///< every non-empty bin (every point) of weight 1 ("W")
  bool x_errors = true;      ///< a graph's x errors through the effective variance
  bool minos = false;        ///< asymmetric errors ("E")
};

/// The result of a fit: the minimum, the chi2 (for likelihood fits the Baker-Cousins one),
/// the points used and the degrees of freedom.
struct fit_outcome {
  fit_minimum minimum;
  double chi2 = 0.0;
  int npoints = 0;
  int ndf = 0;
};

fit_outcome fit_bins(const model_fn& f, const bin_data& bins,
                     const std::vector<fit_parameter>& parameters, const fit_options& options);
fit_outcome fit_graph(const model_fn& f, const graph_data& points,
                      const std::vector<fit_parameter>& parameters, const fit_options& options);

/// The mean of f over [a, b] (Gauss-Legendre, 10 points).
double mean_over(const model_fn& f, const double* p, double a, double b);
/// df/dx at x, central differences at h and h/2 combined by Richardson's rule.
double derivative_at(const model_fn& f, const double* p, double x);

} // namespace rootio
