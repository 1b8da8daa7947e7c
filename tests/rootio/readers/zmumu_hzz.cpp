// A reader of two real trees written as a ROOT user writes one: the Z -> mumu events with
// SetBranchAddress and GetEntry (a char* branch among the numbers), the H -> ZZ events with
// TTreeReader (counted arrays, a value) and again with SetBranchAddress into arrays as large as
// the count's maximum. It prints the first entries; the test compares them with what uproot,
// an independent reader, reads in the same files.
//   zmumu_hzz uproot-Zmumu.root uproot-HZZ.root
#include "TFile.h"
#include "TTree.h"
#include "TTreeReader.h"
#include "TTreeReaderArray.h"
#include "TTreeReaderValue.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zmumu_hzz ZMUMU.root HZZ.root\n");
    return 2;
  }
  TFile zmumu(argv[1]);
  TTree* events = zmumu.Get<TTree>("events");
  if (events == nullptr) {
    return 1;
  }
  Char_t type[8];
  Int_t run = 0, event = 0, q1 = 0;
  Double_t e1 = 0, px1 = 0;
  events->SetBranchAddress("Type", type);
  events->SetBranchAddress("Run", &run);
  events->SetBranchAddress("Event", &event);
  events->SetBranchAddress("E1", &e1);
  events->SetBranchAddress("px1", &px1);
  events->SetBranchAddress("Q1", &q1);
  std::printf("Zmumu: %lld entries\n", events->GetEntries());
  for (Long64_t i = 0; i < 5; ++i) {
    events->GetEntry(i);
    std::printf("%s %d %d %.17g %.17g %d\n", type, run, event, e1, px1, q1);
  }

  TFile hzz(argv[2]);
  TTreeReader reader("events", &hzz);
  TTreeReaderValue<Int_t> nmuon(reader, "NMuon");
  TTreeReaderArray<Float_t> muon_px(reader, "Muon_Px");
  TTreeReaderArray<Int_t> muon_charge(reader, "Muon_Charge");
  TTreeReaderValue<Float_t> met_px(reader, "MET_px");
  std::printf("HZZ: %lld entries\n", reader.GetEntries());
  while (reader.Next() && reader.GetCurrentEntry() < 5) {
    std::printf("%d muons, MET_px %.9g:", *nmuon, *met_px);
    for (std::size_t i = 0; i < muon_px.GetSize(); ++i) {
      std::printf(" %.9g (%d)", muon_px[i], muon_charge[i]);
    }
    std::printf("\n");
  }

  TTree* hzz_events = nullptr;
  hzz_events = hzz.Get<TTree>("events");
  Int_t njet = 0;
  Float_t jet_px[64];
  Bool_t jet_id[64];
  hzz_events->SetBranchAddress("NJet", &njet);
  hzz_events->SetBranchAddress("Jet_Px", jet_px);
  hzz_events->SetBranchAddress("Jet_ID", jet_id);
  for (Long64_t i = 0; i < 5; ++i) {
    hzz_events->GetEntry(i);
    std::printf("%d jets:", njet);
    for (Int_t j = 0; j < njet; ++j) {
      std::printf(" %.9g%s", jet_px[j], jet_id[j] ? "" : " (not id)");
    }
    std::printf("\n");
  }
  return 0;
}
