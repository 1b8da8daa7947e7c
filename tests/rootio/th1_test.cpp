// Filling: the bin rule, underflow and overflow, NaN, entries and the sums that leave the outer
// cells out, the limits of each cell type; and the TH1F getters over it.
#include "TH1F.h"
#include "hist_ops.h"
#include "th1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <variant>
#include <vector>

TEST(Th1fFill, BinRuleTable) {
  const double inf = std::numeric_limits<double>::infinity();
  struct fill_case {
    const char* name;
    double xlow, xup, x;
    int result; // what Fill returns
    int cell;   // where the entry lands
  };
  const fill_case cases[] = {
      {"Below the range", 0, 100, -9, -1, 0},
      {"Low edge", 0, 100, 0, 1, 1},
      {"Just below an edge", 0, 100, 0.999, 1, 1},
      {"On an inner edge", 0, 100, 1, 2, 2},
      {"Hundred particles", 0, 100, 100, -1, 101},
      {"Below the high edge", 0, 100, std::nextafter(100.0, 0.0), 100, 100},
      {"Minus infinity", 0, 100, -inf, -1, 0},
      {"Plus infinity", 0, 100, inf, -1, 101},
      {"NaN", 0, 100, std::nan(""), -1, 101},
      {"Incomplete event (-9)", 0, 100, -9.0, -1, 0},
      {"Negative muon px", -50, 50, -1.5, 49, 49},
      {"Positive muon px", -50, 50, 1.5, 52, 52},
      {"Low edge of mu_px", -50, 50, -50, 1, 1},
      {"px 60", -50, 50, 60, -1, 101},
      // x - xlow rounds up to the full width, so the bin expression reaches the overflow cell
      {"Rounds into the overflow", -50, 50, std::nextafter(50.0, 0.0), -1, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rootio::histogram h = rootio::book("TH1F", "h", "t", 100, c.xlow, c.xup);
    EXPECT_EQ(rootio::fill(h, c.x), c.result);
    EXPECT_EQ(rootio::find_bin(h, c.x), c.cell);
    EXPECT_EQ(h.entries, 1.0);
    for (int cell = 0; cell <= 101; ++cell) {
      EXPECT_EQ(h.contents[static_cast<std::size_t>(cell)], cell == c.cell ? 1.0F : 0.0F);
    }
    const bool inside = c.cell >= 1 && c.cell <= 100;
    EXPECT_EQ(h.tsumw, inside ? 1.0 : 0.0);
    EXPECT_EQ(h.tsumw2, inside ? 1.0 : 0.0);
    EXPECT_EQ(h.tsumwx, inside ? c.x : 0.0);
    EXPECT_EQ(h.tsumwx2, inside ? c.x * c.x : 0.0);
  }
}

TEST(Th1fFill, SumsLeaveOuterCellsOutAgainstNaiveOracle) {
  // x on a 1/64 grid, so that the naive formula below is exact
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> grid(-64 * 60, 64 * 60);
  rootio::histogram h = rootio::book("TH1F", "mu_px", "t", 100, -50, 50);
  std::vector<float> cells(102, 0.0F);
  double sw = 0, swx = 0, swx2 = 0;
  for (int i = 0; i < 20000; ++i) {
    const double x = grid(gen) / 64.0;
    rootio::fill(h, x);
    const int bin = x < -50 ? 0 : (x >= 50 ? 101 : 1 + static_cast<int>(std::floor(x + 50)));
    cells[static_cast<std::size_t>(bin)] += 1.0F;
    if (bin >= 1 && bin <= 100) {
      sw += 1;
      swx += x;
      swx2 += x * x;
    }
  }
  EXPECT_EQ(std::get<std::vector<float>>(h.contents.cells()), cells);
  EXPECT_EQ(h.entries, 20000.0);
  EXPECT_EQ(h.tsumw, sw);
  EXPECT_EQ(h.tsumw2, sw);
  EXPECT_EQ(h.tsumwx, swx);
  EXPECT_EQ(h.tsumwx2, swx2);
}

// Integer cells stay at their largest value (they do not wrap round), float cells stop growing
// at 2^24, double cells count on; entries and sums are doubles in every kind.
TEST(Th1Fill, CellsStopAtTheLimitOfTheirType) {
  rootio::histogram c = rootio::book("TH1C", "c", "t", 1, 0, 1);
  rootio::histogram s = rootio::book("TH1S", "s", "t", 1, 0, 1);
  rootio::histogram i = rootio::book("TH1I", "i", "t", 1, 0, 1);
  for (int n = 0; n < 40000; ++n) {
    rootio::fill(c, 0.5);
    rootio::fill(s, 0.5);
    rootio::fill(i, 0.5);
  }
  EXPECT_EQ(c.contents[1], 127);
  EXPECT_EQ(s.contents[1], 32767);
  EXPECT_EQ(i.contents[1], 40000);
  EXPECT_EQ(c.contents[0], 0); // the neighbours are untouched
  EXPECT_EQ(c.contents[2], 0);
  EXPECT_EQ(c.entries, 40000.0);
  EXPECT_EQ(c.tsumw, 40000.0);

  rootio::histogram f = rootio::book("TH1F", "f", "t", 1, 0, 1);
  rootio::histogram d = rootio::book("TH1D", "d", "t", 1, 0, 1);
  for (int n = 0; n < (1 << 24) + 10; ++n) {
    rootio::fill(f, 0.5);
    rootio::fill(d, 0.5);
  }
  EXPECT_EQ(f.contents[1], 16777216.0F);
  EXPECT_EQ(d.contents[1], 16777226.0);
  EXPECT_EQ(f.entries, 16777226.0);
  EXPECT_EQ(f.tsumw, 16777226.0);
}

TEST(Th1fBooking, TitleSplitsIntoAxisTitlesAndBinsAtLeastOne) {
  const rootio::histogram h = rootio::book("TH1F", "h", "mass#; peak;m [GeV];events", 0, 0, 1);
  EXPECT_EQ(h.title, "mass; peak");
  EXPECT_EQ(h.nbins(), 1);
  EXPECT_EQ(h.contents.size(), 3U);
  EXPECT_EQ(h.xaxis.title, "m [GeV]");
  EXPECT_EQ(h.yaxis.title, "events");
  EXPECT_EQ(h.zaxis.title, "");
}

TEST(Th1fFacade, GettersFollowRoot) {
  TH1F h("N_cls", "Anzahl Teilchen im Calo", 100, 0., 100.);
  EXPECT_EQ(h.GetDirectory(), nullptr); // no file open
  EXPECT_EQ(h.Fill(2.0), 3);
  EXPECT_EQ(h.Fill(2.5), 3);
  EXPECT_EQ(h.Fill(150.0), -1);
  EXPECT_EQ(h.Fill(-9.0), -1);
  EXPECT_STREQ(h.GetName(), "N_cls");
  EXPECT_STREQ(h.GetTitle(), "Anzahl Teilchen im Calo");
  EXPECT_EQ(h.GetNbinsX(), 100);
  EXPECT_EQ(h.GetEntries(), 4.0);
  EXPECT_EQ(h.GetBinContent(3), 2.0);
  EXPECT_EQ(h.GetBinContent(0), 1.0);
  EXPECT_EQ(h.GetBinContent(101), 1.0);
  EXPECT_EQ(h.GetBinContent(500), 1.0); // beyond the cells: the overflow, as in ROOT
  EXPECT_EQ(h.GetBinContent(-3), 1.0);
  EXPECT_EQ(h.GetSumOfWeights(), 2.0);
  EXPECT_EQ(h.GetBinLowEdge(3), 2.0);
  EXPECT_EQ(h.GetBinWidth(3), 1.0);
  double stats[4] = {};
  h.GetStats(stats);
  EXPECT_EQ(stats[0], 2.0);
  EXPECT_EQ(stats[1], 2.0);
  EXPECT_EQ(stats[2], 4.5);
  EXPECT_EQ(stats[3], 10.25);
}

// The one axis computes as TAxis does: the width (fXmax - fXmin) / fNbins first, then
// fXmin + (bin - 1) * width, and FindBin as 1 + int(fNbins * (x - fXmin) / (fXmax - fXmin)); the
// rows are bins where (fXmax - fXmin) * (bin - 1) / fNbins gives another double, and one where
// ROOT finds the low edge of bin 6 in bin 5. The facade's TAxis and an axis read back from a file
// give the same doubles.
TEST(Axis, EdgesCentresAndBinsAsTAxisComputesThem) {
  struct axis_case {
    int nbins;
    double xmin, xmax;
    int bin;
    double low, up, center;
    int bin_of_low; ///< FindBin(low)
  };
  const axis_case cases[] = {
      {10, -1.0, 1.0, 4, -0.3999999999999999, -0.19999999999999996, -0.29999999999999993, 4},
      {7, 0.1, 0.8, 6, 0.6, 0.7000000000000001, 0.65, 5},
      {2000, -50.0, 50.0, 324, -33.849999999999994, -33.8, -33.824999999999996, 324},
      {30, 0.0, 3.0, 4, 0.30000000000000004, 0.4, 0.35000000000000003, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nbins) + " bins, bin " + std::to_string(c.bin));
    const rootio::axis_model a = rootio::axis_model::equal("xaxis", c.nbins, c.xmin, c.xmax);
    EXPECT_EQ(a.low_edge(c.bin), c.low);
    EXPECT_EQ(a.up_edge(c.bin), c.up);
    EXPECT_EQ(a.center(c.bin), c.center);
    EXPECT_EQ(a.find_bin(c.low), c.bin_of_low);
    TH1F h("h", "t", c.nbins, c.xmin, c.xmax);
    EXPECT_EQ(h.GetXaxis()->GetBinLowEdge(c.bin), c.low);
    EXPECT_EQ(h.GetBinCenter(c.bin), c.center);
    EXPECT_EQ(h.FindBin(c.low), c.bin_of_low);
    rootio::wbuffer out;
    rootio::write_histogram(out, h.model());
    rootio::rbuffer in(out.data());
    rootio::histogram read;
    rootio::read_histogram_object(in, "TH1F", nullptr, read);
    ASSERT_TRUE(in.ok()) << in.error();
    EXPECT_EQ(read.xaxis.low_edge(c.bin), c.low);
    EXPECT_EQ(read.xaxis.center(c.bin), c.center);
  }
}
