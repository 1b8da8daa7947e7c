// ROOT-style fit programs against Minuit: the parameters within 1e-3 of their errors, the errors
// within 1e-3 relative and the chi2 within 1e-6 relative of a fully converged Minuit on the same
// data and definitions. The expected numbers were computed once with iminuit 2.11 (Debian's
// python3-iminuit: migrad with strategy 2 and tolerance 1e-10, then hesse, and minos where
// asymmetric errors are compared), on the cost functions written out in numpy the way ROOT
// defines them: chi2 over the non-empty bins with the bins' errors, the Poisson likelihood
// sum(f - n + n ln(n / f)) with errordef 0.5, and for the graph the effective variance
// ey^2 + (ex f')^2.
#include "TF1.h"
#include "TFitResult.h"
#include "TGraphErrors.h"
#include "TH1D.h"
#include "TMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Poisson counts of 80 exp(-0.5 ((x - 5) / 0.8)^2) + 10 + x in 100 bins over [0, 10].
const double peak_counts[] = {
    10, 13, 12, 11, 10, 19, 7,   11,  9,  18, 13,  12, 11,  5,  14, 13, 9,  10, 15, 9,
    14, 13, 10, 17, 12, 12, 16,  8,   15, 12, 21,  21, 11,  19, 21, 26, 31, 34, 54, 38,
    65, 65, 66, 56, 72, 86, 100, 102, 97, 90, 110, 92, 102, 91, 98, 72, 64, 62, 61, 40,
    62, 58, 34, 47, 25, 23, 39,  23,  23, 19, 23,  23, 21,  13, 17, 14, 25, 23, 16, 15,
    18, 19, 14, 18, 17, 12, 16,  14,  19, 20, 15,  19, 15,  12, 16, 17, 27, 25, 24, 16};
const double bw_counts[] = {1,  4,   3,   6,   4,   7,   4,  5,  10, 7,  10, 10, 9,  7,  7,
                            3,  10,  10,  10,  8,   7,   23, 20, 31, 29, 27, 38, 42, 67, 74,
                            94, 123, 134, 162, 159, 135, 96, 76, 68, 41, 37, 25, 28, 22, 25,
                            19, 20,  9,   16,  10,  6,   8,  12, 8,  8,  4,  4,  7,  7,  9};
const double expo_counts[] = {182, 151, 173, 163, 151, 137, 125, 105, 138, 94, 96, 89, 88,
                              70,  67,  68,  77,  56,  52,  47,  50,  51,  47, 35, 45, 35,
                              24,  35,  30,  24,  19,  23,  29,  15,  25,  19, 27, 17, 18,
                              11,  12,  12,  10,  17,  14,  13,  11,  14,  9,  6};
const double scan_e[] = {88, 89, 90, 91.200000000000003, 92, 93, 94};
const double scan_s[] = {0.26411614024052804, 0.49017070815778757, 1.047574949988703,
                         1.9845746809027607,  1.3931426535566214,  0.62409701666447237,
                         0.30447669127086169};
const double scan_ex[] = {0.050000000000000003, 0.050000000000000003, 0.050000000000000003,
                          0.050000000000000003, 0.050000000000000003, 0.050000000000000003,
                          0.050000000000000003};
const double scan_es[] = {0.0077554004132784175, 0.01454959460031924, 0.031549797003546529,
                          0.059677873996460351,  0.04151067610633908, 0.019198713765629295,
                          0.0099610088634067891};

struct minuit_parameter {
  double value, error;
};

// Compares a fit with Minuit's: the tolerances of a fully converged Minuit.
void expect_minuit(const TFitResult& r, double chi2, const std::vector<minuit_parameter>& want) {
  EXPECT_EQ(r.Status(), 0);
  EXPECT_NEAR(r.Chi2() / chi2, 1.0, 1e-6) << r.Chi2() << " vs " << chi2;
  ASSERT_EQ(r.NPar(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("parameter " + std::to_string(i));
    const auto k = static_cast<UInt_t>(i);
    EXPECT_NEAR(r.Parameter(k), want[i].value, 1e-3 * want[i].error);
    EXPECT_NEAR(r.ParError(k) / want[i].error, 1.0, 1e-3);
  }
}

TH1D* filled(const char* name, int n, double lo, double hi, const double* counts) {
  auto* h = new TH1D(name, name, n, lo, hi);
  for (int i = 0; i < n; ++i) {
    h->SetBinContent(i + 1, counts[i]);
  }
  return h;
}

double decay(double* x, double* p) { return p[0] * std::exp(-x[0] / p[1]) + p[2]; }

} // namespace

