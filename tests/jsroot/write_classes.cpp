// Writes histogram files of every class beside TH1F (TH1D, TH1I, TH2F, TH2D, TProfile, variable
// bins, and TH1S and TH2I) through the facade, uncompressed and with zlib, and prints what they
// hold as JSON, for classes.mjs to compare with what JSROOT reads back. Usage: write_classes FOLDER
#include "TFile.h"
#include "TH1D.h"
#include "TH1I.h"
#include "TH1S.h"
#include "TH2.h"
#include "TProfile.h"
#include "th1.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string list(const std::vector<double>& v) {
  std::string s;
  for (const double x : v) {
    s += (s.empty() ? "" : ",") + number(x);
  }
  return "[" + s + "]";
}

std::string axis_json(const TAxis* a) {
  std::vector<double> edges;
  if (a->IsVariableBinSize()) {
    for (int b = 1; b <= a->GetNbins() + 1; ++b) {
      edges.push_back(a->GetBinLowEdge(b > a->GetNbins() ? a->GetNbins() : b));
    }
    edges.back() = a->GetBinUpEdge(a->GetNbins());
  }
  return std::string("{\"title\":\"") + a->GetTitle() +
         "\",\"nbins\":" + std::to_string(a->GetNbins()) + ",\"xmin\":" + number(a->GetXmin()) +
         ",\"xmax\":" + number(a->GetXmax()) + ",\"edges\":" + list(edges) + "}";
}

// What JSROOT must find: the members as stored, and per cell the content and error our facade
// gives (for a profile: the mean and the error, which the script works out on its own).
std::string expected(const TH1& h) {
  const rootio::histogram& m = h.model();
  std::vector<double> cells, contents, errors;
  for (std::size_t g = 0; g < m.contents.size(); ++g) {
    cells.push_back(m.contents[g]);
    contents.push_back(h.GetBinContent(static_cast<int>(g)));
    errors.push_back(h.GetBinError(static_cast<int>(g)));
  }
  std::string j = std::string("{\"class\":\"") + h.ClassName() + "\",\"name\":\"" + h.GetName() +
                  "\",\"title\":\"" + h.GetTitle() + "\",\"x\":" + axis_json(h.GetXaxis()) +
                  ",\"y\":" + axis_json(h.GetYaxis()) +
                  ",\"ncells\":" + std::to_string(m.contents.size()) + ",\"cells\":" + list(cells) +
                  ",\"sumw2\":" + list(m.sumw2) + ",\"contents\":" + list(contents) +
                  ",\"errors\":" + list(errors) + ",\"entries\":" + number(h.GetEntries()) +
                  ",\"sums\":{\"fTsumw\":" + number(m.tsumw) + ",\"fTsumw2\":" + number(m.tsumw2) +
                  ",\"fTsumwx\":" + number(m.tsumwx) + ",\"fTsumwx2\":" + number(m.tsumwx2);
  if (m.dimension() == 2) {
    j += ",\"fTsumwy\":" + number(m.tsumwy) + ",\"fTsumwy2\":" + number(m.tsumwy2) +
         ",\"fTsumwxy\":" + number(m.tsumwxy);
  }
  if (m.is_profile()) {
    j += ",\"fTsumwy\":" + number(m.tsumwy) + ",\"fTsumwy2\":" + number(m.tsumwy2) +
         "},\"profile\":{\"binEntries\":" + list(m.bin_entries) +
         ",\"binSumw2\":" + list(m.bin_sumw2) + ",\"errorMode\":" + std::to_string(m.error_mode) +
         "}}";
  } else {
    j += "}}";
  }
  return j;
}

// The histograms of one file, made while it is open: the file writes them.
std::vector<TH1*> fill_histograms() {
  static const double edges[] = {-1, 0, 0.5, 2, 10};
  static const double yedges[] = {0, 1, 4};
  auto* d = new TH1D("hd", "TH1D sample;x [GeV];entries", 8, -2, 2);
  auto* i = new TH1I("hi", "TH1I sample;n;events", 5, 0, 5);
  auto* f2 = new TH2F("h2f", "TH2F sample;x;y", 4, -1, 1, 3, 0, 3);
  auto* d2 = new TH2D("h2d", "TH2D sample;x;y", 4, edges, 2, yedges);
  auto* p = new TProfile("prof", "TProfile sample;x;mean y", 4, 0, 4);
  auto* ps = new TProfile("profs", "TProfile spread", 4, edges, "s");
  auto* v = new TH1D("hv", "variable bins;p [GeV]", 4, edges);
  auto* s = new TH1S("hs", "TH1S sample;n", 6, 0, 6);
  auto* i2 = new TH2I("h2i", "TH2I sample;x;y", 3, 0, 3, 2, 0, 2);
  for (int n = 0; n < 300; ++n) {
    const double x = -2.5 + 5.0 * n / 300.0;
    const double y = 0.01 * n;
    d->Fill(x);
    d->Fill(x, n % 3 == 0 ? 0.5 : 1.0); // weights other than 1: errors kept per bin
    i->Fill(n % 7 - 1);
    f2->Fill(x / 2, y);
    d2->Fill(x, y, 1.0 + 0.001 * n);
    p->Fill(x + 2, y);
    ps->Fill(x * 4, y, n % 2 == 0 ? 2.0 : 1.0);
    v->Fill(x * 4);
    s->Fill(n % 8 - 1, n % 5 == 0 ? 2.5 : 1.0);
    i2->Fill(x + 1.5, y * 0.5, n % 4 == 0 ? 3.0 : 1.0);
  }
  return {d, i, f2, d2, p, ps, v, s, i2};
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_classes FOLDER\n");
    return 2;
  }
  std::string files;
  std::string hists;
  for (const int setting : {0, 1}) {
    const std::string name = "classes" + std::to_string(setting) + ".root";
    TFile f((std::string(argv[1]) + "/" + name).c_str(), "RECREATE", "", setting);
    if (f.IsZombie()) {
      return 1;
    }
    const std::vector<TH1*> made = fill_histograms();
    if (hists.empty()) {
      for (const TH1* h : made) {
        hists += (hists.empty() ? "" : ",") + expected(*h);
      }
    }
    f.Write();
    f.Close();
    if (f.TestBit(TFile::kWriteError)) {
      std::fprintf(stderr, "%s\n", f.GetErrorText());
      return 1;
    }
    files += (files.empty() ? "" : ",") + std::string("{\"file\":\"") + name +
             "\",\"setting\":" + std::to_string(setting) + "}";
  }
  std::printf("{\"files\":[%s],\"hist\":[%s]}\n", files.c_str(), hists.c_str());
  return 0;
}
