// q7gen: the number formatter, the command line, reproducibility, and the physics of the files
// it writes, read back as q7ana reads them.
#include "event_writer.h"
#include "lineshape.h"
#include "options.h"
#include "program_runner.h"
#include "program_texts.h"
#include "rng.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using q7test::scratch_folder;

/// Runs q7gen in s with the words of args as its arguments.
q7test::run_result q7gen(const scratch_folder& s, const std::string& args) {
  q7test::run_options o;
  o.program = Q7GEN;
  o.args = q7test::words(args);
  return q7test::run_program(s, o);
}

struct particle {
  double px, py, pz, mq;
  double p() const { return std::sqrt(px * px + py * py + pz * pz); }
  double e() const { return std::sqrt(px * px + py * py + pz * pz + mq * mq); }
};
using event = std::vector<particle>;

/// Reads a data file the way q7ana does (white-space-separated numbers); fails the test on
/// any index out of order or a count above 999.
std::vector<event> parse(const std::string& text) {
  std::istringstream in(text);
  std::vector<event> events;
  int n = 0;
  while (in >> n) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 999);
    event ev;
    for (int k = 1; k <= n; ++k) {
      int index = 0;
      particle q{};
      in >> index >> q.px >> q.py >> q.pz >> q.mq;
      EXPECT_EQ(index, k);
      ev.push_back(q);
    }
    EXPECT_TRUE(in) << "event " << events.size() + 1 << " cut short";
    events.push_back(ev);
  }
  EXPECT_TRUE(in.eof()) << "unreadable text after event " << events.size();
  return events;
}

bool is_muon(const particle& q) { return std::fabs(std::fabs(q.mq) - 0.106) < 0.001; }
bool is_electron(const particle& q) { return q.mq != 0.0 && std::fabs(q.mq) < 0.001; }

/// The channel of an event as a student would tell it from the file.
std::string classify(const event& ev, double sqrts) {
  int charged = 0;
  for (const auto& q : ev) {
    charged += q.mq != 0.0 ? 1 : 0;
  }
  if (charged >= 8) {
    return "hadrons";
  }
  if (ev.size() == 2 && ev[0].p() + ev[1].p() > 0.8 * sqrts) {
    if (is_muon(ev[0]) && is_muon(ev[1])) {
      return "mumu";
    }
    if (is_electron(ev[0]) && is_electron(ev[1])) {
      return "ee";
    }
  }
  return "tautau";
}

int total_charge(const event& ev) {
  int q = 0;
  for (const auto& x : ev) {
    q += x.mq > 0.0 ? 1 : (x.mq < 0.0 ? -1 : 0);
  }
  return q;
}

// --- the number formatter -------------------------------------------------------------------

std::string fixed4(double v) {
  char buf[64];
  char* end = q7gen::put_fixed4(buf, v);
  return std::string(buf, end);
}

