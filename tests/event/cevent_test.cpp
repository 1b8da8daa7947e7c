// The record: announcing, filling, the completeness rule and every refusal with its line.
#include "capture.h"
#include "cevent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The results' values are the program's interface.
static_assert(cevent::done == 0 && cevent::refused == -9 && cevent::index_above_count == -8 &&
              cevent::refused_value == -9.0F);

// These texts are matched character for character. The number_particles line has one blank after
// its colon and the other four have two, and each has a blank before the newline.
const std::string not_init_np = "ERROR cevent::number_particles: event not (fully) initialized \n";
const std::string not_init_mom = "ERROR cevent::momentum:  event not (fully) initialized \n";
const std::string not_init_mass = "ERROR cevent::mass:  event not (fully) initialized \n";
const std::string not_init_charge = "ERROR cevent::charge:  event not (fully) initialized \n";
const std::string not_init_print = "ERROR cevent::print:  event not (fully) initialized \n";

// The record is large; keep it off the test's stack frame like the program keeps one per pass.
std::unique_ptr<cevent> fresh() { return std::make_unique<cevent>(); }

// Every accessor refuses an incomplete record with its own line and -9.
void expect_all_refuse(cevent& ev) {
  // The capture spans all five calls, so the text compared at the end also proves their order and
  // that each call printed one line and nothing more.
  capture_stdout out;
  EXPECT_EQ(ev.number_particles(), cevent::refused);
  EXPECT_EQ(ev.momentum(1, 1), cevent::refused_value);
  EXPECT_EQ(ev.mass(1), cevent::refused_value);
  EXPECT_EQ(ev.charge(1), cevent::refused_value);
  EXPECT_EQ(ev.print(), cevent::refused);
  EXPECT_EQ(out.str(),
            not_init_np + not_init_mom + not_init_mass + not_init_charge + not_init_print);
}

TEST(Cevent, FreshRecordRefusesEverything) {
  auto ev = fresh();
  expect_all_refuse(*ev);
  capture_stdout out;
  // With nothing announced the count is -1. Indices 1, 0 and -3 all get the count line, so the
  // count is tested before the index; the other order would report -3 as negative.
  EXPECT_EQ(ev->setce(1, 1, 1, 1, 1), cevent::refused);
  EXPECT_EQ(ev->setce(0, 1, 1, 1, 1), cevent::refused);
  EXPECT_EQ(ev->setce(-3, 1, 1, 1, 1), cevent::refused);
  EXPECT_EQ(out.str(), "ERROR cevent::setce: _ktotce = -1\n"
                       "ERROR cevent::setce: _ktotce = -1\n"
                       "ERROR cevent::setce: _ktotce = -1\n");
}

