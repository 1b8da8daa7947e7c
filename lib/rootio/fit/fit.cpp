// The fit functions of a histogram's bins and of a graph's points, minimized by minimize().
#include "fit.h"

#include <cmath>
#include <limits>

namespace rootio {

// Turns binned or point data into a function of the parameters, hands it to minimize(), and
// converts the minimum into a chi2, a point count and degrees of freedom. Both fits first choose
// the usable entries, then build an objective that refers to local data, so minimize() must run
// before the fit returns. The bin fit can average the model over each bin, and the graph fit uses
// the model's slope to fold x errors into y errors. A weighted likelihood needs a second pass
// after the minimum, which replaces its covariance and errors.
double mean_over(const model_fn& f, const double* p, double a, double b) {
  static constexpr double nodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                      0.8650633666889845, 0.9739065285171717};
  static constexpr double weights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                        0.1494513491505806, 0.0666713443086881};
  const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
  double sum = 0.0;
  for (int i = 0; i < 5; ++i) {
    sum += weights[i] * (f(mid - half * nodes[i], p) + f(mid + half * nodes[i], p));
  }
  // The five weights add up to 1 and each serves two mirrored nodes, so a constant c gives sum =
  // 2c and the result c. The bin width is never multiplied in: this is a mean, not an integral.
  return 0.5 * sum;
}

double derivative_at(const model_fn& f, const double* p, double x) {
  // The step follows x but has a floor, so x = 0 still gets h = 1e-5, while x = 50 gets 0.05.
  const double h = 1e-3 * std::max(std::fabs(x), 1e-2);
  const double d1 = (f(x + h, p) - f(x - h, p)) / (2 * h);
  const double d2 = (f(x + h / 2, p) - f(x - h / 2, p)) / h;
  return (4 * d2 - d1) / 3;
}

namespace {

int free_count(const std::vector<fit_parameter>& parameters) {
  int n = 0;
  for (const auto& p : parameters) {
    n += p.fixed ? 0 : 1;
  }
  return n;
}

// log(x), continued linearly below the smallest normal double as ROOT does, so that a model
// that touches 0 gives a large finite value, not infinity.
double safe_log(double x) {
  constexpr double epsilon = 2.0 * std::numeric_limits<double>::min();
  // Value and slope both match at epsilon: the line gives log(epsilon) there, with slope 1 /
  // epsilon.
  return x <= epsilon ? x / epsilon + std::log(epsilon) - 1.0 : std::log(x);
}

// The Poisson deviance of one bin, halved: f - n + n ln(n / f), each term weighted by w.
double poisson_term(double f, double n) {
  double t = f - n;
  // With n = 0 the logarithm's term vanishes and only f is left; with f = n the result is 0.
  if (n > 0.0) {
    t += n * (std::log(n) - safe_log(f));
  }
  return t;
}

} // namespace

