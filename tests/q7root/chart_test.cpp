// The charts of q7root draw (bars, maps, profiles) and the comparison of q7root diff, on
// hand-made histograms.
#include "commands.h"
#include "shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A TH1D of equal bins with these cells (underflow, bins..., overflow).
rootio::histogram make(double lo, double hi, std::vector<double> cells) {
  rootio::histogram h;
  h.class_name = "TH1D";
  h.name = "h";
  h.title = "a test";
  // The first and last cell are underflow and overflow, so six cells make four bins. At least two
  // cells must be given, or the bin count goes negative.
  h.xaxis.nbins = static_cast<std::int32_t>(cells.size()) - 2;
  h.xaxis.xmin = lo;
  h.xaxis.xmax = hi;
  h.ncells = static_cast<std::int32_t>(cells.size());
  h.contents = std::move(cells);
  // The entries are the sum of all cells, underflow and overflow included: {1, 2, 4, 8, 16, 3}
  // gives 34. Tests that need another count set it afterwards.
  for (double c : h.contents) {
    h.entries += c;
  }
  return h;
}

std::string draw(const rootio::histogram& h, bool utf8) {
  std::ostringstream out;
  q7root::draw_histogram(h, utf8, out);
  return out.str();
}

// Splits at newlines. The newline that ends the last line adds no empty line, so tests can count
// lines and index them from the top.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) {
    out.push_back(line);
  }
  return out;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A full block
// takes three bytes but counts as one column, so widths hold in both drawing modes.
std::size_t columns(const std::string& line) {
  std::size_t n = 0;
  for (const char ch : line) {
    n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  }
  return n;
}

} // namespace

TEST(Chart, FourBinsInEighthsOfARow) {
  // The peak of 16 over 16 rows makes one row worth 1, so the bins 2, 4, 8 and 16 stand exactly
  // that many rows high, with no partial blocks. Each bin is 8 columns wide.
  const rootio::histogram h = make(0, 4, {1, 2, 4, 8, 16, 3});
  EXPECT_EQ(draw(h, true), "h: TH1D \"a test\"\n"
                           "4 bins, one row = 1\n"
                           "16 ┤                        ████████\n"
                           "   │                        ████████\n"
                           "   │                        ████████\n"
                           "   │                        ████████\n"
                           "   │                        ████████\n"
                           "   │                        ████████\n"
                           "   │                        ████████\n"
                           "   │                        ████████\n"
                           "   │                ████████████████\n"
                           "   │                ████████████████\n"
                           "   │                ████████████████\n"
                           "   │                ████████████████\n"
                           "   │        ████████████████████████\n"
                           "   │        ████████████████████████\n"
                           "   │████████████████████████████████\n"
                           "   │████████████████████████████████\n"
                           " 0 ┼────────────────────────────────\n"
                           "    0                              4\n"
                           "entries 34, underflow 1, overflow 3\n");
}

TEST(Chart, AsciiHasOnlyAsciiCharacters) {
  const std::string chart = draw(make(-50, 50, {0, 3, 7, 1, 0, 5, 0}), false);
  for (const char ch : chart) {
    ASSERT_LT(static_cast<unsigned char>(ch), 0x80U) << chart;
  }
  // A chart without bars would pass the loop above, so the bar character must be there too.
  EXPECT_NE(chart.find('#'), std::string::npos);
}

// Negative contents hang below the x axis, and the lowest row is labelled.
TEST(Chart, NegativeContentsBelowTheAxis) {
  const auto lines = lines_of(draw(make(0, 2, {0, 8, -8, 0}), true));
  ASSERT_EQ(lines.size(), 2U + 16 + 1 + 2);
  EXPECT_EQ(lines[2], " 8 ┤████████");
  EXPECT_EQ(lines[10], " 0 ┼────────────────");
  EXPECT_EQ(lines[18], "-8 ┤        ████████");
}

