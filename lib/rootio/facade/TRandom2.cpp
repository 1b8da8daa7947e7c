// TRandom2: the taus88 step and ROOT's seeding of its three words.
#include "TRandom2.h"

#include <random>

namespace {

// One Tausworthe component: ((s & c) << d) ^ (((s << a) ^ s) >> b), in 32 bits.
UInt_t tausworthe(UInt_t s, unsigned a, unsigned b, UInt_t c, unsigned d) {
  return ((s & c) << d) ^ (((s << a) ^ s) >> b);
}

UInt_t lcg(UInt_t n) { return 69069U * n; }

} // namespace

TRandom2::TRandom2(UInt_t seed) : TRandom(1) { TRandom2::SetSeed(seed); }

Double_t TRandom2::Rndm() {
  const double scale = 2.3283064365386963e-10; // 1 / 2^32
  UInt_t iy = 0;
  do {
    _seed = tausworthe(_seed, 13, 19, 4294967294U, 12);
    _seed1 = tausworthe(_seed1, 2, 25, 4294967288U, 4);
    _seed2 = tausworthe(_seed2, 3, 11, 4294967280U, 17);
    iy = _seed ^ _seed1 ^ _seed2;
  } while (iy == 0);
  return scale * static_cast<Double_t>(iy);
}

// A seed makes the three words by the LCG 69069 x, each above its component's least value; seed
// 0 takes them from the system's entropy. Six draws warm the generator up.
void TRandom2::SetSeed(ULong_t seed) {
  if (seed > 0) {
    _seed = lcg(static_cast<UInt_t>(seed));
    if (_seed < 2) {
      _seed += 2U;
    }
    _seed1 = lcg(_seed);
    if (_seed1 < 8) {
      _seed1 += 8U;
    }
    _seed2 = lcg(_seed1);
    if (_seed2 < 16) {
      _seed2 += 16U;
    }
  } else {
    std::random_device device;
    _seed = static_cast<UInt_t>(device());
    _seed1 = static_cast<UInt_t>(device());
    _seed2 = static_cast<UInt_t>(device());
    if (_seed < 2) {
      _seed += 2U;
    }
    if (_seed1 < 8) {
      _seed1 += 8U;
    }
    if (_seed2 < 16) {
      _seed2 += 16U;
    }
  }
  for (int i = 0; i < 6; ++i) {
    Rndm();
  }
}
