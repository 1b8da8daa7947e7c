// ROOT's histogram arithmetic through the facade, against values worked out by hand for small
// fills: the sums with weights and flows, Sumw2 switched on by a weight, errors with and
// without it, the cell types' own addition, variable bins, 2-D, profiles, Scale and Add.
#include "TH1D.h"
#include "TH1F.h"
#include "TH1I.h"
#include "TH2.h"
#include "TProfile.h"
#include "hist_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// What a histogram must show after its fills: entries, the statistics array, and per listed
// bin the content and error.
struct expected {
  double entries;
  std::vector<double> stats;
  std::vector<std::vector<double>> bins; // {global bin, content, error}
};

void expect_shows(const TH1& h, const expected& e) {
  EXPECT_EQ(h.GetEntries(), e.entries);
  double s[13] = {0};
  h.GetStats(s);
  for (std::size_t i = 0; i < e.stats.size(); ++i) {
    EXPECT_EQ(s[i], e.stats[i]) << "stats[" << i << "]";
  }
  for (const auto& b : e.bins) {
    const int bin = static_cast<int>(b[0]);
    EXPECT_EQ(h.GetBinContent(bin), b[1]) << "content of bin " << bin;
    EXPECT_DOUBLE_EQ(h.GetBinError(bin), b[2]) << "error of bin " << bin;
  }
}

} // namespace

// Weighted and unweighted fills with flows: the flows count in the entries and cells, not the
// sums; the first weight other than 1 starts the squared weights from |content| of each cell.
TEST(HistStats, FillsOfEachClassAgainstHandValues) {
  TH1D d("d", "", 4, 0, 4);
  d.Fill(0.5);
  EXPECT_EQ(d.GetSumw2N(), 0);
  d.Fill(1.5, 2); // Sumw2 now: cell 1 keeps error 1
  d.Fill(-1);
  d.Fill(5, 3);
  EXPECT_EQ(d.GetSumw2N(), 6);
  expect_shows(d, {4, {3, 5, 3.5, 4.75}, {{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 0, 0}, {5, 3, 3}}});

  // TH1I adds the weight's integer part, toward zero; the sums take the weight as it is
  TH1I i("i", "", 2, 0, 2);
  i.Fill(0.5, 0.5);
  i.Fill(0.5, 2.7);
  i.Fill(1.5, -1.9);
  expect_shows(
      i, {3, {0.5 + 2.7 - 1.9, 0.25 + 2.7 * 2.7 + 1.9 * 1.9, 0.25 + 2.7 * 0.5 - 1.9 * 1.5}, {}});
  EXPECT_EQ(i.GetBinContent(1), 2);
  EXPECT_EQ(i.GetBinContent(2), -1);

  // TH2: the flow of either axis keeps the entry out of the sums; bin = ix + (nx + 2) * iy
  TH2F f("f", "", 2, 0, 2, 3, 0, 3);
  EXPECT_EQ(f.Fill(0.5, 1.5), 9);
  EXPECT_EQ(f.Fill(1.5, 0.5, 2.0), 6);
  EXPECT_EQ(f.Fill(-1, 1), -1);
  EXPECT_EQ(f.Fill(0.5, 5), -1);
  expect_shows(f, {4,
                   {3, 5, 3.5, 4.75, 2.5, 2.75, 2.25},
                   {{9, 1, 1}, {6, 2, 2}, {8, 1, 1}, {17, 1, 1}, {10, 0, 0}}});
  EXPECT_EQ(f.GetBinContent(1, 2), 1);
  EXPECT_EQ(f.GetBin(1, 2), 9);
  EXPECT_EQ(f.GetBin(-3, 9), 16); // clamped to the flow bins
  EXPECT_EQ(f.FindBin(1.5, 0.5), 6);

  // TProfile: cells hold sums of w*y; a weight other than 1 starts the squared weights per bin
  // from the entries so far; flow fills count in the bins, not in the sums
  TProfile p("p", "", 2, 0, 2);
  p.Fill(0.5, 1);
  p.Fill(0.5, 3);
  p.Fill(1.5, 2, 2);
  p.Fill(1.5, 4);
  p.Fill(5, 1);
  // bin 1: W 2, sum w*y 4, sum w*y*y 10, sum w*w 2; bin 2: W 3, 8, 24, 5
  expect_shows(p,
               {5,
                {5, 7, 5.5, 0.25 * 2 + 2 * 2.25 + 2.25, 12, 34},
                {{1, 2, 1 / std::sqrt(2.0)}, {2, 8.0 / 3, std::sqrt(8.0 / 9) / std::sqrt(1.8)}}});
  EXPECT_EQ(p.GetBinEntries(2), 3);
  EXPECT_EQ(p.GetBinEntries(3), 1);
  EXPECT_EQ(p.GetMean(2), 2.4);
  p.SetErrorOption("s");
  EXPECT_STREQ(p.GetErrorOption(), "s");
  EXPECT_DOUBLE_EQ(p.GetBinError(1), 1);
  EXPECT_DOUBLE_EQ(p.GetBinError(2), std::sqrt(8.0 / 9));
  EXPECT_EQ(p.GetBinError(0), 0); // no entries
}

