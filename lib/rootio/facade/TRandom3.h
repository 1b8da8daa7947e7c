// TRandom3: the Mersenne Twister MT19937 of Matsumoto and Nishimura, seeded as ROOT's (Knuth's
// initialisation, the same as the reference code's init_genrand), giving ROOT's sequence for a
// seed. gRandom is one of these.
#pragma once

#include "TRandom.h"

class TRandom3 : public TRandom {
public:
  /// seed 0 takes the state from the system's entropy.
  explicit TRandom3(UInt_t seed = 4357);
  ~TRandom3() override = default;
  TRandom3(const TRandom3&) = default;
  TRandom3& operator=(const TRandom3&) = default;

  const char* GetName() const override { return "Random3"; }
  const char* GetTitle() const override { return "Random number generator: Mersenne Twister"; }
  /// Uniform on (0, 1]: the 32-bit output over 2^32, a zero skipped.
  Double_t Rndm() override;
  using TRandom::RndmArray;
  void SetSeed(ULong_t seed = 0) override;
  /// The word of the state the next number comes from.
  UInt_t GetSeed() const override;

private:
  UInt_t _mt[624] = {}; ///< fMt
  Int_t _count624 = 624;
};
