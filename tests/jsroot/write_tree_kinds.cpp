// Writes kinds.root into a folder for tree_kinds.mjs: a TTree "kinds" of every kind of branch a
// student writes, in baskets of 1000 bytes (several per branch): one branch per leaf type
// (B b S s I i L l F D O, and C strings of varying length), a leaf list of a struct, fixed
// arrays of one and two dimensions, arrays counted by an Int_t and a Short_t (of bools too), a
// std::vector of every basic type (one through a pointer), a std::string; and a TNtupleD "ntd" of
// three columns. The values follow the formulas tree_kinds.mjs checks them against (k the entry).
// Usage: write_tree_kinds FOLDER
#include "TFile.h"
#include "TNtupleD.h"
#include "TTree.h"

#include <string>
#include <vector>

namespace {

constexpr int entries = 3000;

struct event {
  Double_t e;
  Float_t px;
  Float_t py;
  Int_t q;
  Short_t flag[2];
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/kinds.root";
  TFile f(path.c_str(), "RECREATE");
  TTree t("kinds", "every kind of branch");
  Char_t vB = 0;
  UChar_t vb = 0;
  Short_t vS = 0;
  UShort_t vs = 0;
  Int_t vI = 0;
  UInt_t vi = 0;
  Long64_t vL = 0;
  ULong64_t vl = 0;
  Float_t vF = 0;
  Double_t vD = 0;
  Bool_t vO = false;
  char text[400] = "";
  event ev{};
  Float_t a3[3] = {};
  Int_t m23[2][3] = {};
  Int_t n = 0;
  Float_t px[8] = {};
  Double_t pd[8][2] = {};
  Short_t ns = 0;
  Long64_t ph[8] = {};
  Bool_t ob[8] = {};
  std::vector<Char_t> wB;
  std::vector<UChar_t> wb;
  std::vector<Short_t> wS;
  std::vector<UShort_t> ws;
  std::vector<Int_t> wI;
  std::vector<UInt_t> wi;
  std::vector<Long64_t> wL;
  std::vector<ULong64_t> wl;
  std::vector<Float_t> wF;
  std::vector<Double_t> wD;
  std::vector<Bool_t> wO;
  auto* wp = new std::vector<Double_t>;
  std::string s;
  const int basket = 1000;
  bool made = t.Branch("vB", &vB, "vB/B", basket) && t.Branch("vb", &vb, "vb/b", basket) &&
              t.Branch("vS", &vS, "vS/S", basket) && t.Branch("vs", &vs, basket) &&
              t.Branch("vI", &vI, "vI/I", basket) && t.Branch("vi", &vi, "vi/i", basket) &&
              t.Branch("vL", &vL, "vL/L", basket) && t.Branch("vl", &vl, "vl/l", basket) &&
              t.Branch("vF", &vF, basket) && t.Branch("vD", &vD, "vD/D", basket) &&
              t.Branch("vO", &vO, "vO/O", basket) && t.Branch("text", text, "text/C", basket) &&
              t.Branch("ev", &ev, "e/D:px/F:py/F:q/I:flag[2]/S", basket) &&
              t.Branch("a3", a3, "a3[3]/F", basket) &&
              t.Branch("m23", m23, "m23[2][3]/I", basket) && t.Branch("n", &n, "n/I", basket) &&
              t.Branch("px", px, "px[n]/F", basket) && t.Branch("pd", pd, "pd[n][2]/D", basket) &&
              t.Branch("ns", &ns, "ns/S", basket) && t.Branch("ph", ph, "ph[ns]/L", basket) &&
              t.Branch("ob", ob, "ob[ns]/O", basket);
  made = made && t.Branch("wB", &wB, basket) && t.Branch("wb", &wb, basket) &&
         t.Branch("wS", &wS, basket) && t.Branch("ws", &ws, basket) &&
         t.Branch("wI", &wI, basket) && t.Branch("wi", &wi, basket) &&
         t.Branch("wL", &wL, basket) && t.Branch("wl", &wl, basket) &&
         t.Branch("wF", &wF, basket) && t.Branch("wD", &wD, basket) &&
         t.Branch("wO", &wO, basket) && t.Branch("wp", &wp, basket) && t.Branch("s", &s, basket);
  if (!made) {
    return 1;
  }
  for (int k = 0; k < entries; ++k) {
    vB = static_cast<Char_t>(k % 256 - 128);
    vb = static_cast<UChar_t>(k % 256);
    vS = static_cast<Short_t>(k * 37 % 65536 - 32768);
    vs = static_cast<UShort_t>(k * 37 % 65536);
    vI = 7 * k - 3000;
    vi = 4000000000U - static_cast<UInt_t>(k);
    vL = (Long64_t{1} << 40) + k;
    vl = (ULong64_t{1} << 50) + static_cast<ULong64_t>(k);
    vF = static_cast<Float_t>(k) * 0.25F - 3.0F;
    vD = k / 3.0;
    vO = k % 3 == 0;
    // "evt-k", and once a string longer than 254 characters (its length then takes 5 bytes)
    const std::string t_text = k == 7 ? std::string(300, 'x') : "evt-" + std::to_string(k);
    t_text.copy(text, sizeof text - 1);
    text[t_text.size()] = '\0';
    ev = {k * 0.5,
          static_cast<Float_t>(k),
          static_cast<Float_t>(-k),
          k % 7 - 3,
          {static_cast<Short_t>(k % 2), static_cast<Short_t>(-(k % 5))}};
    for (int j = 0; j < 3; ++j) {
      a3[j] = static_cast<Float_t>(k + j) * 0.5F;
      m23[0][j] = k * 10 + j;
      m23[1][j] = -(k * 10 + j);
    }
    n = k % 5;
    for (int j = 0; j < n; ++j) {
      px[j] = static_cast<Float_t>(k) + static_cast<Float_t>(j) * 0.5F;
      pd[j][0] = k * 10.0 + j * 2;
      pd[j][1] = k * 10.0 + j * 2 + 1;
    }
    ns = static_cast<Short_t>(k % 4);
    for (int j = 0; j < ns; ++j) {
      ph[j] = (Long64_t{1} << 35) + k * 4 + j;
      ob[j] = (k + j) % 3 == 0;
    }
    const auto m = static_cast<std::size_t>(k % 4);
    wB.assign(m, 0);
    wb.assign(m, 0);
    wS.assign(m, 0);
    ws.assign(m, 0);
    wI.assign(m, 0);
    wi.assign(m, 0);
    wL.assign(m, 0);
    wl.assign(m, 0);
    wF.assign(m, 0);
    wD.assign(m, 0);
    wO.assign(m, false);
    wp->assign(m, 0);
    for (std::size_t u = 0; u < m; ++u) {
      const int j = static_cast<int>(u);
      wB[u] = static_cast<Char_t>((k + j) % 200 - 100);
      wb[u] = static_cast<UChar_t>((k + j) % 256);
      wS[u] = static_cast<Short_t>(-(k + j));
      ws[u] = static_cast<UShort_t>(60000 - j);
      wI[u] = -(k * 4 + j);
      wi[u] = 3000000000U + static_cast<UInt_t>(k);
      wL[u] = (Long64_t{1} << 45) + k + j;
      wl[u] = (ULong64_t{1} << 52) + static_cast<ULong64_t>(k * 4 + j);
      wF[u] = static_cast<Float_t>(k) + static_cast<Float_t>(j) / 4;
      wD[u] = k / 7.0 + j;
      wO[u] = (k + j) % 2 == 1;
      (*wp)[u] = -k / 3.0 - j;
    }
    s = k % 11 == 0 ? "" : "string " + std::to_string(k);
    t.Fill();
  }
  TNtupleD ntd("ntd", "three double columns", "a:b:c");
  for (int k = 0; k < entries; ++k) {
    ntd.Fill(k / 3.0, -k * 1e10, k == 0 ? 0.0 : 1.0 / k);
  }
  f.Write();
  f.Close();
  delete wp;
  return f.IsZombie() || f.TestBit(TFile::kWriteError) ? 1 : 0;
}