TEST(HistStats, MeansErrorsAndExtremes) {
  TH1D d("d", "", 4, 0, 4);
  d.Fill(0.5);
  d.Fill(1.5, 2);
  d.Fill(-1);
  const double mean = 3.5 / 3;
  const double sd = std::sqrt(4.75 / 3 - mean * mean);
  EXPECT_EQ(d.GetMean(), mean);
  // within rounding: where the machine has fused multiply-add (arm64), the compiler may fuse
  // s2/s0 - mean*mean in one of the two places and not in the other
  EXPECT_DOUBLE_EQ(d.GetStdDev(), sd);
  EXPECT_DOUBLE_EQ(d.GetRMS(), sd);
  EXPECT_DOUBLE_EQ(d.GetEffectiveEntries(), 9.0 / 5);
  EXPECT_DOUBLE_EQ(d.GetMeanError(), sd / std::sqrt(9.0 / 5));
  EXPECT_DOUBLE_EQ(d.GetStdDevError(), sd / std::sqrt(2 * 9.0 / 5));
  EXPECT_EQ(d.GetMean(2), 0); // a 1-D histogram has no y
  EXPECT_EQ(d.GetMaximum(), 2);
  EXPECT_EQ(d.GetMaximumBin(), 2);
  EXPECT_EQ(d.GetMinimum(), 0);
  EXPECT_EQ(d.GetMinimumBin(), 3);
  EXPECT_EQ(d.GetMaximum(1.5), 1); // the largest below maxval
  d.SetMaximum(7);
  EXPECT_EQ(d.GetMaximum(), 7);
  EXPECT_EQ(d.Integral(), 3);
  EXPECT_EQ(d.Integral(0, 5), 4); // the underflow too
  EXPECT_EQ(d.Integral(2, 99), 2);
  EXPECT_EQ(d.Integral("width"), 3);
  EXPECT_EQ(d.GetSumOfWeights(), 3);

  // contents set by hand with errors of 0: the effective entries are the sum of weights
  TH1D z("z", "", 2, 0, 2);
  z.SetBinContent(1, 4);
  z.SetBinError(1, 0);
  EXPECT_EQ(z.GetEffectiveEntries(), 4);

  TH1D empty("e", "", 3, 0, 3);
  EXPECT_EQ(empty.GetMean(), 0);
  EXPECT_EQ(empty.GetStdDev(), 0);
  EXPECT_EQ(empty.GetMeanError(), 0);
}