TEST(Format, Cells) {
  struct cell_case {
    double v;
    const char* want;
  };
  const cell_case cases[] = {
      {0.0, "   0.0000"},
      {0.106, "   0.1060"},
      {-0.106, "  -0.1060"},
      {45.6, "  45.6000"},
      {-999.99996, "-1000.0000"},
      {0.00004, "   0.0000"},
      {-0.00004, "   0.0000"}, // no negative zero
      {1234567.125, "1234567.1250"},
      {-0.00005, "  -0.0001"},
      {9999.99994, "9999.9999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(fixed4(c.v), c.want);
  }
}

TEST(Format, AgreesWithPrintfAwayFromTies) {
  // Differential: random values against printf's "%9.4f", skipping values whose fifth
  // decimal makes a near-tie (printf rounds the exact binary value there).
  q7gen::rng r(12345);
  int compared = 0;
  for (int i = 0; i < 200000; ++i) {
    // sign and mantissa uniform, magnitude from 1e-3 to 1e4
    const double v = (2.0 * r.uniform() - 1.0) * std::pow(10.0, 7.0 * r.uniform() - 3.0);
    const double frac = std::fabs(v * 1e4) - std::floor(std::fabs(v * 1e4));
    if (std::fabs(frac - 0.5) < 1e-6 || std::fabs(v) < 0.00005) {
      continue;
    }
    char want[64];
    std::snprintf(want, sizeof want, "%9.4f", v);
    ASSERT_EQ(fixed4(v), want) << "value " << v;
    ++compared;
  }
  EXPECT_GT(compared, 190000);
}

// --- the command line -----------------------------------------------------------------------

TEST(Mix, Parses) {
  struct mix_case {
    const char* text;
    q7gen::channel_mix want; // mumu, ee, tautau, hadrons
  };
  const mix_case cases[] = {
      {"mumu=1,ee=1,tautau=1,hadrons=20", {1, 1, 1, 20}},
      {"hadrons=2.5,mumu=0.5", {0.5, 0, 0, 2.5}},
      {"mumu", {1, 0, 0, 0}},
      {"ee,tautau=3", {0, 1, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    q7gen::channel_mix got{};
    EXPECT_EQ(q7gen::parse_mix(c.text, got), "");
    EXPECT_EQ(got, c.want);
  }
}

TEST(Options, BadOptionsFailWithAMessage) {
  struct bad_case {
    const char* args;
    const char* message;
  };
  const bad_case cases[] = {
      {"--frobnicate", "q7gen: unknown option '--frobnicate'"},
      {"extra", "q7gen: unknown option 'extra'"},
      {"--events", "q7gen: --events: missing value"},
      {"--events -3", "q7gen: --events: '-3' is not a whole number >= 0"},
      {"--events 12x", "q7gen: --events: '12x' is not a whole number >= 0"},
      {"--events 99999999999999999999999", "is not a whole number"},
      {"--seed abc", "q7gen: --seed: 'abc' is not a whole number"},
      {"--sqrts 5", "q7gen: --sqrts: '5' is not an energy in 10..1000 GeV"},
      {"--sqrts=nan", "q7gen: --sqrts: 'nan' is not an energy"},
      {"--sqrts 91.2GeV", "q7gen: --sqrts: '91.2GeV' is not an energy"},
      {"--output=", "q7gen: --output: empty file name"},
      {"--mix mumu=1,zz=2", "q7gen: --mix: unknown channel 'zz'"},
      {"--mix mumu=1,mumu=2", "q7gen: --mix: channel 'mumu' given twice"},
      {"--mix mumu=-1", "q7gen: --mix: weight '-1' of mumu is not a number >= 0"},
      {"--mix mumu=0,ee=0", "q7gen: --mix: at least one channel needs a positive weight"},
      {"--mix mumu=1,", "q7gen: --mix: unknown channel ''"},
      {"--lumi -1", "q7gen: --lumi: '-1' is not an integrated luminosity in 0..100000 nb^-1"},
      {"--lumi ten", "q7gen: --lumi: 'ten' is not an integrated luminosity"},
      {"--lumi=nan", "q7gen: --lumi: 'nan' is not an integrated luminosity"},
      {"--lumi 1e9", "q7gen: --lumi: '1e9' is not an integrated luminosity"},
      {"--lumi", "q7gen: --lumi: missing value"},
      {"--lumi 3 --events 4", "q7gen: --lumi and --events both set the number of events"},
      {"--events 4 --lumi 3", "q7gen: --lumi and --events both set the number of events"},
      {"--lumi 3 --mix mumu", "q7gen: --lumi takes the channels in the Z's branching fractions"},
  };
  scratch_folder s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = q7gen(s, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Try 'q7gen --help'."), std::string::npos);
  }
}

TEST(Options, HelpAndEmptyRun) {
  scratch_folder s;
  const auto help = q7gen(s, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: q7gen", 0), 0U);
  EXPECT_NE(help.out.find("--mix"), std::string::npos);
  const auto none = q7gen(s, "--events 0");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "");
}

TEST(Options, OutputFailuresAreReported) {
  scratch_folder s;
  const auto missing = q7gen(s, "--events 5 --output no/such/dir.dat");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("q7gen: cannot open 'no/such/dir.dat': "), std::string::npos)
      << missing.err;
  // A full disk surfaces when the buffer is written or flushed, not as a silent success.
  const auto full = q7gen(s, "--events 5 --output /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("q7gen: cannot write '/dev/full': No space left on device"),
            std::string::npos)
      << full.err;
}

// A file under the name is replaced only by a complete new one: a failed run leaves it as it
// was and nothing beside it; a ROOT file is refused.
TEST(Output, ReplacesTheFileOnlyWhenComplete) {
  struct output_case {
    const char* name;
    std::string existing;      ///< bytes of g.dat before the run
    long long file_size_limit; ///< 0: none
    int status;
    const char* err;
  };
  const output_case cases[] = {
      {"Replaced", "old events\n", 0, 0, ""},
      {"FileTooLarge", "old events\n", 4096, 1, "q7gen: cannot write 'g.dat': File too large\n"},
      {"RootFileRefused", std::string("root\0\0\0\x01 histograms", 19), 0, 2,
       "q7gen: 'g.dat' is a ROOT file: nothing written, give another name\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_folder s;
    const std::string& old = c.existing;
    ASSERT_TRUE(s.write("g.dat", old));
    // a second name for the old file: it keeps its bytes whatever the run does to g.dat
    ASSERT_EQ(::link((s / "g.dat").c_str(), (s / "old.dat").c_str()), 0);
    q7test::run_options o;
    o.program = Q7GEN;
    o.args = q7test::words("--events 2000 --seed 3 --output g.dat");
    o.file_size_limit = c.file_size_limit;
    const auto r = q7test::run_program(s, o);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.files, (std::vector<std::string>{"g.dat", "old.dat"}));
    EXPECT_EQ(s.read("old.dat"), old);
    if (c.status == 0) {
      EXPECT_EQ(s.read("g.dat"), q7gen(s, "--events 2000 --seed 3").out);
    } else {
      EXPECT_EQ(s.read("g.dat"), old);
    }
  }
}

// A run ended by a signal takes its unfinished new file with it.
TEST(Output, InterruptedRunLeavesTheOldFile) {
  scratch_folder s;
  ASSERT_TRUE(s.write("g.dat", "old events\n"));
  q7test::run_options o;
  o.program = Q7GEN;
  o.args = q7test::words("--events 100000000 --output g.dat"); // minutes of writing
  o.signal = SIGTERM;
  o.signal_delay_ms = 300;
  const auto r = q7test::run_program(s, o);
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_EQ(r.files, (std::vector<std::string>{"g.dat"}));
  EXPECT_EQ(s.read("g.dat"), "old events\n");
}

// A ROOT file is refused under a link too; a name that is no regular file is written in place.
TEST(Output, RootFileThroughALinkRefusedDeviceWrittenInPlace) {
  scratch_folder s;
  ASSERT_TRUE(s.write("run91.root", std::string("root\0\0\0\x01", 8)));
  ASSERT_EQ(::symlink("run91.root", (s / "data.dat").c_str()), 0);
  const auto link = q7gen(s, "--events 5 --output data.dat");
  EXPECT_EQ(link.status, 2);
  EXPECT_EQ(link.err, "q7gen: 'data.dat' is a ROOT file: nothing written, give another name\n");
  EXPECT_EQ(s.read("run91.root"), std::string("root\0\0\0\x01", 8));
  const auto null = q7gen(s, "--events 5 --output /dev/null");
  EXPECT_EQ(null.status, 0);
  EXPECT_EQ(null.files, (std::vector<std::string>{"data.dat", "run91.root"}));
}

// --- reproducibility ------------------------------------------------------------------------

TEST(Reproducible, SameSeedSameBytes) {
  scratch_folder s;
  const auto a = q7gen(s, "--events 300 --seed 42 --sqrts 91.2");
  const auto b = q7gen(s, "--events 300 --seed=42 --output b.dat");
  const auto c = q7gen(s, "--events 300 --seed 43");
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(a.out, s.read("b.dat"));
  EXPECT_NE(a.out, c.out);
  // The default mix is the one --help names.
  const auto named = q7gen(s, "--events 300 --seed 42 "
                              "--mix mumu=3.3662,ee=3.3632,tautau=3.3696,hadrons=69.911");
  EXPECT_EQ(a.out, named.out);
  // A longer run starts with the shorter one.
  const auto longer = q7gen(s, "--events 301 --seed 42");
  EXPECT_EQ(longer.out.compare(0, a.out.size(), a.out), 0);
}

TEST(Reproducible, BundledSampleMatchesItsCommand) {
  // The command recorded in data/README.md.
  scratch_folder s;
  const auto r = q7gen(s, "--events 1200 --seed 1 --output sample.dat");
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(s.read("sample.dat") ==
              q7test::read_file(std::string(Q7_SOURCE_DIR) + "/data/sample.dat"))
      << "data/sample.dat differs from what its command makes: regenerate it";
}

// --- physics --------------------------------------------------------------------------------

TEST(Physics, ChannelFractionsFollowTheMix) {
  struct fraction_case {
    const char* mix;
    double mumu, ee, tautau, hadrons;
  };
  const double z = 3.3662 + 3.3632 + 3.3696 + 69.911;
  const fraction_case cases[] = {
      {"", 3.3662 / z, 3.3632 / z, 3.3696 / z, 69.911 / z},
      {"--mix mumu=1,ee=1,tautau=1,hadrons=1", 0.25, 0.25, 0.25, 0.25},
      {"--mix mumu=3,tautau=1", 0.75, 0.0, 0.25, 0.0},
  };
  constexpr int n = 4000;
  scratch_folder s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mix);
    const auto r = q7gen(s, "--events " + std::to_string(n) + " --seed 9 " + c.mix);
    ASSERT_EQ(r.status, 0);
    const auto events = parse(r.out);
    ASSERT_EQ(events.size(), static_cast<std::size_t>(n));
    std::map<std::string, int> count;
    for (const auto& ev : events) {
      ++count[classify(ev, 91.2)];
    }
    const std::pair<const char*, double> want[] = {
        {"mumu", c.mumu}, {"ee", c.ee}, {"tautau", c.tautau}, {"hadrons", c.hadrons}};
    for (const auto& [name, f] : want) {
      // four standard deviations of a binomial count, and a little for misclassification
      const double tolerance = 4.0 * std::sqrt(f * (1.0 - f) / n) + 0.005;
      EXPECT_NEAR(count[name] / static_cast<double>(n), f, tolerance) << name;
    }
  }
}