// The accepted counts are 0 to 999, probed at both edges and at the limits of int. The number and
// the reason are printed without a blank between them, as in "1000too large".
TEST(Cevent, AnnounceTable) {
  struct announce_case {
    const char* name;
    int n;
    int want;
    const char* line;
  };
  const announce_case cases[] = {
      {"Negative", -5, cevent::refused, "ERROR cevent::setnce: -5negative\n"},
      {"MostNegative", -2147483647 - 1, cevent::refused,
       "ERROR cevent::setnce: -2147483648negative\n"},
      {"TooLarge", 1000, cevent::refused, "ERROR cevent::setnce: 1000too large\n"},
      {"Largest32", 2147483647, cevent::refused, "ERROR cevent::setnce: 2147483647too large\n"},
      {"Zero", 0, cevent::done, ""},
      {"One", 1, cevent::done, ""},
      {"Largest", 999, cevent::done, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ev = fresh();
    capture_stdout out;
    EXPECT_EQ(ev->setnce(c.n), c.want);
    EXPECT_EQ(out.str(), c.line);
    // A refused announcement leaves the record empty; an accepted one takes fills up to n.
    const int k = c.n > 0 ? c.n : 1;
    // This fill tries the highest index announced: 999 for the largest accepted count. Counts of
    // zero or below use index 1. Its own error line is not checked, since the captured text was
    // compared before it.
    const int fill = ev->setce(k, 1, 2, 3, 0.5F);
    // Acceptance alone is not enough: a count of 0 is accepted, yet it leaves no index to fill, so
    // the fill is refused.
    EXPECT_EQ(fill, c.want == cevent::done && c.n > 0 ? cevent::done : cevent::refused);
  }
}

TEST(Cevent, ZeroParticlesNeverCompletes) {
  auto ev = fresh();
  ASSERT_EQ(ev->setnce(0), cevent::done);
  {
    // The inner block ends this capture before expect_all_refuse opens its own.
    capture_stdout out;
    EXPECT_EQ(ev->setce(1, 1, 1, 1, 1), cevent::refused);
    EXPECT_EQ(ev->setce(5, 1, 1, 1, 1),
              cevent::refused); // the count test comes first: never -8 here
    EXPECT_EQ(out.str(), "ERROR cevent::setce: _ktotce = 0\nERROR cevent::setce: _ktotce = 0\n");
  }
  expect_all_refuse(*ev);
}

TEST(Cevent, CompleteOnlyOnceEveryParticleIsFilled) {
  auto ev = fresh();
  ASSERT_EQ(ev->setnce(3), cevent::done);
  EXPECT_EQ(ev->setce(1, 1, 1, 1, 0.106F), cevent::done);
  EXPECT_EQ(ev->setce(3, 3, 3, 3, -0.106F), cevent::done);
  EXPECT_EQ(ev->setce(0, 9, 9, 9, 9),
            cevent::done); // entry 0 is outside the range: it counts for nothing
  // This is the fourth accepted call on a record of three, but only particles 1 and 3 are filled.
  // A rule that merely counted calls would take the record for complete here.
  EXPECT_EQ(ev->setce(1, 1, 1, 1, 0.106F), cevent::done); // a second fill neither
  expect_all_refuse(*ev);
  // The missing particle arrives with zero mass, so a zero value must still count as filled.
  // Particle 3 came before it, so the order of fills does not matter either.
  EXPECT_EQ(ev->setce(2, 2, -2, 2.5F, 0), cevent::done);
  capture_stdout out;
  EXPECT_EQ(ev->number_particles(), 3);
  EXPECT_EQ(ev->momentum(2, 3), 2.5F);
  EXPECT_EQ(out.str(), "");
}

TEST(Cevent, FillsRefusedBeyondTheCountOrBelowZero) {
  auto ev = fresh();
  ASSERT_EQ(ev->setnce(2), cevent::done);
  ASSERT_EQ(ev->setce(1, 1, 1, 1, 1), cevent::done);
  ASSERT_EQ(ev->setce(2, 2, 2, 2, 2), cevent::done);
  capture_stdout out;
  // The two sides of the range give different results: an index above the count of 2 gives -8, one
  // below zero gives -9.
  EXPECT_EQ(ev->setce(3, 7, 7, 7, 7), cevent::index_above_count);
  EXPECT_EQ(ev->setce(2147483647, 7, 7, 7, 7), cevent::index_above_count);
  EXPECT_EQ(ev->setce(-1, 7, 7, 7, 7), cevent::refused);
  // The lowest int is written as a difference because 2147483648 does not fit an int.
  EXPECT_EQ(ev->setce(-2147483647 - 1, 7, 7, 7, 7), cevent::refused);
  EXPECT_EQ(ev->number_particles(), 2); // refusals stored nothing and kept the flag
  EXPECT_EQ(ev->mass(2), 2.0F);
  EXPECT_EQ(out.str(), "ERROR cevent::setce: _ktotce > k = 3\n"
                       "ERROR cevent::setce: _ktotce > k = 2147483647\n"
                       "ERROR cevent::setce: k = -1 negative\n"
                       "ERROR cevent::setce: k = -2147483648 negative\n");
}

TEST(Cevent, MassAndChargeFromSignedMass) {
  struct charge_case {
    float mq;
    float mass;
    float charge;
  };
  // The sign of mq carries the charge and its magnitude the mass. The tiny 1e-45F still gives
  // charge 1, so there is no threshold around zero, and negative zero is neutral like zero.
  const charge_case cases[] = {{0.106F, 0.106F, 1.0F}, {-0.106F, 0.106F, -1.0F},
                               {0.0F, 0.0F, 0.0F},     {-0.0F, 0.0F, 0.0F},
                               {1e-45F, 1e-45F, 1.0F}, {-1e30F, 1e30F, -1.0F}};
  auto ev = fresh();
  // The count must equal the number of rows in the table: a larger one would leave the record
  // incomplete and make every accessor refuse, a smaller one would refuse the last fills.
  ASSERT_EQ(ev->setnce(6), cevent::done);
  int k = 0;
  for (const auto& c : cases) {
    ASSERT_EQ(ev->setce(++k, 0, 0, 0, c.mq), cevent::done);
  }
  k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mq);
    ++k;
    EXPECT_EQ(ev->mass(k), c.mass);
    EXPECT_EQ(ev->charge(k), c.charge);
  }
}

