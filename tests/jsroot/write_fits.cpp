// Writes a ROOT-style program's file of fits: a TH1D fitted with "gaus" (the function kept in its
// list of functions), a TGraphErrors fitted with a formula, a TGraphAsymmErrors, a TGraph and a
// TF1 of its own; prints what they hold as JSON for fits.mjs. Usage: write_fits FOLDER
#include "TF1.h"
#include "TFile.h"
#include "TGraphAsymmErrors.h"
#include "TGraphErrors.h"
#include "TH1D.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Seventeen significant digits let any finite double read back as the same value, and the longest
// such text, about 24 characters, fits in buf.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The caller vouches that v holds at least n values; n = 0 gives "[]".
std::string numbers(const double* v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += (i == 0 ? "" : ",") + number(v[i]);
  }
  return "[" + s + "]";
}

// Names and titles go in unescaped, so they must hold no quotes or backslashes. "mid" is the
// function's value at the centre of its range: for the line below, 1.5 - 0.25 * 5 = 0.25.
std::string function_json(const TF1& f) {
  std::string names;
  for (int i = 0; i < f.GetNpar(); ++i) {
    names += std::string(i == 0 ? "" : ",") + "\"" + f.GetParName(i) + "\"";
  }
  return "{\"name\":\"" + std::string(f.GetName()) + "\",\"title\":\"" + f.GetTitle() +
         "\",\"xmin\":" + number(f.GetXmin()) + ",\"xmax\":" + number(f.GetXmax()) +
         ",\"npx\":" + std::to_string(f.GetNpx()) +
         ",\"params\":" + numbers(f.GetParameters(), f.GetNpar()) +
         ",\"errors\":" + numbers(f.GetParErrors(), f.GetNpar()) + ",\"names\":[" + names +
         "],\"chi2\":" + number(f.GetChisquare()) + ",\"ndf\":" + std::to_string(f.GetNDF()) +
         ",\"mid\":" + number(f.Eval(0.5 * (f.GetXmin() + f.GetXmax()))) + "}";
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fits FOLDER\n");
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/fits.root";
  // Opened before the histogram is made, so that the histogram belongs to it and file.Write()
  // stores it.
  TFile file(path.c_str(), "RECREATE");
  auto* h = new TH1D("peak", "a peak;m [GeV];events", 40, -4, 4);
  for (int i = 1; i <= 40; ++i) {
    const double x = h->GetBinCenter(i);
    // Whole counts from a Gaussian on a flat 5, with a small ripple so that the fit is not exact:
    // bin 21 (x = 0.1) gets floor(204.08) = 204.
    h->SetBinContent(i, std::floor(200 * std::exp(-0.5 * x * x / 0.8) + 5 + 0.5 * std::sin(7 * x)));
  }
  // Q keeps the fit from printing, since standard output must hold the JSON alone.
  h->Fit("gaus", "Q");
  const double e[] = {88, 89, 90, 91, 92, 93, 94}, s[] = {0.3, 0.5, 1.0, 1.9, 1.4, 0.6, 0.3};
  const double ee[] = {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05};
  const double es[] = {0.03, 0.04, 0.05, 0.08, 0.06, 0.04, 0.03};
  TGraphErrors scan(7, e, s, ee, es);
  scan.SetName("scan");
  scan.SetTitle("cross section");
  TF1 bw("bw", "[0]*TMath::BreitWigner(x,[1],[2])", 87, 95);
  // Start values near the data: the highest point is at 91, and the curve's peak there is 6 * 2 /
  // (pi * 2.5), about 1.53, against 1.9.
  bw.SetParameters(6, 91, 2.5);
  scan.Fit(&bw, "Q");
  const double lo[] = {0.02, 0.03, 0.04, 0.05, 0.04, 0.03, 0.02};
  // The errors go in as x low, x high, y low, y high: equal in x, different in y.
  TGraphAsymmErrors asym(7, e, s, ee, ee, lo, es);
  asym.SetName("asym");
  TGraph plain(7, e, s);
  plain.SetName("plain");
  TF1 line("line", "pol1", 0, 10);
  line.SetParameters(1.5, -0.25);
  // Graphs and functions do not join the file by themselves, so each is written by name into the
  // current directory.
  file.cd();
  scan.Write();
  asym.Write();
  plain.Write();
  line.Write();
  file.Write();
  // Points into the histogram's own list, so the JSON must be printed before Close deletes the
  // histogram.
  const TF1* fitted = h->GetFunction("gaus");
  std::printf("{\"file\":\"fits.root\",\"hist_function\":%s,\"scan_function\":%s,"
              "\"line\":%s,\"x\":%s,\"y\":%s,\"ex\":%s,\"ey\":%s,\"eyl\":%s}\n",
              function_json(*fitted).c_str(), function_json(*scan.GetFunction("bw")).c_str(),
              function_json(line).c_str(), numbers(e, 7).c_str(), numbers(s, 7).c_str(),
              numbers(ee, 7).c_str(), numbers(es, 7).c_str(), numbers(lo, 7).c_str());
  file.Close();
  return 0;
}