TEST(Physics, MuonPairsAtHalfTheEnergy) {
  scratch_folder s;
  // Tolerance on each muon's momentum: several standard deviations of the track resolution.
  const std::pair<double, double> energies[] = {{91.2, 0.1}, {30.0, 0.05}, {200.0, 0.2}};
  for (const auto& [sqrts, relative] : energies) {
    SCOPED_TRACE(sqrts);
    const auto r = q7gen(s, "--events 2000 --seed 3 --mix mumu --sqrts " + std::to_string(sqrts));
    ASSERT_EQ(r.status, 0);
    double sum_p = 0.0;
    int central = 0; // |cos theta| < 0.5
    const auto events = parse(r.out);
    for (const auto& ev : events) {
      ASSERT_EQ(ev.size(), 2U);
      EXPECT_TRUE(is_muon(ev[0]) && is_muon(ev[1]));
      EXPECT_EQ(ev[0].mq, -ev[1].mq) << "charges must be opposite";
      for (const auto& q : ev) {
        EXPECT_NEAR(q.p(), sqrts / 2, relative * sqrts / 2);
        sum_p += q.p();
      }
      // back to back
      const double dot = ev[0].px * ev[1].px + ev[0].py * ev[1].py + ev[0].pz * ev[1].pz;
      EXPECT_LT(dot / (ev[0].p() * ev[1].p()), -0.99);
      central += std::fabs(ev[0].pz / ev[0].p()) < 0.5 ? 1 : 0;
    }
    EXPECT_NEAR(sum_p / (2.0 * static_cast<double>(events.size())), sqrts / 2, 0.005 * sqrts);
    // 1 + cos^2: a fraction 13/32 of the pairs have |cos theta| < 0.5 (flat would give 1/2).
    EXPECT_NEAR(central / static_cast<double>(events.size()), 13.0 / 32.0, 0.045);
  }
}

