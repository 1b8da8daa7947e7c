// lineshape: the Z's mass and width from an energy scan. Reads a list of runs (the centre-of-mass
// energy, the run's integrated luminosity and its data file), counts the mu+ mu- events of each
// run as q7ana selects them, makes the cross section sigma = N / L with its error sqrt(N) / L
// into a TGraphErrors against sqrt(s), fits the Z line shape (a relativistic Breit-Wigner with
// an s-dependent width) and writes the graph with its fit into a ROOT file. Uses ROOT's calls
// only, so it builds against ROOT as well as against q7's rootio.
//
//   lineshape RUNS.txt OUT.root
//
// RUNS.txt: one run a line, "sqrt(s) in GeV, luminosity in nb^-1, data file"; # starts a comment.
#include "TF1.h"
#include "TFile.h"
#include "TFitResult.h"
#include "TGraphErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double muon_mass = 0.106;   ///< GeV
constexpr double mass_window = 0.001; ///< GeV, either side of muon_mass
constexpr int max_count = 10;         ///< a leptonic Z decay leaves few particles
constexpr int largest_event = 999;    ///< the data format's limit on the particle count

struct run {
  double sqrt_s = 0, lumi = 0; ///< GeV, nb^-1
  std::string file;
};

// The events of one data file with a mu+ and a mu- among few particles, as q7ana selects them;
// -1 when the file cannot be read or ends inside an event (said on standard error).
long count_mumu(const std::string& name) {
  std::ifstream in(name);
  if (!in) {
    std::cerr << "lineshape: cannot read the data file " << name << ": check the runs list\n";
    return -1;
  }
  long selected = 0;
  int n = 0;
  while (in >> n && n >= 0) {
    if (n > largest_event) {
      std::cerr << "lineshape: " << name << ": an event announces " << n
                << " particles, more than the format's " << largest_event << "\n";
      return -1;
    }
    bool plus = false, minus = false;
    for (int i = 0; i < n; ++i) {
      int k = 0;
      double px = 0, py = 0, pz = 0, mq = 0;
      if (!(in >> k >> px >> py >> pz >> mq)) {
        std::cerr << "lineshape: " << name << ": an event ends early: check the file\n";
        return -1;
      }
      if (std::fabs(std::fabs(mq) - muon_mass) < mass_window) {
        (mq > 0 ? plus : minus) = true;
      }
    }
    if (plus && minus && n <= max_count) {
      ++selected;
    }
  }
  return selected;
}

// The runs of the list; false, said on standard error, when a line is not "sqrt(s) L file".
bool read_runs(const char* name, std::vector<run>& runs) {
  std::ifstream in(name);
  if (!in) {
    std::cerr << "lineshape: cannot read the runs list " << name << "\n";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
      continue;
    }
    std::istringstream fields(line);
    run r;
    if (!(fields >> r.sqrt_s >> r.lumi >> r.file) || r.lumi <= 0) {
      std::cerr << "lineshape: " << name << " line " << number
                << ": want \"sqrt(s) luminosity file\" with a luminosity above 0\n";
      return false;
    }
    runs.push_back(r);
  }
  if (runs.size() < 4) {
    std::cerr << "lineshape: " << name << ": a line shape of 3 parameters needs 4 runs or more\n";
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lineshape RUNS.txt OUT.root\n";
    return 2;
  }
  std::vector<run> runs;
  if (!read_runs(argv[1], runs)) {
    return 2;
  }
  TGraphErrors graph(static_cast<Int_t>(runs.size())); // on the stack: gone at the end of main
  TGraphErrors* scan = &graph;
  scan->SetName("sigma_mumu");
  scan->SetTitle("e^{+}e^{-} #rightarrow #mu^{+}#mu^{-};#sqrt{s} [GeV];#sigma [nb]");
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const long n = count_mumu(runs[i].file);
    if (n < 0) {
      return 1;
    }
    const double sigma = static_cast<double>(n) / runs[i].lumi;
    const double error = std::sqrt(static_cast<double>(n > 0 ? n : 1)) / runs[i].lumi;
    scan->SetPoint(static_cast<Int_t>(i), runs[i].sqrt_s, sigma);
    scan->SetPointError(static_cast<Int_t>(i), 0.0, error);
    std::printf("sqrt(s) = %7.3f GeV  L = %8.2f nb^-1  N = %6ld  sigma = %.4f +- %.4f nb\n",
                runs[i].sqrt_s, runs[i].lumi, n, sigma, error);
  }

  // sigma(s) = sigma0 s Gamma^2 / ((s - M^2)^2 + s^2 Gamma^2 / M^2), x = sqrt(s)
  TF1 lineshape("lineshape", "[2]*x*x*[1]*[1]/((x*x-[0]*[0])^2+x*x*x*x*[1]*[1]/([0]*[0]))", 85, 97);
  TF1* shape = &lineshape;
  shape->SetParNames("M_Z", "Gamma_Z", "sigma0");
  double highest = 0.0;
  for (Int_t i = 0; i < scan->GetN(); ++i) {
    highest = std::max(highest, scan->GetY()[i]);
  }
  shape->SetParameters(91.0, 2.5, highest); // a start near the peak
  TFitResultPtr r = scan->Fit(shape, "S");
  if (static_cast<Int_t>(r) != 0) {
    std::cerr << "lineshape: the fit did not converge (status " << static_cast<Int_t>(r) << ")\n";
    return 1;
  }
  std::printf("M_Z = %.4f +- %.4f GeV, Gamma_Z = %.4f +- %.4f GeV, chi2 / ndf = %.2f / %u\n",
              r->Parameter(0), r->ParError(0), r->Parameter(1), r->ParError(1), r->Chi2(),
              r->Ndf());

  TFile out(argv[2], "RECREATE");
  if (out.IsZombie()) {
    std::cerr << "lineshape: cannot create " << argv[2] << "\n";
    return 1;
  }
  scan->Write();
  out.Close();
  return 0;
}
