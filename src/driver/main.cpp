// q7ana: the dialogue, the event loop with its dumps and histograms, the summary and exit status.
#include "TFile.h"
#include "TH1F.h"
#include "cevent.h"
#include "q7_version.h"
#include "read_event.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr int name_capacity = 100; // 99 characters and a terminator
constexpr int status_bad_name = 2;
constexpr int status_histograms_lost = 1;
constexpr int status_usage = 2;
constexpr int run_dialogue = -1;

const char* const usage_text =
    "Usage: q7ana [--help | --version]\n"
    "Analyses a data file of Q7 events and writes the histograms N_cls and mu_px into a ROOT\n"
    "file. It takes no other arguments: it asks three questions and reads the answers from\n"
    "standard input, typed or redirected, as words on one line or several:\n"
    "  1. the data file to read (e.g. 89gev.dat)\n"
    "  2. the histogram file to write, replaced if it exists (e.g. 89gev.root)\n"
    "  3. the number of events to analyse (e.g. 1000)\n"
    "File names have at most 99 characters.\n"
    "\n"
    "Example:\n"
    "  printf 'data/sample.dat out.root 1000\\n' | build/q7ana\n"
    "\n"
    "Exit status:\n"
    "  0    events analysed and the histogram file written\n"
    "  1    events analysed, but the histogram file could not be written\n"
    "  2    a file name refused, or an argument other than --help or --version\n"
    "  247  no event analysed\n"
    "  255  the data file cannot be read\n"
    "\n"
    "More in README.md at the top of the q7ana source tree: the data file, the dialogue,\n"
    "the histogram file and the tools.\n";

/// The command line: nothing for the dialogue, or one of --help, -h and --version. Returns
/// run_dialogue, or the exit status once the answer is printed. Answers given as arguments are
/// refused before anything is read or written, so that they are not mistaken for the dialogue.
int handle_arguments(int argc, char** argv) {
  if (argc < 2) {
    return run_dialogue;
  }
  const std::string arg = argv[1];
  const bool help = arg == "--help" || arg == "-h";
  const bool version = arg == "--version";
  if (argc == 2 && help) {
    std::cout << usage_text;
    return 0;
  }
  if (argc == 2 && version) {
    std::cout << "q7ana " Q7_VERSION "\n";
    return 0;
  }
  std::cerr << "q7ana: unexpected argument '" << argv[help || version ? 2 : 1]
            << "': q7ana reads its three answers from standard input (see 'q7ana --help')\n";
  return status_usage;
}

/// The banner's third line, its box 61 characters wide whatever the version's length.
std::string banner_version_line() {
  std::string line = " *       q7ana, Version " Q7_VERSION ", 02/2007";
  constexpr std::size_t box_edge = 60;
  if (line.size() < box_edge) {
    line.resize(box_edge, ' ');
  }
  return line + "*\n";
}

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

int main(int argc, char** argv) {
  const int early = handle_arguments(argc, argv);
  if (early != run_dialogue) {
    return early;
  }
  int ngood = 0;
  std::cout << std::endl
            << " ************************************************************\n"
            << " *       Willkommen zum F-Praktimumsversuch Q7 !!!          *\n"
            << banner_version_line()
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
    if (result == -2) {
      break;
    }
    if (result != 0) {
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
    return -9;
  }
  // The run succeeded, but its histograms did not reach the disk.
  if (hfile->IsZombie() || hfile->TestBit(TFile::kWriteError)) {
    return status_histograms_lost;
  }
  return 0;
}
