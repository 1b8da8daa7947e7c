// Whole-program runs on hostile input: broken and huge data files, limits of the counts, indices
// and floats, odd files, unusable histogram paths, long names and bad answers. Each row states the
// lines that follow the banner, the exit status and what becomes of the histogram file.
#include "check.h"
#include "program_runner.h"
#include "program_texts.h"
#include "reader.h"
#include "th1.h"
#include "transcript_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using q7test::run_result;
using q7test::scratch_folder;
using q7text::summary;
using lines = std::vector<std::string>;

// Short names for the three prompts, in the order the program asks them. An expected transcript
// lists as many as the run reaches: a refusal after the first answer has p1 alone, a complete
// dialogue has p1, p2 and p3.
const char* const p1 = q7text::prompt_data;
const char* const p2 = q7text::prompt_histogram;
const char* const p3 = q7text::prompt_events;
// An event with an unfilled particle gives this line and the next one in place of a dump, and the
// summary still counts it. The blank at the end of both texts is part of the expected line.
const char* const not_complete_print = "ERROR cevent::print:  event not (fully) initialized ";
const char* const not_complete_count =
    "ERROR cevent::number_particles: event not (fully) initialized ";

// The two-particle event and its dump.
const std::string two = "2\n1  1.5 -2.25  0.5  0.106\n2 -1.5  2.25 -0.5 -0.106\n";
// By hand for particle 1: ptot = sqrt(1.5^2 + 2.25^2 + 0.5^2) = sqrt(7.5625) = 2.750, and etot =
// sqrt(7.5625 + 0.106^2) = 2.752. Particle 2 has the opposite momentum, so the total momentum is 0
// and the total energy 5.504 is also the mass of the pair. The mass column drops the sign of
// -0.106. dump() below reuses the first five lines as the heading, so their number and order
// matter.
const lines two_dump = {
    "",
    "Dump von cevent + weitere Groessen: ",
    "",
    "particle  px/GeV   py/GeV   pz/GeV  mass/GeV ptot/GeV etot/GeV",
    "",
    "    1      1.500   -2.250    0.500    0.106    2.750    2.752",
    "    2     -1.500    2.250   -0.500    0.106    2.750    2.752",
    "",
    " TOTAL     0.000    0.000    0.000    5.504    0.000    5.504",
    "",
};

/// A dump of one-particle-row events, given its rows and TOTAL row.
lines dump(const lines& rows, const std::string& total) {
  // The first five lines of two_dump are the heading: blank, title, blank, column names, blank.
  // Whoever changes that heading must adjust the 5 here, or particle rows slip into other dumps.
  lines l(two_dump.begin(), two_dump.begin() + 5);
  l.insert(l.end(), rows.begin(), rows.end());
  l.push_back("");
  l.push_back(total);
  l.push_back("");
  return l;
}

// The left operand is taken by value, so a named constant such as two_dump stays as it is while a
// chain of + grows its own copy. A bare braced list cannot be an operand of +, hence the
// lines{...} in the tables.
lines operator+(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// Standard error of a run that lost its histograms: the library's line, and the same again
/// after the summary.
lines lost(const std::string& sys_error) {
  return {sys_error, "q7ana: histograms not saved: " + sys_error};
}
// /dev/full can be opened but fails its writes with "No space left on device", so the library
// reports WriteBuffer here, whereas a path that cannot be opened is reported by TFile::TFile.
const std::string dev_full =
    "SysError in <TFile::WriteBuffer>: error writing to file /dev/full (No space left on device)";

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every platform.
// The expected messages quote the first of these bytes, so another seed or another way of drawing
// them changes those texts. n must be at least 1, because the first byte is overwritten below.
std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) {
    c = static_cast<char>(gen() & 0xff);
  }
  s[0] = '\xfe'; // no number can start here
  return s;
}

// run_case turns the state into a check on disk. valid and empty both ask for a regular, sound
// ROOT file and differ in whether the two histograms or no keys are expected; absent asks that the
// name does not exist; untouched makes no check.
enum class hist_state {
  valid,     ///< a ROOT file that holds both histograms
  empty,     ///< a ROOT file without histograms: the run ended before it wrote them
  absent,    ///< no file under that name
  untouched, ///< whatever was there before stays (a folder, a device)
};

// One row of a table for run_case. Input, set-up and expected lines are functions, so inputs of
// many megabytes are built when their row runs and not all at once when the table is made. An
// empty setup leaves the folder without a data file, and err left out means that standard error
// must be empty.
struct hostile_case {
  const char* name;
  std::function<std::string()> answers;
  std::function<void(const scratch_folder&)> setup; ///< the files the run meets
  std::function<lines()> want;                      ///< every line after the banner
  int status;
  std::string hist; ///< the histogram file's name as answered, in the run's folder
  hist_state state;
  lines err = {}; ///< standard error, line by line
};

// The name d.dat is shared with the answers of the rows and with the echo in run_lines; the three
// must change together.
void data(const scratch_folder& dir, const std::string& bytes) {
  q7test::write_file(dir / "d.dat", bytes);
}

// make is copied into the returned function and called when the set-up runs, so its text exists
// for the length of one row.
std::function<void(const scratch_folder&)> data_of(std::function<std::string()> make) {
  return [make](const scratch_folder& dir) { data(dir, make()); };
}

// The string is copied whole, NUL bytes included, provided the caller built it with an explicit
// length as the rows of Names do.
std::function<std::string()> answers(std::string a) {
  return [a] { return a; };
}

/// The dialogue up to the third prompt and the echoed data file name, then rest.
std::function<lines()> run_lines(lines rest) {
  // Only for runs that get as far as the data file: the echo comes from the reader. A run asked
  // for 0 events prints no echo, so such rows spell out p1, p2, p3 and the summary themselves.
  return [rest] { return lines{p1, p2, p3, "d.dat"} + rest; };
}

/// The whole of standard output: the banner, then the lines.
std::string with_banner(const lines& rest) { return q7test::text_of(q7text::banner + rest); }

// A sound ROOT file that holds N_cls and mu_px, or no keys at all.
void expect_sound_file(const std::string& path, bool histograms) {
  // Two independent looks at the file: check_file lists what is wrong with its structure, each
  // problem a failure of its own, and then the reader opens it again to look at the contents.
  const rootio::check_report r = rootio::check_file(path);
  for (const std::string& p : r.problems) {
    ADD_FAILURE() << path << ": " << p;
  }
  const rootio::reader file(path);
  if (!histograms) {
    // A run that ended before writing its histograms must still leave a file that opens, with an
    // empty top folder. The return keeps the search for the two names from failing on it.
    EXPECT_TRUE(file.ok() && file.top().keys.empty()) << path << " holds keys";
    return;
  }
  for (const char* name : {"N_cls", "mu_px"}) {
    rootio::histogram h;
    std::string error;
    // find gives a null pointer for a missing key, so the test below must look at k before it
    // dereferences it. In that case error stays empty and the message shows the name alone.
    const rootio::key_info* k = file.find(name);
    EXPECT_TRUE(k != nullptr && file.read_histogram(*k, h, error))
        << path << ": no histogram " << name << " " << error;
  }
}