TEST(Physics, MomentaBalanceAndEnergiesAddUp) {
  // Every channel without neutrinos: momenta sum to about zero, energies to about sqrts.
  scratch_folder s;
  for (const double sqrts : {91.2, 20.0}) {
    SCOPED_TRACE(sqrts);
    const auto r = q7gen(s, "--events 2000 --seed 5 --mix mumu=1,ee=1,hadrons=8 --sqrts " +
                                std::to_string(sqrts));
    ASSERT_EQ(r.status, 0);
    std::size_t hadronic = 0;
    double hadron_count = 0.0;
    for (const auto& ev : parse(r.out)) {
      double x = 0.0;
      double y = 0.0;
      double z = 0.0;
      double e = 0.0;
      for (const auto& q : ev) {
        x += q.px;
        y += q.py;
        z += q.pz;
        e += q.e();
      }
      // A few standard deviations of the smearing (1-2 % at 45 GeV, 10 %/sqrt(E) for photons).
      const double tolerance = 0.06 * sqrts + 1.0;
      EXPECT_LT(std::sqrt(x * x + y * y + z * z), tolerance);
      EXPECT_NEAR(e, sqrts, tolerance);
      EXPECT_EQ(total_charge(ev), 0);
      if (ev.size() > 2) {
        ++hadronic;
        hadron_count += static_cast<double>(ev.size());
      }
    }
    ASSERT_GT(hadronic, 0U);
    // Tens of particles per hadronic event at the Z, fewer at lower energies.
    const double mean = hadron_count / static_cast<double>(hadronic);
    if (sqrts > 90.0) {
      EXPECT_GT(mean, 25.0);
      EXPECT_LT(mean, 60.0);
    } else {
      EXPECT_LT(mean, 25.0);
    }
  }
}