fit_outcome fit_bins(const model_fn& f, const bin_data& bins,
                     const std::vector<fit_parameter>& parameters, const fit_options& options) {
  fit_outcome out;
  // the bins the fit uses, and their weights
  std::vector<std::size_t> used;
  std::vector<double> weight;
  const std::size_t nbins = bins.y.size();
  double sumw = 0.0, sumw2 = 0.0;
  for (std::size_t i = 0; i < nbins; ++i) {
    sumw += bins.y[i];
    sumw2 += bins.ey[i] * bins.ey[i];
  }
  for (std::size_t i = 0; i < nbins; ++i) {
    const double y = bins.y[i], e = bins.ey[i];
    if (options.method == fit_method::chi2) {
      // With unit weights the content decides, otherwise the error does: e = 0.5 gives weight 4,
      // and e = 0 would divide by zero.
      if (options.unit_weights ? y != 0.0 : e > 0.0) {
        used.push_back(i);
        weight.push_back(options.unit_weights ? 1.0 : 1.0 / (e * e));
      }
    } else {
      used.push_back(i);
      // Likelihood fits keep empty bins, since a model predicting counts there must pay for them.
      double w = 1.0;
      if (options.method == fit_method::weighted_likelihood) {
        // an empty bin takes the histogram's mean weight
        w = y != 0.0 ? e * e / y : (sumw > 0.0 ? sumw2 / sumw : 1.0);
      }
      weight.push_back(w);
    }
  }
  const bool integral = options.integral;
  auto value = [&f, &bins, integral](std::size_t i, const double* p) {
    return integral ? mean_over(f, p, bins.low[i], bins.high[i]) : f(bins.x[i], p);
  };
  fit_problem problem;
  problem.parameters = parameters;
  problem.minos = options.minos;
  if (options.method == fit_method::chi2) {
    // The rise of the function that defines one standard error: 1 for a chi2, 0.5 for the halved
    // deviance below.
    problem.error_def = 1.0;
    problem.fcn = [&](const double* p) {
      double chi2 = 0.0;
      for (std::size_t k = 0; k < used.size(); ++k) {
        const double r = bins.y[used[k]] - value(used[k], p);
        chi2 += r * r * weight[k];
      }
      return chi2;
    };
  } else {
    problem.error_def = 0.5;
    problem.fcn = [&](const double* p) {
      double nll = 0.0;
      for (std::size_t k = 0; k < used.size(); ++k) {
        const double w = weight[k];
        // Dividing both arguments by w and multiplying the term by w cancels outside safe_log's
        // linear part: f = 4, y = 6, w = 2 gives 0.433, as w = 1 does. The weights therefore act
        // mainly through the covariance correction below.
        nll += w * poisson_term(value(used[k], p) / w, bins.y[used[k]] / w);
      }
      return nll;
    };
  }
  out.minimum = minimize(problem);
  out.npoints = static_cast<int>(used.size());
  out.ndf = out.npoints - free_count(parameters);
  out.chi2 = options.method == fit_method::chi2 ? out.minimum.fval : 2.0 * out.minimum.fval;
  if (options.method == fit_method::weighted_likelihood && out.minimum.valid()) {
    // the covariance of a weighted likelihood, V H2 V, with H2 the second derivatives of the
    // likelihood whose weights are squared
    std::vector<double> w2 = weight;
    for (auto& w : w2) {
      w *= w;
    }
    // This must come before the errors are overwritten, because hessian_at() takes its steps from
    // out.minimum.errors.
    const auto h2 = hessian_at(
        [&](const double* p) {
          double nll = 0.0;
          for (std::size_t k = 0; k < used.size(); ++k) {
            nll += w2[k] * poisson_term(value(used[k], p) / weight[k], bins.y[used[k]] / weight[k]);
          }
          return nll;
        },
        out.minimum, parameters);
    const std::size_t n = parameters.size();
    const std::vector<double>& v = out.minimum.covariance;
    std::vector<double> vh(n * n, 0.0), c(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < n; ++k) {
          vh[i * n + j] += v[i * n + k] * h2[k * n + j];
        }
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < n; ++k) {
          c[i * n + j] += vh[i * n + k] * v[k * n + j];
        }
      }
    }
    out.minimum.covariance = c;
    for (std::size_t i = 0; i < n; ++i) {
      // Fixed parameters have zero rows in both matrices and so keep error 0; the max keeps a
      // slightly negative diagonal out of the square root.
      out.minimum.errors[i] = std::sqrt(std::max(c[i * n + i], 0.0));
    }
  }
  return out;
}

fit_outcome fit_graph(const model_fn& f, const graph_data& points,
                      const std::vector<fit_parameter>& parameters, const fit_options& options) {
  fit_outcome out;
  const bool has_ey = !points.eyl.empty() && !options.unit_weights;
  const bool has_ex = !points.exl.empty() && options.x_errors && !options.unit_weights;
  std::vector<std::size_t> used;
  for (std::size_t i = 0; i < points.x.size(); ++i) {
    // A point is dropped only when every error in use is zero; one with an x error alone stays
    // while x errors are on.
    const bool no_error = has_ey && points.eyl[i] == 0.0 && points.eyh[i] == 0.0 &&
                          (!has_ex || (points.exl[i] == 0.0 && points.exh[i] == 0.0));
    if (!no_error) {
      used.push_back(i);
    }
  }
  fit_problem problem;
  problem.parameters = parameters;
  problem.minos = options.minos;
  problem.error_def = 1.0;
  problem.fcn = [&](const double* p) {
    double chi2 = 0.0;
    for (const std::size_t i : used) {
      const double fx = f(points.x[i], p);
      const double r = points.y[i] - fx;
      if (!has_ey) {
        chi2 += r * r;
        continue;
      }
      // the upper error where the function passes above the point, else the lower one
      const double ey = fx > points.y[i] ? points.eyh[i] : points.eyl[i];
      double e2 = ey * ey;
      if (has_ex && (points.exl[i] != 0.0 || points.exh[i] != 0.0)) {
        // The slope is taken at the current parameters, so the variance changes during the fit.
        // With ey = 0.8, ex = 0.2 and slope 3, e2 = 0.64 + 0.36 = 1.
        const double ex = 0.5 * (points.exl[i] + points.exh[i]);
        const double d = derivative_at(f, p, points.x[i]);
        e2 += ex * ex * d * d;
      }
      // A kept point can still reach e2 = 0, when the side chosen has no error and x adds nothing;
      // it then adds no term.
      if (e2 > 0.0) {
        chi2 += r * r / e2;
      }
    }
    return chi2;
  };
  out.minimum = minimize(problem);
  out.npoints = static_cast<int>(used.size());
  out.ndf = out.npoints - free_count(parameters);
  out.chi2 = out.minimum.fval;
  return out;
}

} // namespace rootio
