// Four-momenta, Lorentz boosts and decays into n bodies by flat phase space.
#include "kinematics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace q7gen {

vec4 on_shell(double m, double px, double py, double pz) {
  return {std::sqrt(m * m + px * px + py * py + pz * pz), px, py, pz};
}

void direction(rng& r, double c, double& x, double& y, double& z) {
  const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
  double cphi = 0.0;
  double sphi = 0.0;
  r.azimuth(cphi, sphi);
  x = s * cphi;
  y = s * sphi;
  z = c;
}

vec4 boost(const vec4& p, const vec4& frame) {
  const double bx = frame.px / frame.e;
  const double by = frame.py / frame.e;
  const double bz = frame.pz / frame.e;
  const double b2 = bx * bx + by * by + bz * bz;
  if (b2 <= 0.0) {
    return p;
  }
  const double gamma = 1.0 / std::sqrt(1.0 - b2);
  const double bp = bx * p.px + by * p.py + bz * p.pz;
  const double k = (gamma - 1.0) * bp / b2 + gamma * p.e;
  return {gamma * (p.e + bp), p.px + k * bx, p.py + k * by, p.pz + k * bz};
}

double two_body_momentum(double a, double b, double c) {
  const double x = (a - b - c) * (a + b + c) * (a - b + c) * (a + b - c);
  return x > 0.0 ? std::sqrt(x) / (2.0 * a) : 0.0;
}

namespace {

/// Rotates q by a random rotation: an azimuth about z, then a polar tilt about y.
void rotate(rng& r, vec4* q, std::size_t count) {
  const double cz = 2.0 * r.uniform() - 1.0;
  const double sz = std::sqrt(std::max(0.0, 1.0 - cz * cz));
  double cy = 0.0;
  double sy = 0.0;
  r.azimuth(cy, sy);
  for (std::size_t j = 0; j < count; ++j) {
    const double x = q[j].px;
    const double y = q[j].py;
    q[j].px = cz * x - sz * y;
    q[j].py = sz * x + cz * y;
    const double x2 = q[j].px;
    const double z = q[j].pz;
    q[j].px = cy * x2 - sy * z;
    q[j].pz = sy * x2 + cy * z;
  }
}

} // namespace

void decay(rng& r, const vec4& parent, const double* masses, std::size_t n, vec4* out) {
  assert(n >= 2 && n <= max_bodies);
  const double big_m = std::sqrt(std::max(0.0, parent.e * parent.e - parent.p2()));
  double sum_m = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sum_m += masses[i];
  }
  const double kinetic = big_m - sum_m;
  assert(kinetic > 0.0);

  // Largest possible weight, for the rejection step.
  double wmax = 1.0;
  {
    double emmax = kinetic + masses[0];
    double emmin = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
      emmin += masses[i - 1];
      emmax += masses[i];
      wmax *= two_body_momentum(emmax, emmin, masses[i]);
    }
  }

  double inv[max_bodies];
  double pd[max_bodies];
  for (;;) {
    double rno[max_bodies];
    rno[0] = 0.0;
    rno[n - 1] = 1.0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      rno[i] = r.uniform();
    }
    // Insertion sort of the inner n - 2 entries (at most 6).
    for (std::size_t i = 2; i + 1 < n; ++i) {
      const double x = rno[i];
      std::size_t j = i;
      for (; j > 1 && rno[j - 1] > x; --j) {
        rno[j] = rno[j - 1];
      }
      rno[j] = x;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      sum += masses[i];
      inv[i] = rno[i] * kinetic + sum;
    }
    double w = 1.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      pd[i] = two_body_momentum(inv[i + 1], inv[i], masses[i + 1]);
      w *= pd[i];
    }
    if (w >= r.uniform() * wmax) {
      break;
    }
  }

  // Build the decay chain from the lightest subsystem up, each step in the rest frame of the
  // next larger subsystem.
  out[0] = on_shell(masses[0], 0.0, pd[0], 0.0);
  for (std::size_t i = 1;; ++i) {
    out[i] = on_shell(masses[i], 0.0, -pd[i - 1], 0.0);
    rotate(r, out, i + 1);
    if (i + 1 == n) {
      break;
    }
    // In the rest frame of subsystem 0..i+1, subsystem 0..i flies along +y and particle i+1
    // (made next pass) along -y.
    const vec4 sub = on_shell(inv[i], 0.0, pd[i], 0.0);
    for (std::size_t j = 0; j <= i; ++j) {
      out[j] = boost(out[j], sub);
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    out[j] = boost(out[j], parent);
  }
}

} // namespace q7gen
