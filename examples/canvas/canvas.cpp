// canvas: pictures from a program of one's own, as a ROOT program makes them. A histogram with
// error bars, a second one over it, a legend, a log scale, a 2-D map and a histogram with its
// numbers on a canvas divided in four, saved as PNG, SVG and PDF (drawn by q7plot) and as a ROOT
// file of the canvas.
//   Usage: canvas [STEM]   writes STEM.png, STEM.svg, STEM.pdf, STEM.root (STEM: "canvas")
#include "TCanvas.h"
#include "TH1D.h"
#include "TH2F.h"
#include "TLegend.h"
#include "TROOT.h"
#include "TStyle.h"

#include <cmath>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string stem = argc > 1 ? argv[1] : "canvas";
  gROOT->SetBatch(kTRUE);
  gStyle->SetOptStat(1110);

  // a peak on a falling background, filled deterministically
  TH1D* mass = new TH1D("mass", "Dimuon mass;m_{#mu#mu} [GeV];events / 2 GeV", 40, 60, 140);
  mass->Sumw2();
  TH1D* background = new TH1D("background", "Background;m_{#mu#mu} [GeV];events", 40, 60, 140);
  TH1D* coarse = new TH1D("coarse", "Dimuon mass, 10 GeV bins;m_{#mu#mu} [GeV];events", 8, 60, 140);
  TH2F* map = new TH2F("map", "Momenta;p_{x} [GeV];p_{y} [GeV]", 20, -50, 50, 20, -50, 50);
  for (int i = 0; i < 4000; ++i) {
    const double u = (i + 0.5) / 4000.0;
    const double peak = 91.2 + 2.5 * std::tan(3.14159265 * (u - 0.5)); // Breit-Wigner
    mass->Fill(peak);
    coarse->Fill(peak);
    const double bg = 60 + 80 * u * u;
    background->Fill(bg, 0.5);
    mass->Fill(bg, 0.5);
    map->Fill(30 * std::cos(i * 0.7) * u, 30 * std::sin(i * 1.3) * (1 - u));
  }
  mass->SetLineColor(kBlack);
  mass->SetMarkerStyle(kFullCircle);
  mass->SetMarkerColor(kBlack);
  mass->SetMarkerSize(0.8F);
  background->SetLineColor(kRed);
  background->SetFillColor(kRed - 9);
  background->SetFillStyle(1001);
  background->SetStats(kFALSE);
  mass->SetMaximum(1.2 * mass->GetMaximum());
  mass->GetYaxis()->SetTitleOffset(1.2F);

  TCanvas* c = new TCanvas("c", "Z peak", 1200, 900);
  c->Divide(2, 2);
  c->cd(1);
  mass->Draw("E1");
  background->Draw("HIST SAME");
  TLegend* legend = new TLegend(0.55, 0.5, 0.88, 0.7);
  legend->AddEntry(mass, "data", "lep");
  legend->AddEntry(background, "background", "f");
  legend->Draw();
  c->cd(2);
  gPad->SetLogy();
  mass->Draw("HIST");
  c->cd(3);
  map->Draw("COLZ");
  c->cd(4);
  coarse->SetFillColor(kAzure - 9);
  coarse->Draw("HIST TEXT");

  for (const char* ext : {".png", ".svg", ".pdf", ".root"}) {
    c->SaveAs((stem + ext).c_str());
  }
  std::printf("canvas: %s.png, .svg, .pdf and .root written\n", stem.c_str());
  return 0;
}