// A float cell adds in float: past 2^24 one more is lost, while the squared weights (double)
// keep it. SetBinContent stores in the cell's type and voids the fill-time sums.
TEST(HistStats, CellTypesStoreAndAddInTheirOwnType) {
  TH1F f("f", "", 1, 0, 1);
  f.Fill(0.5, 16777216.0);
  f.Fill(0.5);
  EXPECT_EQ(f.GetBinContent(1), 16777216.0);
  EXPECT_EQ(f.GetBinError(1), std::sqrt(16777216.0 * 16777216.0 + 1));
  f.SetBinContent(1, 0.1);
  EXPECT_EQ(f.GetBinContent(1), static_cast<double>(0.1F));

  TH1I i("i", "", 1, 0, 1);
  i.SetBinContent(1, 2147483640.9);
  EXPECT_EQ(i.GetBinContent(1), 2147483640);
  i.Fill(0.5, 100);
  EXPECT_EQ(i.GetBinContent(1), 2147483647); // held at the largest
  i.Fill(0.5);
  EXPECT_EQ(i.GetBinContent(1), 2147483647);

  // SetBinContent counts an entry, and the statistics come from the bins from then on
  TH1D d("d", "", 2, 0, 2);
  d.SetBinContent(1, 3);
  d.SetBinContent(2, 1);
  EXPECT_EQ(d.GetEntries(), 2);
  EXPECT_EQ(d.GetMean(), (3 * 0.5 + 1 * 1.5) / 4);
  d.SetBinError(2, 0.5);
  EXPECT_EQ(d.GetBinError(2), 0.5);
  EXPECT_EQ(d.GetBinError(1), std::sqrt(3.0)); // Sumw2 took |content|: there are entries
}

TEST(HistStats, ScaleAddAndReset) {
  TH1D a("a", "", 2, 0, 2);
  a.Fill(0.5);
  a.Fill(1.5);
  a.Scale(2);
  expect_shows(a, {2, {4, 8, 4, 0.25 * 2 + 2.25 * 2}, {{1, 2, 2}, {2, 2, 2}}});
  TH1D n("n", "", 2, 0, 2);
  n.Fill(0.5);
  n.Scale(4, "nosw2");
  EXPECT_EQ(n.GetSumw2N(), 0);
  EXPECT_EQ(n.GetBinError(1), 2); // sqrt of the content, without squared weights

  TH1D b("b", "", 2, 0, 2);
  b.Fill(0.5);
  TH1D c("c", "", 2, 0, 2);
  c.Fill(1.5);
  c.Fill(1.5);
  ASSERT_TRUE(b.Add(&c, 0.5));
  EXPECT_EQ(b.GetSumw2N(), 0); // neither kept squared weights
  expect_shows(b, {2, {2, 1.5, 2, 0.25 + 0.5 * 4.5}, {{1, 1, 1}, {2, 1, 1}}});

  // a negative factor recomputes the statistics from the bins
  TH1D s("s", "", 2, 0, 2);
  s.Fill(0.5);
  s.Fill(0.5);
  s.Fill(1.5);
  s.Sumw2();
  TH1D t("t", "", 2, 0, 2);
  t.Fill(0.5);
  ASSERT_TRUE(s.Add(&t, -1));
  // the squared errors come back through sqrt: 3 turns into sqrt(3)^2, as in ROOT
  const double s1 = std::sqrt(3.0) * std::sqrt(3.0) + 1;
  expect_shows(s, {2 * 2 / s1, {2, s1, 2, 0.25 + 2.25}, {{1, 1, std::sqrt(3.0)}, {2, 1, 1}}});

  TH1D other("o", "", 3, 0, 2);
  EXPECT_FALSE(s.Add(&other)); // another binning: refused, nothing changed
  EXPECT_EQ(s.GetBinContent(1), 1);
  TH2D two("two", "", 2, 0, 2, 2, 0, 2);
  EXPECT_FALSE(s.Add(&two));
  EXPECT_FALSE(s.Add(static_cast<const TH1*>(nullptr)));

  s.Reset();
  expect_shows(s, {0, {0, 0, 0, 0}, {{1, 0, 0}, {2, 0, 0}}});
  EXPECT_EQ(s.GetSumw2N(), 4); // the squared weights stay kept, emptied

  // profiles: the means scale by c, their errors by |c|; Add weights the entries by |c|
  TProfile p("p", "", 1, 0, 1);
  p.Fill(0.5, 1);
  p.Fill(0.5, 3);
  p.Scale(-2);
  EXPECT_EQ(p.GetBinContent(1), -4);
  EXPECT_EQ(p.GetBinEntries(1), 2);
  EXPECT_DOUBLE_EQ(p.GetBinError(1), 2 / std::sqrt(2.0));
  TProfile q("q", "", 1, 0, 1);
  q.Fill(0.5, 10);
  ASSERT_TRUE(q.Add(&p, 0.5));
  EXPECT_EQ(q.GetBinEntries(1), 2);
  EXPECT_EQ(q.GetBinContent(1), (10 - 8 * 0.5) / 2);
  EXPECT_EQ(q.GetEntries(), 2);
  EXPECT_FALSE(q.Add(&a));
}