TEST(Cevent, AllNegativeChargesComplete) {
  auto ev = fresh();
  ASSERT_EQ(ev->setnce(2), cevent::done);
  // Both signed masses are negative, which has to count as filled just as positive ones do.
  ev->setce(1, 1, 1, 1, -1);
  ev->setce(2, 1, 1, 1, -1);
  capture_stdout out;
  EXPECT_EQ(ev->number_particles(), 2);
}

TEST(Cevent, AccessorsRefuseIndicesOutsideTheEvent) {
  auto ev = fresh();
  ASSERT_EQ(ev->setnce(2), cevent::done);
  ev->setce(1, 1, 2, 3, 1);
  ev->setce(2, 4, 5, 6, 1);
  struct index_case {
    const char* name;
    // A callable per row lets one table cover accessors with different parameters, since all of
    // them return float and share the same refusal value.
    std::function<float(cevent&)> call;
    const char* line;
  };
  // With two particles, 0 and 3 are the nearest indices outside the range, and 0 and 4 the nearest
  // components. The component rows use the valid particle 1, so only the component can cause the
  // refusal.
  const index_case cases[] = {
      {"MassZero", [](cevent& e) { return e.mass(0); },
       "ERROR cevent::mass: particle 0 outside 1..2 \n"},
      {"ChargeAbove", [](cevent& e) { return e.charge(3); },
       "ERROR cevent::charge: particle 3 outside 1..2 \n"},
      {"MomentumFarAbove", [](cevent& e) { return e.momentum(100000, 1); },
       "ERROR cevent::momentum: particle 100000 outside 1..2 \n"},
      {"MomentumNegative", [](cevent& e) { return e.momentum(-1, 1); },
       "ERROR cevent::momentum: particle -1 outside 1..2 \n"},
      {"ComponentZero", [](cevent& e) { return e.momentum(1, 0); },
       "ERROR cevent::momentum: component 0 outside 1..3 \n"},
      {"ComponentFour", [](cevent& e) { return e.momentum(1, 4); },
       "ERROR cevent::momentum: component 4 outside 1..3 \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each row keeps the line of one refusal out of the next comparison.
    capture_stdout out;
    EXPECT_EQ(c.call(*ev), cevent::refused_value);
    EXPECT_EQ(out.str(), c.line);
  }
  capture_stdout out;
  // Refusals leave the record usable: components 1 and 3 of particle 2 are the px of 4 and pz of 6
  // filled above.
  EXPECT_EQ(ev->momentum(2, 1), 4.0F);
  EXPECT_EQ(ev->momentum(2, 3), 6.0F);
  EXPECT_EQ(out.str(), "");
}

} // namespace
