// The analysis that q7ana runs on every event: its histograms and its selections. q7ana calls
// book() once the histogram file is open, fill() for every event it analyses and finish() before
// it writes the file.
#pragma once

#include "cevent.h"

class TFile;

namespace analysis {

/// The muon selection: a particle whose mass lies strictly inside muon_mass +- muon_window.
inline constexpr double muon_mass = 0.106;   ///< GeV
inline constexpr double muon_window = 0.001; ///< GeV, half the window's width

/// In double: the float mass widened, strict at both ends of the window; the sign of a mass
/// that carries its charge does not count.
inline bool is_muon(float m) {
  return std::fabs(std::fabs(static_cast<double>(m)) - muon_mass) < muon_window;
}

/// Creates the histograms. They belong to the histogram file open at the time, which writes them.
void book();

/// Fills the histograms from one event.
void fill(const cevent& ev);

/// Runs once after the last event, before the file is written: for what needs every event
/// (scaling, fits, a histogram made from others). file is the histogram file.
void finish(TFile& file);

} // namespace analysis