TEST(HistStats, VariableBinsAndAxes) {
  const double edges[] = {0, 1, 3, 10};
  const float fedges[] = {0, 1, 3, 10};
  TH1D d("d", "var;p [GeV];events", 3, edges);
  TH1F f("f", "", 3, fedges);
  struct bin_case {
    double x;
    int bin;
  };
  const bin_case cases[] = {{-0.1, 0}, {0, 1},   {0.99, 1}, {1, 2},     {2.999, 2},
                            {3, 3},    {9.9, 3}, {10, 4},   {1e300, 4}, {std::nan(""), 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(d.FindBin(c.x), c.bin);
    EXPECT_EQ(f.FindBin(c.x), c.bin);
    EXPECT_EQ(d.GetXaxis()->FindBin(c.x), c.bin);
  }
  const TAxis* x = d.GetXaxis();
  EXPECT_STREQ(d.GetTitle(), "var");
  EXPECT_STREQ(x->GetTitle(), "p [GeV]");
  EXPECT_STREQ(d.GetYaxis()->GetTitle(), "events");
  EXPECT_EQ(x->GetNbins(), 3);
  EXPECT_EQ(x->GetXmin(), 0);
  EXPECT_EQ(x->GetXmax(), 10);
  EXPECT_EQ(d.GetBinWidth(2), 2);
  EXPECT_EQ(d.GetBinCenter(3), 6.5);
  EXPECT_EQ(x->GetBinLowEdge(3), 3);
  EXPECT_EQ(x->GetBinUpEdge(3), 10);
  EXPECT_EQ(x->GetBinLowEdge(4), 10); // the flow bins by the equal-width formula, as ROOT
  EXPECT_TRUE(x->IsVariableBinSize());
  d.Fill(2, 2);
  d.Fill(5);
  EXPECT_EQ(d.Integral("width"), 2 * 2 + 1 * 7);
  EXPECT_EQ(d.GetMean(), (2 * 2 + 5) / 3.0);

  // equal bins: ROOT's centre is low + (bin - 1) * width + width / 2
  TH1D e("e", "", 3, 0.1, 0.7);
  EXPECT_EQ(e.GetBinCenter(2), 0.1 + 1 * ((0.7 - 0.1) / 3) + 0.5 * ((0.7 - 0.1) / 3));
  e.GetXaxis()->SetTitle("x");
  e.SetTitle("new;a;b");
  EXPECT_STREQ(e.GetXaxis()->GetTitle(), "a");
  e.SetName("renamed");
  EXPECT_STREQ(e.GetName(), "renamed");

  // TH2 with variable bins on y only
  const double yedges[] = {-1, 0, 5};
  TH2D v("v", "", 2, 0, 2, 2, yedges);
  EXPECT_EQ(v.GetNbinsY(), 2);
  EXPECT_EQ(v.FindBin(0.5, 4.9), 1 + 4 * 2);
  EXPECT_EQ(v.GetYaxis()->GetBinCenter(2), 2.5);
  v.Fill(0.5, 4.9, 3);
  v.Fill(1.5, -0.5);
  EXPECT_EQ(v.Integral(), 4);
  EXPECT_EQ(v.Integral(2, 2, 1, 1), 1);
  EXPECT_EQ(v.GetMaximumBin(), 9);
  EXPECT_EQ(v.GetMean(2), (3 * 4.9 - 0.5) / 4);
}

// Limits of a profile: a y outside is not counted at all.
TEST(HistStats, ProfileLimitsAndModes) {
  TProfile p("p", "", 2, 0, 2, 0, 10, "s");
  EXPECT_EQ(p.Fill(0.5, 11), -1);
  EXPECT_EQ(p.Fill(0.5, std::nan("")), -1);
  EXPECT_EQ(p.GetEntries(), 0);
  EXPECT_EQ(p.Fill(0.5, 10), 1);
  EXPECT_EQ(p.GetBinError(1), 0); // one entry: no spread
  p.SetErrorOption("g");
  EXPECT_EQ(p.GetBinError(1), 1);
  p.SetErrorOption("i");
  EXPECT_DOUBLE_EQ(p.GetBinError(1), 1 / std::sqrt(12.0));
  EXPECT_EQ(p.GetYmin(), 0);
  EXPECT_EQ(p.GetYmax(), 10);
  EXPECT_EQ(p.Fill(0.5), -1); // a profile takes (x, y)
}

// The statistics are one computation for every class of the class table: filled at the bin
// centres, the sums GetStats recomputes from the bins (once the fill-time ones are void) are the
// fill-time sums; a user range takes only its bins; and Merge adds the sums GetStats gives, so
// that merging a histogram whose sums are void is merging the same one with its sums kept.
TEST(HistStats, OneComputationForEveryClassOfTheTable) {
  for (const rootio::hist_class& row : rootio::hist_classes()) {
    const std::string cls = row.cls.name;
    SCOPED_TRACE(cls);
    rootio::histogram h =
        row.profile ? rootio::book_profile("h", "", rootio::axis_model::equal("xaxis", 4, 0.0, 4.0),
                                           0.0, 0.0, "")
        : row.dimension == 2 ? rootio::book(cls, "h", "", 4, 0.0, 4.0, 2, 0, 2)
                             : rootio::book(cls, "h", "", 4, 0.0, 4.0);
    for (int n = 0; n < 12; ++n) {
      const double x = 0.5 + n % 4; // bin centres
      const double y = 0.5 + n % 2;
      const double w = n % 3 == 0 ? 2.0 : 1.0;
      if (row.profile) {
        rootio::fill_profile(h, x, y, w);
      } else if (row.dimension == 2) {
        rootio::fill_2d(h, x, y, w);
      } else {
        rootio::fill(h, x, w);
      }
    }
    double kept[13];
    rootio::get_stats(h, kept);
    rootio::histogram voided = h;
    voided.tsumw = 0.0;
    double from_bins[13];
    rootio::get_stats(voided, from_bins);
    for (int i = 0; i < rootio::stats_count(h); ++i) {
      // the squared weights come back as the square of the error: near, not equal
      EXPECT_DOUBLE_EQ(from_bins[i], kept[i]) << "stats[" << i << "]";
    }
    EXPECT_DOUBLE_EQ(rootio::mean(voided, 1), rootio::mean(h, 1));
    EXPECT_DOUBLE_EQ(rootio::std_dev(voided, 2), rootio::std_dev(h, 2));

    rootio::histogram ranged = h;
    ranged.xaxis.bits |= 0x800; // kAxisRange: bins 2 to 2
    ranged.xaxis.first = ranged.xaxis.last = 2;
    double in_range[13];
    rootio::get_stats(ranged, in_range);
    EXPECT_EQ(in_range[2], 1.5 * in_range[0]); // every entry of the range at x = 1.5
    EXPECT_EQ(in_range[0], row.profile ? h.bin_entries[2] : rootio::integral(h, 2, 2));

    rootio::histogram a = h;
    rootio::histogram b = h;
    ASSERT_TRUE(rootio::merge(a, voided));
    ASSERT_TRUE(rootio::merge(b, h));
    double sa[13];
    double sb[13];
    rootio::get_stats(a, sa);
    rootio::get_stats(b, sb);
    for (int i = 0; i < rootio::stats_count(h); ++i) {
      EXPECT_DOUBLE_EQ(sa[i], sb[i]) << "stats[" << i << "]";
    }
    EXPECT_EQ(a.contents, b.contents);
    EXPECT_EQ(a.entries, 2 * h.entries);
  }
}
