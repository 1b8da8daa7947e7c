// zmumu: Z -> mu+ mu- in the lab's event data file. Reads the events, takes the leading mu+ and
// mu- of every event with few particles, and writes their invariant mass, the muons' px against
// py and a tuple of per-event values into a ROOT file. Uses ROOT's calls only, so it builds
// against ROOT as well as against q7's rootio.
//
//   zmumu DATA.dat OUT.root
#include "TFile.h"
#include "TH1D.h"
#include "TH2F.h"
#include "TLorentzVector.h"
#include "TMath.h"
#include "TNtuple.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double muon_mass = 0.106;   ///< GeV
constexpr double mass_window = 0.001; ///< GeV, either side of muon_mass
constexpr int max_count = 10;         ///< a leptonic Z decay leaves few particles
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
      std::cerr << "zmumu: " << name << ": the count of event " << event + 1
                << " is not a number; reading stops here: check the file\n";
    }
    return false;
  }
  if (n < 0) { // the format's end mark
    return false;
  }
  if (n > largest_event) {
    broken = true;
    std::cerr << "zmumu: " << name << ": event " << event + 1 << " announces " << n
              << " particles, more than the format's " << largest_event
              << "; reading stops here: check the file\n";
    return false;
  }
  parts.assign(static_cast<std::size_t>(n), particle{});
  for (auto& p : parts) {
    int k = 0;
    if (!(in >> k >> p.px >> p.py >> p.pz >> p.mq)) {
      broken = true;
      std::cerr << "zmumu: " << name << ": event " << event + 1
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
    std::cerr << "zmumu: the output " << out << " is the data file: nothing written, give "
              << "another name\n";
    return false;
  }
  std::ifstream old(out, std::ios::binary);
  char magic[4] = {};
  if (old && std::filesystem::file_size(out, ec) > 0 &&
      (!old.read(magic, 4) || std::memcmp(magic, "root", 4) != 0)) {
    std::cerr << "zmumu: " << out << " exists and is not a ROOT file: nothing written, "
              << "give another name or remove it\n";
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zmumu DATA.dat OUT.root\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "zmumu: cannot read the data file " << argv[1] << ": check the name\n";
    return 1;
  }
  if (!safe_to_replace(argv[1], argv[2])) {
    return 2;
  }

  // Made after the file, the histograms and the tuple belong to it: f->Write() stores them and
  // f->Close() ends them, as in ROOT.
  TFile* f = new TFile(argv[2], "RECREATE");
  if (f->IsZombie()) {
    std::cerr << "zmumu: cannot create " << argv[2] << ": check the folder and its rights\n";
    return 1;
  }
  TH1D* h = new TH1D("m_mumu", "Dimuon mass;m_{#mu#mu} [GeV];events", 120, 60.0, 120.0);
  TH2F* hxy = new TH2F("mu_pxpy", "Muon momenta;p_{x} [GeV];p_{y} [GeV]", 100, -50.0, 50.0, 100,
                       -50.0, 50.0);
  TNtuple* nt = new TNtuple("events", "per-event values", "n:esum:mll");

  std::vector<particle> parts;
  long event = 0, selected = 0;
  bool broken = false;
  while (read_event(in, argv[1], event, broken, parts)) {
    const int n = static_cast<int>(parts.size());
    double esum = 0.0;
    TLorentzVector mu_plus, mu_minus; // the leading (highest pt) muon of each charge
    bool have_plus = false, have_minus = false;
    for (const auto& p : parts) {
      TLorentzVector v;
      v.SetXYZM(p.px, p.py, p.pz, TMath::Abs(p.mq));
      esum += v.E();
      if (!is_muon(p)) {
        continue;
      }
      hxy->Fill(p.px, p.py);
      if (p.mq > 0 && (!have_plus || v.Pt() > mu_plus.Pt())) {
        mu_plus = v;
        have_plus = true;
      } else if (p.mq < 0 && (!have_minus || v.Pt() > mu_minus.Pt())) {
        mu_minus = v;
        have_minus = true;
      }
    }
    double mll = -1.0; // no opposite-charge pair
    if (have_plus && have_minus && n <= max_count) {
      mll = (mu_plus + mu_minus).M();
      h->Fill(mll);
      ++selected;
    }
    // TNtuple holds floats: the rounding happens here, as in ROOT.
    nt->Fill(static_cast<Float_t>(n), static_cast<Float_t>(esum), static_cast<Float_t>(mll));
  }

  f->Write();
  f->Close();
  std::cout << "zmumu: " << event << " events read, " << selected
            << " with a mu+ mu- pair, written to " << argv[2] << "\n";
  return broken ? 1 : 0; // the file holds what was read; the status tells the data were cut
}
