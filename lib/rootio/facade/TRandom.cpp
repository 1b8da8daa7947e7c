// TRandom: the distributions, drawing from Rndm() in ROOT's order, and ROOT's linear
// congruential generator.
#include "TRandom.h"

#include <cmath>
#include <random>

namespace {

// The distributions here shape numbers drawn from the virtual Rndm(), so a derived generator that
// overrides Rndm and SetSeed gets them all. _seed is the state that Rndm advances, and each call
// carries on from where the last one stopped. The number and the order of draws are therefore part
// of a result: one draw more or less in a method shifts whatever a seeded program draws after it.
constexpr double pi = 3.14159265358979323846;

// A seed for "seed 0": four bytes of the system's entropy source.
UInt_t entropy_seed() {
  std::random_device device;
  UInt_t s = static_cast<UInt_t>(device());
  // A zero from the device becomes 1, so a state set from here is never 0.
  return s == 0 ? 1U : s;
}

} // namespace

// The qualified name shows that this class's SetSeed runs: virtual dispatch does not reach a
// derived class during base construction.
TRandom::TRandom(UInt_t seed) { TRandom::SetSeed(seed); }

TRandom::~TRandom() {
  // Deleting the generator gRandom points to leaves a null pointer rather than a dangling one; set
  // gRandom again before drawing through it.
  if (gRandom == this) {
    gRandom = nullptr;
  }
}

// BSD rand: x = (1103515245 x + 12345) mod 2^31, scaled by 1/2^31 (ROOT's constant, as ROOT
// writes it); a zero is skipped.
Double_t TRandom::Rndm() {
  const double cons = 4.6566128730774E-10;
  do {
    // Unsigned wrap-around at 2^32 leaves the low 31 bits right, and the mask then takes the
    // modulus 2^31. From state 1 the next state is 1103527590, returned as about 0.51387.
    _seed = (1103515245U * _seed + 12345U) & 0x7fffffffU;
  } while (_seed == 0);
  return cons * _seed;
}

void TRandom::RndmArray(Int_t n, Float_t* array) {
  for (Int_t i = 0; i < n; ++i) {
    array[i] = static_cast<Float_t>(Rndm());
  }
}

void TRandom::RndmArray(Int_t n, Double_t* array) {
  for (Int_t i = 0; i < n; ++i) {
    array[i] = Rndm();
  }
}

void TRandom::SetSeed(ULong_t seed) {
  _seed = seed == 0 ? entropy_seed() : static_cast<UInt_t>(seed);
}

// Makes one draw per trial, so time grows with ntot. A prob outside [0, 1] returns 0 without
// drawing; prob 1 counts each trial.
Int_t TRandom::Binomial(Int_t ntot, Double_t prob) {
  if (prob < 0 || prob > 1) {
    return 0;
  }
  Int_t n = 0;
  for (Int_t i = 0; i < ntot; ++i) {
    if (Rndm() <= prob) {
      ++n;
    }
  }
  return n;
}

Double_t TRandom::BreitWigner(Double_t mean, Double_t gamma) {
  // Inverts the cumulative distribution, gamma being the full width at half maximum: a draw of
  // 0.75 gives rval 0.5, a tangent of 1 and the result mean + gamma / 2.
  const double rval = 2 * Rndm() - 1;
  return mean + 0.5 * gamma * std::tan(rval * pi / 2);
}

void TRandom::Circle(Double_t& x, Double_t& y, Double_t r) {
  const double phi = Uniform(0, 2 * pi);
  x = r * std::cos(phi);
  y = r * std::sin(phi);
}

// Inverts the exponential's cumulative distribution. The logarithm needs a draw above 0, which
// Rndm ensures by skipping zeros.
Double_t TRandom::Exp(Double_t tau) { return -tau * std::log(Rndm()); }

