// The Z line shape and the Poisson count of a run.
#include "lineshape.h"

#include <cmath>
#include <cstring>

namespace q7gen {

// Turns a centre-of-mass energy and a luminosity into a number of events. The hadronic cross
// section at that energy is scaled up to the visible channels and multiplied by the luminosity,
// and a Poisson draw with that mean is the count. The draw uses a generator built just for it, so
// the same seed and energy start the same count stream.
double hadronic_cross_section(double sqrts) {
  const double s = sqrts * sqrts;
  const double m2 = z_mass * z_mass;
  const double g2 = z_width * z_width;
  const double d = s - m2;
  return z_peak_hadronic * s * g2 / (d * d + s * s * g2 / m2);
}

double visible_cross_section(double sqrts) {
  double visible = 0.0;
  for (const double b : z_branching) {
    visible += b;
  }
  const double hadrons = z_branching[static_cast<std::size_t>(channel::hadrons)];
  // The weights sum to 80.01, so the 41.54 nb at the peak become 41.54 * 80.01 / 69.911 = 47.54
  // nb.
  return hadronic_cross_section(sqrts) * visible / hadrons;
}

std::uint64_t poisson_count(rng& r, double mean) {
  if (!(mean > 0.0)) {
    return 0;
  }
  if (mean < 10.0) {
    const double limit = std::exp(-mean);
    std::uint64_t k = 0;
    double p = r.uniform_open0();
    // With mean 1 the limit is 0.368; draws of 0.8, 0.5 and 0.3 give products 0.8, 0.4 and 0.12,
    // so k ends at 2.
    while (p > limit) {
      ++k;
      p *= r.uniform_open0();
    }
    return k;
  }
  // W. Hoermann, "The transformed rejection method for generating Poisson random variables",
  // Insurance: Mathematics and Economics 12 (1993) 39-45.
  const double slam = std::sqrt(mean);
  const double loglam = std::log(mean);
  const double b = 0.931 + 2.53 * slam;
  const double a = -0.059 + 0.02483 * b;
  const double invalpha = 1.1239 + 1.1328 / (b - 3.4);
  const double vr = 0.9277 - 3.6224 / (b - 2.0);
  for (;;) {
    const double u = r.uniform() - 0.5;
    const double v = r.uniform();
    const double us = 0.5 - std::fabs(u);
    const double k = std::floor((2.0 * a / us + b) * u + mean + 0.43);
    if (us >= 0.07 && v <= vr) {
      return static_cast<std::uint64_t>(k);
    }
    // At u = -0.5, us is 0 and k is minus infinity; it has to be dropped here, before lgamma and
    // the cast to unsigned.
    if (k < 0.0 || (us < 0.013 && v > us)) {
      continue;
    }
    if (std::log(v) + std::log(invalpha) - std::log(a / (us * us) + b) <=
        -mean + k * loglam - std::lgamma(k + 1.0)) {
      return static_cast<std::uint64_t>(k);
    }
  }
}

std::uint64_t run_events(std::uint64_t seed, double sqrts, double lumi) {
  std::uint64_t energy = 0;
  static_assert(sizeof energy == sizeof sqrts, "a double is 64 bits");
  std::memcpy(&energy, &sqrts, sizeof energy);
  std::uint64_t mixed = energy ^ 0x6c756d692d636e74ULL; // "lumi-cnt": not the events' stream
  rng count_stream(seed ^ splitmix64(mixed));
  return poisson_count(count_stream, visible_cross_section(sqrts) * lumi);
}

} // namespace q7gen
