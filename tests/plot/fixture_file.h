// The histogram files of q7plot's tests, written by the tests' own writer, not by q7ana, so that
// they stay as they are whatever q7ana's analysis books or fills: two histograms named, titled
// and binned like q7ana's, N_cls "Anzahl Teilchen im Calo" (100 bins on [0, 100)) and mu_px
// "x-Komponente des Muon-Impulses" (100 bins on [-50, 50)), both always written, in that order,
// without axis titles and with compression 1, as q7ana writes them.
#pragma once

#include "TFile.h"
#include "TH1F.h"

#include <string>
#include <vector>

namespace q7plot_test {

/// The values filled into each histogram, in order, weight 1 each.
struct fills {
  std::vector<double> n_cls;
  std::vector<double> mu_px;
};

inline fills operator+(fills a, const fills& b) {
  a.n_cls.insert(a.n_cls.end(), b.n_cls.begin(), b.n_cls.end());
  a.mu_px.insert(a.mu_px.end(), b.mu_px.begin(), b.mu_px.end());
  return a;
}

/// Writes N_cls and mu_px filled with the values of f into path; false when the file could not
/// be written.
inline bool write_fixture(const std::string& path, const fills& f) {
  TFile file(path.c_str(), "RECREATE", "", 1);
  TH1F n_cls("N_cls", "Anzahl Teilchen im Calo", 100, 0., 100.);
  TH1F mu_px("mu_px", "x-Komponente des Muon-Impulses", 100, -50., 50.);
  for (const double x : f.n_cls) {
    n_cls.Fill(x);
  }
  for (const double x : f.mu_px) {
    mu_px.Fill(x);
  }
  const bool ok = file.Write() > 0;
  file.Close();
  return ok;
}

} // namespace q7plot_test
