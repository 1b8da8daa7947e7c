// TRandom: ROOT's random number interface over its simplest generator (the BSD rand linear
// congruential one, period 2^31; not for statistics), and gRandom, the program's generator (a
// TRandom3, as in ROOT). The distributions draw uniform numbers in the same order as ROOT's, so a
// seeded generator gives ROOT's numbers. Unlike ROOT's, TRandom is not a TNamed here: it is never
// written to a file.
#pragma once

#include "RtypesCore.h"

class TRandom {
public:
  /// seed 0 takes a seed from the system's entropy, different in each run.
  explicit TRandom(UInt_t seed = 65539);
  virtual ~TRandom();
  TRandom(const TRandom&) = default;
  TRandom& operator=(const TRandom&) = default;

  virtual const char* GetName() const { return "Random"; }
  virtual const char* GetTitle() const { return "Default Random number generator"; }

  /// Uniform on (0, 1]: 0 is never returned.
  virtual Double_t Rndm();
  virtual void RndmArray(Int_t n, Float_t* array);
  virtual void RndmArray(Int_t n, Double_t* array);
  /// 0 takes a seed from the system's entropy.
  virtual void SetSeed(ULong_t seed = 0);
  virtual UInt_t GetSeed() const { return _seed; }

  virtual Int_t Binomial(Int_t ntot, Double_t prob);
  virtual Double_t BreitWigner(Double_t mean = 0, Double_t gamma = 1);
  virtual void Circle(Double_t& x, Double_t& y, Double_t r);
  virtual Double_t Exp(Double_t tau);
  /// The normal distribution by the acceptance-complement ratio method, as ROOT's.
  virtual Double_t Gaus(Double_t mean = 0, Double_t sigma = 1);
  /// On [0, imax - 1].
  virtual UInt_t Integer(UInt_t imax);
  virtual Int_t Poisson(Double_t mean);
  virtual Double_t PoissonD(Double_t mean);
  virtual void Rannor(Float_t& a, Float_t& b);
  virtual void Rannor(Double_t& a, Double_t& b);
  virtual void Sphere(Double_t& x, Double_t& y, Double_t& z, Double_t r);
  virtual Double_t Uniform(Double_t x1 = 1);
  virtual Double_t Uniform(Double_t x1, Double_t x2);

protected:
  UInt_t _seed = 0; ///< fSeed
};

/// The program's generator, a TRandom3 with its default seed (4357), as in ROOT.
extern TRandom* gRandom;
