// q7ana: the dialogue, the event loop with its dumps, the histogram file, the summary and exit
// status. What is filled into the histograms is src/analysis's.
#include "TFile.h"
#include "analysis.h"
#include "cevent.h"
#include "end_signals.h"
#include "q7_version.h"
#include "read_event.h"
#include "read_threads.h"

#include "reading_stop.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int name_capacity = file_name_size;
constexpr int status_bad_name = 2;
constexpr int status_histograms_lost = 1;
constexpr int status_no_events = -9; // 247
constexpr int status_output_lost = 1;

/// Standard output through a buffer of its own, which keeps the reason of the first write that
/// failed: std::cout then turns bad, and lost output is told at the end (see output_lost).
class stdout_buffer : public std::streambuf {
public:
  stdout_buffer() { setp(_buf, _buf + sizeof _buf); }
  int error() const { return _error; }

protected:
  int_type overflow(int_type c) override {
    if (drain() != 0) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain(); }

private:
  int drain() {
    const char* p = pbase();
    int result = 0;
    while (p < pptr()) {
      const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<std::size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        _error = _error != 0 ? _error : (n < 0 ? errno : EIO);
        result = -1;
        break;
      }
      p += n;
    }
    setp(_buf, _buf + sizeof _buf);
    return result;
  }

  char _buf[4096];
  int _error = 0;
};

stdout_buffer* out_buffer = nullptr; // never deleted: std::cout writes through it until the end

/// true when standard output could not be written; says so once on standard error.
bool output_lost() {
  static bool told = false;
  std::cout.flush();
  if (out_buffer == nullptr || !std::cout.bad()) {
    return false;
  }
  if (!told) {
    told = true;
    std::cerr << "q7ana: standard output: " << std::strerror(out_buffer->error()) << std::endl;
  }
  return true;
}

void tell_lost_output_at_exit() { output_lost(); }

/// The run's status, once what it printed is known to have been written: 0 becomes 1 when
/// standard output was lost.
int finish(int status) { return output_lost() && status == 0 ? status_output_lost : status; }

/// Says once on standard error that standard input ended before the answer named.
void tell_input_ended(const char* before) {
  static bool told = false;
  if (!told) {
    told = true;
    std::cerr << "q7ana: standard input ended before the " << before << std::endl;
  }
}

constexpr int status_usage = 2;
constexpr int run_dialogue = -1;

const char* const usage_text =
    "Usage: q7ana [--help | --version]\n"
    "Analyses a data file of Q7 events and writes the histograms N_cls and mu_px into a ROOT\n"
    "file. It takes no other arguments: it asks three questions and reads the answers from\n"
    "standard input, typed or redirected, as words on one line or several:\n"
    "  1. the data file to read (e.g. 89gev.dat)\n"
    "  2. the histogram file to write (e.g. 89gev.root): a previous run's ROOT file or an\n"
    "     empty file is replaced, the data file and any other file are refused\n"
    "  3. the number of events to analyse (e.g. 1000)\n"
    "File names have at most 99 characters.\n"
    "\n"
    "Example:\n"
    "  printf 'data/sample.dat out.root 1000\\n' | build/q7ana\n"
    "\n"
    "Exit status:\n"
    "  0    events analysed and the histogram file written\n"
    "  1    events analysed, but the histogram file or standard output could not be written\n"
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
  if (len == 0) {
    tell_input_ended((std::string(what) + " name").c_str());
  }
  return true;
}

/// The number of events, read from the third answer as operator>> reads an int; an answer that
/// was not all a number, or that is missing, is told on standard error with what it counts as.
int read_count() {
  std::string word;
  if (!(std::cin >> word)) {
    tell_input_ended("number of events: read as 0");
    return 0;
  }
  std::istringstream in(word);
  int n = 0;
  if (!(in >> n)) {
    const char* why = n != 0 ? "is out of range" : "is not a number";
    std::cerr << "q7ana: number of events " << shown_word(word) << " " << why << ": read as 0"
              << std::endl;
    return 0; // a reading out of range leaves a limit in n
  }
  if (in.peek() != std::char_traits<char>::eof()) {
    std::cerr << "q7ana: number of events " << shown_word(word)
              << " is only partly a number: read as " << n << std::endl;
  }
  return n;
}

/// An existing file that the histogram file must not replace: the data file itself (by device
/// and inode, whatever the names), or a regular non-empty file that is no ROOT file. The reason
/// for the refusal, "" when the name may be written.
std::string histogram_file_refusal(const char* hist, const char* data) {
  struct stat h {};
  if (::stat(hist, &h) != 0) {
    return "";
  }
  struct stat d {};
  if (::stat(data, &d) == 0 && h.st_dev == d.st_dev && h.st_ino == d.st_ino) {
    return std::string("histogram file ") + hist + " is the data file " + data;
  }
  if (!S_ISREG(h.st_mode) || h.st_size == 0) {
    return "";
  }
  const int fd = ::open(hist, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return ""; // cannot tell; replacing it needs the folder, not the file
  }
  char magic[4] = {};
  const ssize_t n = ::read(fd, magic, sizeof magic);
  ::close(fd);
  if (n == static_cast<ssize_t>(sizeof magic) && std::memcmp(magic, "root", sizeof magic) == 0) {
    return "";
  }
  return std::string("histogram file ") + hist + " exists and is not a ROOT file";
}

} // namespace

int main(int argc, char** argv) {
  out_buffer = new stdout_buffer;
  std::cout.rdbuf(out_buffer);
  std::atexit(tell_lost_output_at_exit); // also for the runs that end inside read_event
  const int early = handle_arguments(argc, argv);
  if (early != run_dialogue) {
    return finish(early);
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
    return finish(status_bad_name);
  }
  char histfile[name_capacity];
  std::cout << "Bitte Namen des Histogrammfiles angeben (e.g. 89gev.root)" << std::endl;
  if (!read_name(histfile, "histogram file")) {
    return finish(status_bad_name);
  }
  std::cout << "Bitte Zahl der zu verarbeitenden Ereignisse angeben (e.g. 1000)" << std::endl;
  const int nevents = read_count();
  const std::string refusal = histogram_file_refusal(histfile, datfile);
  if (!refusal.empty()) {
    std::cout << "ERROR main: " << refusal << ": nothing written, give another name" << std::endl;
    return finish(status_bad_name);
  }

  // a signal that ends the run leaves no half-written histogram file: the new file goes, an old
  // one stays as it was
  endsignal::clean_up_on_end_signals(TFile::RemoveUnfinishedFiles);
  set_read_threads(read_threads(datfile));
  auto* hfile = new TFile(histfile, "RECREATE", "", 1);
  analysis::book();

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
    analysis::fill(ev);
  }

  std::cerr << reading_stop_line();
  std::cout << "Zahl der analysierten Ereignisse = " << ngood << std::endl;
  analysis::finish(*hfile);
  hfile->Write();

  const bool lost = hfile->IsZombie() || hfile->TestBit(TFile::kWriteError);
  if (lost) {
    // said again, after the summary, so that it does not scroll away with the dumps
    std::cerr << "q7ana: histograms not saved: " << hfile->GetErrorText() << std::endl;
  }
  if (ngood < 1) {
    return finish(status_no_events);
  }
  // The run succeeded, but its histograms did not reach the disk.
  return finish(lost ? status_histograms_lost : 0);
}