// W. Hoermann and G. Derflinger (1990), the ACR method for normal variables, with ROOT's
// constants and its order of the uniform draws.
Double_t TRandom::Gaus(Double_t mean, Double_t sigma) {
  const double c1 = 1.448242853, c2 = 3.307147487, c3 = 1.46754004;
  const double d1 = 1.036467755, d2 = 5.295844968, d3 = 3.631288474;
  const double hm = 0.483941449, zm = 0.107981933, hp = 4.132731354, zp = 18.52161694;
  const double phln = 0.4515827053, hm1 = 0.516058551, hp1 = 3.132731354;
  const double hzm = 0.375959516, hzmp = 0.591923442;
  const double as = 0.8853395638, bs = 0.2452635696, cs = 0.2770276848, b = 0.5029324303;
  const double x0 = 0.4571828819, ym = 0.187308492, s = 0.7270572718, t = 0.03895759111;

  double y = Rndm();
  // About half of the calls end here with one draw, stretched to a uniform value on (-1, 1]: y = 1
  // gives 1, and y just above hm1 gives nearly -1.
  if (y > hm1) {
    return mean + sigma * (hp * y - hp1);
  }
  if (y < zm) {
    // The same draw is reused for 1 to 2 in size: zp * y - 1 runs from -1 to 1 and its sign picks
    // the side, so y = 0.08 gives rn of about 0.48 and the value 1.48.
    const double rn = zp * y - 1;
    return mean + sigma * (rn > 0 ? 1 + rn : -1 + rn);
  }
  if (y < hm) {
    double rn = Rndm();
    // rn becomes uniform on (-1, 1], and z is its mirror image beyond 1: rn = 0.3 gives z = 1.7.
    // The two cheap tests come first to spare most calls the exponentials.
    rn = rn - 1 + rn;
    const double z = rn > 0 ? 2 - rn : -2 - rn;
    if ((c1 - y) * (c3 + std::fabs(z)) < c2) {
      return mean + sigma * z;
    }
    const double x = rn * rn;
    if ((y + d1) * (d3 + x) < d2) {
      return mean + sigma * rn;
    }
    if (hzmp - y < std::exp(-(z * z + phln) / 2)) {
      return mean + sigma * z;
    }
    if (y + hzm < std::exp(-(x + phln) / 2)) {
      return mean + sigma * rn;
    }
  }
  // Reached when y lies between hm and hm1 or the tests above all fail. Here rn is at least 2 in
  // size, its side set by the sign of z, and new pairs are drawn until one is accepted.
  while (true) {
    double x = Rndm();
    y = ym * Rndm();
    const double z = x0 - s * x - y;
    double rn = 0;
    if (z > 0) {
      rn = 2 + y / x;
    } else {
      x = 1 - x;
      y = ym - y;
      rn = -(2 + y / x);
    }
    if ((y - as + x) * (cs + x) + bs < 0) {
      return mean + sigma * rn;
    }
    if (y < x + t && rn * rn < 4 * (b - std::log(x))) {
      return mean + sigma * rn;
    }
  }
}

UInt_t TRandom::Integer(UInt_t imax) { return static_cast<UInt_t>(imax * Rndm()); }

// Below 25 the product of uniforms against exp(-mean); up to 1e9 rejection against a Lorentzian;
// above, the normal approximation: ROOT's three regimes.
Double_t TRandom::PoissonD(Double_t mean) {
  if (mean <= 0) {
    return 0;
  }
  if (mean < 25) {
    const double expmean = std::exp(-mean);
    double pir = 1;
    // n starts at -1 because it is raised before each draw. With mean 1 the limit is about 0.368:
    // draws 0.7, 0.6, 0.5 give products 0.7, 0.42, 0.21, so the result is 2.
    int n = -1;
    while (true) {
      ++n;
      pir *= Rndm();
      if (pir <= expmean) {
        return n;
      }
    }
  }
  if (mean < 1E9) {
    const double sq = std::sqrt(2.0 * mean);
    const double alxm = std::log(mean);
    // Powers and factorials are kept as logarithms, since mean to the power em would overflow for
    // large means; only their difference goes through exp.
    const double g = mean * alxm - std::lgamma(mean + 1.0);
    double em = 0, t = 0, y = 0;
    do {
      do {
        y = std::tan(pi * Rndm());
        em = sq * y + mean;
      } while (em < 0.0);
      em = std::floor(em);
      t = 0.9 * (1.0 + y * y) * std::exp(em * alxm - std::lgamma(em + 1.0) - g);
    } while (Rndm() > t);
    return em;
  }
  return Gaus(0, 1) * std::sqrt(mean) + mean + 0.5;
}

Int_t TRandom::Poisson(Double_t mean) {
  if (mean >= 1E9) {
    return static_cast<Int_t>(Gaus(0, 1) * std::sqrt(mean) + mean + 0.5);
  }
  return static_cast<Int_t>(PoissonD(mean));
}

void TRandom::Rannor(Float_t& a, Float_t& b) {
  Double_t x = 0, y = 0;
  // Going through the double version keeps both overloads at the same two draws.
  Rannor(x, y);
  a = static_cast<Float_t>(x);
  b = static_cast<Float_t>(y);
}

void TRandom::Rannor(Double_t& a, Double_t& b) {
  const double y = Rndm();
  const double z = Rndm();
  const double x = z * 6.28318530717958623;
  // The Box-Muller transform: two uniform draws give two independent normal values, with y above 0
  // so that the logarithm is finite.
  const double r = std::sqrt(-2 * std::log(y));
  a = r * std::sin(x);
  b = r * std::cos(x);
}

// Knop's method, as ROOT's.
void TRandom::Sphere(Double_t& x, Double_t& y, Double_t& z, Double_t r) {
  double a = 0, b = 0, r2 = 1;
  // Draws points in a unit square until one falls in the disc of radius 0.5; r2 starts at 1 so
  // that the first pass happens.
  while (r2 > 0.25) {
    a = Rndm() - 0.5;
    b = Rndm() - 0.5;
    r2 = a * a + b * b;
  }
  // r2 runs from 0 to 0.25, so z runs from -r to r. At r2 = 0.125, z is 0 and scale is about 2.83
  // r, which puts (x, y) at distance r.
  z = r * (-1. + 8.0 * r2);
  const double scale = 8.0 * r * std::sqrt(0.25 - r2);
  x = a * scale;
  y = b * scale;
}

Double_t TRandom::Uniform(Double_t x1) { return x1 * Rndm(); }
Double_t TRandom::Uniform(Double_t x1, Double_t x2) { return x1 + (x2 - x1) * Rndm(); }