TEST(Chart, ShapesThatMustStillFit) {
  struct shape_case {
    const char* name;
    rootio::histogram h;
    const char* about; ///< the second line
  };
  // 1000 bins and the two outer cells. At 14 bins per column, 71 columns take 994 bins and the
  // last takes 6. A full column sums to 14, hence a row of 14 / 16 = 0.875.
  std::vector<double> many(1002, 1.0);
  // With no content there is no peak to scale by. The expected row of 0.0625 is 1 / 16, so the
  // height is taken as 1 instead of dividing by zero.
  std::vector<double> empty(102, 0.0);
  std::vector<double> tiny(12, 1000.0);
  tiny[3] = 1.0; // far below one eighth of a row, still shown
  const shape_case cases[] = {
      {"ThousandBins", make(0, 1000, many),
       "1000 bins, 14 per column (6 in the last), one row = 0.875"},
      {"Empty", make(0, 100, empty), "100 bins, 2 per column, one row = 0.0625"},
      {"OneBin", make(0, 1, {0, 5, 0}), "1 bin, one row = 0.3125"},
      {"TinyBin", make(0, 10, tiny), "10 bins, one row = 62.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = lines_of(draw(c.h, true));
    // Stops before the lines are indexed if the chart came out too short.
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[1], c.about);
    for (const std::string& line : lines) {
      EXPECT_LE(columns(line), 80U) << line;
    }
  }
  const auto lines = lines_of(draw(make(0, 10, tiny), true));
  EXPECT_NE(lines[17].find("▁"), std::string::npos) << lines[17];
}

TEST(Chart, VariableBinsSpreadOverTheAxisAsContentPerWidth) {
  // one narrow bin of 10 at [90, 92) beside wide bins of 40 on [0, 90) and [92, 200): drawn
  // per unit of x, the narrow bin is the peak, and it stands where 91 is on the axis
  rootio::histogram h = make(0, 200, {0, 40, 10, 40, 0});
  // Three bins need four edges, and the outer two repeat xmin and xmax. The heights become 40 / 90
  // = 0.44, 10 / 2 = 5 and 40 / 108 = 0.37.
  h.xaxis.edges = {0, 90, 92, 200};
  const auto lines = lines_of(draw(h, true));
  ASSERT_GE(lines.size(), 19U);
  // Searching backwards from position 0 can only match at the start, so this tests a prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(lines[1].rfind("3 bins of variable width, each as content / width", 0), 0U) << lines[1];
  const std::string& peak = lines[2]; // the top row: only the narrow bin reaches it
  // Byte offset just past the axis mark, where the plot area begins. Offsets here are bytes and
  // become columns only through columns().
  const std::size_t bars = peak.find("\u2524") + std::string("\u2524").size();
  const std::size_t at = peak.find("\u2588");
  ASSERT_NE(at, std::string::npos) << peak;
  const std::string& rule = lines[18];
  // The columns right of the cross on the axis line: the whole line less the label and the cross,
  // which takes 3 bytes in UTF-8.
  const std::size_t width = columns(rule) - columns(rule.substr(0, rule.find("\u253c") + 3));
  // Scales the blank columns before the peak to the axis length of 200. As lines hold at most 80
  // columns, one column covers at least 2.5 units, which is why the result may be off by 3.
  const double x = 200.0 * static_cast<double>(columns(peak.substr(bars, at - bars))) /
                   static_cast<double>(width);
  EXPECT_NEAR(x, 91, 3) << peak;
  for (const std::string& line : lines) {
    EXPECT_LE(columns(line), 80U) << line;
  }
}

