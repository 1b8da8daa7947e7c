// write_events: the first step of a two-step analysis. Reads one run of the lab's event data
// file (taken at one centre-of-mass energy) and writes every event into a tree: its particle
// count and energy sum, its muons in arrays counted by nmu (one value per muon: px, py, pz, the
// charge), and the energies of all its particles in a std::vector. The second step,
// read_events, reads the trees back. Uses ROOT's calls only, so it builds against ROOT as well
// as against q7's rootio.
//
//   write_events DATA.dat OUT.root SQRTS      (SQRTS: the run's energy in GeV)
#include "TFile.h"
#include "TLorentzVector.h"
#include "TMath.h"
#include "TTree.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double muon_mass = 0.106;   ///< GeV
constexpr double mass_window = 0.001; ///< GeV, either side of muon_mass
constexpr int largest_event = 999;    ///< the data format's limit on the particle count

struct particle {
  double px = 0, py = 0, pz = 0; ///< GeV
  double mq = 0;                 ///< GeV, the mass with the sign of the charge
};

// One event of the data file: a count n, then n records "k px py pz mq". Returns false at the
// end of the data (the end of the file, or a count that is negative or not a number) and tells
// on standard error when the data end inside an event or a count is beyond the format.
// `event` counts the events read whole; `broken` is set when the data end inside an event.
bool read_event(std::istream& in, const char* name, long& event, bool& broken,
                std::vector<particle>& parts) {
  int n = 0;
  if (!(in >> n)) {
    if (!in.eof()) {
      broken = true;
      std::cerr << "write_events: " << name << ": the count of event " << event + 1
                << " is not a number; reading stops here: check the file\n";
    }
    return false;
  }
  if (n < 0) { // the format's end mark
    return false;
  }
  if (n > largest_event) {
    broken = true;
    std::cerr << "write_events: " << name << ": event " << event + 1 << " announces " << n
              << " particles, more than the format's " << largest_event
              << "; reading stops here: check the file\n";
    return false;
  }
  parts.assign(static_cast<std::size_t>(n), particle{});
  for (auto& p : parts) {
    int k = 0;
    if (!(in >> k >> p.px >> p.py >> p.pz >> p.mq)) {
      broken = true;
      std::cerr << "write_events: " << name << ": event " << event + 1
                << " ends early (a record is missing or not five numbers); it and what follows "
                   "are skipped: check the file\n";
      return false;
    }
  }
  ++event;
  return true;
}

bool is_muon(const particle& p) { return std::fabs(std::fabs(p.mq) - muon_mass) < mass_window; }

// RECREATE replaces the output: refuse a name that is the data file itself or an existing file
// that is not a ROOT file (two swapped arguments must not cost the data).
bool safe_to_replace(const char* data, const char* out) {
  std::error_code ec;
  if (std::filesystem::exists(out, ec) && std::filesystem::equivalent(data, out, ec)) {
    std::cerr << "write_events: the output " << out << " is the data file: nothing written, give "
              << "another name\n";
    return false;
  }
  std::ifstream old(out, std::ios::binary);
  char magic[4] = {};
  if (old && std::filesystem::file_size(out, ec) > 0 &&
      (!old.read(magic, 4) || std::memcmp(magic, "root", 4) != 0)) {
    std::cerr << "write_events: " << out << " exists and is not a ROOT file: nothing written, "
              << "give another name or remove it\n";
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: write_events DATA.dat OUT.root SQRTS\n";
    return 2;
  }
  char* end = nullptr;
  const double energy = std::strtod(argv[3], &end);
  if (end == argv[3] || *end != '\0' || !(energy > 0)) {
    std::cerr << "write_events: the energy " << argv[3] << " is not a number of GeV above 0\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "write_events: cannot read the data file " << argv[1] << ": check the name\n";
    return 1;
  }
  if (!safe_to_replace(argv[1], argv[2])) {
    return 2;
  }

  // Made after the file, the tree belongs to it: its baskets go to the file as they fill,
  // f->Write() stores it and f->Close() ends it, as in ROOT.
  TFile* f = new TFile(argv[2], "RECREATE");
  if (f->IsZombie()) {
    std::cerr << "write_events: cannot create " << argv[2] << ": check the folder and its rights\n";
    return 1;
  }
  TTree* tree = new TTree("events", "Z decays at one energy");
  // The branches read these variables at every Fill.
  Float_t sqrts = static_cast<Float_t>(energy);
  Int_t n = 0;
  Float_t esum = 0;
  Int_t nmu = 0;
  Float_t mu_px[largest_event], mu_py[largest_event], mu_pz[largest_event];
  Int_t mu_q[largest_event];
  std::vector<float> e;
  tree->Branch("sqrts", &sqrts, "sqrts/F");
  tree->Branch("n", &n, "n/I");
  tree->Branch("esum", &esum, "esum/F");
  tree->Branch("nmu", &nmu, "nmu/I");
  tree->Branch("mu_px", mu_px, "mu_px[nmu]/F"); // nmu values each entry
  tree->Branch("mu_py", mu_py, "mu_py[nmu]/F");
  tree->Branch("mu_pz", mu_pz, "mu_pz[nmu]/F");
  tree->Branch("mu_q", mu_q, "mu_q[nmu]/I");
  tree->Branch("e", &e); // a std::vector<float>

  std::vector<particle> parts;
  long event = 0;
  bool broken = false;
  while (read_event(in, argv[1], event, broken, parts)) {
    n = static_cast<Int_t>(parts.size());
    nmu = 0;
    double sum = 0.0;
    e.clear();
    for (const auto& p : parts) {
      TLorentzVector v;
      v.SetXYZM(p.px, p.py, p.pz, TMath::Abs(p.mq));
      sum += v.E();
      e.push_back(static_cast<float>(v.E()));
      if (is_muon(p)) {
        mu_px[nmu] = static_cast<Float_t>(p.px);
        mu_py[nmu] = static_cast<Float_t>(p.py);
        mu_pz[nmu] = static_cast<Float_t>(p.pz);
        mu_q[nmu] = p.mq > 0 ? 1 : -1;
        ++nmu;
      }
    }
    esum = static_cast<Float_t>(sum);
    tree->Fill();
  }

  f->Write();
  f->Close();
  std::cout << "write_events: " << event << " events at " << argv[3] << " GeV written to "
            << argv[2] << "\n";
  return broken ? 1 : 0; // the file holds what was read; the status tells the data were cut
}
