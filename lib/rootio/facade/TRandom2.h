// TRandom2: L'Ecuyer's maximally equidistributed combined Tausworthe generator (taus88, period
// 2^88, three 32-bit words of state), seeded and warmed up as ROOT's.
#pragma once

#include "TRandom.h"

class TRandom2 : public TRandom {
public:
  /// seed 0 takes the state from the system's entropy.
  explicit TRandom2(UInt_t seed = 1);
  ~TRandom2() override = default;
  TRandom2(const TRandom2&) = default;
  TRandom2& operator=(const TRandom2&) = default;

  const char* GetName() const override { return "Random2"; }
  const char* GetTitle() const override {
    return "Random number generator with period of about  10**26";
  }
  /// Uniform on (0, 1).
  Double_t Rndm() override;
  using TRandom::RndmArray;
  void SetSeed(ULong_t seed = 0) override;
  /// The first word of the state, not the seed given.
  UInt_t GetSeed() const override { return _seed; }

private:
  UInt_t _seed1 = 0; ///< fSeed1
  UInt_t _seed2 = 0; ///< fSeed2
};
