// The whole program on fuzzed answers and a fuzzed data file. Input: the answers (fed to standard
// input as they are, with every '/' made '_', so that all files stay in a scratch folder), then
// optionally "\n===\n" and the contents of the data file "d".
//
// Each input runs the program's own main (built from the driver's source under the name
// q7ana_main, with exit() wrapped to learn its status) through the tests' program runner in a
// forked child, since the reader keeps its state in function statics and ends the process when
// the data file cannot be opened. The child's coverage counters are handed back to the fuzzer
// through shared memory.
//
// Invariants: the exit status is 0, 1, 2, 247 or 255 and agrees with the answers and the data;
// every line is the program's own (banner, prompts, name refusals, the echoed data file name, the
// reader's refusal, the record's error lines, dump tables, the summary); where the data file is
// the fuzzed one, the output equals what a plain model of the reader and the loop gives; and a
// histogram file, once one is written, exists and holds a sound ROOT header.
#include "analysis.h"
#include "capture.h"
#include "cevent.h"
#include "fuzz_support.h"
#include "output_forms.h"
#include "program_runner.h"
#include "program_texts.h"
#include "reference_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <vector>

int q7ana_main(int argc, char** argv); // the driver's main, renamed for this target

extern "C" {
[[noreturn]] void __real_exit(int status); // NOLINT: the linker's names for the wrapped calls
[[noreturn]] void __wrap_exit(int status); // NOLINT
void __real___sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop); // NOLINT
void __wrap___sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop); // NOLINT
}

