// NLopt's BOBYQA to the neighbourhood of the minimum, then Newton steps on numerical first and
// second derivatives until the expected distance to the minimum is negligible; the covariance is
// 2 up H^-1 at the last point. The second derivatives are central differences over steps of a
// tenth of each parameter's error (so each change of the function is far above its rounding),
// taken at h and h/2 and combined by Richardson's rule, which removes the h^2 term: the errors
// then carry no truncation error at the 1e-5 level, where least-squares libraries' J^T J can be
// off by many percent.
#include "minimizer.h"

#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rootio {
namespace {

constexpr double huge_value = 1e300;

// The function over the free parameters, the others held at their values, with its calls
// counted; what is not finite becomes a huge value, which the search steps away from.
struct subproblem {
  const std::function<double(const double*)>* fcn = nullptr;
  std::vector<double> full;     ///< every parameter; the free ones overwritten on each call
  std::vector<std::size_t> map; ///< free parameter k is full[map[k]]
  std::vector<double> lower, upper;
  int* calls = nullptr;

  std::size_t n() const { return map.size(); }
  double operator()(const std::vector<double>& x) {
    for (std::size_t k = 0; k < map.size(); ++k) {
      full[map[k]] = x[k];
    }
    ++*calls;
    const double v = (*fcn)(full.data());
    return std::isfinite(v) ? v : huge_value;
  }
  void clamp(std::vector<double>& x) const {
    for (std::size_t k = 0; k < x.size(); ++k) {
      x[k] = std::min(std::max(x[k], lower[k]), upper[k]);
    }
  }
};

double nlopt_objective(unsigned n, const double* x, double* grad, void* data) {
  (void)grad; // BOBYQA takes no gradient
  auto* p = static_cast<subproblem*>(data);
  return (*p)(std::vector<double>(x, x + n));
}

// Cholesky factor of the n x n symmetric a in place (lower triangle); false when not positive.
bool cholesky(std::vector<double>& a, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j) {
    double d = a[j * n + j];
    for (std::size_t k = 0; k < j; ++k) {
      d -= a[j * n + k] * a[j * n + k];
    }
    if (!(d > 0.0)) {
      return false;
    }
    a[j * n + j] = std::sqrt(d);
    for (std::size_t i = j + 1; i < n; ++i) {
      double s = a[i * n + j];
      for (std::size_t k = 0; k < j; ++k) {
        s -= a[i * n + k] * a[j * n + k];
      }
      a[i * n + j] = s / a[j * n + j];
    }
  }
  return true;
}

// The inverse of a symmetric positive matrix from its Cholesky factor l.
std::vector<double> inverse_from_cholesky(const std::vector<double>& l, std::size_t n) {
  std::vector<double> inv(n * n, 0.0);
  for (std::size_t c = 0; c < n; ++c) {
    std::vector<double> y(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) { // L y = e_c
      double s = i == c ? 1.0 : 0.0;
      for (std::size_t k = 0; k < i; ++k) {
        s -= l[i * n + k] * y[k];
      }
      y[i] = s / l[i * n + i];
    }
    for (std::size_t ii = n; ii-- > 0;) { // L^T x = y
      double s = y[ii];
      for (std::size_t k = ii + 1; k < n; ++k) {
        s -= l[k * n + ii] * inv[k * n + c];
      }
      inv[ii * n + c] = s / l[ii * n + ii];
    }
  }
  return inv;
}

// A positive definite inverse of h: as it is when it can be, else with its diagonal raised
// until it is (made_positive then says so).
std::vector<double> positive_inverse(const std::vector<double>& h, std::size_t n,
                                     bool& made_positive) {
  made_positive = false;
  double shift = 0.0;
  double scale = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    scale = std::max(scale, std::fabs(h[i * n + i]));
  }
  scale = scale > 0.0 ? scale : 1.0;
  for (int attempt = 0; attempt < 60; ++attempt) {
    std::vector<double> a = h;
    for (std::size_t i = 0; i < n; ++i) {
      a[i * n + i] += shift;
    }
    if (cholesky(a, n)) {
      return inverse_from_cholesky(a, n);
    }
    made_positive = true;
    shift = shift == 0.0 ? 1e-8 * scale : shift * 4.0;
  }
  return std::vector<double>(n * n, 0.0);
}

