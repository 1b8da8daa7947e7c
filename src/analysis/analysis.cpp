// The analysis of every event, the file to edit for an analysis of one's own. q7ana asks for the
// files, reads the events, prints the first five and writes the histogram file; this file says
// which histograms there are and what goes into them. After an edit, `cmake --build build`
// rebuilds q7ana.
//
// To add a histogram:
//   1. declare a pointer to it below, next to hncls and hmupx;
//   2. create it in book(): new TH1F(name, title, bins, low, high), a name not used before;
//   3. fill it in fill(), with Fill(x) once for every value x.
// The histogram file holds it at the end of the run, with the others.
#include "analysis.h"

#include "TFile.h"
#include "TH1F.h"

namespace analysis {
namespace {

// The histograms, created in book(). The histogram file owns and writes them: never delete them.
TH1F* hncls = nullptr; // the number of particles of every event
TH1F* hmupx = nullptr; // the x component of the momentum of every muon

} // namespace

void book() {
  // new TH1F(name, title, number of bins, lower edge, upper edge)
  hncls = new TH1F("N_cls", "Anzahl Teilchen im Calo", 100, 0., 100.);
  hmupx = new TH1F("mu_px", "x-Komponente des Muon-Impulses", 100, -50., 50.);
}

// ev holds one event: ev.number_particles() particles, numbered 1 to n, each with
//   ev.momentum(k, 1), ev.momentum(k, 2), ev.momentum(k, 3)   px, py, pz in GeV
//   ev.mass(k)                                                 mass in GeV
//   ev.charge(k)                                               -1, 0 or +1
void fill(const cevent& ev) {
  const int n = ev.number_particles();
  hncls->Fill(static_cast<double>(n));
  for (int k = 1; k <= n; ++k) {
    if (is_muon(ev.mass(k))) {
      hmupx->Fill(static_cast<double>(ev.momentum(k, 1)));
    }
  }
}

void finish(TFile& /*file*/) {
  // Nothing to do: the file writes every histogram booked above as it is.
}

} // namespace analysis
