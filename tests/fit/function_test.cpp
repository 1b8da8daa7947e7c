// TMath's statistical functions against closed forms, TF1's formulas (predefined names, ROOT's
// syntax, named parameters, errors) and calls (Integral, Derivative, GetMaximumX, limits), and
// functions and graphs written to a file and read back by Get.
#include "TF1.h"
#include "TFile.h"
#include "TGraphErrors.h"
#include "TH1D.h"
#include "TH2D.h"
#include "TMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Both numbers are already computed when a table row is built, so a loop over the rows merely
// compares them; name goes into the trace to tell which row failed.
struct value_case {
  const char* name;
  double got, want;
};

// An inverted parabola with height p[0] at x = p[1]. Its integral, slope and extrema have simple
// closed forms, and being compiled code it has no formula text to store in a file.
double parabola(double* x, double* p) { return p[0] - (x[0] - p[1]) * (x[0] - p[1]); }

} // namespace

TEST(TMathStat, ClosedForms) {
  const value_case cases[] = {
      {"Gaus(1)", TMath::Gaus(1), 0.6065306597126334},
      {"Gaus(1,0,1,norm)", TMath::Gaus(1, 0, 1, kTRUE), 0.24197072451914337},
      {"Gaus beyond 39 sigma", TMath::Gaus(40, 0, 1), 0.0},
      {"Gaus sigma 0", TMath::Gaus(1, 0, 0), 1e30},
      {"BreitWigner(0)", TMath::BreitWigner(0), 0.6366197723675814},
      {"BreitWigner(3,1,2)", TMath::BreitWigner(3, 1, 2), 0.06366197723675814},
      {"Landau(0) is DENLAN's p2[0]", TMath::Landau(0), 0.1788541609},
      {"Landau(1,1,0.5,norm)", TMath::Landau(1, 1, 0.5, kTRUE), 0.1788541609 / 0.5},
      {"Landau sigma 0", TMath::Landau(1, 0, 0), 0.0},
      {"Poisson(2,3)", TMath::Poisson(2, 3), 0.22404180765538775},
      {"Poisson(2.5,3)", TMath::Poisson(2.5, 3), 0.23353043198227919},
      {"Poisson(-1,3)", TMath::Poisson(-1, 3), 0.0},
      {"Prob(10,4), the series", TMath::Prob(10, 4), 0.0404276819945128},
      {"Prob(3.84,1)", TMath::Prob(3.84, 1), 0.05004352124870509},
      {"Prob(100,80), the fraction", TMath::Prob(100, 80), 0.06457036892113296},
      {"Prob(0,3)", TMath::Prob(0, 3), 1.0},
      {"Prob(5,0)", TMath::Prob(5, 0), 0.0},
      {"Freq(1.96)", TMath::Freq(1.96), 0.9750021048517795},
      {"Erf(0.5)+Erfc(0.5)", TMath::Erf(0.5) + TMath::Erfc(0.5), 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tolerance is absolute for expected values up to 1 and relative above that: the 1e30 row
    // is allowed 1e16, while the rows expecting 0 are allowed 1e-14.
    EXPECT_NEAR(c.got, c.want, 1e-14 * std::max(1.0, std::fabs(c.want)));
  }
  // the Landau density is continuous where DENLAN changes its interval
  for (const double v : {-5.5, -1.0, 1.0, 5.0, 12.0, 50.0}) {
    SCOPED_TRACE(v);
    // A ratio makes the check relative, so the small densities out in the tails are held as
    // tightly as those near the peak.
    EXPECT_NEAR(TMath::Landau(v - 1e-9) / TMath::Landau(v + 1e-9), 1.0, 1e-6);
  }
}

TEST(TF1Formula, PredefinedNamesAndRootSyntax) {
  // npar is both the count the formula must report and the number of leading entries of params
  // that matter; the rest of the six stay zero.
  struct formula_case {
    const char* formula;
    int npar;
    double params[6];
    double x, want;
    const char* first_name;
  };
  // The Gaussian rows share x = 2, mean 1 and sigma 2, so ((2 - 1) / 2)^2 = 0.25 goes into the
  // exponent.
  const double g = std::exp(-0.5 * 0.25);
  // The expected values are worked by hand: pol3 at 2 is 1 + 2*2 + 3*4 + 4*8 = 49. "gaus + pol1"
  // must number its parameters as "gaus(0)+pol1(3)" does, with the line's 1 + 0.5*2 = 2 added to
  // the Gaussian.
  const formula_case cases[] = {
      {"gaus", 3, {2, 1, 2}, 2, 2 * g, "Constant"},
      {"gausn", 3, {2, 1, 2}, 2, 2 * g / (std::sqrt(2 * TMath::Pi()) * 2), "Constant"},
      {"expo", 2, {1, -0.5}, 2, 1.0, "Constant"},
      {"landau", 3, {3, 1, 2}, 1, 3 * 0.1788541609, "Constant"},
      {"breitwigner", 3, {2, 0, 1}, 0, 2 * 0.6366197723675814, "Constant"},
      {"pol0", 1, {4}, 7, 4, "p0"},
      {"pol3", 4, {1, 2, 3, 4}, 2, 1 + 4 + 12 + 32, "p0"},
      {"gaus(0)+pol1(3)", 5, {2, 1, 2, 1, 0.5}, 2, 2 * g + 2, "p0"},
      {"gaus + pol1", 5, {2, 1, 2, 1, 0.5}, 2, 2 * g + 2, "p0"},
      {"[0]*exp(-0.5*((x-[1])/[2])^2)", 3, {2, 1, 2}, 2, 2 * g, "p0"},
      {"[0]*TMath::Gaus(x,[1],[2])", 3, {2, 1, 2}, 2, 2 * g, "p0"},
      {"[a]*x**2+[b]", 2, {3, 1}, 2, 13, "a"},
      {"sin(pi*x/2)+TMath::Power(x,3)+log(x)-TMath::Sqrt(x)", 0, {}, 4, 64 + std::log(4.0) - 2, ""},
      {"TMath::Pi()*x[0] + abs(-x)", 0, {}, 2, 2 * TMath::Pi() + 2, ""},
      {"x>1 ? [0] : [1]", 2, {5, 6}, 2, 5, "p0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    TF1 f("f", c.formula, 0, 10);
    ASSERT_TRUE(f.IsValid());
    // This must hold before the array is passed on, because SetParameters gets a bare pointer with
    // no length.
    ASSERT_EQ(f.GetNpar(), c.npar);
    f.SetParameters(c.params);
    EXPECT_NEAR(f.Eval(c.x), c.want, 1e-12 * std::max(1.0, std::fabs(c.want)));
    EXPECT_DOUBLE_EQ(f(c.x), f.Eval(c.x));
    if (c.npar > 0) {
      EXPECT_STREQ(f.GetParName(0), c.first_name);
    }
  }
}

TEST(TF1Formula, ErrorsAreSaidAndLeaveTheFunctionInvalid) {
  // One fault per string: nothing at all, an open parenthesis, a variable a one-dimensional
  // function lacks, an operator inside a parameter name, a dangling plus and an open bracket.
  const char* bad[] = {"", "[0]*(x", "[0]*y", "[a-b]*x", "gaus(0)+", "[0*x"};
  for (const char* formula : bad) {
    SCOPED_TRACE(formula);
    // The capture has to start before the constructor, which is where the message is printed, and
    // must be read out before the next one starts, since googletest allows one stderr capture at a
    // time.
    testing::internal::CaptureStderr();
    TF1 f("bad", formula, 0, 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(f.IsValid());
    EXPECT_NE(said.find("Error in <TF1::TF1>"), std::string::npos) << said;
    EXPECT_EQ(f.Eval(0.5), 0.0);
    // a fit of it says so and changes nothing
    TH1D h("h_bad", "", 10, 0, 1);
    // One filled bin gives the fit some data, so the refusal below has to come from the function
    // and not from an empty histogram.
    h.SetBinContent(3, 4);
    testing::internal::CaptureStderr();
    EXPECT_EQ(static_cast<int>(h.Fit(&f, "Q")), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is not valid"), std::string::npos);
    EXPECT_EQ(h.GetFunction("bad"), nullptr);
  }
}

TEST(TF1Calls, IntegralDerivativeExtremaAndParameters) {
  TF1 f("parabola", parabola, -2, 6, 2);
  f.SetParameters(9, 2);
  f.SetParNames("height", "centre");
  // 9 * 6 minus the integral of (x - 2)^2 over [-1, 5], which is (27 + 27) / 3 = 18, leaves 36.
  EXPECT_NEAR(f.Integral(-1, 5), 36.0, 1e-12);
  EXPECT_NEAR(f.Derivative(0), 4.0, 1e-9);
  EXPECT_NEAR(f.GetMaximumX(), 2.0, 1e-6); // a flat top: x is found to sqrt(epsilon)
  EXPECT_NEAR(f.GetMaximum(), 9.0, 1e-12);
  // Both ends of [-2, 6] lie 4 from the centre and give 9 - 16 = -7, so this also pins the tie to
  // the lower end.
  EXPECT_NEAR(f.GetMinimumX(), -2.0, 1e-6);
  EXPECT_EQ(f.GetParNumber("centre"), 1);
  EXPECT_DOUBLE_EQ(f.GetParameter("height"), 9.0);
  // Zero is a value worth testing here: a parameter fixed at 0 must still count as fixed, which
  // leaves one of the two free.
  f.FixParameter(1, 0.0);
  EXPECT_TRUE(f.IsFixed(1));
  EXPECT_EQ(f.GetNumberFreeParameters(), 1);
  f.ReleaseParameter(1);
  EXPECT_FALSE(f.IsFixed(1));
  // Limits that differ restrict a parameter without fixing it, even when one of them is 0.
  f.SetParLimits(0, 0, 20);
  EXPECT_FALSE(f.IsFixed(0));
  // a lambda with the number of its parameters
  TF1 l(
      "l", [](double* x, double* p) { return p[0] * x[0]; }, 0, 1, 1);
  l.SetParameter(0, 3);
  EXPECT_DOUBLE_EQ(l.Eval(0.5), 1.5);
  // a function that changes its parameters changes only its copy
  TF1 rude(
      "rude", [](double* x, double* p) { return (p[0] = -p[0]) * x[0]; }, 0, 1, 1);
  // The lambda flips the sign of p[0] on each call. Working on the stored parameter, it would
  // leave -2 behind for GetParameter.
  rude.SetParameter(0, 2);
  EXPECT_DOUBLE_EQ(rude.Eval(1), -2.0);
  EXPECT_DOUBLE_EQ(rude.GetParameter(0), 2.0);
}

TEST(Fit, FixedParameterAndFitRange) {
  TH1D h("line_h", "", 20, 0, 20);
  for (int i = 1; i <= 20; ++i) {
    h.SetBinContent(i, 3.0 + 0.5 * h.GetBinCenter(i) + (i % 2 == 0 ? 0.5 : -0.5));
  }
  TF1 f("lin", "pol1", 0, 20);
  f.FixParameter(0, 3.0);
  TFitResultPtr r = h.Fit(&f, "SQ", "", 5, 15);
  // The centres 5.5 to 14.5 make ten bins, less the one free slope.
  EXPECT_EQ(r->Ndf(), 9U); // bins with centres in [5, 15], one free parameter
  EXPECT_DOUBLE_EQ(r->Parameter(0), 3.0);
  EXPECT_EQ(r->ParError(0), 0.0);
  EXPECT_TRUE(r->IsParameterFixed(0));
  // an empty histogram: nothing to fit, said, and nothing kept
  TH1D empty("empty_h", "", 10, 0, 10);
  testing::internal::CaptureStderr();
  EXPECT_EQ(static_cast<int>(empty.Fit("gaus", "Q")), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning in <Fit>: Fit data is empty\n");
  EXPECT_EQ(empty.GetFunction("gaus"), nullptr);
  // a 2-D histogram is refused, not fitted along its first row
  TH2D map("map_h", "", 4, 0, 4, 4, 0, 4);
  // The filled cell rules out emptiness as the reason for the refusal.
  map.SetBinContent(2, 2, 5.0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(static_cast<int>(map.Fit("gaus", "Q")), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("only 1-D histograms are fitted"),
            std::string::npos);
  // without S the pointer carries the status only
  TFitResultPtr quiet = h.Fit(&f, "Q");
  EXPECT_EQ(static_cast<int>(quiet), 0);
  EXPECT_EQ(quiet.Get(), nullptr);
}

TEST(Fit, ErrorsDoNotDependOnWhereTheAxisStarts) {
  // the same contents on an axis shifted by one bin: a Gaussian centred on 0 (its mean starts
  // at a value that rounds near 0) and one centred on the bin width give the same errors
  double errors[2][3];
  for (int shifted = 0; shifted < 2; ++shifted) {
    // The bin width is 8 / 40 = 0.2, so starting at -3.8 moves the axis by exactly one bin.
    const double lo = shifted ? -3.8 : -4.0;
    TH1D h(shifted ? "sym_shifted" : "sym", "", 40, lo, lo + 8);
    for (int i = 1; i <= 40; ++i) {
      // u comes from the bin number and not from the histogram's axis, which keeps the contents
      // identical in both passes.
      const double u = -4.0 + 0.2 * (i - 0.5);
      // The added 3 keeps the outermost bins, where the Gaussian rounds to 0, from being empty and
      // dropping out of the chi2.
      h.SetBinContent(i, std::round(300 * std::exp(-0.5 * u * u)) + 3);
    }
    TFitResultPtr r = h.Fit("gaus", "QS");
    ASSERT_EQ(static_cast<int>(r), 0);
    EXPECT_NEAR(r->Parameter(1), shifted ? 0.2 : 0.0, 1e-6);
    for (UInt_t k = 0; k < 3; ++k) {
      errors[shifted][k] = r->ParError(k);
    }
  }
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(errors[0][k] / errors[1][k], 1.0, 1e-4);
  }
  // The ratios would also pass if both fits were wrong by the same factor, so one error is held to
  // an absolute size. A width of 1 with about 300 * 2.507 / 0.2 = 3760 counts suggests roughly 1 /
  // sqrt(3760) = 0.0163, inside the band.
  EXPECT_NEAR(errors[0][1], 0.0167, 0.0005);
}

TEST(Fit, PrintoutAsRoot) {
  TH1D h("printed", "", 10, 0, 10);
  for (int i = 1; i <= 10; ++i) {
    // Bin i has its centre at i - 0.5, so the contents lie exactly on 10.5 + x. That gives the
    // printed slope of 1, and ten bins less two parameters give the 8.
    h.SetBinContent(i, 10.0 + i);
  }
  testing::internal::CaptureStdout();
  h.Fit("pol1");
  const std::string out = testing::internal::GetCapturedStdout();
  // The match stops before the chi2 value, which for points exactly on the line is just rounding
  // noise.
  EXPECT_NE(out.find("\n****************************************\nMinimizer is NLopt / BOBYQA\n"
                     "Chi2                      =  "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("NDf                       =            8\n"), std::string::npos) << out;
  EXPECT_NE(out.find("p1                        =            1   +/-   "), std::string::npos)
      << out;
}

TEST(FitFile, FunctionsAndGraphsReadBackByGet) {
  const std::string path = std::string(testing::TempDir()) + "fit_roundtrip.root";
  const double x[] = {1, 2, 3, 4}, y[] = {2.1, 3.9, 6.2, 7.8}, ex[] = {0.1, 0.1, 0.1, 0.1},
               ey[] = {0.2, 0.2, 0.3, 0.3};
  {
    // The inner scope ends the writing side before the file is opened again, so what is checked
    // below comes from the file and not from these objects.
    TFile out(path.c_str(), "RECREATE");
    TGraphErrors g(4, x, y, ex, ey);
    g.SetName("g");
    g.SetTitle("a line");
    g.Fit("pol1", "Q");
    TF1 p("p", parabola, -2, 6, 2);
    p.SetParameters(9, 2);
    TF1 gaus("bell", "gaus", -3, 3);
    gaus.SetParameters(2, 0, 1);
    // Created while the output file is the current directory, the histogram belongs to that file,
    // and out.Write() saves it; the graph and the two functions are written one by one.
    auto* h = new TH1D("h_fitted", "", 20, -3, 3);
    for (int i = 1; i <= 20; ++i) {
      h->SetBinContent(i, std::round(40 * std::exp(-0.5 * std::pow(h->GetBinCenter(i), 2))));
    }
    h->Fit("gaus", "Q0");
    g.Write();
    p.Write();
    gaus.Write();
    out.Write();
    out.Close();
  }
  TFile in(path.c_str());
  auto* g = in.Get<TGraphErrors>("g");
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->GetTitle(), "a line");
  ASSERT_EQ(g->GetN(), 4);
  EXPECT_DOUBLE_EQ(g->GetY()[2], 6.2);
  EXPECT_DOUBLE_EQ(g->GetEY()[3], 0.3);
  EXPECT_DOUBLE_EQ(g->GetErrorX(0), 0.1);
  // linear between points and beyond the ends
  EXPECT_DOUBLE_EQ(g->Eval(2.5), 5.05);
  // The first segment's slope of 1.8 is carried one unit back, giving 0.3; the next check carries
  // the last slope of 1.6 forward to 9.4.
  EXPECT_DOUBLE_EQ(g->Eval(0.0), 2.1 - (3.9 - 2.1));
  EXPECT_DOUBLE_EQ(g->Eval(5.0), 7.8 + (7.8 - 6.2));
  TF1* line = g->GetFunction("pol1");
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->GetParameter(1), 1.93, 0.1);
  EXPECT_GT(line->GetParError(1), 0.0);
  EXPECT_EQ(line->GetNDF(), 2);
  // a compiled function comes back as its saved points, a formula as its formula
  auto* p = in.Get<TF1>("p");
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->Eval(2.0), 9.0, 1e-12);
  // The tolerance is wider than at the peak because a value read from saved points is an
  // approximation between them.
  EXPECT_NEAR(p->Eval(0.5), 9.0 - 2.25, 0.01);
  // Outside the saved range [-2, 6] the result is 0, where the parabola itself would give 9 - 25 =
  // -16.
  EXPECT_EQ(p->Eval(7.0), 0.0);
  // a histogram's fitted function comes back with it, still marked not drawn (option 0)
  auto* h = in.Get<TH1D>("h_fitted");
  ASSERT_NE(h, nullptr);
  TF1* fitted = h->GetFunction("gaus");
  ASSERT_NE(fitted, nullptr);
  EXPECT_NEAR(fitted->GetParameter(2), 1.0, 0.05);
  EXPECT_GT(fitted->GetChisquare(), 0.0);
  // The flag is read from the stored record's bits, where option 0 of the fit left it before the
  // file was written.
  EXPECT_NE(fitted->stored().bits & rootio::tf1_not_draw, 0U);
  auto* bell = in.Get<TF1>("bell");
  ASSERT_NE(bell, nullptr);
  EXPECT_STREQ(bell->GetParName(2), "Sigma");
  // With mean 0 and sigma 1 the exponent is -0.5 * 0.3^2 = -0.045, so the parameters have to
  // survive along with the formula.
  EXPECT_DOUBLE_EQ(bell->Eval(0.3), 2 * std::exp(-0.045));
}