TEST(Fit, HistogramChi2AndLikelihoodOfASumOfPredefinedFunctions) {
  TH1D* h = filled("peak", 100, 0, 10, peak_counts);
  TF1 f("f", "gaus(0)+pol1(3)", 0, 10);
  f.SetParameters(50, 4.8, 1, 5, 0.5);
  TFitResultPtr r = h->Fit(&f, "SQ");
  expect_minuit(*r, 107.20473523631904,
                {{84.01065386420511, 3.0104057843745275},
                 {5.015373674452703, 0.02562380090157385},
                 {0.7691542771588528, 0.024271731075899524},
                 {9.710353629310909, 0.741484906956926},
                 {0.850096044288232, 0.13362340093671077}});
  EXPECT_EQ(r->Ndf(), 95U);
  EXPECT_DOUBLE_EQ(f.GetChisquare(), r->Chi2());
  EXPECT_EQ(f.GetNDF(), 95);
  EXPECT_DOUBLE_EQ(f.GetParError(1), r->ParError(1));
  EXPECT_NEAR(f.GetProb(), TMath::Prob(r->Chi2(), 95), 1e-15);
  EXPECT_NE(h->GetFunction("f"), nullptr);

  // the Poisson likelihood: errordef 0.5, and the Baker-Cousins chi2 as twice its minimum
  f.SetParameters(50, 4.8, 1, 5, 0.5);
  r = h->Fit(&f, "SQL");
  expect_minuit(*r, 2 * 52.99323540676094,
                {{83.77284248489505, 2.9724959971700184},
                 {5.023122153081645, 0.02616124211597129},
                 {0.7832745930593188, 0.024487461275769565},
                 {10.64909614787, 0.7593255299569004},
                 {0.8266251390646482, 0.1366183171433734}});
  EXPECT_NEAR(r->MinFcnValue(), 52.99323540676094, 1e-6 * 52.99);
}

TEST(Fit, IntegralOptionFitsTheMeanOverEachBin) {
  // iminuit's side: the Gaussian's mean over each bin through erf, the line's at the centre
  TH1D* h = filled("peak_integral", 100, 0, 10, peak_counts);
  TF1 f("f", "gaus(0)+pol1(3)", 0, 10);
  f.SetParameters(50, 4.8, 1, 5, 0.5);
  TFitResultPtr r = h->Fit(&f, "SQI");
  expect_minuit(*r, 107.2047405733455,
                {{84.06989714700602, 3.014587738214026},
                 {5.01537367322315, 0.025623849709572134},
                 {0.768612197289589, 0.0242888736880899},
                 {9.710354802925057, 0.7414847989047871},
                 {0.8500960594842486, 0.13362342290445486}});
}

TEST(Fit, WeightedLikelihoodErrorsFollowTheWeights) {
  // every entry of weight 2: the contents double, and the weighted likelihood's errors are
  // those of the unweighted counts (doubled for the amplitudes), not the smaller ones a plain
  // likelihood of the doubled contents would give
  TH1D* plain = filled("peak_counts", 100, 0, 10, peak_counts);
  auto* weighted = new TH1D("peak_weighted", "", 100, 0, 10);
  weighted->Sumw2();
  for (int i = 0; i < 100; ++i) {
    weighted->SetBinContent(i + 1, 2 * peak_counts[i]);
    weighted->SetBinError(i + 1, 2 * std::sqrt(peak_counts[i]));
  }
  TF1 f("f", "gaus(0)+pol1(3)", 0, 10);
  f.SetParameters(50, 4.8, 1, 5, 0.5);
  TFitResultPtr a = plain->Fit(&f, "SQL");
  f.SetParameters(100, 4.8, 1, 10, 1);
  TFitResultPtr b = weighted->Fit(&f, "SQWL");
  const double scale[] = {2, 1, 1, 2, 2};
  for (UInt_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(b->Parameter(i), scale[i] * a->Parameter(i), 1e-4 * a->ParError(i));
    EXPECT_NEAR(b->ParError(i) / (scale[i] * a->ParError(i)), 1.0, 1e-3);
  }
}

