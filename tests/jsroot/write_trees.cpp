// Writes trees.root into a folder for trees.mjs: a TTree "t" of every leaf type in baskets of
// 1000 bytes (several per branch), a TTree "empty" without entries and a TNtuple "nt" of three
// columns at the top, and a TNtuple "sub" of two columns in the subdirectory "d" (baskets of 1000
// bytes), their values given by the formulas trees.mjs checks them against.
// Usage: write_trees FOLDER
#include "TFile.h"
#include "TNtuple.h"
#include "TTree.h"

#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/trees.root";
  TFile f(path.c_str(), "RECREATE");
  TTree t("t", "every leaf type");
  Int_t i = 0;
  Long64_t l = 0;
  Float_t x = 0;
  Double_t d = 0;
  Bool_t o = false;
  t.Branch("i", &i, "i/I", 1000);
  t.Branch("l", &l, "l/L", 1000);
  t.Branch("x", &x, "x/F", 1000);
  t.Branch("d", &d, "d/D", 1000);
  t.Branch("o", &o, "o/O", 1000);
  for (int k = 0; k < 5000; ++k) {
    i = 7 * k - 3000;
    l = (k % 2 == 0 ? 1 : 2) * (Long64_t{1} << 40) + k;
    x = static_cast<Float_t>(k) * 0.25F - 3.0F;
    d = k / 3.0;
    o = k % 3 == 0;
    t.Fill();
  }
  TTree empty("empty", "no entries");
  empty.Branch("i", &i, "i/I");
  TNtuple nt("nt", "three columns", "px:py:pz");
  for (int k = 0; k < 20000; ++k) {
    nt.Fill(static_cast<Float_t>(k) * 0.5F, static_cast<Float_t>(-k),
            1.0F / static_cast<Float_t>(k + 1));
  }
  TDirectory* dir = f.mkdir("d", "a subdirectory");
  if (dir == nullptr || !dir->cd()) {
    return 1;
  }
  auto* sub = new TNtuple("sub", "in d", "k:half", 1000); // d's, deleted by Close
  for (int k = 0; k < 3000; ++k) {
    sub->Fill(static_cast<Float_t>(k), static_cast<Float_t>(k) * 0.5F);
  }
  f.Write();
  f.Close();
  return f.IsZombie() || f.TestBit(TFile::kWriteError) ? 1 : 0;
}