TEST(Physics, TauPairsLoseTheirNeutrinos) {
  scratch_folder s;
  const auto r = q7gen(s, "--events 2000 --seed 8 --mix tautau");
  ASSERT_EQ(r.status, 0);
  int missing = 0;
  for (const auto& ev : parse(r.out)) {
    int tracks = 0;
    double e = 0.0;
    for (const auto& q : ev) {
      tracks += q.mq != 0.0 ? 1 : 0;
      e += q.e();
    }
    EXPECT_TRUE(tracks == 2 || tracks == 4 || tracks == 6) << tracks;
    EXPECT_EQ(total_charge(ev), 0);
    EXPECT_LT(e, 91.2 * 1.05);
    missing += e < 0.8 * 91.2 ? 1 : 0;
  }
  EXPECT_GT(missing, 1000); // most tau pairs lose a good part of their energy
}

// --- through q7ana --------------------------------------------------------------------------

TEST(ThroughQ7ana, GeneratedFileReadsWithoutErrors) {
  scratch_folder s;
  ASSERT_EQ(q7gen(s, "--events 2000 --seed 11 --output gen.dat").status, 0);
  const auto r = q7test::run_q7ana(s, "gen.dat out.root 100000\n");
  EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(r.out.find("ERROR"), std::string::npos)
      << r.out.substr(r.out.find("ERROR") - std::min<std::size_t>(r.out.find("ERROR"), 500), 1000);
  EXPECT_NE(r.out.find(q7text::summary(2000) + "\n"), std::string::npos);
}

