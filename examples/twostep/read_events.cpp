// read_events: the second step of the two-step analysis. Reads back the trees write_events
// wrote, in the three ways ROOT offers:
//   1. one run's tree with SetBranchAddress and GetEntry: the dimuon mass of every event with a
//      mu+ mu- pair;
//   2. the same tree with TTreeReader, TTreeReaderValue and TTreeReaderArray: each muon's
//      transverse momentum, and the event's energy summed again from its std::vector;
//   3. every run of the energy scan at once with a TChain: the events with a pair at each
//      energy, the Z line shape.
// It writes the histograms into OUT.root and prints the line shape. Uses ROOT's calls only, so it
// builds against ROOT as well as against q7's rootio.
//
//   read_events OUT.root RUN.root 'SCAN/*.root'
#include "TChain.h"
#include "TFile.h"
#include "TH1D.h"
#include "TLorentzVector.h"
#include "TTree.h"
#include "TTreeReader.h"
#include "TTreeReaderArray.h"
#include "TTreeReaderValue.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

namespace {

constexpr int largest_event = 999;  ///< write_events' limit on the particles of an event
constexpr double muon_mass = 0.106; ///< GeV

// The mass of the leading (highest pt) mu+ and mu- of an event; -1 without such a pair.
double dimuon_mass(int nmu, const Float_t* px, const Float_t* py, const Float_t* pz,
                   const Int_t* q) {
  TLorentzVector plus, minus;
  bool have_plus = false, have_minus = false;
  for (int k = 0; k < nmu; ++k) {
    TLorentzVector v;
    v.SetXYZM(px[k], py[k], pz[k], muon_mass);
    if (q[k] > 0 && (!have_plus || v.Pt() > plus.Pt())) {
      plus = v;
      have_plus = true;
    } else if (q[k] < 0 && (!have_minus || v.Pt() > minus.Pt())) {
      minus = v;
      have_minus = true;
    }
  }
  return have_plus && have_minus ? (plus + minus).M() : -1.0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: read_events OUT.root RUN.root 'SCAN/*.root'\n";
    return 2;
  }
  TFile* in = TFile::Open(argv[2]);
  if (in == nullptr || in->IsZombie()) {
    std::cerr << "read_events: cannot read " << argv[2] << "\n";
    return 1;
  }
  TTree* tree = in->Get<TTree>("events");
  if (tree == nullptr) {
    std::cerr << "read_events: " << argv[2] << " holds no tree events\n";
    return 1;
  }
  TFile* out = new TFile(argv[1], "RECREATE");
  if (out->IsZombie()) {
    std::cerr << "read_events: cannot create " << argv[1] << "\n";
    return 1;
  }
  TH1D* mass = new TH1D("m_mumu", "Dimuon mass;m_{#mu#mu} [GeV];events", 120, 60.0, 120.0);
  TH1D* pt = new TH1D("mu_pt", "Muon p_{T};p_{T} [GeV];muons", 100, 0.0, 100.0);

  // 1. SetBranchAddress: the tree copies each entry's values into these variables. The arrays
  //    have room for the largest count.
  Int_t nmu = 0;
  Float_t mu_px[largest_event], mu_py[largest_event], mu_pz[largest_event];
  Int_t mu_q[largest_event];
  tree->SetBranchAddress("nmu", &nmu);
  tree->SetBranchAddress("mu_px", mu_px);
  tree->SetBranchAddress("mu_py", mu_py);
  tree->SetBranchAddress("mu_pz", mu_pz);
  tree->SetBranchAddress("mu_q", mu_q);
  long pairs = 0;
  for (Long64_t i = 0; i < tree->GetEntries(); ++i) {
    tree->GetEntry(i);
    const double m = dimuon_mass(nmu, mu_px, mu_py, mu_pz, mu_q);
    if (m > 0) {
      mass->Fill(m);
      ++pairs;
    }
  }

  // 2. TTreeReader: the values are read where the reader's objects point, entry by entry.
  TTreeReader reader("events", in);
  TTreeReaderArray<Float_t> px(reader, "mu_px");
  TTreeReaderArray<Float_t> py(reader, "mu_py");
  TTreeReaderValue<Float_t> esum(reader, "esum");
  TTreeReaderValue<std::vector<float>> energies(reader, "e");
  long mismatched = 0; // events whose esum is not the sum of their energies
  while (reader.Next()) {
    for (std::size_t k = 0; k < px.GetSize(); ++k) {
      pt->Fill(std::hypot(static_cast<double>(px[k]), static_cast<double>(py[k])));
    }
    double sum = 0.0;
    for (const float e : *energies) {
      sum += static_cast<double>(e);
    }
    if (std::fabs(sum - static_cast<double>(*esum)) > 1e-3 * std::fabs(sum) + 1e-3) {
      ++mismatched;
    }
  }

  // 3. TChain: the runs of the scan as one tree, entries numbered across the files.
  TChain chain("events");
  const int files = chain.Add(argv[3]);
  Float_t sqrts = 0;
  chain.SetBranchAddress("sqrts", &sqrts);
  chain.SetBranchAddress("nmu", &nmu);
  chain.SetBranchAddress("mu_px", mu_px);
  chain.SetBranchAddress("mu_py", mu_py);
  chain.SetBranchAddress("mu_pz", mu_pz);
  chain.SetBranchAddress("mu_q", mu_q);
  std::map<float, std::pair<long, long>> shape; // energy: events, events with a pair
  for (Long64_t i = 0; i < chain.GetEntries(); ++i) {
    chain.GetEntry(i);
    auto& [events, with_pair] = shape[sqrts];
    ++events;
    with_pair += dimuon_mass(nmu, mu_px, mu_py, mu_pz, mu_q) > 0 ? 1 : 0;
  }

  out->Write();
  out->Close();
  std::cout << "read_events: " << tree->GetEntries() << " events of " << argv[2] << ", " << pairs
            << " with a mu+ mu- pair, " << mismatched << " whose energies do not add up\n";
  std::cout << "read_events: " << chain.GetEntries() << " events in " << files
            << " files of the scan\n";
  std::cout << "sqrts/GeV  events  mu+mu- pairs\n";
  for (const auto& [energy, counts] : shape) {
    std::printf("%9.2f  %6ld  %12ld\n", static_cast<double>(energy), counts.first, counts.second);
  }
  in->Close();
  return 0;
}