TEST(Compare, WhatDiffers) {
  // The entries come to 61, the sum of all five cells; the case that changes them to 62 relies on
  // it.
  const rootio::histogram base = make(0, 3, {0, 10, 20, 30, 1});
  struct compare_case {
    const char* name;
    std::function<void(rootio::histogram&)> change;
    // Relative, not absolute: 20 against 21 differs by 1, about 0.05 of either value, so 0.05 lets
    // it pass and 0.04 does not.
    double tolerance;
    std::vector<std::string> lines;
  };
  const compare_case cases[] = {
      {"Same", [](rootio::histogram&) {}, 0, {}},
      {"OneBin", [](rootio::histogram& h) { h.contents[2] = 21; }, 0, {"bin 2 [1, 2): 20 vs 21"}},
      {"WithinTolerance", [](rootio::histogram& h) { h.contents[2] = 21; }, 0.05, {}},
      {"JustOutsideTolerance",
       [](rootio::histogram& h) { h.contents[2] = 21; },
       0.04,
       {"bin 2 [1, 2): 20 vs 21"}},
      {"Overflow", [](rootio::histogram& h) { h.contents[4] = 0; }, 0, {"overflow: 1 vs 0"}},
      {"Entries and a sum",
       [](rootio::histogram& h) {
         h.entries = 62;
         h.tsumwx = 1.5;
       },
       0,
       {"entries: 61 vs 62", "sum of w*x (fTsumwx): 0 vs 1.5"}},
      {"NaN equals NaN",
       [](rootio::histogram& h) { h.tsumw2 = std::nan(""); },
       0,
       {"sum of squared weights (fTsumw2): 0 vs nan"}},
      {"Binning",
       [](rootio::histogram& h) {
         // A bin content changes as well, but only the binning line is expected: bins that cover
         // different ranges are not compared one by one.
         h.xaxis.xmax = 6;
         h.contents[1] = 0;
       },
       0,
       {"binning 3 bins from 0 to 3 vs 3 bins from 0 to 6"}},
      {"Title and class",
       [](rootio::histogram& h) {
         h.title = "other";
         h.class_name = "TH1F";
       },
       0,
       {"class TH1D vs TH1F", "title \"a test\" vs \"other\""}},
      {"Errors",
       [](rootio::histogram& h) {
         // Sums present on one side only give a single line, not one for each bin.
         h.sumw2 = {0, 10, 20, 30, 1};
       },
       0,
       {"sums of squared weights per bin (fSumw2): none vs present"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that changes do not add up.
    rootio::histogram other = base;
    c.change(other);
    EXPECT_EQ(q7root::compare_histograms(base, other, c.tolerance), c.lines);
  }
  rootio::histogram a = base;
  rootio::histogram b = base;
  // NaN is unequal to itself under ==, so a plain comparison would report these two as different.
  a.tsumw2 = b.tsumw2 = std::nan("");
  EXPECT_TRUE(q7root::compare_histograms(a, b, 0).empty());
}

// The numbers print shows, as ROOT's GetMean, GetStdDev and Integral give them.
TEST(Stats, AsRootComputesThem) {
  struct stats_case {
    const char* name;
    std::function<void(rootio::histogram&)> set;
    double mean, std_dev, integral;
  };
  const stats_case cases[] = {
      {"FillTimeSums",
       [](rootio::histogram& h) {
         // The sums of three entries at 1, 2 and 3: the mean is 6 / 3 = 2 and the variance 14 / 3
         // - 4 = 2 / 3.
         h.tsumw = h.tsumw2 = 3;
         h.tsumwx = 6;
         h.tsumwx2 = 14;
       },
       2, std::sqrt(2.0 / 3), 3},
      // contents set by hand: the sums are 0, so the bin centres stand in for the entries
      {"BinCentresWhenTheSumsAreZero", [](rootio::histogram&) {}, 3.5 / 3,
       std::sqrt(4.75 / 3 - (3.5 / 3) * (3.5 / 3)), 3},
      {"UserRangeOfTheAxis",
       [](rootio::histogram& h) {
         // The fill sums would give a mean of 100 / 3. With a range set they must be ignored, and
         // bins 2 to 3, holding 2 and 0, give mean 1.5, deviation 0 and integral 2.
         h.tsumw = 3;
         h.tsumwx = 100;
         h.xaxis.bits = 0x800;
         h.xaxis.first = 2;
         h.xaxis.last = 3;
       },
       1.5, 0, 2},
      {"NegativeVarianceIsZero",
       [](rootio::histogram& h) {
         // The variance works out as 1 - 2 * 2 = -3, whose square root would be NaN; the deviation
         // must be 0.
         h.tsumw = 1;
         h.tsumwx = 2;
         h.tsumwx2 = 1;
       },
       2, 0, 3},
      {"Empty",
       [](rootio::histogram& h) {
         // The total weight is 0, so the mean and deviation must come out as 0 and not as 0 / 0.
         h.contents.assign(5, 0.0);
         h.entries = 0;
       },
       0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bin centres 0.5, 1.5 and 2.5 weigh 1, 2 and 0, which gives the sums 3.5 and 4.75 behind
    // the expected values of the case without fill sums. The outer cells 7 and 5 would spoil any
    // result that counted them.
    rootio::histogram h = make(0, 3, {7, 1, 2, 0, 5});
    // make() counted the outer cells too and set 15; only 3 lie inside the axis.
    h.entries = 3;
    c.set(h);
    EXPECT_NEAR(rootio::mean(h), c.mean, 1e-12);
    EXPECT_NEAR(rootio::std_dev(h), c.std_dev, 1e-12);
    EXPECT_EQ(rootio::integral(h), c.integral); // without under- and overflow
  }
}

// Maps and profiles of many bins, empty ones and negative contents: every line fits 80 columns,
// the map keeps at most 24 rows of cells, and a map of nothing is blank.
TEST(Chart, MapsAndProfilesFitTheTerminal) {
  const auto map = [](int nx, int ny, double fill) {
    rootio::histogram h;
    h.class_name = "TH2D";
    h.name = "m";
    h.title = "a map with a rather long title that goes on and on past the edge of the screen";
    h.th2_version = 5;
    h.xaxis.nbins = nx;
    // Uneven limits give long axis labels, which compete with the plot for the 80 columns.
    h.xaxis.xmin = -1000.5;
    h.xaxis.xmax = 123456.75;
    h.yaxis.nbins = ny;
    h.yaxis.xmin = -0.000123;
    h.yaxis.xmax = 98765.4321;
    // Both axes have an underflow and an overflow cell, so a map of 300 by 3 bins holds 302 * 5
    // cells.
    std::vector<double> cells(static_cast<std::size_t>((nx + 2) * (ny + 2)));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // A repeating pattern with dips below zero: with fill 1, cell 10 holds 3 and cell 22 holds 1
      // - 3 = -2.
      cells[i] = fill * static_cast<double>(i % 7) - (i % 11 == 0 ? 3.0 : 0.0);
    }
    h.contents = std::move(cells);
    return h;
  };
  const auto profile = [](int n, double spread) {
    rootio::histogram h;
    h.class_name = "TProfile";
    h.name = "p";
    h.title = "p";
    h.xaxis.nbins = n;
    h.xaxis.xmin = 0;
    h.xaxis.xmax = n;
    std::vector<double> cells(static_cast<std::size_t>(n + 2));
    h.bin_entries.assign(cells.size(), 0.0);
    h.sumw2.assign(cells.size(), 0.0);
    // Fills every other bin, so bins without entries lie between filled ones. The bound keeps the
    // overflow cell out, and with n = 0 nothing is filled.
    for (std::size_t i = 1; i + 1 < cells.size(); i += 2) {
      h.bin_entries[i] = 4;
      cells[i] = 4 * std::sin(static_cast<double>(i)) * spread; // sum of w*y: mean sin * spread
      // The sum of w*y*y. Its mean, spread squared, is never below the square of the bin's mean,
      // so the variance cannot go negative.
      h.sumw2[i] = 4 * spread * spread;
    }
    h.contents = std::move(cells);
    return h;
  };
  struct chart_case {
    const char* name;
    rootio::histogram h;
  };
  const chart_case cases[] = {
      {"OneCell", map(1, 1, 1)},
      {"Wide", map(300, 3, 1)},
      {"Tall", map(3, 500, 1)},
      {"Empty", map(20, 10, 0)},
      {"Negative", map(5, 5, -1)},
      {"ProfileOfOne", profile(1, 1)},
      {"ProfileOfMany", profile(500, 1e6)},
      {"ProfileEmpty", profile(0, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool utf8 : {true, false}) {
      std::ostringstream out;
      q7root::shape_of(c.h).draw(c.h, utf8, out);
      const std::vector<std::string> lines = lines_of(out.str());
      EXPECT_GE(lines.size(), 4U);
      for (const std::string& line : lines) {
        EXPECT_LE(columns(line), 80U) << line;
      }
      if (c.h.dimension() == 2) {
        // Up to 24 rows of cells, and at most 6 lines for headings, axis and the rest.
        EXPECT_LE(lines.size(), 24U + 6U);
      }
    }
  }
  std::ostringstream blank;
  q7root::draw_map(map(4, 4, 0), false, blank);
  EXPECT_EQ(lines_of(blank.str())[3], "  98765.4 |                |");
}