// Runs one row in a fresh folder: set-up, the program with the typed answers, the comparison of
// both streams and the status, then the histogram file. A failed ASSERT leaves this function only,
// so the loop in the calling test goes on with the next row.
void run_case(const hostile_case& c) {
  SCOPED_TRACE(c.name);
  scratch_folder dir;
  ASSERT_FALSE(dir.path().empty());
  if (c.setup) {
    c.setup(dir);
  }
  const run_result r = q7test::run_row(dir, c.answers());
  // Checked before the transcript, so that a crash is reported as a signal and not as a long
  // difference between texts.
  ASSERT_EQ(r.signal, 0);
  q7test::expect_transcript(r, {with_banner(c.want()), q7test::text_of(c.err), c.status});

  // A name that starts with a slash, such as /dev/full, is used as it stands; others lie in the
  // run's folder. For an empty name the index 0 reads the string's terminating NUL, which is
  // defined, and the second branch is taken.
  const std::string hist = c.hist[0] == '/' ? c.hist : dir / c.hist;
  struct stat st {};
  // stat follows symbolic links, so a link would be judged by the file it points to. A failed call
  // counts as no file.
  const bool there = ::stat(hist.c_str(), &st) == 0;
  switch (c.state) {
  case hist_state::valid:
  case hist_state::empty: {
    ASSERT_TRUE(there && S_ISREG(st.st_mode)) << hist << " missing";
    expect_sound_file(hist, c.state == hist_state::valid);
    break;
  }
  case hist_state::absent:
    EXPECT_FALSE(there) << hist << " was made";
    break;
  case hist_state::untouched:
    break;
  }
}

// -- the data file's contents ---------------------------------------------------------------

