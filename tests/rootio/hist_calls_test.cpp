// ROOT's histogram calls beyond filling: copies and clones, arithmetic between histograms with
// ROOT's error propagation and statistics, Normalize and Scale by width, Rebin, Merge, the
// projections and profiles of a 2-D histogram, Interpolate, the searches above a threshold,
// sampling (GetRandom, FillRandom), Chi2Test, the free TAxis and TMath's rounding, and the
// directory calls that list a file.
#include "TAxis.h"
#include "TF1.h"
#include "TFile.h"
#include "TH1D.h"
#include "TH1F.h"
#include "TH2.h"
#include "TList.h"
#include "TMath.h"
#include "TObjArray.h"
#include "TProfile.h"
#include "TRandom3.h"
#include "TTree.h"
#include "check.h"
#include "program_runner.h"
#include "reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A 1-D histogram of 4 bins on [0, 4) with the given contents in bins 1..4 and Sumw2 from the
// fills (each content filled as one weighted entry at the bin centre).
TH1D filled(const char* name, std::vector<double> w) {
  TH1D h(name, "t", 4, 0, 4);
  h.SetDirectory(nullptr);
  h.Sumw2();
  for (std::size_t i = 0; i < w.size(); ++i) {
    h.Fill(0.5 + static_cast<double>(i), w[i]);
  }
  return h;
}

void expect_same(const TH1& a, const TH1& b) {
  ASSERT_EQ(a.GetSize(), b.GetSize());
  for (int g = 0; g < a.GetSize(); ++g) {
    EXPECT_EQ(a.GetBinContent(g), b.GetBinContent(g)) << "bin " << g;
    EXPECT_EQ(a.GetBinError(g), b.GetBinError(g)) << "bin " << g;
  }
  double sa[TH1::kNstat] = {0}, sb[TH1::kNstat] = {0};
  a.GetStats(sa);
  b.GetStats(sb);
  for (int i = 0; i < TH1::kNstat; ++i) {
    EXPECT_EQ(sa[i], sb[i]) << "stat " << i;
  }
  EXPECT_EQ(a.GetEntries(), b.GetEntries());
}

} // namespace

// Histograms copy as ROOT's do; a tree does not (its baskets belong to one file), nor does the
// base every stored object has.
static_assert(std::is_copy_constructible_v<TH1D> && std::is_copy_assignable_v<TProfile>);
static_assert(!std::is_copy_constructible_v<TTree> && !std::is_copy_constructible_v<TObject>);

TEST(HistCopies, CopyCloneAndAssignAreWholeAndIndependent) {
  TH2D h("h", "t;x;y", 3, 0, 3, 2, 0, 2);
  h.SetDirectory(nullptr);
  h.Fill(0.5, 0.5, 2);
  h.Fill(2.5, 1.5);
  TH2D copy(h);
  copy.SetDirectory(nullptr);
  std::unique_ptr<TH2D> clone(static_cast<TH2D*>(h.Clone("c")));
  clone->SetDirectory(nullptr);
  TH2D assigned("a", "other", 1, 0, 1, 1, 0, 1);
  assigned.SetDirectory(nullptr);
  assigned = h;
  for (const TH1* c : {static_cast<const TH1*>(&copy), static_cast<const TH1*>(clone.get()),
                       static_cast<const TH1*>(&assigned)}) {
    expect_same(h, *c);
    EXPECT_STREQ(c->ClassName(), "TH2D");
    EXPECT_STREQ(c->GetXaxis()->GetTitle(), "x");
  }
  EXPECT_STREQ(clone->GetName(), "c");
  EXPECT_STREQ(assigned.GetName(), "h");
  h.Fill(1.5, 0.5); // the copies have cells of their own
  EXPECT_EQ(copy.GetEntries(), 2);
  EXPECT_EQ(clone->GetBinContent(2, 1), 0);
  // a profile clones as a profile, means and errors alike
  TProfile p("p", "t", 2, 0, 2, "s");
  p.SetDirectory(nullptr);
  p.Fill(0.5, 1);
  p.Fill(0.5, 3);
  std::unique_ptr<TProfile> pc(static_cast<TProfile*>(p.Clone()));
  pc->SetDirectory(nullptr);
  EXPECT_EQ(pc->GetBinContent(1), 2);
  EXPECT_EQ(pc->GetBinError(1), p.GetBinError(1));
  EXPECT_STREQ(pc->GetErrorOption(), "s");
}

TEST(HistCopies, CopiesJoinTheCurrentFileUnlessAddDirectoryIsOff) {
  const q7test::scratch_folder folder{"q7copies"};
  TFile f((folder / "c.root").c_str(), "RECREATE");
  TH1F h("h", "t", 2, 0, 2);
  TH1F copy(h);
  std::unique_ptr<TH1F> clone(static_cast<TH1F*>(h.Clone("h2")));
  EXPECT_EQ(copy.GetDirectory(), &f);
  EXPECT_EQ(clone->GetDirectory(), &f);
  TH1::AddDirectory(kFALSE);
  TH1F free_one("free", "t", 2, 0, 2);
  std::unique_ptr<TH1F> free_clone(static_cast<TH1F*>(h.Clone("h3")));
  TH1::AddDirectory(kTRUE);
  EXPECT_EQ(free_one.GetDirectory(), nullptr);
  EXPECT_EQ(free_clone->GetDirectory(), nullptr);
  EXPECT_TRUE(TH1::AddDirectoryStatus());
  clone.reset(); // deleted: off the file's list before Close
  f.Close();
}

