// ROOT's statistical functions; Q(a, x) by its series below a + 1 and by its continued fraction
// (modified Lentz) above, each to double precision.
#include "stat_math.h"

#include <cmath>
#include <limits>

namespace rootio {

double gaus(double x, double mean, double sigma, bool norm) {
  if (sigma == 0.0) {
    return 1.e30;
  }
  const double arg = (x - mean) / sigma;
  // At 39 sigma the exponent is -760.5, whose exponential already underflows a double to 0, so the
  // cut loses nothing; a NaN fails both tests and passes through.
  if (arg < -39.0 || arg > 39.0) {
    return 0.0;
  }
  const double res = std::exp(-0.5 * arg * arg);
  return norm ? res / (2.50662827463100024 * sigma) : res;
}

// At x = mean this gives 2 / (pi gamma), and half of that at mean ± gamma / 2.
double breit_wigner(double x, double mean, double gamma) {
  const double bw = gamma / ((x - mean) * (x - mean) + gamma * gamma / 4.0);
  return bw / (2.0 * 3.14159265358979323846);
}

namespace {

// p(v) / q(v) for the fourth-degree polynomials of one DENLAN interval.
double ratio(const double (&p)[5], const double (&q)[5], double v) {
  // Horner's scheme, with p[0] and q[0] the constant terms.
  return (p[0] + (p[1] + (p[2] + (p[3] + p[4] * v) * v) * v) * v) /
         (q[0] + (q[1] + (q[2] + (q[3] + q[4] * v) * v) * v) * v);
}

// CERNLIB G110 DENLAN, the Landau density of unit scale at v.
double denlan(double v) {
  static constexpr double p1[5] = {0.4259894875, -0.1249762550, 0.03984243700, -0.006298287635,
                                   0.001511162253};
  static constexpr double q1[5] = {1.0, -0.3388260629, 0.09594393323, -0.01608042283,
                                   0.003778942063};
  static constexpr double p2[5] = {0.1788541609, 0.1173957403, 0.01488850518, -0.001394989411,
                                   0.0001283617211};
  static constexpr double q2[5] = {1.0, 0.7428795082, 0.3153932961, 0.06694219548, 0.008790609714};
  static constexpr double p3[5] = {0.1788544503, 0.09359161662, 0.006325387654, 0.00006611667319,
                                   -0.000002031049101};
  static constexpr double q3[5] = {1.0, 0.6097809921, 0.2560616665, 0.04746722384, 0.006957301675};
  static constexpr double p4[5] = {0.9874054407, 118.6723273, 849.2794360, -743.7792444,
                                   427.0262186};
  static constexpr double q4[5] = {1.0, 106.8615961, 337.6496214, 2016.712389, 1597.063511};
  static constexpr double p5[5] = {1.003675074, 167.5702434, 4789.711289, 21217.86767,
                                   -22324.94910};
  static constexpr double q5[5] = {1.0, 156.9424537, 3745.310488, 9834.698876, 66924.28357};
  static constexpr double p6[5] = {1.000827619, 664.9143136, 62972.92665, 475554.6998,
                                   -5743609.109};
  static constexpr double q6[5] = {1.0, 651.4101098, 56974.73333, 165917.4725, -2815759.939};
  static constexpr double a1[3] = {0.04166666667, -0.01996527778, 0.02709538966};
  static constexpr double a2[2] = {-1.845568670, -4.284640743};
  // The intervals are tested in ascending order, so each test relies on the returns before it for
  // its lower bound.
  if (v < -5.5) {
    const double u = std::exp(v + 1.0);
    // Returns before exp(v + 1) can underflow to 0, where the expression below would become 0 / 0;
    // exp(-1 / u) is already 0 at this cut.
    if (u < 1e-10) {
      return 0.0;
    }
    return 0.3989422803 * (std::exp(-1.0 / u) / std::sqrt(u)) *
           (1.0 + (a1[0] + (a1[1] + a1[2] * u) * u) * u);
  }
  if (v < -1.0) {
    const double u = std::exp(-v - 1.0);
    return std::exp(-u) * std::sqrt(u) * ratio(p1, q1, v);
  }
  if (v < 1.0) {
    return ratio(p2, q2, v);
  }
  if (v < 5.0) {
    return ratio(p3, q3, v);
  }
  if (v < 12.0) {
    // From here on the polynomials take 1 / v, not v, and the factor u * u carries the 1 / v^2
    // tail: v = 10 gives u = 0.1 and a factor of 0.01.
    const double u = 1.0 / v;
    return u * u * ratio(p4, q4, u);
  }
  if (v < 50.0) {
    const double u = 1.0 / v;
    return u * u * ratio(p5, q5, u);
  }
  if (v < 300.0) {
    const double u = 1.0 / v;
    return u * u * ratio(p6, q6, u);
  }
  // A NaN fails every comparison above and so ends here, staying NaN.
  const double u = 1.0 / (v - v * std::log(v) / (v + 1.0));
  return u * u * (1.0 + (a2[0] + a2[1] * u) * u);
}

} // namespace

double landau(double x, double mpv, double sigma, bool norm) {
  if (sigma <= 0.0) {
    return 0.0;
  }
  const double den = denlan((x - mpv) / sigma);
  return norm ? den / sigma : den;
}

double poisson(double x, double par) {
  if (par < 0.0) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (x < 0.0) {
    return 0.0;
  }
  // With par = 0 the general formula would compute 0 * log(0), a NaN; this branch gives 1.
  if (x == 0.0) {
    return std::exp(-par);
  }
  // Summing logarithms keeps par^x and Gamma(x + 1) from overflowing separately. For x = 2, par =
  // 3 it is 9 / 2 * e^-3, about 0.224.
  return std::exp(x * std::log(par) - std::lgamma(x + 1.0) - par);
}

double gamma_q(double a, double x) {
  if (x <= 0.0) {
    return 1.0;
  }
  const double eps = std::numeric_limits<double>::epsilon();
  const double log_prefactor = a * std::log(x) - x - std::lgamma(a);
  // Below a + 1 each factor x / (a + n) is less than 1, so the terms shrink from the first step.
  if (x < a + 1.0) {
    // P(a, x) = x^a e^-x / Gamma(a + 1) * sum x^n / ((a + 1) ... (a + n))
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 1000; ++n) {
      // For a = 1, x = 1 the terms run 1, 1/2, 1/6, ... and sum to e - 1, so the result is 1 - (e
      // - 1) / e, about 0.368.
      term *= x / (a + n);
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * eps) {
        break;
      }
    }
    return 1.0 - sum * std::exp(log_prefactor);
  }
  // Q(a, x) = x^a e^-x / Gamma(a) * 1 / (x + 1 - a - 1 (1 - a) / (x + 3 - a - ...))
  const double tiny = 1e-300;
  // Since x >= a + 1 here, b starts at 2 or more and its reciprocal is finite.
  double b = x + 1.0 - a;
  // The huge start makes an / c negligible in the first step.
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 1000; ++i) {
    // For a = 1 the first an is 0, so delta is 1 and the loop stops with h = 1 / x, giving e^-x.
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    // A denominator that cancels to nearly 0 is replaced by tiny, so the divisions by d and c stay
    // finite.
    d = std::fabs(d) < tiny ? tiny : d;
    c = b + an / c;
    c = std::fabs(c) < tiny ? tiny : c;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < eps) {
      break;
    }
  }
  return std::exp(log_prefactor) * h;
}

double chi2_prob(double chi2, int ndf) {
  if (ndf <= 0) {
    return 0.0;
  }
  if (chi2 <= 0.0) {
    return chi2 < 0.0 ? 0.0 : 1.0;
  }
  // Half the chi2 follows a gamma distribution of shape ndf / 2: chi2 = 2 with ndf = 2 becomes
  // Q(1, 1), about 0.368.
  return gamma_q(0.5 * ndf, 0.5 * chi2);
}

// Using erfc keeps the far lower tail accurate, where 1 + erf would cancel to 0.
double freq(double x) { return 0.5 * std::erfc(-x / 1.41421356237309504880); }

} // namespace rootio