namespace {

using q7fuzz::check;

bool in_child = false;
// The instrumented code's inline 8-bit coverage counters (one region: the program is one module),
// and their copy in memory shared with the child.
std::uint8_t* counters = nullptr;
std::size_t counters_size = 0;
std::uint8_t* shared_counters = nullptr;

int child_status = 0;

// The child ends as the program would: exit() runs the handlers that the program's own code
// registered (the histogram library closes its files there, the reader's stream is destroyed).
// This handler, registered before the program starts, runs after those and ends the child before
// the fuzzer's own handlers, which would take the exit for a fault of the target.
void leave_child() {
  std::cout.flush();
  std::fflush(stdout);
  if (shared_counters != nullptr) {
    std::memcpy(shared_counters, counters, counters_size);
  }
  ::_exit(child_status & 0xff);
}

/// The answers as the dialogue takes them.
struct dialogue {
  std::string names[2];
  int refused = -1; ///< index of the name refused, or -1
  std::string refusal;
  int nevents = 0;
};

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

dialogue parse_answers(const std::string& answers) {
  dialogue d;
  const char* what[] = {"data file", "histogram file"};
  std::size_t p = 0;
  for (int i = 0; i < 2; ++i) {
    while (p < answers.size() && is_space(answers[p])) {
      ++p;
    }
    const std::size_t start = p;
    while (p < answers.size() && !is_space(answers[p])) {
      ++p;
    }
    d.names[i] = answers.substr(start, p - start);
    if (d.names[i].size() > 99) {
      d.refused = i;
      d.refusal = std::string("ERROR main: ") + what[i] + " name longer than 99 characters";
      return d;
    }
    if (d.names[i].find('\0') != std::string::npos) {
      d.refused = i;
      d.refusal = std::string("ERROR main: ") + what[i] + " name holds a NUL byte";
      return d;
    }
  }
  std::istringstream rest(answers.substr(p));
  int n = 0;
  if (rest >> n) {
    d.nevents = n;
  }
  return d;
}

/// What the loop writes and counts for the fuzzed data file, from the model of the reader.
struct loop_model {
  std::string out;
  int ngood = 0;
};

loop_model model_loop(const std::string& data, int nevents) {
  loop_model m;
  q7fuzz::reference_reader reader(data);
  capture_stdout cap;
  for (int i = 1; i <= nevents; ++i) {
    const q7fuzz::reference_event r = reader.next();
    if (r.result == read_result::end) {
      break;
    }
    if (r.result != read_result::event) {
      continue;
    }
    cevent ev;
    ev.setnce(r.n);
    for (const auto& f : r.fills) {
      ev.setce(f.k, f.px, f.py, f.pz, f.mq);
    }
    if (++m.ngood <= 5) {
      ev.print();
    }
    const int n = ev.number_particles();
    for (int j = 1; j <= n; ++j) {
      if (analysis::is_muon(ev.mass(j))) {
        ev.momentum(j, 1);
      }
    }
  }
  m.out = cap.str();
  return m;
}

/// Runs the program's main in folder on the answers, and takes the child's coverage back.
q7test::run_result run_main(const q7test::scratch_folder& folder, const std::string& answers) {
  q7test::run_options o;
  o.input = answers;
  o.timeout_seconds = 30; // a run that hangs is a finding
  o.entry = [] {
    in_child = true;
    std::atexit(leave_child);
    char name[] = "q7ana";
    char* argv[] = {name, nullptr}; // no arguments: the dialogue
    child_status = q7ana_main(1, argv);
    return child_status;
  };
  const q7test::run_result r = q7test::run_program(folder, o);
  if (r.timed_out || r.signal != 0) {
    q7fuzz::fail("the program was ended by signal " + std::to_string(r.signal) +
                 (r.timed_out ? " (it hung)" : "") + "; its standard error:\n" + r.err);
  }
  if (shared_counters != nullptr) {
    for (std::size_t i = 0; i < counters_size; ++i) {
      if (shared_counters[i] > counters[i]) {
        counters[i] = shared_counters[i];
      }
    }
  }
  return r;
}

/// Banner and prompts, the line of a refused name, the echo.
void check_head(const std::vector<std::string>& lines, std::size_t& at, const dialogue& d,
                const q7test::run_result& r) {
  for (const std::string& b : q7text::banner) {
    check(at < lines.size(), "output ends inside the banner");
    check(lines[at] == b, "banner line '" + lines[at] + "'");
    ++at;
  }
  const char* const prompts[] = {q7text::prompt_data, q7text::prompt_histogram,
                                 q7text::prompt_events};
  for (int i = 0; i < 3; ++i) {
    check(at < lines.size() && lines[at] == prompts[i],
          "prompt " + std::to_string(i + 1) + " missing");
    ++at;
    if (d.refused == i) {
      check(at + 1 == lines.size() && lines[at] == d.refusal, "refused name not reported as such");
      check(r.status == 2, "refused name, status " + std::to_string(r.status));
      ++at;
      return;
    }
  }
}

void check_events_forms(const std::vector<std::string>& lines, std::size_t& at, int& dumps) {
  std::vector<std::vector<std::string>> rows;
  std::string why;
  while (at < lines.size() && !q7fuzz::starts_with(lines[at], q7text::summary_prefix)) {
    if (lines[at].empty()) {
      check(q7fuzz::parse_dump_block(lines, at, -1, rows, why), why);
      ++dumps;
      continue;
    }
    check(q7fuzz::is_record_error_line(lines[at]), "stray line '" + lines[at] + "'");
    if (lines[at] == "ERROR cevent::print:  event not (fully) initialized ") {
      ++dumps;
    }
    ++at;
  }
}

bool plain_name(const std::string& n) { return !n.empty() && n != "." && n != ".."; }

/// The program's refusal of an existing histogram file, for the names that exist in the folder
/// before the run: the fuzzed data file "d", and the folders "." and "..". The histogram file is
/// refused when it is the data file (the same file, which among these names means the same name),
/// or when it is a regular non-empty file that is no ROOT file; a folder passes this test (the
/// histogram library then fails to make it).
void refuse_existing(dialogue& d, const std::string& data) {
  const std::string& dat = d.names[0];
  const std::string& hist = d.names[1];
  const bool exists = hist == "d" || hist == "." || hist == "..";
  if (d.refused >= 0 || !exists) {
    return;
  }
  const std::string tail = ": nothing written, give another name";
  if (hist == dat) {
    d.refused = 2;
    d.refusal = "ERROR main: histogram file " + hist + " is the data file " + dat + tail;
  } else if (hist == "d" && !data.empty() && data.compare(0, 4, "root") != 0) {
    d.refused = 2;
    d.refusal = "ERROR main: histogram file d exists and is not a ROOT file" + tail;
  }
}

// Standard error: the lines about the answers and about where reading stopped (one at most), and
// the histogram library's line about a file it cannot make (the names here have no '/', so only
// "", "." and ".." cannot be made), said again after the summary when the run gets there; a
// sanitizer's report would show here too.
void check_standard_error(const q7test::run_result& r, const dialogue& d) {
  bool nl = true;
  const auto lines = q7fuzz::split_lines(r.err, &nl);
  check(nl, "standard error does not end a line:\n" + r.err);
  const bool lost = d.refused < 0 && !plain_name(d.names[1]);
  int sys_errors = 0;
  int repeats = 0;
  int stops = 0;
  for (const std::string& l : lines) {
    if (q7fuzz::starts_with(l, "SysError in <TFile::")) {
      ++sys_errors;
    } else if (q7fuzz::starts_with(l, "q7ana: histograms not saved: SysError in <TFile::")) {
      ++repeats;
    } else if (l.find(": reading stopped ") != std::string::npos) {
      check(q7fuzz::starts_with(l, ("q7ana: " + d.names[0]).c_str()), "stop line '" + l + "'");
      ++stops;
    } else {
      check(q7fuzz::starts_with(l, "q7ana: standard input ended before the ") ||
                q7fuzz::starts_with(l, "q7ana: number of events '"),
            "standard error:\n" + r.err);
    }
  }
  check(sys_errors == (lost ? 1 : 0), "standard error:\n" + r.err);
  check(repeats == (lost && r.status != 255 ? 1 : 0), "standard error:\n" + r.err);
  check(stops <= 1, "more than one stop line:\n" + r.err);
}

/// Nothing but the data file and the histogram file is left in the folder.
void check_files_left(const q7test::run_result& r, const dialogue& d) {
  for (const std::string& n : r.files) {
    check(n == "d" || n == d.names[1], "file left behind: " + n);
  }
}

/// A sound ROOT file: header, positions inside the file and, once written, both histograms.
void check_histogram_file(const std::string& path, bool written) {
  const std::string bytes = q7fuzz::read_file(path);
  check(bytes.size() >= 100 && bytes.compare(0, 4, "root") == 0,
        "histogram file is no ROOT file (" + std::to_string(bytes.size()) + " bytes)");
  const auto be32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
  };
  // 0..3 "root" | 4..7 version | 8..11 begin | 12..15 end | 16..19 seek free | 20..23 bytes free
  // | 24..27 free segments | 28..31 bytes name | 32 units | 33..36 compress | 37..40 seek info
  // | 41..44 bytes info (4-byte positions while the version is below 1000000)
  if (be32(4) < 1000000) {
    const std::uint64_t size = bytes.size();
    check(be32(8) == 100, "histogram file does not begin at 100");
    check(be32(12) == size, "histogram file's end is not its size");
    check(std::uint64_t{be32(16)} + be32(20) <= size, "free list beyond the end");
    check(be32(37) >= 100 && std::uint64_t{be32(37)} + be32(41) <= size,
          "class descriptions beyond the end");
  }
  if (written) {
    check(bytes.find("N_cls") != std::string::npos && bytes.find("mu_px") != std::string::npos,
          "histograms missing from the file");
  }
}

} // namespace