struct derivatives {
  std::vector<double> gradient, hessian;
};

// Central differences at x (where the function is f0) over steps h, at h and h/2, combined by
// Richardson's rule.
derivatives differentiate(subproblem& f, const std::vector<double>& x, double f0,
                          const std::vector<double>& h) {
  const std::size_t n = f.n();
  derivatives d{std::vector<double>(n, 0.0), std::vector<double>(n * n, 0.0)};
  auto at = [&](std::size_t i, double di, std::size_t j, double dj) {
    std::vector<double> p = x;
    p[i] += di;
    p[j] += dj;
    return f(p);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const double plus = at(i, h[i], i, 0.0), minus = at(i, -h[i], i, 0.0);
    const double plus2 = at(i, h[i] / 2, i, 0.0), minus2 = at(i, -h[i] / 2, i, 0.0);
    const double g1 = (plus - minus) / (2 * h[i]), g2 = (plus2 - minus2) / h[i];
    d.gradient[i] = (4 * g2 - g1) / 3;
    const double s1 = (plus + minus - 2 * f0) / (h[i] * h[i]);
    const double s2 = (plus2 + minus2 - 2 * f0) / (h[i] * h[i] / 4);
    d.hessian[i * n + i] = (4 * s2 - s1) / 3;
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      double est[2];
      for (int level = 0; level < 2; ++level) {
        const double hi = level == 0 ? h[i] : h[i] / 2, hj = level == 0 ? h[j] : h[j] / 2;
        est[level] =
            (at(i, hi, j, hj) - at(i, hi, j, -hj) - at(i, -hi, j, hj) + at(i, -hi, j, -hj)) /
            (4 * hi * hj);
      }
      d.hessian[i * n + j] = d.hessian[j * n + i] = (4 * est[1] - est[0]) / 3;
    }
  }
  return d;
}

// Steps of a tenth of each parameter's error: from a first guess, rescaled by the second
// derivative along each parameter until they agree with it. A step too small for the function
// to change measurably (a first guess from a value near 0) grows tenfold until it does.
void choose_steps(subproblem& f, const std::vector<double>& x, double f0, double up,
                  std::vector<double>& h) {
  const double measurable = 1e-9 * (std::fabs(f0) + up);
  for (int round = 0; round < 3; ++round) {
    bool settled = true;
    for (std::size_t i = 0; i < f.n(); ++i) {
      for (int grow = 0; grow < 40; ++grow) {
        std::vector<double> p = x;
        p[i] = x[i] + h[i];
        const double plus = f(p);
        p[i] = x[i] - h[i];
        const double minus = f(p);
        const double change = plus + minus - 2 * f0;
        if (!std::isfinite(change) || change < 0.0) {
          break; // keep the step: the Newton steps will move on from here
        }
        if (change < measurable) {
          h[i] *= 10.0;
          settled = false;
          continue;
        }
        const double curvature = change / (h[i] * h[i]);
        const double wanted = 0.1 * std::sqrt(2 * up / curvature);
        if (std::fabs(wanted / h[i] - 1.0) > 0.3) {
          settled = false;
        }
        const double floor = 1e-9 * std::max(std::fabs(x[i]), 1e-3);
        h[i] = std::max(wanted, floor);
        break;
      }
    }
    if (settled) {
      break;
    }
  }
}

struct local_minimum {
  std::vector<double> x;
  double fval = huge_value;
  double edm = 0.0;
  bool search_ok = false;
  bool made_positive = false;
  std::vector<double> covariance; ///< over the free parameters
};

