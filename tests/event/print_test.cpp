// The dump: exact table text, field widening, and the cells against printf's %9.3f.
#include "capture.h"
#include "cevent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The heading is shared by the expected texts below, so a change to the dump's title or columns
// needs a change only here.
const char* const heading = "\nDump von cevent + weitere Groessen: \n\n"
                            "particle  px/GeV   py/GeV   pz/GeV  mass/GeV ptot/GeV etot/GeV\n\n";

// The record is filled before the capture starts, so the returned text holds the dump and nothing
// from the fills.
std::string dump_one(float px, float py, float pz, float mq) {
  auto ev = std::make_unique<cevent>();
  ev->setnce(1);
  ev->setce(1, px, py, pz, mq);
  capture_stdout out;
  EXPECT_EQ(ev->print(), 0);
  return out.str();
}

TEST(Print, TwoMuonsExactly) {
  auto ev = std::make_unique<cevent>();
  ev->setnce(2);
  // For both particles p² is 2.25 + 5.0625 + 0.25 = 7.5625, so ptot is 2.750, and adding 0.106²
  // gives etot 2.752. The momenta cancel in the sum, so the TOTAL mass equals the total energy,
  // 5.504.
  ev->setce(1, 1.5F, -2.25F, 0.5F, 0.106F);
  ev->setce(2, -1.5F, 2.25F, -0.5F, -0.106F);
  capture_stdout out;
  EXPECT_EQ(ev->print(), 0);
  EXPECT_EQ(out.str(), std::string(heading) +
                           "    1      1.500   -2.250    0.500    0.106    2.750    2.752\n"
                           "    2     -1.500    2.250   -0.500    0.106    2.750    2.752\n"
                           "\n TOTAL     0.000    0.000    0.000    5.504    0.000    5.504\n\n");
}

TEST(Print, SingleParticleRows) {
  struct row_case {
    const char* name;
    float px, py, pz, mq;
    const char* row;
    const char* total;
  };
  // In the wide row, a mass of 2 adds about 0.00002 to a momentum near 123861, less than one float
  // step, so E equals P and the TOTAL mass prints as 0.000. The value -0.0004 rounds to zero but
  // keeps its sign.
  const row_case cases[] = {
      // P from the unrounded sum of squares lies one float step above E: M is not a number
      {"NotANumberMass", 0.1F, 0.4F, 0.8F, 0.0F,
       "    1      0.100    0.400    0.800    0.000    0.900    0.900",
       " TOTAL     0.100    0.400    0.800     -nan    0.900    0.900"},
      {"MassWithoutSign", 3.0F, 4.0F, 0.0F, -0.5F,
       "    1      3.000    4.000    0.000    0.500    5.000    5.025",
       " TOTAL     3.000    4.000    0.000    0.500    5.000    5.025"},
      {"WideValueShiftsColumns", 123456.5F, 0.0F, -10000.0F, 2.0F,
       "    1  123456.500    0.000-10000.000    2.000123860.836123860.836",
       " TOTAL 123456.500    0.000-10000.000    0.000123860.836123860.836"},
      {"NegativeZero", -0.0004F, 0.0F, 0.0F, 0.0F,
       "    1     -0.000    0.000    0.000    0.000    0.000    0.000",
       " TOTAL    -0.000    0.000    0.000    0.000    0.000    0.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump_one(c.px, c.py, c.pz, c.mq),
              std::string(heading) + c.row + "\n\n" + c.total + "\n\n");
  }
}

// Each row against printf: p² and both roots rounded to float as the dump does.
TEST(Print, RowsMatchPrintf) {
  auto ev = std::make_unique<cevent>();
  const int n = 50;
  ev->setnce(n);
  std::string want = heading;
  char line[256];
  for (int k = 1; k <= n; ++k) {
    // The exponent runs from -2 to 3, so px spans magnitudes from hundredths to hundreds and still
    // fits its 9 columns.
    const float px = static_cast<float>(std::sin(k * 1.7) * std::pow(10.0, k % 6 - 2));
    const float py = static_cast<float>(std::cos(k * 0.3) * 7.0);
    const float pz = static_cast<float>(-k * 0.0137);
    // The factor cycles through 0, 1 and -1, which mixes neutral, positive and negative particles.
    const float mq = static_cast<float>((k % 3 - 1) * 0.13957);
    ev->setce(k, px, py, pz, mq);
    // The squares are summed in double and rounded once; rounding each term to float could change
    // the last printed digit.
    const auto p2 = static_cast<float>(double(px) * double(px) + double(py) * double(py) +
                                       double(pz) * double(pz));
    const float m = std::fabs(mq);
    std::snprintf(line, sizeof line, "%5d  %9.3f%9.3f%9.3f%9.3f%9.3f%9.3f\n", k, double(px),
                  double(py), double(pz), double(m), double(static_cast<float>(std::sqrt(p2))),
                  double(static_cast<float>(std::sqrt(double(m) * double(m) + double(p2)))));
    want += line;
  }
  capture_stdout out;
  ASSERT_EQ(ev->print(), 0);
  const std::string got = out.str();
  ASSERT_GE(got.size(), want.size());
  // The comparison stops after the last particle row, so the TOTAL line is not covered here.
  EXPECT_EQ(got.substr(0, want.size()), want);
}

} // namespace