// --- an energy scan with --lumi ---------------------------------------------------------------

TEST(LineShape, BreitWignerOfTheZ) {
  using namespace q7gen;
  EXPECT_DOUBLE_EQ(hadronic_cross_section(z_mass), 41.54);
  // the full width at half maximum is Gamma_Z; the tails as the formula has them by hand
  EXPECT_NEAR(hadronic_cross_section(z_mass - z_width / 2) / 41.54, 0.5, 0.005);
  EXPECT_NEAR(hadronic_cross_section(z_mass + z_width / 2) / 41.54, 0.5, 0.005);
  EXPECT_NEAR(hadronic_cross_section(88.0) / 41.54, 0.129906, 1e-6);
  EXPECT_NEAR(hadronic_cross_section(94.0) / 41.54, 0.166851, 1e-6);
  // with the s-dependent width the maximum lies Gamma^2 / 4M (17 MeV) below M_Z, 0.02 % higher
  EXPECT_GT(hadronic_cross_section(z_mass - 0.017), 41.54);
  EXPECT_LT(hadronic_cross_section(z_mass - 0.017), 41.54 * 1.0003);
  // all four channels: hadrons scaled by (3.3662 + 3.3632 + 3.3696 + 69.911) / 69.911
  EXPECT_NEAR(visible_cross_section(z_mass), 47.5407, 1e-4);
}

// Draws of poisson_count against Poisson's distribution, below and above the mean of 10 where
// the method changes: the mean and variance within five standard errors, and a chi-square of
// the histogram of counts against the probabilities.
TEST(LineShape, PoissonCountsArePoisson) {
  const double means[] = {0.0, 0.7, 7.0, 10.0, 46.9, 4694.6, 2.5e6};
  const int n = 20000;
  for (const double mean : means) {
    SCOPED_TRACE(mean);
    q7gen::rng r(12345);
    std::map<std::uint64_t, int> histogram;
    double sum = 0.0;
    double sum2 = 0.0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t k = q7gen::poisson_count(r, mean);
      ++histogram[k];
      sum += static_cast<double>(k);
      sum2 += static_cast<double>(k) * static_cast<double>(k);
    }
    if (mean == 0.0) {
      EXPECT_EQ(histogram[0], n);
      continue;
    }
    const double m = sum / n;
    const double var = (sum2 - n * m * m) / (n - 1);
    EXPECT_NEAR(m, mean, 5 * std::sqrt(mean / n));
    EXPECT_NEAR(var, mean, 5 * std::sqrt((mean + 2 * mean * mean) / n));
    if (mean > 100.0) {
      continue; // the histogram's cells are too thin to compare one by one
    }
    // cells of at least 20 expected draws, the upper tail pooled into the last one
    double chi2 = 0.0;
    int cells = 0;
    double expected = 0.0;
    double expected_so_far = 0.0;
    int observed = 0;
    int observed_so_far = 0;
    double p = std::exp(-mean);
    for (std::uint64_t k = 0; n - expected_so_far - expected >= 20.0; ++k) {
      expected += n * p;
      observed += histogram[k];
      if (expected >= 20.0 && n - expected_so_far - expected >= 20.0) {
        chi2 += (observed - expected) * (observed - expected) / expected;
        ++cells;
        expected_so_far += expected;
        observed_so_far += observed;
        expected = 0.0;
        observed = 0;
      }
      p *= mean / static_cast<double>(k + 1);
    }
    const double tail_expected = n - expected_so_far;
    const double tail_observed = n - observed_so_far;
    chi2 += (tail_observed - tail_expected) * (tail_observed - tail_expected) / tail_expected;
    ++cells;
    ASSERT_GE(cells, 2);
    // the chi-square has cells - 1 degrees of freedom: its mean is cells - 1, its spread
    // sqrt(2 (cells - 1))
    EXPECT_LT(chi2, cells + 5 * std::sqrt(2.0 * cells)) << cells << " cells";
  }
}