TEST(Hostile, DataContents) {
  // The lambdas of the table below capture by reference. That holds because run_case calls them
  // inside this function, while its locals still exist.
  const std::size_t mb = 1024 * 1024;
  // Input that stops being numbers ends the reading without ending the run: the events read so far
  // are counted and both histograms are saved. The status tells the two outcomes apart, 247 where
  // no event was read and 0 where at least one was.
  const hostile_case cases[] = {
      {"RandomBinaryBytes",
       answers("d.dat h.root 1000\n"),
       data_of([] { return random_bytes(64 * 1024, 1); }),
       run_lines({summary(0)}),
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:1: reading stopped at '\\xfe\\xeb\\x8cH\\xff\\x89\\xcb\\x85O\\xc0\\x90...': "
        "not a number"}},
      {"BinaryBytesAfterAnEvent",
       answers("d.dat h.root 1000\n"),
       data_of([] { return two + random_bytes(64 * 1024, 2); }),
       run_lines(two_dump + lines{summary(1)}),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:4: reading stopped at '\\xfe\\x0f\\xedH\\x16+\\xd2Kh\\x07\\xa2\\xb1_K...': "
        "not a number"}},
      // "1.5" ends at the NUL byte; py cannot be read there, so particle 1 takes 1.5, 0, 0, 0
      // and particle 2 is never filled; the next count cannot be read either.
      {"NulInsideAFloat",
       answers("d.dat h.root 10\n"),
       data_of([] {
         // The explicit length carries the string past the NUL, where the constructor from plain
         // text would stop. The literal is split after \0 because digits that follow directly
         // would join the escape: "\025" is one character, not a NUL and "25".
         return std::string("2\n1 1.5\0"
                            "25 2 3 0.106\n",
                            20) +
                two.substr(2) + two;
       }),
       run_lines({not_complete_print, not_complete_count, summary(1)}),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:2: reading stopped at '1.5\\x0025': not a number"}},
      {"NulInsideACount",
       answers("d.dat h.root 10\n"),
       data_of([] {
         // Split and given a length for the same reason as above. The 1 before the NUL is accepted
         // as a count, and then the index cannot be read, so the event counts but its one particle
         // is never filled. two.substr(2) is the event without its own count line.
         return std::string("1\0"
                            "2\n",
                            4) +
                two.substr(2) + two;
       }),
       run_lines({not_complete_print, not_complete_count, summary(1)}),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:1: reading stopped at '1\\x002': not a number"}},
      {"TenMegabyteCountOfLeadingZeros", answers("d.dat h.root 10\n"),
       data_of([&] { return std::string(10 * mb, '0') + two; }),
       run_lines(two_dump + lines{summary(1)}), 0, "h.root", hist_state::valid},
      {"TenMegabyteCountBeyond32Bits",
       answers("d.dat h.root 10\n"),
       data_of([&] { return std::string(10 * mb, '7') + "\n" + two; }),
       run_lines({summary(0)}),
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:1: reading stopped at '7777777777777777777777777777777777777777...': number "
        "out of range"}},
      {"TenMegabyteFloat", answers("d.dat h.root 10\n"), data_of([&] {
         // Ten million zeros after 1.5 leave the value as it is, so the usual dump is expected.
         // The number must be read whole: if it were cut at some buffer's end, the remaining zeros
         // would be taken for py.
         return "2\n1  1.5" + std::string(10 * mb, '0') + " -2.25  0.5  0.106\n" +
                "2 -1.5  2.25 -0.5 -0.106\n";
       }),
       run_lines(two_dump + lines{summary(1)}), 0, "h.root", hist_state::valid},
      {"FiftyMegabyteLine", answers("d.dat h.root 10\n"), data_of([&] {
         std::string one = two;
         for (char& c : one) {
           c = c == '\n' ? ' ' : c;
         }
         // Blanks and tabs alternate, 25 MB after each of the two events. The second event
         // therefore starts some 25 MB into the line, and two dumps prove that the reader got
         // across the gap.
         std::string filler(25 * mb, ' ');
         for (std::size_t i = 0; i < filler.size(); i += 2) {
           filler[i] = '\t';
         }
         return one + filler + one + filler + "\n";
       }),
       run_lines(two_dump + two_dump + lines{summary(2)}), 0, "h.root", hist_state::valid},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- counts, indices and floats at their limits ----------------------------------------------

std::string records(int n, const char* fields) {
  std::string s;
  // Indices run from 1 to n in order, as the event's particles are numbered; each row has the same
  // fields.
  for (int i = 1; i <= n; ++i) {
    s += std::to_string(i) + " " + fields + "\n";
  }
  return s;
}

TEST(Hostile, Counts) {
  const std::string cut_at_line_2 =
      "q7ana: d.dat:2: reading stopped at the end of the file: the last event is incomplete";
  // Particles at rest with mass 0.5: ptot is 0 and etot 0.5 in each row, and the total is 999 *
  // 0.5 = 499.5 in both the mass and the energy column.
  const auto dump999 = [] {
    lines rows;
    char buf[80];
    for (int i = 1; i <= 999; ++i) {
      // The widths must match the program's table: 5 for the index, 11 for the first number and 9
      // for each of the other five, 61 characters in all, which fits the buffer of 80.
      std::snprintf(buf, sizeof buf, "%5d      0.000    0.000    0.000    0.500    0.000    0.500",
                    i);
      rows.emplace_back(buf);
    }
    return dump(rows, " TOTAL     0.000    0.000    0.000  499.500    0.000  499.500");
  };
  // The refused event's records are still read, each with one complaint, so there are 1000 equal
  // lines after the first. This keeps the reader in step: the good event that follows in the file
  // is found at its count and dumped. The missing blank in "1000too large" is the program's text.
  const auto refused_1000 = [] {
    lines l{"ERROR cevent::setnce: 1000too large"};
    l.insert(l.end(), 1000, "ERROR cevent::setce: _ktotce = -1");
    return l;
  };
  // A huge refused count followed by one record: one refused fill, then the data have ended.
  const lines huge_refused = {"ERROR cevent::setce: _ktotce = -1", not_complete_print,
                              not_complete_count, summary(1)};
  // The rows walk along the limits of the count. 999 is accepted and 1000 refused by the event;
  // 2147483647 still fits 32 bits and is refused in the same way; 2147483648 is one too many, so
  // the reading itself stops; -2147483648 fits, but a negative count ends the data. The huge
  // refused counts must give one complaint for the single record present, not one for each record
  // announced.
  const hostile_case cases[] = {
      {"Largest", answers("d.dat h.root 10\n"),
       data_of([] { return "999\n" + records(999, "0 0 0 0.5"); }),
       [=] {
         // Written out instead of passed through run_lines, so that the 999 rows are built when
         // the row runs.
         return lines{p1, p2, p3, "d.dat"} + dump999() + lines{summary(1)};
       },
       0, "h.root", hist_state::valid},
      {"LargestWithOneRecord",
       answers("d.dat h.root 10\n"),
       data_of([] { return std::string("999\n1 0 0 0 0.5\n"); }),
       run_lines({not_complete_print, not_complete_count, summary(1)}),
       0,
       "h.root",
       hist_state::valid,
       {cut_at_line_2}},
      {"TooLarge", answers("d.dat h.root 10\n"),
       data_of([] { return "1000\n" + records(1000, "1 1 1 1") + two; }),
       [=] {
         return lines{p1, p2, p3, "d.dat"} + refused_1000() +
                lines{not_complete_print, not_complete_count} + two_dump + lines{summary(2)};
       },
       0, "h.root", hist_state::valid},
      {"Int32MaxWithOneRecord",
       answers("d.dat h.root 10\n"),
       data_of([] { return std::string("2147483647\n1 1.5 -2.25 0.5 0.106\n"); }),
       run_lines(lines{"ERROR cevent::setnce: 2147483647too large"} + huge_refused),
       0,
       "h.root",
       hist_state::valid,
       {cut_at_line_2}},
      {"NineHundredMillionWithOneRecord",
       answers("d.dat h.root 2147483647\n"),
       data_of([] { return std::string("999999999\n1 1.5 -2.25 0.5 0.106\n"); }),
       run_lines(lines{"ERROR cevent::setnce: 999999999too large"} + huge_refused),
       0,
       "h.root",
       hist_state::valid,
       {cut_at_line_2}},
      {"Beyond32Bits",
       answers("d.dat h.root 10\n"),
       data_of([] { return "2147483648\n" + two; }),
       run_lines({summary(0)}),
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:1: reading stopped at '2147483648': number out of range"}},
      {"Int32Min",
       answers("d.dat h.root 10\n"),
       data_of([] { return "-2147483648\n" + two; }),
       run_lines({summary(0)}),
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:1: reading stopped at '-2147483648': a negative particle count ends the "
        "data"}},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

TEST(Hostile, Indices) {
  // An event of two whose first record carries the index under test and whose second fills
  // particle 1, so particle 2 stays unfilled; then a good event.
  const auto event_with = [](const char* k) {
    // k is a string literal, so keeping the pointer in the inner lambda is enough. The fields 5 5
    // 5 5 would show up in a dump if the record landed on a particle it does not belong to.
    return [k] { return std::string("2\n") + k + " 5 5 5 5\n1 1.5 -2.25 0.5 0.106\n" + two; };
  };
  const auto rest = [](lines errors) {
    // After the complaint about the index, if there is one, the four rows end alike: particle 2
    // was never filled, so the first event is incomplete, and the next one is read as usual.
    return run_lines(errors + lines{not_complete_print, not_complete_count} + two_dump +
                     lines{summary(2)});
  };
  // The event has two particles, so 3 is the first index too large. Index 0 gives no complaint of
  // its own, hence the empty list; it shows only through the incomplete event.
  const hostile_case cases[] = {
      {"Zero", answers("d.dat h.root 10\n"), data_of(event_with("0")), rest({}), 0, "h.root",
       hist_state::valid},
      {"MinusOne", answers("d.dat h.root 10\n"), data_of(event_with("-1")),
       rest({"ERROR cevent::setce: k = -1 negative"}), 0, "h.root", hist_state::valid},
      {"CountPlusOne", answers("d.dat h.root 10\n"), data_of(event_with("3")),
       rest({"ERROR cevent::setce: _ktotce > k = 3"}), 0, "h.root", hist_state::valid},
      {"Int32Max", answers("d.dat h.root 10\n"), data_of(event_with("2147483647")),
       rest({"ERROR cevent::setce: _ktotce > k = 2147483647"}), 0, "h.root", hist_state::valid},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

TEST(Hostile, Floats) {
  // The first two rows show that overflow and underflow differ. 1e39 is above the largest float,
  // about 3.4e38, and stops the reading, so the good event behind it is not reached. 1e-50 is
  // below the smallest float and reads as 0, and the reading goes on to the second event. The
  // event of the first row is dumped, not called incomplete, because its only particle was filled
  // with zeros.
  const hostile_case cases[] = {
      // 1e39 does not fit a float: the reading fails there, particle 1 keeps the zeros of the
      // event's start, and the data have ended.
      {"BeyondFloat",
       answers("d.dat h.root 10\n"),
       data_of([] { return "1\n1 1e39 2 3 0.106\n" + two; }),
       run_lines(dump({"    1      0.000    0.000    0.000    0.000    0.000    0.000"},
                      " TOTAL     0.000    0.000    0.000    0.000    0.000    0.000") +
                 lines{summary(1)}),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:2: reading stopped at '1e39': number out of range"}},
      {"BelowFloat", answers("d.dat h.root 10\n"),
       data_of([] { return "1\n1 1e-50 0 0 0.106\n" + two; }),
       run_lines(dump({"    1      0.000    0.000    0.000    0.106    0.000    0.106"},
                      " TOTAL     0.000    0.000    0.000    0.106    0.000    0.106") +
                 two_dump + lines{summary(2)}),
       0, "h.root", hist_state::valid},
      // A mass of -0 has no sign: the mass column shows 0.000, the charge is 0.
      {"NegativeZeroMass", answers("d.dat h.root 10\n"),
       data_of([] { return std::string("1\n1 0.5 0 0 -0\n"); }),
       run_lines(dump({"    1      0.500    0.000    0.000    0.000    0.500    0.500"},
                      " TOTAL     0.500    0.000    0.000    0.000    0.500    0.500") +
                 lines{summary(1)}),
       0, "h.root", hist_state::valid},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- odd data files ----------------------------------------------------------------------------

TEST(Hostile, DataFiles) {
  const lines refused = {"ERROR read_event: d.dat cannot be read !"};
  // The histogram file is made before the data file is opened, and the run ends inside the reader.
  // What remains is a sound ROOT file without histograms, and no summary is printed.
  const hostile_case cases[] = {
      {"Directory", answers("d.dat h.root 10\n"),
       [](const scratch_folder& dir) { ::mkdir((dir / "d.dat").c_str(), 0700); },
       run_lines(refused), 255, "h.root", hist_state::empty},
      {"Missing", answers("d.dat h.root 10\n"), nullptr, run_lines(refused), 255, "h.root",
       hist_state::empty},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// The data come from a pipe that cannot be sought in and has no size to ask for. Opening a FIFO
// for writing waits for a reader, so the writer needs a thread of its own while this one runs the
// program. The program sees the end of the data when the writer closes its end after three events.
TEST(Hostile, FifoWithAWriter) {
  std::signal(SIGPIPE, SIG_IGN); // the writer may find the program gone (the runs get it back)
  scratch_folder dir;
  const std::string fifo = dir / "d.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for the program to open it
    if (fd >= 0) {
      for (int i = 0; i < 3; ++i) {
        // A short or failed write means the reader is gone or stuck, and the missing events then
        // show in the transcript.
        if (::write(fd, two.data(), two.size()) != static_cast<ssize_t>(two.size())) {
          break;
        }
      }
      ::close(fd);
    }
  });
  const run_result r = q7test::run_q7ana(dir, "d.dat h.root 10\n");
  // If the program never opened the FIFO, free the writer.
  const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // A non-blocking open for reading returns at once even without a writer, and its descriptor
  // stays open until the join, so a writer still waiting in open gets its reader. Nothing may
  // leave the function between the thread's start and this join: destroying a joinable std::thread
  // ends the whole test program.
  writer.join();
  if (unblock >= 0) {
    ::close(unblock);
  }
  q7test::expect_transcript(r, {with_banner(lines{p1, p2, p3, "d.dat"} + two_dump + two_dump +
                                            two_dump + lines{summary(3)}),
                                "", 0});
}

// -- the histogram file ------------------------------------------------------------------------

TEST(Hostile, HistogramPaths) {
  const auto good = data_of([] { return two; });
  // For a row where the histogram file's name is already a folder. It writes the data file too,
  // because a row has just one set-up.
  const auto folder_named = [](const char* name) {
    return [name](const scratch_folder& dir) {
      data(dir, two);
      ::mkdir((dir / name).c_str(), 0700);
    };
  };
  const lines one_event = two_dump + lines{summary(1)};
  const std::string no_folder = "SysError in <TFile::TFile>: file nofolder/h.root can not be "
                                "opened for writing (No such file or directory)";
  // Events were read but the histograms are lost: status 1. The last two rows show that this does
  // not hide another outcome: 247 without events and 255 for an unreadable data file stay as they
  // are. The rows with nofolder look for the folder itself, which the program must not create.
  const hostile_case cases[] = {
      {"InAMissingFolder", answers("d.dat nofolder/h.root 10\n"), good, run_lines(one_event), 1,
       "nofolder", hist_state::absent, lost(no_folder)},
      {"IsADirectory", answers("d.dat h.root 10\n"), folder_named("h.root"), run_lines(one_event),
       1, "h.root", hist_state::untouched,
       lost("SysError in <TFile::TFile>: file h.root can not be opened for writing (Is a "
            "directory)")},
      {"DevFull", answers("d.dat /dev/full 10\n"), good, run_lines(one_event), 1, "/dev/full",
       hist_state::untouched, lost(dev_full)},
      {"LostWithoutEvents", answers("d.dat nofolder/h.root 0\n"), good,
       [] {
         // No echo of d.dat here, since a run asked for 0 events does not reach the reader.
         return lines{p1, p2, p3, summary(0)};
       },
       247, "nofolder", hist_state::absent, lost(no_folder)},
      // The run ends inside the reader: no summary, and the reason is not said again.
      {"LostWithAnUnreadableDataFile",
       answers("d.dat nofolder/h.root 10\n"),
       nullptr,
       run_lines({"ERROR read_event: d.dat cannot be read !"}),
       255,
       "nofolder",
       hist_state::absent,
       {no_folder}},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- names -------------------------------------------------------------------------------------

TEST(Hostile, Names) {
  // 95 letters and the 4 of ".dat" make 99, the longest name accepted; the histogram name below
  // has 94 and the 5 of ".root". The refused rows use one letter more.
  const std::string data99 = std::string(95, 'a') + ".dat"; // 99 characters
  const std::string hist99 = std::string(94, 'h') + ".root";
  const std::string long_data = "data file name longer than 99 characters";
  const std::string long_hist = "histogram file name longer than 99 characters";
  // prompts is the number of questions asked before the refusal: 1 when the data file's name is
  // bad, 2 when the histogram file's is. A name is thus refused before the next question appears.
  const auto refused = [](int prompts, const std::string& what) {
    return [=] {
      lines l{p1, p2, p3};
      // Cuts the list to the prompts that were reached. prompts must lie in 1..3; a larger number
      // would add empty lines.
      l.resize(static_cast<std::size_t>(prompts));
      l.push_back("ERROR main: " + what);
      return l;
    };
  };
  const auto good = data_of([] { return two; });
  // A refused name means status 2 and no histogram file. HistogramName100000 looks for a file
  // named by the first 99 letters, which would be there if the name had been cut to the limit and
  // used. The answers with a NUL carry their length, 18, since the text would otherwise end at the
  // NUL.
  const hostile_case cases[] = {
      {"DataName99", answers(data99 + " h.root 10\n"),
       [=](const scratch_folder& dir) { q7test::write_file(dir / data99, two); },
       [=] {
         // The echo is the long name, so run_lines, which expects d.dat, does not fit.
         return lines{p1, p2, p3, data99} + two_dump + lines{summary(1)};
       },
       0, "h.root", hist_state::valid},
      {"DataName100", answers(std::string(96, 'a') + ".dat h.root 10\n"), good,
       refused(1, long_data), 2, "h.root", hist_state::absent},
      {"DataName100000", answers(std::string(100000, 'a') + " h.root 10\n"), good,
       refused(1, long_data), 2, "h.root", hist_state::absent},
      {"DataNameWithNul", answers(std::string("d.dat\0x h.root 10\n", 18)), good,
       refused(1, "data file name holds a NUL byte"), 2, "h.root", hist_state::absent},
      {"HistogramName99", answers("d.dat " + hist99 + " 10\n"), good,
       run_lines(two_dump + lines{summary(1)}), 0, hist99, hist_state::valid},
      {"HistogramName100", answers("d.dat " + std::string(95, 'h') + ".root 10\n"), good,
       refused(2, long_hist), 2, std::string(95, 'h') + ".root", hist_state::absent},
      {"HistogramName100000", answers("d.dat " + std::string(100000, 'h') + " 10\n"), good,
       refused(2, long_hist), 2, std::string(99, 'h'), hist_state::absent},
      {"HistogramNameWithNul", answers(std::string("d.dat h.root\0x 10\n", 18)), good,
       refused(2, "histogram file name holds a NUL byte"), 2, "h.root", hist_state::absent},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- answers -----------------------------------------------------------------------------------

TEST(Hostile, Answers) {
  const auto good = data_of([] { return two; });
  // Twenty events, more than the 12 that the answer 12abc asks for, so that it is the answer and
  // not the end of the data that stops the run.
  const auto twenty = data_of([] {
    std::string s;
    for (int i = 0; i < 20; ++i) {
      s += two;
    }
    return s;
  });
  // The three prompts and a summary of 0 events, without an echo of the data file's name. The
  // prompts appear even when standard input has ended before their answers.
  const auto no_pass = [] { return lines{p1, p2, p3, summary(0)}; };
  // The third answer counts as far as it is a number: 12abc is 12, abc is 0, and a value beyond 32
  // bits is 0 as well, each with a line on standard error. -5 is a proper number, so it passes in
  // silence and reads no event. In the row with 12 events five dumps are expected: the first five
  // are printed, the others just counted.
  const hostile_case cases[] = {
      // The histogram file's name is empty: no file, a line on standard error, status 247.
      {"InputEndsAfterTheFirstAnswer", answers("d.dat"), good, no_pass, 247, "",
       hist_state::untouched,
       lines{"q7ana: standard input ended before the histogram file name"} +
           lost("SysError in <TFile::TFile>: file name is empty, can not be opened for writing "
                "(No such file or directory)")},
      {"ThirdAnswerNotANumber",
       answers("d.dat h.root abc\n"),
       good,
       no_pass,
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: number of events 'abc' is not a number: read as 0"}},
      {"ThirdAnswerWithTrailingLetters",
       answers("d.dat h.root 12abc\n"),
       twenty,
       run_lines(two_dump + two_dump + two_dump + two_dump + two_dump + lines{summary(12)}),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: number of events '12abc' is only partly a number: read as 12"}},
      {"ThirdAnswerBeyond32Bits",
       answers("d.dat h.root 99999999999\n"),
       good,
       no_pass,
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: number of events '99999999999' is out of range: read as 0"}},
      {"ThirdAnswerNegative", answers("d.dat h.root -5\n"), good, no_pass, 247, "h.root",
       hist_state::valid},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- what a slip leaves on disk -----------------------------------------------------------------

std::uint32_t be32_at(const std::string& b, std::size_t at) {
  // The caller must make sure that four bytes follow at; complete_root_file tests the size first.
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // The most significant byte comes first: 00 00 01 2c gives 1 * 256 + 44 = 300. Without the
    // cast a byte of 0x80 or more would be negative where char is signed and would spoil the
    // higher bits.
    v = v << 8 | static_cast<unsigned char>(b[at + i]);
  }
  return v;
}

/// A whole ROOT file: the magic, and the end the header states is the file's size.
bool complete_root_file(const std::string& b) {
  // The order of the tests matters: the size is known to reach past byte 15 before the four bytes
  // at 12 are read. A file cut short while it was written fails the last comparison.
  return b.size() >= 100 && b.compare(0, 4, "root") == 0 && be32_at(b, 12) == b.size();
}

/// Every regular file in the folder (one level down too), by name, with its bytes.
std::vector<std::pair<std::string, std::string>> snapshot(const scratch_folder& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& n : dir.names()) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link is left out here, as are folders and FIFOs.
    // Opening a FIFO to read its bytes could block the test. The target of a link is still covered
    // under its own name.
    if (::lstat((dir / n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      files.emplace_back(n, dir.read(n));
    }
  }
  return files;
}

// One row of a table for run_disk_case. Where hostile_case looks at one file, this one accounts
// for the whole folder: left must name everything in it, and a file that is not in written must
// have kept its bytes. setup and options may be null.
struct disk_case {
  const char* name;
  std::string answers;
  std::function<void(const scratch_folder&)> setup; ///< after d.dat (the two-particle event)
  std::function<void(q7test::run_options&)> options;
  int status;
  lines out_end;                    ///< the last lines of standard output
  lines err;                        ///< standard error
  std::vector<std::string> left;    ///< every name in the folder afterwards
  std::vector<std::string> written; ///< names that hold a new, complete ROOT file
  ///< every other regular file that was there holds the same bytes as before
};

void run_disk_case(const disk_case& c) {
  SCOPED_TRACE(c.name);
  scratch_folder dir;
  ASSERT_FALSE(dir.path().empty());
  // Comes before the set-up, because a set-up may link to d.dat or, as previous_run does, run the
  // program on it.
  data(dir, two);
  if (c.setup) {
    c.setup(dir);
  }
  // Taken after the set-up and before the run, so that the files the set-up made count as old
  // files.
  const auto before = snapshot(dir);
  q7test::run_options o;
  o.input = c.answers;
  if (c.options) {
    c.options(o);
  }
  const run_result r = q7test::run_program(dir, o);
  ASSERT_EQ(r.signal, 0) << "ended by a signal; stderr:\n" << r.err;
  EXPECT_EQ(r.status, c.status) << "stderr:\n" << r.err;
  const lines out = q7test::lines_of(r.out);
  // Output sent to another path or to a pipe without a reader is not there to compare; those rows
  // are judged by standard error, the status and the files.
  if (o.stdout_path.empty() && !o.stdout_reader_gone) {
    // Must stay an ASSERT: with fewer lines than expected the subtraction below would point before
    // the start of the vector.
    ASSERT_GE(out.size(), c.out_end.size()) << r.out;
    EXPECT_EQ(lines(out.end() - static_cast<std::ptrdiff_t>(c.out_end.size()), out.end()),
              c.out_end);
  }
  EXPECT_EQ(q7test::lines_of(r.err), c.err) << "standard error:\n" << r.err;
  // The full list of names, so a temporary file left behind by a failed run shows up here.
  EXPECT_EQ(r.files, c.left);
  for (const std::string& n : c.written) {
    const std::string b = dir.read(n);
    EXPECT_TRUE(complete_root_file(b)) << n << " is no complete ROOT file";
    for (const auto& [old_name, old_bytes] : before) {
      // A complete file is not enough, since the old one may have been complete too: its bytes
      // must differ. This relies on two runs with the same answers giving files that are not
      // identical, as in PreviousRunsFile.
      EXPECT_FALSE(old_name == n && old_bytes == b) << n << " was not replaced";
    }
  }
  for (const auto& [n, bytes] : before) {
    // Files that the row does not name as written must still be there, byte for byte.
    if (std::find(c.written.begin(), c.written.end(), n) == c.written.end()) {
      EXPECT_TRUE(q7test::exists(dir / n) && dir.read(n) == bytes) << n << " changed";
    }
  }
}

/// A previous run's histogram file under that name.
std::function<void(const scratch_folder&)> previous_run(const std::string& name) {
  // Runs the program itself, so d.dat must already be in the folder. A failed ASSERT leaves this
  // lambda only; the row then goes on and shows its own failures.
  return [name](const scratch_folder& dir) {
    const run_result r = q7test::run_q7ana(dir, "d.dat " + name + " 10\n");
    ASSERT_EQ(r.status, 0) << r.err;
  };
}

std::function<void(const scratch_folder&)> file_named(const std::string& name,
                                                      const std::string& bytes) {
  return [=](const scratch_folder& dir) { dir.write(name, bytes); };
}

const std::string refused_same =
    ": nothing written, give another name"; // the end of every refusal line

TEST(Hostile, RefusedHistogramFiles) {
  // The last two lines of standard output: the refusal follows the third prompt, after all answers
  // are in.
  const auto refusal = [](const std::string& what) {
    return lines{p3, "ERROR main: histogram file " + what + refused_same};
  };
  // sub/../d.dat can be resolved only if sub exists, so the folder has to be made.
  const auto subfolder = [](const scratch_folder& dir) { ::mkdir((dir / "sub").c_str(), 0700); };
  // The first rows give the data file another name, by a path, a hard link or a symbolic link in
  // either direction, and each must be recognised as the same file. The next ones name an existing
  // file that is no ROOT file; "ro" checks that a mere beginning of the magic does not pass. With
  // written empty, run_disk_case requires every old file to keep its bytes.
  const disk_case cases[] = {
      {"SameName",
       "d.dat d.dat 10\n",
       nullptr,
       nullptr,
       2,
       refusal("d.dat is the data file d.dat"),
       {},
       {"d.dat"},
       {}},
      {"DotSlash",
       "d.dat ./d.dat 10\n",
       nullptr,
       nullptr,
       2,
       refusal("./d.dat is the data file d.dat"),
       {},
       {"d.dat"},
       {}},
      {"ThroughAnotherFolder",
       "d.dat sub/../d.dat 10\n",
       subfolder,
       nullptr,
       2,
       refusal("sub/../d.dat is the data file d.dat"),
       {},
       {"d.dat", "sub/"},
       {}},
      {"HardLink",
       "d.dat link.dat 10\n",
       [](const scratch_folder& dir) {
         ::link((dir / "d.dat").c_str(), (dir / "link.dat").c_str());
       },
       nullptr,
       2,
       refusal("link.dat is the data file d.dat"),
       {},
       {"d.dat", "link.dat"},
       {}},
      {"SymbolicLink",
       "d.dat sym.dat 10\n",
       [](const scratch_folder& dir) { ::symlink("d.dat", (dir / "sym.dat").c_str()); },
       nullptr,
       2,
       refusal("sym.dat is the data file d.dat"),
       {},
       {"d.dat", "sym.dat"},
       {}},
      {"DataFileThroughALink",
       "sym.dat d.dat 10\n",
       [](const scratch_folder& dir) { ::symlink("d.dat", (dir / "sym.dat").c_str()); },
       nullptr,
       2,
       refusal("d.dat is the data file sym.dat"),
       {},
       {"d.dat", "sym.dat"},
       {}},
      // Swapped answers: the data file would be the histogram file.
      {"SwappedAnswers",
       "out.root d.dat 100\n",
       previous_run("out.root"),
       nullptr,
       2,
       refusal("d.dat exists and is not a ROOT file"),
       {},
       {"d.dat", "out.root"},
       {}},
      {"NotesFile",
       "d.dat notes.txt 10\n",
       file_named("notes.txt", "my notes\n"),
       nullptr,
       2,
       refusal("notes.txt exists and is not a ROOT file"),
       {},
       {"d.dat", "notes.txt"},
       {}},
      {"ShorterThanTheMagic",
       "d.dat x 10\n",
       file_named("x", "ro"),
       nullptr,
       2,
       refusal("x exists and is not a ROOT file"),
       {},
       {"d.dat", "x"},
       {}},
      {"LinkToNotes",
       "d.dat l.root 10\n",
       [](const scratch_folder& dir) {
         // The link has the name of a histogram file and leads to the notes, so the refusal must
         // depend on what the link points to.
         dir.write("notes.txt", "my notes\n");
         ::symlink("notes.txt", (dir / "l.root").c_str());
       },
       nullptr,
       2,
       refusal("l.root exists and is not a ROOT file"),
       {},
       {"d.dat", "l.root", "notes.txt"},
       {}},
      // What may be replaced is replaced, as before.
      {"PreviousRunsFile",
       "d.dat h.root 10\n",
       previous_run("h.root"),
       nullptr,
       0,
       {summary(1)},
       {},
       {"d.dat", "h.root"},
       {"h.root"}},
      {"EmptyFile",
       "d.dat h.root 10\n",
       file_named("h.root", ""),
       nullptr,
       0,
       {summary(1)},
       {},
       {"d.dat", "h.root"},
       {"h.root"}},
      {"NewName",
       "d.dat h.root 10\n",
       nullptr,
       nullptr,
       0,
       {summary(1)},
       {},
       {"d.dat", "h.root"},
       {"h.root"}},
      // A link is replaced by the file, the file it pointed to keeps its bytes.
      {"LinkToAPreviousRunsFile",
       "d.dat l.root 10\n",
       [](const scratch_folder& dir) {
         // previous_run returns a function, which is called here at once. If the program wrote
         // through the link, h.root would change, and the comparison with its old bytes would
         // fail, because only l.root is listed as written.
         previous_run("h.root")(dir);
         ::symlink("h.root", (dir / "l.root").c_str());
       },
       nullptr,
       0,
       {summary(1)},
       {},
       {"d.dat", "h.root", "l.root"},
       {"l.root"}},
  };
  for (const auto& c : cases) {
    run_disk_case(c);
  }
}

TEST(Hostile, HistogramFileChangesOnlyWhenWritten) {
  const auto limit = [](long long bytes) {
    // A write beyond this size fails with "File too large". 600 bytes are not enough for a file
    // with the two histograms.
    return [bytes](q7test::run_options& o) { o.file_size_limit = bytes; };
  };
  // No file of this name exists in the folder; the one there is called d.dat.
  const std::string unreadable = "ERROR read_event: sampel.dat cannot be read !";
  const std::string too_large =
      "SysError in <TFile::WriteBuffer>: error writing to file h.root (File too large)";
  // A file already under the name, even an empty one, stays unless the run gets as far as saving
  // its histograms. When the data file cannot be read, only a new name receives the ROOT file
  // without histograms. After a failed write neither a new file nor a temporary one may be left,
  // though the summary has been printed by then.
  const disk_case cases[] = {
      // A typo in the data file's name: yesterday's histograms stay.
      {"UnreadableDataFileKeepsTheOldFile",
       "sampel.dat h.root 1000\n",
       previous_run("h.root"),
       nullptr,
       255,
       {unreadable},
       {},
       {"d.dat", "h.root"},
       {}},
      {"UnreadableDataFileKeepsAnEmptyFile",
       "sampel.dat h.root 1000\n",
       file_named("h.root", ""),
       nullptr,
       255,
       {unreadable},
       {},
       {"d.dat", "h.root"},
       {}},
      {"UnreadableDataFileGivesANewNameTheEmptyFile",
       "sampel.dat h.root 1000\n",
       nullptr,
       nullptr,
       255,
       {unreadable},
       {},
       {"d.dat", "h.root"},
       {"h.root"}},
      // Writes that fail (a file-size limit: EFBIG) keep the old file and leave nothing else.
      {"FailedWriteKeepsTheOldFile",
       "d.dat h.root 10\n",
       previous_run("h.root"),
       limit(600),
       1,
       {summary(1)},
       lost(too_large),
       {"d.dat", "h.root"},
       {}},
      {"FailedWriteLeavesNoNewFile",
       "d.dat h.root 10\n",
       nullptr,
       limit(600),
       1,
       {summary(1)},
       lost(too_large),
       {"d.dat"},
       {}},
  };
  for (const auto& c : cases) {
    run_disk_case(c);
  }
}

TEST(Hostile, HistogramFileThatIsAFifo) {
  // Not a regular file: written in place, never replaced; a pipe cannot be written at offsets.
  const disk_case c = {
      "Fifo",
      "d.dat h.root 10\n",
      [](const scratch_folder& dir) { ::mkfifo((dir / "h.root").c_str(), 0600); },
      nullptr,
      1,
      {summary(1)},
      lost("SysError in <TFile::WriteBuffer>: error writing to file h.root (Illegal seek)"),
      {"d.dat", "h.root"},
      {}};
  // This checks messages, status and names, but a name in the list does not tell what kind of file
  // it is, and snapshot leaves FIFOs out. The second run below therefore looks at the type.
  run_disk_case(c);
  scratch_folder dir;
  ::mkfifo((dir / "h.root").c_str(), 0600);
  dir.write("d.dat", two);
  q7test::run_q7ana(dir, "d.dat h.root 10\n");
  struct stat st {};
  // lstat asks for the type without opening the FIFO, which could wait for a partner. A regular
  // file here would mean that the FIFO had been replaced.
  EXPECT_TRUE(::lstat((dir / "h.root").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

TEST(Hostile, LostStandardOutput) {
  const auto to = [](const char* path) {
    return [path](q7test::run_options& o) { o.stdout_path = path; };
  };
  // Both settings are needed: with SIGPIPE at its default the first write would end the program by
  // a signal, and it could not report "Broken pipe" or return a status.
  const auto reader_gone = [](q7test::run_options& o) {
    o.stdout_reader_gone = true;
    o.ignore_sigpipe = true;
  };
  const std::string full = "q7ana: standard output: No space left on device";
  // Losing standard output turns a status of 0 into 1 and leaves 2, 247 and 255 alone. The
  // histogram file is saved all the same, so h.root is in written wherever it would be otherwise.
  // If the histograms are lost too, their two lines come before the one about standard output.
  const disk_case cases[] = {
      {"DevFull",
       "d.dat h.root 10\n",
       nullptr,
       to("/dev/full"),
       1,
       {},
       {full},
       {"d.dat", "h.root"},
       {"h.root"}},
      {"PipeWithoutAReader",
       "d.dat h.root 10\n",
       nullptr,
       reader_gone,
       1,
       {},
       {"q7ana: standard output: Broken pipe"},
       {"d.dat", "h.root"},
       {"h.root"}},
      // The other statuses keep their meaning.
      {"Refused", "d.dat d.dat 10\n", nullptr, to("/dev/full"), 2, {}, {full}, {"d.dat"}, {}},
      {"NoEvents",
       "d.dat h.root 0\n",
       nullptr,
       to("/dev/full"),
       247,
       {},
       {full},
       {"d.dat", "h.root"},
       {"h.root"}},
      {"UnreadableDataFile",
       "x.dat h.root 10\n",
       nullptr,
       to("/dev/full"),
       255,
       {},
       {full},
       {"d.dat", "h.root"},
       {"h.root"}},
      {"AndTheHistogramsLost",
       "d.dat /dev/full 10\n",
       nullptr,
       to("/dev/full"),
       1,
       {},
       lost(dev_full) + lines{full},
       {"d.dat"},
       {}},
  };
  for (const auto& c : cases) {
    run_disk_case(c);
  }
}

// A run stopped by a signal while it waits for its data (a FIFO fed one event, held open): the
// old file stays whole, the new one goes, and the process ends by that signal.
TEST(Hostile, SignalsInTheMiddleOfARun) {
  std::signal(SIGPIPE, SIG_IGN); // the writer may find the program gone (the runs get it back)
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    for (const bool old_file : {true, false}) {
      SCOPED_TRACE(std::string(strsignal(sig)) + (old_file ? ", old file" : ", new name"));
      scratch_folder dir;
      // A regular data file first, because previous_run needs one. It is removed afterwards and a
      // FIFO takes its name for the run under test.
      dir.write("d.dat", two);
      if (old_file) {
        previous_run("h.root")(dir);
      }
      const std::string old_bytes = old_file ? dir.read("h.root") : "";
      ::unlink((dir / "d.dat").c_str());
      const std::string fifo = dir / "d.dat";
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
      // A plain pipe between this thread and the writer. The writer blocks on it after one event
      // and keeps the FIFO open meanwhile, so the program sees neither more data nor an end and is
      // still waiting when the signal comes.
      int release[2];
      ASSERT_EQ(::pipe(release), 0);
      std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for the program
        if (fd >= 0) {
          if (::write(fd, two.data(), two.size()) == static_cast<ssize_t>(two.size())) {
            char c = 0;
            (void)::read(release[0], &c, 1); // held open until the run is over
          }
          ::close(fd);
        }
      });
      q7test::run_options o;
      o.input = "d.dat h.root 10\n";
      o.signal = sig;
      // Sending the signal on this output instead of after a fixed time makes the moment certain:
      // earlier there might be no unfinished file to clean up.
      o.signal_after_output = "d.dat\n"; // the reader's echo: the histogram file is made
      // A program that ignored the signal would wait for data without end, since the writer is
      // released only after the run.
      o.timeout_seconds = 20;
      const run_result r = q7test::run_program(dir, o);
      (void)::write(release[1], "x", 1);
      const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      // The byte written to release frees a writer that holds the FIFO open, the extra reader one
      // that is still waiting to open it. Both come before the join, which could otherwise hang.
      writer.join();
      if (unblock >= 0) {
        ::close(unblock);
      }
      ::close(release[0]);
      ::close(release[1]);
      EXPECT_FALSE(r.timed_out);
      EXPECT_EQ(r.signal, sig) << "status " << r.status << "; stderr:\n" << r.err;
      // The inner parentheses keep the commas of the braces from being taken as separators of
      // macro arguments. For a new name just the FIFO d.dat may be left, with no unfinished file
      // beside it.
      EXPECT_EQ(r.files, old_file ? (lines{"d.dat", "h.root"}) : (lines{"d.dat"}));
      if (old_file) {
        EXPECT_EQ(dir.read("h.root"), old_bytes) << "the old file changed";
      }
    }
  }
}

// -- why reading stopped -------------------------------------------------------------------------

TEST(Hostile, WhyReadingStopped) {
  // For contents that are short and fixed: the text is copied into the function that data_of
  // keeps.
  const auto file_of = [](std::string text) { return data_of([text] { return text; }); };
  const lines one = two_dump + lines{summary(1)};
  const auto no_pass = [] { return lines{p1, p2, p3, summary(0)}; };
  const hostile_case cases[] = {
      {"HeaderLine",
       answers("d.dat h.root 10\n"),
       file_of("# Messung 91 GeV\n" + two),
       run_lines({summary(0)}),
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:1: reading stopped at '#': not a number"}},
      {"DecimalComma",
       answers("d.dat h.root 10\n"),
       file_of(two + "1\n1 0,1396 0 0 0.106\n"),
       run_lines(two_dump +
                 dump({"    1      0.000    0.000    0.000    0.000    0.000    0.000"},
                      " TOTAL     0.000    0.000    0.000    0.000    0.000    0.000") +
                 lines{summary(2)}),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:5: reading stopped at '0,1396': not a number"}},
      {"CutLastEvent",
       answers("d.dat h.root 10\n"),
       file_of(two + two.substr(0, 27)),
       run_lines(two_dump + lines{not_complete_print, not_complete_count, summary(2)}),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:5: reading stopped at the end of the file: the last event is incomplete"}},
      // Asked for exactly the events there are, the last one cut: said all the same.
      {"CutLastEventAskedFor",
       answers("d.dat h.root 2\n"),
       file_of(two + two.substr(0, 27)),
       run_lines(two_dump + lines{not_complete_print, not_complete_count, summary(2)}),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:5: reading stopped at the end of the file: the last event is incomplete"}},
      {"NegativeCount",
       answers("d.dat h.root 10\n"),
       file_of(two + "\n  -3\n" + two),
       run_lines(one),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:5: reading stopped at '-3': a negative particle count ends the data"}},
      {"LongWordShortenedAndEscaped",
       answers("d.dat h.root 10\n"),
       file_of(two + "\t\x01" + std::string(50, 'x') + "\n"),
       run_lines(one),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: d.dat:4: reading stopped at '\\x01xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...': not a "
        "number"}},
      // A clean end says nothing, with or without a line end, and so does stopping early.
      {"CleanEnd", answers("d.dat h.root 10\n"), file_of(two), run_lines(one), 0, "h.root",
       hist_state::valid},
      {"CleanEndWithoutALineEnd", answers("d.dat h.root 10\n"),
       file_of(two.substr(0, two.size() - 1)), run_lines(one), 0, "h.root", hist_state::valid},
      {"StoppedBeforeABadWord", answers("d.dat h.root 1\n"), file_of(two + "#"), run_lines(one), 0,
       "h.root", hist_state::valid},
      {"EmptyFile", answers("d.dat h.root 10\n"), file_of(""), run_lines({summary(0)}), 247,
       "h.root", hist_state::valid},
      {"ThirdAnswer1e6",
       answers("d.dat h.root 1e6\n"),
       file_of(two),
       run_lines(one),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: number of events '1e6' is only partly a number: read as 1"}},
      {"ThirdAnswerWithAComma",
       answers("d.dat h.root 1,000\n"),
       file_of(two),
       run_lines(one),
       0,
       "h.root",
       hist_state::valid,
       {"q7ana: number of events '1,000' is only partly a number: read as 1"}},
      {"ThirdAnswerTenBillion",
       answers("d.dat h.root 10000000000\n"),
       file_of(two),
       no_pass,
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: number of events '10000000000' is out of range: read as 0"}},
      {"InputEndsBeforeTheThirdAnswer",
       answers("d.dat h.root"),
       file_of(two),
       no_pass,
       247,
       "h.root",
       hist_state::valid,
       {"q7ana: standard input ended before the number of events: read as 0"}},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

} // namespace