#ifdef Q7_FUZZ_SHARE_COVERAGE
extern "C" void __wrap___sanitizer_cov_8bit_counters_init(std::uint8_t* start, // NOLINT
                                                          std::uint8_t* stop) {
  if (counters == nullptr && start < stop) {
    counters = start;
    counters_size = static_cast<std::size_t>(stop - start);
  }
  __real___sanitizer_cov_8bit_counters_init(start, stop);
}
#endif

extern "C" [[noreturn]] void __wrap_exit(int status) { // NOLINT
  if (in_child) {
    child_status = status;
  }
  __real_exit(status);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // One folder for every run, emptied before each; the child leaves it to the fuzzer's process.
  static const q7test::scratch_folder folder("q7fuzz-run");
  static const bool ready = [] {
    check(!folder.path().empty(), "cannot make a scratch folder");
    if (counters_size > 0) {
      void* p =
          ::mmap(nullptr, counters_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
      check(p != MAP_FAILED, "mmap failed");
      shared_counters = static_cast<std::uint8_t*>(p);
    }
    return true;
  }();
  (void)ready;

  const std::string input(reinterpret_cast<const char*>(bytes), size);
  const std::size_t sep = input.find("\n===\n");
  std::string answers = input.substr(0, sep);
  const std::string data = sep == std::string::npos ? std::string() : input.substr(sep + 5);
  for (char& c : answers) {
    if (c == '/') {
      c = '_';
    }
  }
  for (const std::string& name : folder.names()) {
    check(::unlink((folder / name).c_str()) == 0, "cannot remove " + name);
  }
  check(folder.write("d", data), "cannot write " + folder / "d");

  dialogue d = parse_answers(answers);
  refuse_existing(d, data);
  const q7test::run_result r = run_main(folder, answers);
  check(r.status == 0 || r.status == 1 || r.status == 2 || r.status == 247 || r.status == 255,
        "exit status " + std::to_string(r.status) + "; standard error:\n" + r.err);
  check_standard_error(r, d);
  check_files_left(r, d);

  bool nl = true;
  const auto lines = q7fuzz::split_lines(r.out, &nl);
  check(nl, "output does not end a line");
  std::size_t at = 0;
  check_head(lines, at, d, r);
  if (d.refused >= 0) {
    return 0;
  }
  const std::string& dat = d.names[0];
  const std::string& hist = d.names[1];
  if (d.nevents > 0) {
    check(at < lines.size() && lines[at] == dat, "data file name not echoed");
    ++at;
    // The histogram file goes under its name only when written: a data file of the same name
    // is not there to be read.
    const bool readable = dat == "d";
    if (!readable || r.status == 255) {
      check(!readable, "the fuzzed data file was not read");
      check(at + 1 == lines.size() && lines[at] == "ERROR read_event: " + dat + " cannot be read !",
            "unreadable data file not reported");
      check(r.status == 255, "unreadable data file, status " + std::to_string(r.status));
      if (hist == "d") {
        check(folder.read("d") == data, "the file under the name was replaced");
      } else if (plain_name(hist)) {
        check_histogram_file(folder / hist, false); // a new name: made, never written
      }
      return 0;
    }
  }
  const std::size_t events_at = at;
  int dumps = 0;
  check_events_forms(lines, at, dumps);
  check(at + 1 == lines.size() && q7fuzz::starts_with(lines[at], q7text::summary_prefix),
        "summary missing");
  const std::string count = lines[at].substr(std::strlen(q7text::summary_prefix));
  check(q7fuzz::is_int_text(count), "summary count '" + count + "'");
  const int ngood = std::stoi(count);
  check(ngood >= 0 && ngood <= (d.nevents > 0 ? d.nevents : 0), "count beyond the passes");
  check(dumps == (ngood < 5 ? ngood : 5), "dumps do not match the count");
  if (ngood < 1) {
    check(r.status == 247, "no event, status " + std::to_string(r.status));
  } else {
    check(r.status == 0 || (r.status == 1 && !plain_name(hist)),
          "events counted, status " + std::to_string(r.status));
  }

  // The fuzzed data file, not overwritten by the histogram file: the model says it all.
  if (d.nevents > 0 && dat == "d" && hist != "d") {
    const loop_model m = model_loop(data, d.nevents);
    std::string got;
    for (std::size_t i = events_at; i + 1 < lines.size(); ++i) {
      got += lines[i] + "\n";
    }
    check(got == m.out, "loop output differs from the model:\n" + got + "---\n" + m.out);
    check(ngood == m.ngood, "count differs from the model");
  }
  // The file is made after the answers; a data file of the same name is then that file.
  if (plain_name(hist) && hist != dat) {
    check_histogram_file(folder / hist, true);
  }
  return 0;
}
