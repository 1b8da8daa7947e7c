// q7ana: the dialogue, the event loop with its dumps and histograms, the summary and exit status.
#include "TFile.h"
#include "TH1F.h"
#include "cevent.h"
#include "read_event.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iostream>

namespace {

constexpr int name_capacity = file_name_size;
constexpr int status_bad_name = 2;
constexpr int status_histograms_lost = 1;
constexpr int status_no_events = -9; // 247

/// Reads one white-space-separated word from standard input into buf. A word that does not fit,
/// or that holds a NUL byte, is refused with an error line: opening a cut-down name would open
/// some other file.
bool read_name(char (&buf)[name_capacity], const char* what) {
  buf[0] = '\0';
  std::streambuf* in = std::cin.rdbuf();
  std::cin >> std::ws;
  std::size_t len = 0;
  bool nul = false;
  for (int c = in->sgetc(); c != std::char_traits<char>::eof(); c = in->snextc()) {
    const auto ch = static_cast<char>(c);
    if (ch == ' ' || (ch >= '\t' && ch <= '\r')) {
      break;
    }
    nul = nul || ch == '\0';
    if (len < name_capacity - 1) {
      buf[len] = ch;
    }
    ++len;
  }
  if (len >= name_capacity) {
    std::cout << "ERROR main: " << what << " name longer than " << name_capacity - 1
              << " characters" << std::endl;
    return false;
  }
  if (nul) {
    std::cout << "ERROR main: " << what << " name holds a NUL byte" << std::endl;
    return false;
  }
  buf[len] = '\0';
  return true;
}

// In double: the float mass widened, strict at both ends of the window.
bool is_muon(float m) { return std::fabs(std::fabs(static_cast<double>(m)) - 0.106) < 0.001; }

} // namespace

int main() {
  int ngood = 0;
  std::cout << std::endl
            << " ************************************************************\n"
            << " *       Willkommen zum F-Praktimumsversuch Q7 !!!          *\n"
            << " *       q7ana, Version 3.0, 02/2007                        *\n"
            << " ************************************************************\n"
            << std::endl;

  std::cout << "Bitte Namen des Datenfiles angeben (e.g. 89gev.dat)" << std::endl;
  if (!read_name(datfile, "data file")) {
    return status_bad_name;
  }
  char histfile[name_capacity];
  std::cout << "Bitte Namen des Histogrammfiles angeben (e.g. 89gev.root)" << std::endl;
  if (!read_name(histfile, "histogram file")) {
    return status_bad_name;
  }
  std::cout << "Bitte Zahl der zu verarbeitenden Ereignisse angeben (e.g. 1000)" << std::endl;
  int nevents = 0;
  if (!(std::cin >> nevents)) {
    nevents = 0; // input ended, or not an integer of 32 bits
  }

  auto* hfile = new TFile(histfile, "RECREATE", "", 1);
  auto* hncls = new TH1F("N_cls", "Anzahl Teilchen im Calo", 100, 0., 100.);
  auto* hmupx = new TH1F("mu_px", "x-Komponente des Muon-Impulses", 100, -50., 50.);

  for (int i = 1; i <= nevents; ++i) {
    cevent ev;
    const int result = read_event(ev);
    if (result == read_result::end) {
      break;
    }
    if (result != read_result::event) {
      continue;
    }
    ++ngood;
    if (ngood <= 5) {
      ev.print();
    }
    const int n = ev.number_particles();
    hncls->Fill(static_cast<double>(n));
    for (int j = 1; j <= n; ++j) {
      if (is_muon(ev.mass(j))) {
        hmupx->Fill(static_cast<double>(ev.momentum(j, 1)));
      }
    }
  }

  std::cout << "Zahl der analysierten Ereignisse = " << ngood << std::endl;
  hfile->Write();

  if (ngood < 1) {
    return status_no_events;
  }
  // The run succeeded, but its histograms did not reach the disk.
  if (hfile->IsZombie() || hfile->TestBit(TFile::kWriteError)) {
    return status_histograms_lost;
  }
  return 0;
}
