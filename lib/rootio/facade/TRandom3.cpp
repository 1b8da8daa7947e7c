// TRandom3: the MT19937 state update and tempering, ROOT's seeding, and gRandom.
#include "TRandom3.h"

#include <random>

// The generator keeps 624 words of state and hands them out one by one, tempered, renewing the
// whole block when _count624 says it is used up. SetSeed fills the words and marks the block as
// used, so the first draw after seeding renews it. gRandom is created during static
// initialisation, so code in other files' static initialisers cannot count on it.
TRandom* gRandom = new TRandom3();

TRandom3::TRandom3(UInt_t seed) : TRandom(1) { TRandom3::SetSeed(seed); }

Double_t TRandom3::Rndm() {
  constexpr int n = 624;
  constexpr int m = 397;
  constexpr UInt_t upper = 0x80000000U, lower = 0x7fffffffU, matrix_a = 0x9908b0dfU;
  UInt_t y = 0;
  do {
    if (_count624 >= n) {
      int i = 0;
      // The renewal is split at word 227 so that i + m, and then i + m - n, stay inside the array
      // without a modulo. The last word pairs with word 0, which is already renewed.
      for (; i < n - m; ++i) {
        y = (_mt[i] & upper) | (_mt[i + 1] & lower);
        _mt[i] = _mt[i + m] ^ (y >> 1) ^ ((y & 1U) != 0 ? matrix_a : 0U);
      }
      for (; i < n - 1; ++i) {
        y = (_mt[i] & upper) | (_mt[i + 1] & lower);
        _mt[i] = _mt[i + m - n] ^ (y >> 1) ^ ((y & 1U) != 0 ? matrix_a : 0U);
      }
      y = (_mt[n - 1] & upper) | (_mt[0] & lower);
      _mt[n - 1] = _mt[m - 1] ^ (y >> 1) ^ ((y & 1U) != 0 ? matrix_a : 0U);
      _count624 = 0;
    }
    y = _mt[_count624++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= (y >> 18);
  } while (y == 0);
  return static_cast<Double_t>(y) * 2.3283064365386963e-10; // / 2^32
}

void TRandom3::SetSeed(ULong_t seed) {
  _count624 = 624;
  if (seed > 0) {
    _seed = static_cast<UInt_t>(seed);
    _mt[0] = _seed;
    for (UInt_t i = 1; i < 624; ++i) {
      _mt[i] = 1812433253U * (_mt[i - 1] ^ (_mt[i - 1] >> 30)) + i;
    }
  } else {
    std::random_device device;
    for (UInt_t& w : _mt) {
      w = static_cast<UInt_t>(device());
    }
    _seed = _mt[0];
  }
}

// After the last word is used the counter is 624, and the remainder turns that into index 0. Right
// after SetSeed(4357) this returns 4357.
UInt_t TRandom3::GetSeed() const { return _mt[_count624 % 624]; }
