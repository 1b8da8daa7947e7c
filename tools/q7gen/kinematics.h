// Four-momenta, Lorentz boosts and decays into n bodies by flat phase space.
#pragma once

#include "rng.h"

#include <cstddef>

namespace q7gen {

struct vec4 {
  double e = 0.0;  ///< GeV
  double px = 0.0; ///< GeV
  double py = 0.0; ///< GeV
  double pz = 0.0; ///< GeV

  double p2() const { return px * px + py * py + pz * pz; }
};

inline vec4 operator+(const vec4& a, const vec4& b) {
  return {a.e + b.e, a.px + b.px, a.py + b.py, a.pz + b.pz};
}

/// Four-momentum of mass m and momentum (px, py, pz).
vec4 on_shell(double m, double px, double py, double pz);

/// Unit vector with cos(theta) = c and a random azimuth.
void direction(rng& r, double c, double& x, double& y, double& z);

/// Takes p from the rest frame of a system with four-momentum frame into the frame where that
/// system has four-momentum frame.
vec4 boost(const vec4& p, const vec4& frame);

/// Two-body momentum in the rest frame of a system of mass a decaying into masses b and c.
double two_body_momentum(double a, double b, double c);

constexpr std::size_t max_bodies = 8;

/// Decays a system of four-momentum parent into n <= max_bodies bodies of the given masses,
/// distributed by flat n-body phase space (Raubold-Lynch with rejection); writes out[0..n).
/// The parent's mass must exceed the sum of the masses.
void decay(rng& r, const vec4& parent, const double* masses, std::size_t n, vec4* out);

} // namespace q7gen
