// A ROOT-style program: histograms in a file and in two levels of subdirectories, made while
// each is the current directory, one written twice; it prints nothing. Usage: write_dirs FILE
#include "TFile.h"
#include "TH1F.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_dirs FILE\n");
    return 2;
  }
  auto* f = new TFile(argv[1], "RECREATE", "subdirectories", 1);
  auto* top = new TH1F("top", "at the top;x [GeV]", 4, 0., 4.);
  top->Fill(0.5);
  f->mkdir("a", "first level")->cd();
  auto* ha = new TH1F("ha", "in a", 10, -1., 1.);
  ha->Fill(0.05);
  ha->Fill(0.05);
  f->mkdir("a/b", "second level")->cd();
  auto* hb = new TH1F("hb", "in a/b", 2, 0., 2.);
  hb->Fill(1.5);
  f->cd();
  top->Write(); // top;1, with one entry
  top->Fill(2.5);
  f->Write(); // top;2, a/ha;1, a/b/hb;1
  const bool ok = !f->IsZombie() && !f->TestBit(TFile::kWriteError);
  f->Close();
  delete f;
  return ok ? 0 : 1;
}