// The runs of a scan over seeds: each energy's mean count is sigma(E) * L within five standard
// errors, so the ratio of the peak to 88 GeV is the line shape's; the counts scatter as
// Poisson's (the index of dispersion near 1); and one seed's runs at two energies do not
// fluctuate together.
TEST(LumiScan, CountsFollowTheLineShapeOverSeeds) {
  const double lumi = 2.0; // nb^-1: 95 events at the peak, 12 at 88 GeV
  const double energies[] = {88.0, q7gen::z_mass, 94.0};
  const int seeds = 4000;
  std::vector<std::vector<double>> counts(3);
  for (std::size_t e = 0; e < 3; ++e) {
    SCOPED_TRACE(energies[e]);
    double sum = 0.0;
    for (int seed = 1; seed <= seeds; ++seed) {
      counts[e].push_back(static_cast<double>(
          q7gen::run_events(static_cast<std::uint64_t>(seed), energies[e], lumi)));
      sum += counts[e].back();
    }
    const double mean = q7gen::visible_cross_section(energies[e]) * lumi;
    const double m = sum / seeds;
    EXPECT_NEAR(m, mean, 5 * std::sqrt(mean / seeds));
    double squares = 0.0;
    for (const double c : counts[e]) {
      squares += (c - m) * (c - m);
    }
    // (seeds - 1) times the index of dispersion is a chi-square of seeds - 1 degrees of freedom
    EXPECT_NEAR(squares / m / (seeds - 1), 1.0, 5 * std::sqrt(2.0 / (seeds - 1)));
  }
  double peak = 0.0;
  double low = 0.0;
  for (int i = 0; i < seeds; ++i) {
    peak += counts[1][static_cast<std::size_t>(i)];
    low += counts[0][static_cast<std::size_t>(i)];
  }
  // 0.1299 by the Breit-Wigner; the ratio's relative error is sqrt(1/low + 1/peak)
  EXPECT_NEAR(low / peak, 0.129906, 5 * 0.129906 * std::sqrt(1.0 / low + 1.0 / peak));
  // the correlation of one seed's counts at 88 and 94 GeV
  double m0 = 0.0;
  double m2 = 0.0;
  for (int i = 0; i < seeds; ++i) {
    m0 += counts[0][static_cast<std::size_t>(i)] / seeds;
    m2 += counts[2][static_cast<std::size_t>(i)] / seeds;
  }
  double c02 = 0.0;
  double v0 = 0.0;
  double v2 = 0.0;
  for (int i = 0; i < seeds; ++i) {
    const double a = counts[0][static_cast<std::size_t>(i)] - m0;
    const double b = counts[2][static_cast<std::size_t>(i)] - m2;
    c02 += a * b;
    v0 += a * a;
    v2 += b * b;
  }
  EXPECT_LT(std::fabs(c02 / std::sqrt(v0 * v2)), 5.0 / std::sqrt(seeds));
}

// A run of --lumi is reproducible and holds the events of --events with its drawn count and the
// same seed; no luminosity, no events.
TEST(LumiScan, RunHoldsTheEventsOfItsCount) {
  scratch_folder s;
  const auto a = q7gen(s, "--lumi 3 --sqrts 90 --seed 5");
  const auto b = q7gen(s, "--lumi=3 --sqrts 90 --seed 5 --output b.dat");
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.err, "");
  EXPECT_EQ(a.out, s.read("b.dat"));
  const std::uint64_t n = q7gen::run_events(5, 90.0, 3.0);
  EXPECT_EQ(parse(a.out).size(), n);
  EXPECT_GT(n, 50U); // 0.60 of the peak's 47.5 nb, times 3 nb^-1
  const auto same = q7gen(s, "--events " + std::to_string(n) + " --sqrts 90 --seed 5");
  EXPECT_EQ(a.out, same.out);
  const auto none = q7gen(s, "--lumi 0 --seed 5");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
}

} // namespace
