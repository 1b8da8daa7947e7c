// TRandom, TRandom2 and TRandom3: each engine against reference outputs published with other
// implementations of the same generator, and the distributions' draws in ROOT's order.
#include "TRandom.h"
#include "TRandom2.h"
#include "TRandom3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// The n-th number of a freshly seeded generator.
template <class G> double nth(G& g, int n) {
  for (int i = 1; i < n; ++i) {
    g.Rndm();
  }
  return g.Rndm();
}

} // namespace

// The 10000th 32-bit output after seeding, as the reference suites state it:
//  - BSD rand, seed 1: 1910041713 (GSL's rng/test.c, gsl_rng_rand);
//  - taus88 seeded by the LCG 69069 and six warm-up draws, seed 1: 2733957125 (GSL's
//    rng/test.c, gsl_rng_taus, which seeds exactly so);
//  - MT19937 with init_genrand(5489): 4123659995 (the C++ standard's std::mt19937 check,
//    [rand.predef]).
// TRandom scales by ROOT's 4.6566128730774e-10 (about 2^-31), the others by 2^-32.
TEST(TRandomEngines, TenThousandthOutputMatchesReference) {
  TRandom r(1);
  EXPECT_EQ(nth(r, 10000), 1910041713.0 * 4.6566128730774E-10);
  TRandom2 r2(1);
  EXPECT_EQ(nth(r2, 10000), 2733957125.0 / 4294967296.0);
  TRandom3 r3(5489);
  EXPECT_EQ(nth(r3, 10000), 4123659995.0 / 4294967296.0);
}

TEST(TRandomEngines, TRandom3IsMt19937ForAnySeed) {
  for (UInt_t seed : {1U, 4357U, 65539U, 0x10000000U}) {
    SCOPED_TRACE(seed);
    TRandom3 r(seed);
    std::mt19937 ref(seed);
    for (int i = 0; i < 2000; ++i) { // past the first regeneration of the state (624 words)
      std::uint32_t y = 0;
      do {
        y = static_cast<std::uint32_t>(ref());
      } while (y == 0);
      ASSERT_EQ(r.Rndm(), y / 4294967296.0) << "draw " << i;
    }
  }
}

TEST(TRandomEngines, DefaultSeedsAndReseeding) {
  TRandom a, a1(65539);
  TRandom2 b, b1(1);
  TRandom3 c, c1(4357);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a.Rndm(), a1.Rndm());
    EXPECT_EQ(b.Rndm(), b1.Rndm());
    EXPECT_EQ(c.Rndm(), c1.Rndm());
  }
  // SetSeed starts the sequence again
  const double first = TRandom2(7).Rndm();
  b.SetSeed(7);
  EXPECT_EQ(b.Rndm(), first);
  // gRandom is a TRandom3 with the default seed
  ASSERT_NE(gRandom, nullptr);
  EXPECT_STREQ(gRandom->GetName(), "Random3");
  // seed 0: from the system, different in each generator
  TRandom3 d(0), e(0);
  EXPECT_NE(d.Rndm(), e.Rndm());
}

// The distributions drawn from the same uniforms as ROOT's formulas say, checked against those
// formulas over the engine's own uniforms.
TEST(TRandomDistributions, DrawTheUniformsInRootsOrder) {
  TRandom3 r(11), u(11);
  EXPECT_EQ(r.Uniform(2, 5), 2 + 3 * u.Rndm());
  EXPECT_EQ(r.Uniform(4), 4 * u.Rndm());
  EXPECT_EQ(r.Exp(2), -2 * std::log(u.Rndm()));
  EXPECT_EQ(r.Integer(10), static_cast<UInt_t>(10 * u.Rndm()));
  double a = 0, b = 0;
  r.Rannor(a, b);
  const double y = u.Rndm(), z = u.Rndm();
  EXPECT_EQ(a, std::sqrt(-2 * std::log(y)) * std::sin(z * 6.28318530717958623));
  EXPECT_EQ(b, std::sqrt(-2 * std::log(y)) * std::cos(z * 6.28318530717958623));
  // Poisson below 25: the count of uniforms whose product stays above exp(-mean)
  const int n = r.Poisson(3.5);
  double prod = 1;
  int k = -1;
  do {
    ++k;
    prod *= u.Rndm();
  } while (prod > std::exp(-3.5));
  EXPECT_EQ(n, k);
  EXPECT_EQ(r.Poisson(0), 0);
  EXPECT_EQ(r.Poisson(-1), 0);
  EXPECT_EQ(r.Binomial(5, 2.0), 0);
  EXPECT_EQ(r.Rndm(), u.Rndm()); // no draw for the refused ones
}

TEST(TRandomDistributions, MomentsOfLargeSamples) {
  struct moment_case {
    const char* name;
    double (*draw)(TRandom&);
    double mean, variance;
  };
  const moment_case cases[] = {
      {"Gaus(1, 2)", [](TRandom& g) { return g.Gaus(1, 2); }, 1, 4},
      {"Poisson(3)", [](TRandom& g) { return static_cast<double>(g.Poisson(3)); }, 3, 3},
      {"Poisson(100), the rejection regime", [](TRandom& g) { return g.PoissonD(100); }, 100, 100},
      {"Exp(0.5)", [](TRandom& g) { return g.Exp(0.5); }, 0.5, 0.25},
      {"Binomial(10, 0.3)", [](TRandom& g) { return static_cast<double>(g.Binomial(10, 0.3)); }, 3,
       2.1},
  };
  const int n = 200000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRandom2 g(3);
    double s = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
      const double x = c.draw(g);
      s += x;
      s2 += x * x;
    }
    const double mean = s / n, var = s2 / n - mean * mean;
    EXPECT_NEAR(mean, c.mean, 5 * std::sqrt(c.variance / n));
    EXPECT_NEAR(var, c.variance, 0.02 * c.variance);
  }
}