// Bin by bin with ROOT's formulas; a = {2, 3, 0, 5}, b = {1, 6, 4, 0} filled as single weights.
TEST(HistArithmetic, ContentsAndErrorsBinByBin) {
  const TH1D a = filled("a", {2, 3, 0, 5});
  const TH1D b = filled("b", {1, 6, 4, 0});
  struct arith_case {
    const char* name;
    bool (*op)(TH1D& out, const TH1D& a, const TH1D& b);
    std::vector<double> content, error2;
  };
  const arith_case cases[] = {
      {"2a - b",
       [](TH1D& o, const TH1D& x, const TH1D& y) { return o.Add(&x, &y, 2, -1); },
       {3, 0, -4, 10},
       {17, 72, 16, 100}},
      {"a * b times 0.5 and 2",
       [](TH1D& o, const TH1D& x, const TH1D& y) { return o.Multiply(&x, &y, 0.5, 2); },
       {2, 18, 0, 0},
       {4 * 1 + 1 * 4, 9 * 36 + 36 * 9, 0 + 16 * 0, 25 * 0 + 0}},
      // a bin divided by 0 is 0, its error 0
      {"a / b",
       [](TH1D& o, const TH1D& x, const TH1D& y) { return o.Divide(&x, &y); },
       {2, 0.5, 0, 0},
       {(4 * 1 + 1 * 4) / 1.0, (9 * 36 + 36 * 9) / 1296.0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TH1D out("out", "t", 4, 0, 4);
    out.SetDirectory(nullptr);
    ASSERT_TRUE(c.op(out, a, b));
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(out.GetBinContent(i + 1), c.content[static_cast<std::size_t>(i)]);
      EXPECT_DOUBLE_EQ(std::pow(out.GetBinError(i + 1), 2), c.error2[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(HistArithmetic, StatisticsAddedOrRecomputedAsRootDoes) {
  TH1D a = filled("a", {2, 3, 0, 5});
  const TH1D b = filled("b", {1, 6, 4, 0});
  TH1D sum("s", "t", 4, 0, 4);
  sum.SetDirectory(nullptr);
  sum.Add(&a, &b, 1, 1); // positive coefficients: the sums and entries add (a fill of weight 0
                         // is an entry too)
  EXPECT_EQ(sum.GetEntries(), 8);
  EXPECT_DOUBLE_EQ(sum.GetMean(), (2 * 0.5 + 3 * 1.5 + 5 * 3.5 + 1 * 0.5 + 6 * 1.5 + 4 * 2.5) / 21);
  // a product: the sums from the bins, the entries the effective ones
  TH1D prod(a);
  prod.SetDirectory(nullptr);
  prod.Multiply(&b);
  EXPECT_DOUBLE_EQ(prod.GetMean(), (2 * 0.5 + 18 * 1.5) / 20);
  const double w2 = 2 * 2 * 1 + 1 * 1 * 2 * 2 + 3 * 3 * 36 + 6 * 6 * 3 * 3;
  EXPECT_DOUBLE_EQ(prod.GetEntries(), 20.0 * 20.0 / w2);
  // Merge: as Add with 1, the list's histograms in turn
  TH1D c = filled("c", {1, 1, 1, 1});
  TList list;
  list.Add(const_cast<TH1D*>(&b));
  list.Add(&c);
  EXPECT_EQ(a.Merge(&list), 12);
  EXPECT_EQ(a.GetBinContent(3), 5);
  // different bins: refused, nothing changed
  TH1D other("o", "t", 5, 0, 4);
  other.SetDirectory(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(a.Add(&other, &other, 1, 1));
  EXPECT_FALSE(a.Divide(&other));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Error in <TH1D::Add>: the histograms have different numbers of bins"),
            std::string::npos);
  EXPECT_EQ(a.GetBinContent(3), 5);
}

// Efficiencies: k passing of n, unweighted, has the variance p (1 - p) / n; all passing, 0.
TEST(HistArithmetic, BinomialDivide) {
  TH1D pass("pass", "t", 3, 0, 3), total("total", "t", 3, 0, 3), eff("eff", "t", 3, 0, 3);
  for (TH1D* h : {&pass, &total, &eff}) {
    h->SetDirectory(nullptr);
  }
  const int k[] = {3, 5, 0}, n[] = {10, 5, 4};
  for (int b = 0; b < 3; ++b) {
    for (int i = 0; i < n[b]; ++i) {
      total.Fill(b + 0.5);
      if (i < k[b]) {
        pass.Fill(b + 0.5);
      }
    }
  }
  ASSERT_TRUE(eff.Divide(&pass, &total, 1, 1, "B"));
  EXPECT_DOUBLE_EQ(eff.GetBinContent(1), 0.3);
  EXPECT_DOUBLE_EQ(eff.GetBinError(1), std::sqrt(0.3 * 0.7 / 10));
  EXPECT_EQ(eff.GetBinError(2), 0); // 5 of 5
  EXPECT_EQ(eff.GetBinContent(3), 0);
  EXPECT_EQ(eff.GetEntries(), total.GetEntries());
}

// Variable bins of widths 0.5, 1.5, 2: the density by width, and Normalize's three forms.
TEST(HistArithmetic, ScaleByWidthAndNormalize) {
  const double edges[] = {0, 0.5, 2, 4};
  TH1D h("h", "t", 3, edges);
  h.SetDirectory(nullptr);
  h.SetBinContent(1, 1);
  h.SetBinContent(2, 3);
  h.SetBinContent(3, 4);
  TH1D w(h);
  w.SetDirectory(nullptr);
  w.Scale(2, "width");
  EXPECT_DOUBLE_EQ(w.GetBinContent(1), 4);
  EXPECT_DOUBLE_EQ(w.GetBinContent(2), 4);
  EXPECT_DOUBLE_EQ(w.GetBinContent(3), 4);
  EXPECT_DOUBLE_EQ(w.Integral("width"), 2 * h.Integral());
  struct norm_case {
    const char* option;
    double integral, width_integral, maximum;
  };
  const norm_case cases[] = {{"width", 8.0 / 8 * (2 + 2 + 2) / 1, 1, 0.25},
                             {"", 1, (0.5 + 4.5 + 8) / 8, 0.5},
                             {"max", 2, (0.5 + 4.5 + 8) / 4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    TH1D n(h);
    n.SetDirectory(nullptr);
    n.Normalize(c.option);
    EXPECT_DOUBLE_EQ(n.Integral("width"), c.width_integral);
    EXPECT_DOUBLE_EQ(n.GetMaximum(), c.maximum);
  }
}

TEST(HistRebin, GroupsEdgesAndTheBinsLeftOver) {
  TH1D h("h", "t", 7, 0, 7);
  h.SetDirectory(nullptr);
  h.Sumw2();
  for (int b = 0; b <= 8; ++b) {
    h.Fill(b - 0.5, b + 1.0); // under- and overflow too
  }
  std::unique_ptr<TH1> r(h.Rebin(3, "r")); // 7 = 2 * 3 + 1: the last bin goes to the overflow
  r->SetDirectory(nullptr);
  EXPECT_EQ(h.GetNbinsX(), 7); // named: a new histogram, this one as it was
  ASSERT_EQ(r->GetNbinsX(), 2);
  EXPECT_DOUBLE_EQ(r->GetXaxis()->GetXmax(), 6);
  const double want[] = {1, 2 + 3 + 4, 5 + 6 + 7, 8 + 9};
  for (int b = 0; b <= 3; ++b) {
    EXPECT_DOUBLE_EQ(r->GetBinContent(b), want[b]) << b;
  }
  EXPECT_DOUBLE_EQ(std::pow(r->GetBinError(1), 2), 4 + 9 + 16);
  EXPECT_EQ(r->GetEntries(), h.GetEntries());
  // new edges (a new histogram whatever the name), and in place
  const double edges[] = {0, 1, 4, 7};
  std::unique_ptr<TH1> e(h.Rebin(3, "", edges));
  e->SetDirectory(nullptr);
  EXPECT_DOUBLE_EQ(e->GetBinContent(2), 3 + 4 + 5);
  EXPECT_TRUE(e->GetXaxis()->IsVariableBinSize());
  EXPECT_EQ(h.Rebin(7), &h);
  EXPECT_EQ(h.GetNbinsX(), 1);
  EXPECT_DOUBLE_EQ(h.GetBinContent(1), 2 + 3 + 4 + 5 + 6 + 7 + 8);
  testing::internal::CaptureStderr();
  EXPECT_EQ(h.Rebin(0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("illegal value of ngroup=0"),
            std::string::npos);
}

TEST(HistRebin, Rebin2DConservesEveryCell) {
  TH2F h("h", "t", 4, 0, 4, 3, 0, 3);
  h.SetDirectory(nullptr);
  for (int ix = 0; ix <= 5; ++ix) {
    for (int iy = 0; iy <= 4; ++iy) {
      h.Fill(ix - 0.5, iy - 0.5, ix + 10 * iy);
    }
  }
  std::unique_ptr<TH2> r(h.Rebin2D(2, 2, "r"));
  r->SetDirectory(nullptr);
  ASSERT_EQ(r->GetNbinsX(), 2);
  ASSERT_EQ(r->GetNbinsY(), 1);
  EXPECT_DOUBLE_EQ(r->Integral(0, 3, 0, 2), h.Integral(0, 5, 0, 4));
  // x bins 1-2 by y bins 1-2; the y bin 3 left over goes with the overflow row
  EXPECT_DOUBLE_EQ(r->GetBinContent(1, 1), (1 + 10) + (2 + 10) + (1 + 20) + (2 + 20));
  EXPECT_DOUBLE_EQ(r->GetBinContent(1, 2), (1 + 30) + (2 + 30) + (1 + 40) + (2 + 40));
}

// Cells (x, y) of content cx: ProjectionX sums the y bins, ProfileX weighs the y centres.
TEST(Hist2D, ProjectionsProfilesAndCorrelation) {
  TH2D h("h", "t;px;py", 2, 0, 2, 3, 0, 3);
  h.SetDirectory(nullptr);
  h.Fill(0.5, 0.5, 1);
  h.Fill(0.5, 2.5, 3);
  h.Fill(1.5, 1.5, 2);
  h.Fill(1.5, 5, 7); // y overflow
  std::unique_ptr<TH1D> px(h.ProjectionX());
  px->SetDirectory(nullptr);
  EXPECT_STREQ(px->GetName(), "h_px");
  EXPECT_STREQ(px->GetXaxis()->GetTitle(), "px");
  EXPECT_EQ(px->GetBinContent(1), 4);
  EXPECT_EQ(px->GetBinContent(2), 9); // the overflow in y counts by default
  std::unique_ptr<TH1D> inner(h.ProjectionX("in", 1, 3));
  inner->SetDirectory(nullptr);
  EXPECT_EQ(inner->GetBinContent(2), 2);
  std::unique_ptr<TH1D> py(h.ProjectionY("py"));
  py->SetDirectory(nullptr);
  EXPECT_EQ(py->GetBinContent(3), 3);
  std::unique_ptr<TProfile> pf(h.ProfileX());
  pf->SetDirectory(nullptr);
  EXPECT_STREQ(pf->GetName(), "h_pfx");
  EXPECT_DOUBLE_EQ(pf->GetBinContent(1), (1 * 0.5 + 3 * 2.5) / 4);
  EXPECT_DOUBLE_EQ(pf->GetBinContent(2), 1.5); // inner y bins only
  // points on a line y = 2 x: correlation 1, covariance 2 var(x)
  TH2D line("line", "t", 10, 0, 10, 20, 0, 20);
  line.SetDirectory(nullptr);
  for (int i = 0; i < 10; ++i) {
    line.Fill(i + 0.5, 2 * i + 1.0);
  }
  EXPECT_NEAR(line.GetCorrelationFactor(), 1, 1e-12);
  EXPECT_NEAR(line.GetCovariance(), 2 * line.GetCovariance(1, 1), 1e-9);
}

TEST(HistLookups, InterpolateAndBinsAboveAThreshold) {
  const TH1D h = filled("h", {2, 0, 6, 1});
  struct interp_case {
    double x, want;
  };
  for (const auto& c : std::vector<interp_case>{{0.2, 2}, {0.5, 2}, {1.0, 1}, {2.0, 3}, {3.9, 1}}) {
    EXPECT_DOUBLE_EQ(h.Interpolate(c.x), c.want) << c.x;
  }
  EXPECT_EQ(h.FindFirstBinAbove(1), 1);
  EXPECT_EQ(h.FindFirstBinAbove(2), 3);
  EXPECT_EQ(h.FindLastBinAbove(1), 3);
  EXPECT_EQ(h.FindFirstBinAbove(2, 1, 4), -1);
  EXPECT_EQ(h.FindLastBinAbove(6), -1);
  EXPECT_EQ(h.GetSize(), 6);
  double err = 0;
  EXPECT_DOUBLE_EQ(h.IntegralAndError(0, -1, err), 9);
  EXPECT_DOUBLE_EQ(err, std::sqrt(4.0 + 36 + 1));
  EXPECT_DOUBLE_EQ(h.IntegralAndError(2, 3, err, "width"), 6);
  EXPECT_DOUBLE_EQ(err, 6);
  testing::internal::CaptureStdout();
  h.Print("all");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.substr(0, printed.find('\n', printed.find('\n') + 1) + 1),
            "TH1.Print Name  = h, Entries= 4, Total sum= 9\n fSumw[0]=0, x=-0.5, error=0\n");
}

// GetRandom: the bin by the cumulative contents, then uniform within it, from one Rndm.
TEST(HistSampling, GetRandomAndFillRandomFollowTheContents) {
  const TH1D h = filled("h", {1, 0, 3, 0});
  TRandom3 r(5), u(5);
  for (int i = 0; i < 20; ++i) {
    const double v = u.Rndm();
    const double want = v <= 0.25 ? v / 0.25 : 2 + (v - 0.25) / 0.75;
    EXPECT_DOUBLE_EQ(h.GetRandom(&r), want) << i;
  }
  // few draws: each one filled; many: Poisson contents corrected to ntimes entries
  for (int ntimes : {30, 5000}) {
    SCOPED_TRACE(ntimes);
    TH1D f("f", "t", 4, 0, 4);
    f.SetDirectory(nullptr);
    TRandom3 g(9);
    f.FillRandom(&h, ntimes, &g);
    EXPECT_DOUBLE_EQ(f.Integral(0, 5), ntimes);
    EXPECT_EQ(f.GetBinContent(2), 0);
    EXPECT_EQ(f.GetBinContent(4), 0);
    EXPECT_NEAR(f.GetBinContent(3) / ntimes, 0.75, 5 * std::sqrt(0.75 * 0.25 / ntimes));
  }
  TH1D empty("e", "t", 4, 0, 4);
  empty.SetDirectory(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(empty.GetRandom(&r), 0);
  testing::internal::GetCapturedStderr();
  // quantiles by the same cumulative sums: a quarter of the contents in bin 1, the rest in 3
  TH1D q = filled("q", {1, 0, 3, 0});
  const double probs[] = {0.125, 0.25, 0.5, 1.0};
  double at[4] = {0};
  EXPECT_EQ(q.GetQuantiles(4, at, probs), 4);
  EXPECT_DOUBLE_EQ(at[0], 0.5);
  EXPECT_DOUBLE_EQ(at[1], 1); // the end of bin 1, where the sum reaches it
  EXPECT_DOUBLE_EQ(at[2], 2 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(at[3], 3);
}

TEST(HistChi2Test, SameHistogramsAndAKnownChiSquare) {
  const TH1D a = filled("a", {10, 20, 30, 40});
  const TH1D same(a);
  EXPECT_EQ(a.Chi2Test(&same, "UU"), 1);
  EXPECT_EQ(a.Chi2Test(&same, "WW"), 1);
  EXPECT_NEAR(a.Chi2Test(&same, "UW"), 1, 1e-12);
  // (N2 n1 - N1 n2)^2 / (N1 N2 (n1 + n2)) summed: 100 and 200 entries in 2 bins
  TH1D b("b", "t", 2, 0, 2), c("c", "t", 2, 0, 2);
  b.SetDirectory(nullptr);
  c.SetDirectory(nullptr);
  b.SetBinContent(1, 40);
  b.SetBinContent(2, 60);
  c.SetBinContent(1, 100);
  c.SetBinContent(2, 100);
  const double chi2 = std::pow(200 * 40 - 100 * 100, 2) / (100 * 200 * 140.0) +
                      std::pow(200 * 60 - 100 * 100, 2) / (100 * 200 * 160.0);
  EXPECT_DOUBLE_EQ(b.Chi2Test(&c, "UU CHI2"), chi2);
  // one degree of freedom: the p-value is erfc(sqrt(chi2 / 2))
  EXPECT_NEAR(b.Chi2Test(&c, "UU"), std::erfc(std::sqrt(chi2 / 2)), 1e-12);
}

// The largest gap of the cumulative sums, scaled by the effective entries, through Kolmogorov's
// distribution Q(z) = 2 sum (-1)^(j-1) exp(-2 j^2 z^2) (summed here far past where it matters).
TEST(HistKolmogorovTest, LargestGapOfTheCumulativeSums) {
  TH1D a("a", "t", 4, 0, 4), b("b", "t", 4, 0, 4);
  for (TH1D* h : {&a, &b}) {
    h->SetDirectory(nullptr);
  }
  const double ca[] = {4, 3, 2, 1}, cb[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) {
    a.SetBinContent(i + 1, ca[i]);
    b.SetBinContent(i + 1, cb[i]);
  }
  EXPECT_EQ(a.KolmogorovTest(&a), 1);
  const double dmax = (4 + 3 - 1 - 2) / 10.0; // after the second bin
  EXPECT_DOUBLE_EQ(a.KolmogorovTest(&b, "M"), dmax);
  const double z = dmax * std::sqrt(10.0 * 10 / 20); // about 0.89: a probability near 0.4
  double q = 0;
  for (int j = 1; j < 100; ++j) {
    q += 2 * (j % 2 == 1 ? 1 : -1) * std::exp(-2.0 * j * j * z * z);
  }
  EXPECT_NEAR(a.KolmogorovTest(&b), q, 1e-9);
  TH1D c("c", "t", 5, 0, 4);
  c.SetDirectory(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(a.KolmogorovTest(&c), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("different numbers of bins"),
            std::string::npos);
}

TEST(FreeAxis, BinsOfItsOwn) {
  TAxis a(4, 1.0, 3.0);
  EXPECT_EQ(a.GetNbins(), 4);
  EXPECT_EQ(a.FindBin(1.5), 2);
  EXPECT_EQ(a.FindBin(3.0), 5);
  EXPECT_DOUBLE_EQ(a.GetBinCenter(1), 1.25);
  const double edges[] = {0, 1, 10};
  TAxis v(2, edges);
  EXPECT_TRUE(v.IsVariableBinSize());
  EXPECT_EQ(v.FindBin(9.9), 2);
  EXPECT_DOUBLE_EQ(v.GetBinWidth(2), 9);
  v.SetTitle("x");
  EXPECT_STREQ(v.GetTitle(), "x");
}

TEST(TMathRounding, NintRoundsHalvesToEven) {
  const struct {
    double x;
    int want;
  } cases[] = {{2.4, 2}, {2.5, 2}, {2.6, 3}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {-0.4, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TMath::Nint(c.x), c.want) << c.x;
  }
  EXPECT_TRUE(TMath::AreEqualRel(1.0, 1.0 + 1e-13, 1e-12));
  EXPECT_FALSE(TMath::AreEqualRel(1.0, 1.001, 1e-6));
  const double sorted[] = {0, 0.5, 0.5, 2};
  EXPECT_EQ(TMath::BinarySearch(4, sorted, 0.5), 1);
  EXPECT_EQ(TMath::BinarySearch(4, sorted, -1.0), -1);
  EXPECT_EQ(TMath::BinarySearch(4, sorted, 9.0), 3);
}

// What a rebinned clone writes is what Get reads back; ls and pwd say the file's contents.
TEST(HistFiles, RebinnedCloneWrittenAndListed) {
  const q7test::scratch_folder folder{"q7histcalls"};
  const std::string path = folder / "r.root";
  {
    TFile f(path.c_str(), "RECREATE");
    auto* h = new TH1D("h", "title", 6, 0, 6);
    for (int i = 0; i < 6; ++i) {
      h->Fill(i + 0.5, i + 1.0);
    }
    h->Rebin(2, "h2");
    f.Write();
    f.Close();
  }
  TFile f(path.c_str());
  TH1D* h2 = nullptr;
  f.GetObject("h2", h2);
  ASSERT_NE(h2, nullptr);
  EXPECT_EQ(h2->GetNbinsX(), 3);
  EXPECT_DOUBLE_EQ(h2->GetBinContent(3), 5 + 6);
  EXPECT_DOUBLE_EQ(h2->GetBinError(3), std::sqrt(25.0 + 36.0));
  TH2D* wrong = nullptr;
  f.GetObject("h", wrong);
  EXPECT_EQ(wrong, nullptr);
  testing::internal::CaptureStdout();
  f.pwd();
  f.ls();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(path + ":/\n"), std::string::npos) << out;
  EXPECT_NE(out.find("KEY: TH1D\th;1\ttitle"), std::string::npos) << out;
  EXPECT_NE(out.find("KEY: TH1D\th2;1\ttitle"), std::string::npos) << out;
  EXPECT_NE(out.find("OBJ: TH1D\th2\ttitle"), std::string::npos) << out;
}

// Labels as ROOT keeps them: each labelled bin once, a new label taking the next bin of an
// alphanumeric axis (doubling it when full), the contents moving with their labels.
TEST(HistLabels, SetFillSortAndDeflate) {
  TH1D h("h", "t", 2, 0, 2);
  h.SetDirectory(nullptr);
  TAxis* x = h.GetXaxis();
  for (const char* l : {"b", "c", "a", "c", "c", "a"}) {
    h.Fill(l, 1.0);
  }
  EXPECT_TRUE(x->IsAlphanumeric());
  ASSERT_EQ(h.GetNbinsX(), 4); // the third label doubled the axis
  EXPECT_STREQ(x->GetBinLabel(1), "b");
  EXPECT_STREQ(x->GetBinLabel(3), "a");
  EXPECT_EQ(x->FindFixBin("c"), 2);
  EXPECT_EQ(x->FindFixBin("z"), -1);
  EXPECT_EQ(h.GetBinContent(2), 3);
  EXPECT_EQ(h.GetEntries(), 6);
  h.LabelsOption(">"); // by decreasing contents: c, a, b
  EXPECT_STREQ(x->GetBinLabel(1), "c");
  EXPECT_EQ(h.GetBinContent(1), 3);
  EXPECT_EQ(h.GetBinContent(3), 1);
  h.LabelsOption("a"); // by name: a, b, c
  EXPECT_STREQ(x->GetBinLabel(2), "b");
  EXPECT_EQ(h.GetBinContent(1), 2);
  h.LabelsDeflate();
  EXPECT_EQ(h.GetNbinsX(), 3);
  EXPECT_DOUBLE_EQ(h.GetXaxis()->GetXmax(), 3);
  EXPECT_EQ(h.GetEntries(), 6);
  EXPECT_DOUBLE_EQ(h.GetMean(), (2 * 0.5 + 1 * 1.5 + 3 * 2.5) / 6); // from the bins
  // numbered bins with some labels: a new label is refused, a bin out of range said
  TH1D n("n", "t", 3, 0, 3);
  n.SetDirectory(nullptr);
  n.GetXaxis()->SetBinLabel(2, "two");
  n.GetXaxis()->SetBinLabel(2, "deux");
  EXPECT_EQ(n.GetXaxis()->GetNlabels(), 1);
  EXPECT_EQ(n.Fill("three", 1.0), -1);
  EXPECT_EQ(n.Fill("deux", 1.0), 2);
  testing::internal::CaptureStderr();
  n.GetXaxis()->SetBinLabel(4, "four");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Illegal bin number: 4"),
            std::string::npos);
}

// Written, the labels are a THashList of TObjString with TObjString described; read back they
// are the same, and ROOT's own file gives its labels too.
TEST(HistLabels, WrittenAndReadBack) {
  const q7test::scratch_folder folder{"q7labels"};
  const std::string path = folder / "l.root";
  {
    TFile f(path.c_str(), "RECREATE");
    auto* h = new TH2F("h", "t", 2, 0, 2, 2, 0, 2);
    h->Fill("first", 0.5, 2);
    h->Fill("second", 1.5, 1);
    h->GetYaxis()->SetBinLabel(2, "top");
    f.Write();
    f.Close();
  }
  TFile f(path.c_str());
  auto* h = f.Get<TH2F>("h");
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->GetXaxis()->GetBinLabel(1), "first");
  EXPECT_STREQ(h->GetXaxis()->GetBinLabel(2), "second");
  EXPECT_TRUE(h->GetXaxis()->IsAlphanumeric());
  EXPECT_STREQ(h->GetYaxis()->GetBinLabel(2), "top");
  EXPECT_EQ(h->GetBinContent(1, 1), 2);
  rootio::reader r(path);
  rootio::streamer_list infos;
  std::string error;
  ASSERT_TRUE(r.read_streamers(infos, error)) << error;
  EXPECT_NE(infos.find("TObjString", 1), nullptr);
  const rootio::check_report report = rootio::check_file(path);
  EXPECT_EQ(report.problems, std::vector<std::string>{});

  TFile root(Q7_SOURCE_DIR "/tests/fixtures/realroot/uproot-issue-722.root");
  auto* labelled = root.Get<TH1D>("hist");
  ASSERT_NE(labelled, nullptr);
  EXPECT_EQ(labelled->GetXaxis()->GetNlabels(), 27);
  EXPECT_STREQ(labelled->GetXaxis()->GetBinLabel(1), "yvar :0.0-0.7; zvar :0.0-0.7");
  EXPECT_STREQ(labelled->GetXaxis()->GetBinLabel(2), "550.0-800.0");
}

// With StatOverflows the flow bins count in the sums; a histogram's own mode wins over it.
TEST(HistStatOverflows, FlowBinsCountWhenAsked) {
  struct mode_case {
    const char* name;
    bool global;
    TH1::EStatOverflows own;
    double mean;
  };
  const mode_case cases[] = {{"default", false, TH1::kNeutral, 0.5},
                             {"global", true, TH1::kNeutral, (0.5 - 1 + 3) / 3},
                             {"ignored by the histogram", true, TH1::kIgnore, 0.5},
                             {"considered by the histogram", false, TH1::kConsider, 2.5 / 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TH1::StatOverflows(c.global);
    TH1D h("h", "t", 2, 0, 2);
    h.SetDirectory(nullptr);
    h.SetStatOverflows(c.own);
    h.Fill(0.5);
    h.Fill(-1);
    h.Fill(3);
    EXPECT_DOUBLE_EQ(h.GetMean(), c.mean);
    h.ResetStats(); // from the bins: the flow bins' centres, when they count
    EXPECT_DOUBLE_EQ(h.GetMean(), c.mean == 0.5 ? 0.5 : (0.5 - 0.5 + 2.5) / 3);
  }
  TH1::StatOverflows(false);
}

// A file whose labels name bins the axis does not have (or one bin twice): those labels are
// dropped as it is read, so that sorting and deflating never index past the cells.
TEST(HistLabels, BinsOutsideTheAxisAreDropped) {
  const q7test::scratch_folder folder{"q7badlabels"};
  const std::string path = folder / "bad.root";
  {
    TFile f(path.c_str(), "RECREATE", "", 0); // uncompressed: the labels can be patched
    auto* h = new TH1D("h", "t", 3, 0, 3);
    for (const char* l : {"a", "b", "c"}) {
      h->Fill(l, 1.0);
    }
    f.Write();
    f.Close();
  }
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // a TObjString's TObject: version 1, fUniqueID (the bin), fBits, then fString
  const auto patch = [&bytes](char text, std::uint32_t bin) {
    for (std::size_t i = 0; i + 12 <= bytes.size(); ++i) {
      if (bytes[i] == 0 && bytes[i + 1] == 1 && bytes[i + 10] == 1 && bytes[i + 11] == text &&
          bytes[i + 2] == 0 && bytes[i + 3] == 0 && bytes[i + 4] == 0) {
        for (int k = 0; k < 4; ++k) {
          bytes[i + 2 + static_cast<std::size_t>(k)] = static_cast<char>(bin >> (24 - 8 * k));
        }
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(patch('c', 0x7FFFFFFF));
  ASSERT_TRUE(patch('b', 1)); // the bin of "a" again
  std::ofstream(path, std::ios::binary) << bytes;
  TFile f(path.c_str());
  auto* h = f.Get<TH1D>("h");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetXaxis()->GetNlabels(), 1);
  EXPECT_STREQ(h->GetXaxis()->GetBinLabel(1), "a");
  h->LabelsOption("a");
  h->LabelsDeflate();
  EXPECT_EQ(h->GetNbinsX(), 1);
  EXPECT_EQ(h->GetEntries(), 3);
}

// A user range: integrals, statistics, extremes and projections take only its bins; it is
// written (fFirst, fLast, kAxisRange) and read back.
TEST(HistRange, IntegralsStatisticsAndProjectionsKeepToIt) {
  const q7test::scratch_folder folder{"q7range"};
  const std::string path = folder / "range.root";
  {
    TFile f(path.c_str(), "RECREATE");
    auto* h = new TH1D("h", "t", 4, 0, 4);
    for (int b = 0; b < 4; ++b) {
      h->Fill(b + 0.5, b + 1.0);
    }
    h->GetXaxis()->SetRangeUser(1.0, 3.0); // bins 2 and 3: the edge 3.0 starts bin 4
    EXPECT_EQ(h->GetXaxis()->GetFirst(), 2);
    EXPECT_EQ(h->GetXaxis()->GetLast(), 3);
    EXPECT_DOUBLE_EQ(h->Integral(), 2 + 3);
    EXPECT_DOUBLE_EQ(h->GetMean(), (2 * 1.5 + 3 * 2.5) / 5);
    EXPECT_DOUBLE_EQ(h->GetMaximum(), 3);
    f.Write();
    f.Close();
  }
  TFile f(path.c_str());
  auto* h = f.Get<TH1D>("h");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetXaxis()->GetFirst(), 2);
  EXPECT_DOUBLE_EQ(h->Integral(), 5);
  h->GetXaxis()->SetRange(); // removed
  EXPECT_DOUBLE_EQ(h->Integral(), 10);

  TH2D m("m", "t", 4, 0, 4, 2, 0, 2);
  m.SetDirectory(nullptr);
  for (int ix = 0; ix < 4; ++ix) {
    m.Fill(ix + 0.5, 0.5, 1.0 + ix);
    m.Fill(ix + 0.5, 1.5, 10.0);
  }
  m.GetXaxis()->SetRange(2, 3);
  m.GetYaxis()->SetRange(1, 1);
  std::unique_ptr<TH1D> px(m.ProjectionX()); // booked on the range, summed over y's range
  px->SetDirectory(nullptr);
  ASSERT_EQ(px->GetNbinsX(), 2);
  EXPECT_DOUBLE_EQ(px->GetXaxis()->GetXmin(), 1);
  EXPECT_DOUBLE_EQ(px->GetBinContent(1), 2);
  std::unique_ptr<TH1D> po(m.ProjectionX("po", 0, -1, "o")); // the whole axis, the range filled
  po->SetDirectory(nullptr);
  ASSERT_EQ(po->GetNbinsX(), 4);
  EXPECT_DOUBLE_EQ(po->GetBinContent(1), 0);
  EXPECT_DOUBLE_EQ(po->GetBinContent(3), 3);
}

// Labelled histograms merge by their labels, whatever the order of their bins; one with a filled
// bin without a label merges by bin numbers.
TEST(HistLabels, MergeByLabel) {
  TH1D a("a", "t", 3, 0, 3), b("b", "t", 3, 0, 3);
  for (TH1D* h : {&a, &b}) {
    h->SetDirectory(nullptr);
  }
  a.Fill("x", 1.0);
  a.Fill("y", 2.0);
  b.Fill("y", 10.0);
  b.Fill("z", 20.0);
  b.Fill("x", 30.0);
  TList list;
  list.Add(&b);
  EXPECT_EQ(a.Merge(&list), 5);
  EXPECT_STREQ(a.GetXaxis()->GetBinLabel(3), "z");
  EXPECT_EQ(a.GetBinContent(1), 31);
  EXPECT_EQ(a.GetBinContent(2), 12);
  EXPECT_EQ(a.GetBinContent(3), 20);
  TH1D c("c", "t", 3, 0, 3), d("d", "t", 3, 0, 3);
  for (TH1D* h : {&c, &d}) {
    h->SetDirectory(nullptr);
  }
  c.GetXaxis()->SetBinLabel(2, "two");
  c.Fill(0.5, 1.0);
  d.GetXaxis()->SetBinLabel(1, "one");
  d.Fill(0.5, 4.0);
  TList numbered;
  numbered.Add(&d);
  c.Merge(&numbered);
  EXPECT_EQ(c.GetBinContent(1), 5);
}

// A time axis grows as ROOT's does: SetBinContent past its end doubles it until the bin fits;
// any other axis leaves such a bin out.
TEST(HistTimeAxis, SetBinContentPastTheEndGrowsIt) {
  TProfile p("p", "t", 2, 0, 2);
  p.SetDirectory(nullptr);
  p.GetXaxis()->SetTimeDisplay(1);
  p.SetBinContent(7, 3.0);
  p.SetBinEntries(7, 2.0);
  ASSERT_EQ(p.GetNbinsX(), 8);
  EXPECT_DOUBLE_EQ(p.GetXaxis()->GetXmax(), 8);
  EXPECT_DOUBLE_EQ(p.GetBinContent(7), 1.5);
  EXPECT_TRUE(p.GetXaxis()->GetTimeDisplay());
  TH1D h("h", "t", 2, 0, 2);
  h.SetDirectory(nullptr);
  h.SetBinContent(7, 3.0);
  EXPECT_EQ(h.GetNbinsX(), 2);
  EXPECT_EQ(h.GetBinContent(3), 0);
}

// TList keeps the order objects were added in; TIter walks it, or a TObjArray, to the end.
TEST(TListAndTIter, OrderLookupsAndWalks) {
  TH1D a("a", "t", 1, 0, 1), b("b", "t", 1, 0, 1), c("c", "t", 1, 0, 1);
  for (TH1D* h : {&a, &b, &c}) {
    h->SetDirectory(nullptr);
  }
  TList list;
  list.Add(&b);
  list.AddFirst(&a);
  list.AddLast(&c);
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.First(), &a);
  EXPECT_EQ(list.At(1), &b);
  EXPECT_EQ(list.At(3), nullptr);
  EXPECT_EQ(list.FindObject("c"), &c);
  EXPECT_EQ(list.IndexOf(&c), 2);
  EXPECT_EQ(list.Remove(&b), &b);
  std::vector<TObject*> walked;
  TIter next(&list);
  while (TObject* obj = next()) {
    walked.push_back(obj);
  }
  EXPECT_EQ(walked, (std::vector<TObject*>{&a, &c}));
  TObjArray array;
  array.Add(&c);
  TIter over(&array);
  EXPECT_EQ(over(), &c);
  EXPECT_EQ(over(), nullptr);
}

// With a function, at the bins' centres within its range: added, multiplied, divided.
TEST(HistArithmetic, WithAFunction) {
  TF1 line("line", "2*x", 0, 2); // x in [0, 2]: the centres 0.5, 1.5 and the underflow's -0.5 out
  TH1D h = filled("h", {1, 2, 3, 4});
  h.Add(&line, 0.5);
  EXPECT_DOUBLE_EQ(h.GetBinContent(1), 1 + 0.5);
  EXPECT_DOUBLE_EQ(h.GetBinContent(2), 2 + 1.5);
  EXPECT_DOUBLE_EQ(h.GetBinContent(3), 3); // centre 2.5: outside the function's range
  TH1D m = filled("m", {1, 2, 3, 4});
  m.Multiply(&line);
  EXPECT_DOUBLE_EQ(m.GetBinContent(2), 2 * 3.0);
  EXPECT_DOUBLE_EQ(m.GetBinError(2), 2 * 3.0); // the error times the factor too
  m.Divide(&line);
  EXPECT_DOUBLE_EQ(m.GetBinContent(2), 2);
  EXPECT_DOUBLE_EQ(m.GetBinError(2), 2);
}