TEST(Fit, MinosErrorsAreTheProfileCrossings) {
  TH1D* h = filled("peak_minos", 100, 0, 10, peak_counts);
  TF1 f("f", "[0]*exp(-0.5*((x-[1])/[2])^2)+[3]+[4]*x", 0, 10);
  f.SetParameters(50, 4.8, 1, 5, 0.5);
  TFitResultPtr r = h->Fit(&f, "SQE");
  const double lower[] = {-2.992719158676891, -0.02559020236685233, -0.02402606752456297,
                          -0.7418565574557542, -0.13364306757678948};
  const double upper[] = {3.0283173602459317, 0.02567207872839609, 0.024539226014899787,
                          0.7411245047547546, 0.1336043237390752};
  for (UInt_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(r->LowerError(i) / lower[i], 1.0, 1e-3);
    EXPECT_NEAR(r->UpperError(i) / upper[i], 1.0, 1e-3);
  }
}

TEST(Fit, PredefinedGausStartsFromTheMomentsAndLimitsSigma) {
  // a poor fit (the background is left out), where least-squares' J^T J errors are far off
  TH1D* h = filled("peak_gaus", 100, 0, 10, peak_counts);
  TFitResultPtr r = h->Fit("gaus", "SQ");
  expect_minuit(*r, 706.6370077402171,
                {{60.69271565179367, 3.7107184653360874},
                 {5.19360636529851, 0.03900692350015735},
                 {1.5911874033316755, 0.09354799997496266}});
  EXPECT_TRUE(r->IsParameterBound(2));
  TF1* kept = h->GetFunction("gaus");
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(kept->GetParName(1), "Mean");
  EXPECT_DOUBLE_EQ(kept->GetParameter(2), r->Parameter(2));
}

TEST(Fit, FormulaWithTMathBreitWigner) {
  TH1D* h = filled("bw", 60, 80, 100, bw_counts);
  TF1 f("bwf", "[0]*TMath::BreitWigner(x,[1],[2])", 80, 100);
  f.SetParameters(500, 91, 2);
  TFitResultPtr r = h->Fit(&f, "SQ");
  expect_minuit(*r, 65.99943326004542,
                {{656.3215249260993, 15.635790185387991},
                 {91.20677274516603, 0.041737067775761624},
                 {2.6898530054191365, 0.09862508218227159}});
}

TEST(Fit, CompiledModel) {
  TH1D* h = filled("decay", 50, 0, 5, expo_counts);
  TF1 f("decay", decay, 0, 5, 3);
  f.SetParameters(100, 1, 1);
  TFitResultPtr r = h->Fit(&f, "SQ");
  expect_minuit(*r, 44.33089786217695,
                {{191.08728254666275, 5.920334387578545},
                 {1.4303344295980995, 0.08022317558215128},
                 {2.6382706218677927, 1.972346098855893}});
}

TEST(Fit, GraphErrorsLineShapeWithEffectiveVariance) {
  TGraphErrors g(7, scan_e, scan_s, scan_ex, scan_es);
  TF1 f("lineshape", "[2]*x*x*[1]*[1]/((x*x-[0]*[0])^2+x*x*x*x*[1]*[1]/([0]*[0]))", 87, 95);
  f.SetParameters(91, 2.4, 2.0);
  TFitResultPtr r = g.Fit(&f, "SQ");
  expect_minuit(*r, 2.403921495156881,
                {{91.15273008552701, 0.027839024508597987},
                 {2.45430828703293, 0.05680498146013995},
                 {2.0027654647811906, 0.05562768441640015}});
  EXPECT_EQ(r->Ndf(), 4U);
  EXPECT_NE(g.GetFunction("lineshape"), nullptr);
}
