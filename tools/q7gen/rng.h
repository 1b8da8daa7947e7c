// The generator's own random numbers: xoshiro256** seeded through splitmix64, so that a seed
// gives the same events with every compiler and standard library.
#pragma once

#include <cmath>
#include <cstdint>

namespace q7gen {

/// splitmix64 step: spreads a plain seed over the 256 bits of xoshiro's state.
inline std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

class rng {
public:
  explicit rng(std::uint64_t seed) {
    for (auto& s : _s) {
      s = splitmix64(seed);
    }
  }

  /// xoshiro256**: 64 random bits.
  std::uint64_t next() {
    const std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = rotl(_s[3], 45);
    return result;
  }

  /// Uniform in [0, 1), 53 random bits.
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  /// Uniform in (0, 1]: safe to take the logarithm of.
  double uniform_open0() { return 1.0 - uniform(); }

  /// Standard normal, Marsaglia's polar method (needs only sqrt and log, no trigonometry).
  double gauss() {
    if (_have_spare) {
      _have_spare = false;
      return _spare;
    }
    double u = 0.0;
    double v = 0.0;
    const double s = point_in_disc(u, v, 0.0);
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    _spare = v * f;
    _have_spare = true;
    return u * f;
  }

  /// Exponential with the given mean.
  double exponential(double mean) { return -mean * std::log(uniform_open0()); }

  /// Poisson with the given mean (Knuth's product of uniforms; fine for means up to ~100).
  int poisson(double mean) {
    const double limit = std::exp(-mean);
    int k = 0;
    double p = uniform_open0();
    while (p > limit) {
      ++k;
      p *= uniform_open0();
    }
    return k;
  }

  /// cos and sin of an azimuth uniform in [0, 2 pi), from a point in the unit disc.
  void azimuth(double& c, double& s) {
    double x = 0.0;
    double y = 0.0;
    const double r2 = point_in_disc(x, y, 1e-12);
    c = (x * x - y * y) / r2;
    s = 2.0 * x * y / r2;
  }

private:
  /// A point uniform in the unit disc with 0 < r² < 1 and r² not below min_r2. Returns r².
  double point_in_disc(double& x, double& y, double min_r2) {
    double r2 = 0.0;
    do {
      x = 2.0 * uniform() - 1.0;
      y = 2.0 * uniform() - 1.0;
      r2 = x * x + y * y;
    } while (r2 >= 1.0 || r2 < min_r2 || r2 == 0.0);
    return r2;
  }

  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  std::uint64_t _s[4];
  double _spare = 0.0;
  bool _have_spare = false;
};

} // namespace q7gen