// The minimum of the subproblem from x: BOBYQA, then Newton steps, then the covariance.
local_minimum find_minimum(subproblem& f, std::vector<double> x, std::vector<double> step,
                           double up) {
  local_minimum m;
  const std::size_t n = f.n();
  if (n == 0) {
    m.x = x;
    m.fval = f(x);
    m.search_ok = m.fval < huge_value;
    return m;
  }
  f.clamp(x);
  nlopt_opt opt = nlopt_create(NLOPT_LN_BOBYQA, static_cast<unsigned>(n));
  nlopt_set_min_objective(opt, nlopt_objective, &f);
  nlopt_set_lower_bounds(opt, f.lower.data());
  nlopt_set_upper_bounds(opt, f.upper.data());
  nlopt_set_initial_step(opt, step.data());
  nlopt_set_ftol_abs(opt, 1e-7 * up);
  nlopt_set_maxeval(opt, 2000 * static_cast<int>(n + 1));
  double fval = huge_value;
  const nlopt_result r = nlopt_optimize(opt, x.data(), &fval);
  nlopt_destroy(opt);
  m.search_ok = (r > 0 || r == NLOPT_ROUNDOFF_LIMITED) && fval < huge_value;
  if (!m.search_ok) {
    m.x = x;
    return m;
  }
  fval = f(x);
  std::vector<double> h = step;
  for (auto& s : h) {
    s = std::fabs(s) * 0.1;
  }
  choose_steps(f, x, fval, up, h);
  derivatives d = differentiate(f, x, fval, h);
  std::vector<double> inv = positive_inverse(d.hessian, n, m.made_positive);
  for (int iteration = 0; iteration < 30; ++iteration) {
    std::vector<double> dx(n, 0.0);
    double edm = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        dx[i] -= inv[i * n + j] * d.gradient[j];
      }
      edm -= 0.5 * dx[i] * d.gradient[i];
    }
    m.edm = edm;
    if (edm < 1e-12 * up) {
      break;
    }
    bool moved = false;
    for (double t = 1.0; t > 1e-3; t /= 2) {
      std::vector<double> trial = x;
      for (std::size_t i = 0; i < n; ++i) {
        trial[i] += t * dx[i];
      }
      f.clamp(trial);
      const double ft = f(trial);
      if (ft < fval) {
        x = trial;
        fval = ft;
        moved = true;
        break;
      }
    }
    if (!moved) {
      break; // the rounding of the function is reached
    }
    choose_steps(f, x, fval, up, h);
    d = differentiate(f, x, fval, h);
    inv = positive_inverse(d.hessian, n, m.made_positive);
  }
  m.x = x;
  m.fval = fval;
  m.covariance.resize(n * n);
  for (std::size_t k = 0; k < n * n; ++k) {
    m.covariance[k] = 2 * up * inv[k];
  }
  return m;
}

// The value of parameter k (free index) where the profile of the function, minimized over the
// other free parameters, rises by up above the minimum; direction +1 or -1. The profile's rise
// in units of up is nearly ((a - x) / error)^2, so its square root is nearly linear in a and
// a few secant steps through the minimum find the crossing.
double minos_crossing(const fit_problem& problem, const subproblem& whole,
                      const local_minimum& best, std::size_t k, int direction, int& calls) {
  const std::size_t n = whole.n();
  const double x0 = best.x[k];
  const double sigma = std::sqrt(best.covariance[k * n + k]);
  subproblem sub = whole;
  sub.map.clear();
  sub.lower.clear();
  sub.upper.clear();
  for (std::size_t j = 0; j < n; ++j) {
    sub.full[whole.map[j]] = best.x[j];
    if (j != k) {
      sub.map.push_back(whole.map[j]);
      sub.lower.push_back(whole.lower[j]);
      sub.upper.push_back(whole.upper[j]);
    }
  }
  sub.calls = &calls;
  auto rise = [&](double a) {
    // start the others where the covariance predicts them
    std::vector<double> start, step;
    for (std::size_t j = 0; j < n; ++j) {
      if (j != k) {
        start.push_back(best.x[j] + best.covariance[j * n + k] / (sigma * sigma) * (a - x0));
        const double c = best.covariance[j * n + j] -
                         best.covariance[j * n + k] * best.covariance[j * n + k] / (sigma * sigma);
        step.push_back(std::sqrt(std::max(c, 1e-24)) + 1e-12);
      }
    }
    sub.full[whole.map[k]] = a;
    const local_minimum p = find_minimum(sub, start, step, problem.error_def);
    return std::sqrt(std::max(p.fval - best.fval, 0.0) / problem.error_def);
  };
  const double limit = direction > 0 ? whole.upper[k] : whole.lower[k];
  double a = x0 + direction * sigma;
  for (int iteration = 0; iteration < 12; ++iteration) {
    if ((direction > 0 && a >= limit) || (direction < 0 && a <= limit)) {
      return limit - x0;
    }
    const double r = rise(a);
    if (!(r > 0.0)) {
      a = x0 + 2 * (a - x0);
      continue;
    }
    const double next = x0 + (a - x0) / r;
    if (std::fabs(r - 1.0) < 1e-7) {
      return next - x0;
    }
    a = next;
  }
  return a - x0;
}

} // namespace

fit_minimum minimize(const fit_problem& problem) {
  fit_minimum out;
  const std::size_t npar = problem.parameters.size();
  subproblem f;
  f.fcn = &problem.fcn;
  f.calls = &out.ncalls;
  std::vector<double> x, step;
  for (std::size_t i = 0; i < npar; ++i) {
    const fit_parameter& p = problem.parameters[i];
    f.full.push_back(p.value);
    if (p.fixed) {
      continue;
    }
    f.map.push_back(i);
    f.lower.push_back(p.limited ? p.lower : -HUGE_VAL);
    f.upper.push_back(p.limited ? p.upper : HUGE_VAL);
    x.push_back(p.value);
    // Minuit's first step: a tenth of the value, 0.1 for a value at (or rounding-near) 0
    double s = p.step != 0.0 ? std::fabs(p.step)
                             : (std::fabs(p.value) > 1e-10 ? 0.1 * std::fabs(p.value) : 0.1);
    if (p.limited) {
      s = std::min(s, 0.5 * (p.upper - p.lower));
    }
    step.push_back(s > 0.0 ? s : 0.1);
  }
  out.values.assign(f.full.begin(), f.full.end());
  out.errors.assign(npar, 0.0);
  out.covariance.assign(npar * npar, 0.0);
  out.lower_errors.assign(npar, 0.0);
  out.upper_errors.assign(npar, 0.0);
  const local_minimum m = find_minimum(f, x, step, problem.error_def);
  out.fval = m.fval;
  if (!m.search_ok) {
    out.status = 4;
    return out;
  }
  const std::size_t n = f.n();
  for (std::size_t a = 0; a < n; ++a) {
    out.values[f.map[a]] = m.x[a];
    for (std::size_t b = 0; b < n; ++b) {
      out.covariance[f.map[a] * npar + f.map[b]] = m.covariance[a * n + b];
    }
    out.errors[f.map[a]] = std::sqrt(m.covariance[a * n + a]);
  }
  out.edm = m.edm;
  // 3 past Minuit2's own goal, 0.001 times its default tolerance 0.01 times up
  out.status = m.made_positive ? 1 : (m.edm > 1e-5 * problem.error_def ? 3 : 0);
  if (problem.minos && out.valid()) {
    for (std::size_t a = 0; a < n; ++a) {
      f.full = out.values;
      out.upper_errors[f.map[a]] = minos_crossing(problem, f, m, a, +1, out.ncalls);
      out.lower_errors[f.map[a]] = minos_crossing(problem, f, m, a, -1, out.ncalls);
    }
  }
  return out;
}

std::vector<double> hessian_at(const std::function<double(const double*)>& fcn,
                               const fit_minimum& at,
                               const std::vector<fit_parameter>& parameters) {
  const std::size_t npar = parameters.size();
  int calls = 0;
  subproblem f;
  f.fcn = &fcn;
  f.calls = &calls;
  f.full = at.values;
  std::vector<double> x, h;
  for (std::size_t i = 0; i < npar; ++i) {
    if (!parameters[i].fixed) {
      f.map.push_back(i);
      x.push_back(at.values[i]);
      h.push_back(at.errors[i] > 0.0 ? 0.1 * at.errors[i] : 1e-3);
    }
  }
  f.lower.assign(x.size(), -HUGE_VAL);
  f.upper.assign(x.size(), HUGE_VAL);
  const double f0 = f(x);
  const derivatives d = differentiate(f, x, f0, h);
  std::vector<double> out(npar * npar, 0.0);
  const std::size_t n = x.size();
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      out[f.map[a] * npar + f.map[b]] = d.hessian[a * n + b];
    }
  }
  return out;
}

} // namespace rootio
