// Whole-program runs on hostile input: broken and huge data files, limits of the counts, indices
// and floats, odd files, unusable histogram paths, long names and bad answers. Each row states the
// lines that follow the banner, the exit status and what becomes of the histogram file.
#include "program_runner.h"
#include "program_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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

const char* const p1 = q7text::prompt_data;
const char* const p2 = q7text::prompt_histogram;
const char* const p3 = q7text::prompt_events;
const char* const not_complete_print = "ERROR cevent::print:  event not (fully) initialized ";
const char* const not_complete_count =
    "ERROR cevent::number_particles: event not (fully) initialized ";

// The two-particle event and its dump.
const std::string two = "2\n1  1.5 -2.25  0.5  0.106\n2 -1.5  2.25 -0.5 -0.106\n";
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
  lines l(two_dump.begin(), two_dump.begin() + 5);
  l.insert(l.end(), rows.begin(), rows.end());
  l.push_back("");
  l.push_back(total);
  l.push_back("");
  return l;
}

lines operator+(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) {
    c = static_cast<char>(gen() & 0xff);
  }
  s[0] = '\xfe'; // no number can start here
  return s;
}

enum class hist_state {
  valid,     ///< a ROOT file that holds both histograms
  absent,    ///< no file under that name
  untouched, ///< whatever was there before stays (a folder, a device)
};

std::string rootdump() { return std::string(Q7_SOURCE_DIR) + "/../shared/rootio/rootdump.py"; }

struct hostile_case {
  const char* name;
  std::function<std::string()> answers;
  std::function<void(const scratch_folder&)> setup; ///< the files the run meets
  std::function<lines()> want;                      ///< every line after the banner
  int status;
  std::string hist; ///< the histogram file's name as answered, in the run's folder
  hist_state state;
  bool lost = false; ///< the histogram file cannot be made or written
};

void data(const scratch_folder& dir, const std::string& bytes) {
  q7test::write_file(dir / "d.dat", bytes);
}

std::function<void(const scratch_folder&)> data_of(std::function<std::string()> make) {
  return [make](const scratch_folder& dir) { data(dir, make()); };
}

std::function<std::string()> answers(std::string a) {
  return [a] { return a; };
}

/// The dialogue up to the third prompt and the echoed data file name, then rest.
std::function<lines()> run_lines(lines rest) {
  return [rest] { return lines{p1, p2, p3, "d.dat"} + rest; };
}

/// The lines after the banner, which must be the program's own.
lines after_banner(const std::string& out) {
  lines got = q7test::lines_of(out);
  const std::size_t n = q7text::banner.size();
  EXPECT_TRUE(got.size() >= n &&
              std::equal(q7text::banner.begin(), q7text::banner.end(), got.begin()))
      << "no banner:\n"
      << out.substr(0, 400);
  got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(std::min(n, got.size())));
  return got;
}

void first_difference(const lines& got, const lines& want) {
  for (std::size_t i = 0; i < got.size() || i < want.size(); ++i) {
    const std::string g = i < got.size() ? got[i] : "<none>";
    const std::string w = i < want.size() ? want[i] : "<none>";
    if (g != w) {
      ADD_FAILURE() << "line " << i + 7 << " of " << got.size() + 6 << ":\n  got:  '"
                    << g.substr(0, 200) << "'\n  want: '" << w.substr(0, 200) << "'";
      return;
    }
  }
}

void run_case(const hostile_case& c) {
  SCOPED_TRACE(c.name);
  scratch_folder dir;
  ASSERT_FALSE(dir.path().empty());
  if (c.setup) {
    c.setup(dir);
  }
  const run_result r = q7test::run_q7ana(dir, c.answers());
  ASSERT_EQ(r.signal, 0) << "ended by a signal; stderr:\n" << r.err.substr(0, 4000);
  EXPECT_EQ(r.status, c.status) << "stderr:\n" << r.err.substr(0, 4000);
  first_difference(after_banner(r.out), c.want());
  EXPECT_TRUE(r.out.empty() || r.out.back() == '\n') << "last line not ended";

  const std::string hist = c.hist[0] == '/' ? c.hist : dir / c.hist;
  struct stat st {};
  const bool there = ::stat(hist.c_str(), &st) == 0;
  switch (c.state) {
  case hist_state::valid: {
    ASSERT_TRUE(there && S_ISREG(st.st_mode)) << hist << " missing";
    if (!q7test::exists(rootdump())) {
      std::printf("rootdump.py not found: %s not checked as a ROOT file\n", c.hist.c_str());
      break;
    }
    const std::string cmd = "python3 '" + rootdump() + "' -q '" + hist + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    break;
  }
  case hist_state::absent:
    EXPECT_FALSE(there) << hist << " was made";
    break;
  case hist_state::untouched:
    break;
  }
  // A histogram file that cannot be made or written: one line on standard error naming it,
  // whatever the status; otherwise nothing there.
  if (!c.lost) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_TRUE(!r.err.empty() && r.err.find('\n') == r.err.size() - 1 &&
                r.err.find(c.hist) != std::string::npos)
        << "a lost histogram file is not reported on one line:\n"
        << r.err;
  }
}

// -- the data file's contents ---------------------------------------------------------------

TEST(Hostile, DataContents) {
  const std::size_t mb = 1024 * 1024;
  const hostile_case cases[] = {
      {"RandomBinaryBytes", answers("d.dat h.root 1000\n"),
       data_of([] { return random_bytes(64 * 1024, 1); }), run_lines({summary(0)}), 247, "h.root",
       hist_state::valid},
      {"BinaryBytesAfterAnEvent", answers("d.dat h.root 1000\n"),
       data_of([] { return two + random_bytes(64 * 1024, 2); }),
       run_lines(two_dump + lines{summary(1)}), 0, "h.root", hist_state::valid},
      // "1.5" ends at the NUL byte; py cannot be read there, so particle 1 takes 1.5, 0, 0, 0
      // and particle 2 is never filled; the next count cannot be read either.
      {"NulInsideAFloat", answers("d.dat h.root 10\n"), data_of([] {
         return std::string("2\n1 1.5\0"
                            "25 2 3 0.106\n",
                            20) +
                two.substr(2) + two;
       }),
       run_lines({not_complete_print, not_complete_count, summary(1)}), 0, "h.root",
       hist_state::valid},
      {"NulInsideACount", answers("d.dat h.root 10\n"), data_of([] {
         return std::string("1\0"
                            "2\n",
                            4) +
                two.substr(2) + two;
       }),
       run_lines({not_complete_print, not_complete_count, summary(1)}), 0, "h.root",
       hist_state::valid},
      {"TenMegabyteCountOfLeadingZeros", answers("d.dat h.root 10\n"),
       data_of([&] { return std::string(10 * mb, '0') + two; }),
       run_lines(two_dump + lines{summary(1)}), 0, "h.root", hist_state::valid},
      {"TenMegabyteCountBeyond32Bits", answers("d.dat h.root 10\n"),
       data_of([&] { return std::string(10 * mb, '7') + "\n" + two; }), run_lines({summary(0)}),
       247, "h.root", hist_state::valid},
      {"TenMegabyteFloat", answers("d.dat h.root 10\n"), data_of([&] {
         return "2\n1  1.5" + std::string(10 * mb, '0') + " -2.25  0.5  0.106\n" +
                "2 -1.5  2.25 -0.5 -0.106\n";
       }),
       run_lines(two_dump + lines{summary(1)}), 0, "h.root", hist_state::valid},
      {"FiftyMegabyteLine", answers("d.dat h.root 10\n"), data_of([&] {
         std::string one = two;
         for (char& c : one) {
           c = c == '\n' ? ' ' : c;
         }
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
  for (int i = 1; i <= n; ++i) {
    s += std::to_string(i) + " " + fields + "\n";
  }
  return s;
}

TEST(Hostile, Counts) {
  const auto dump999 = [] {
    lines rows;
    char buf[80];
    for (int i = 1; i <= 999; ++i) {
      std::snprintf(buf, sizeof buf, "%5d      0.000    0.000    0.000    0.500    0.000    0.500",
                    i);
      rows.emplace_back(buf);
    }
    return dump(rows, " TOTAL     0.000    0.000    0.000  499.500    0.000  499.500");
  };
  const auto refused_1000 = [] {
    lines l{"ERROR cevent::setnce: 1000too large"};
    l.insert(l.end(), 1000, "ERROR cevent::setce: _ktotce = -1");
    return l;
  };
  // A huge refused count followed by one record: one refused fill, then the data have ended.
  const lines huge_refused = {"ERROR cevent::setce: _ktotce = -1", not_complete_print,
                              not_complete_count, summary(1)};
  const hostile_case cases[] = {
      {"Largest", answers("d.dat h.root 10\n"),
       data_of([] { return "999\n" + records(999, "0 0 0 0.5"); }),
       [=] {
         return lines{p1, p2, p3, "d.dat"} + dump999() + lines{summary(1)};
       },
       0, "h.root", hist_state::valid},
      {"LargestWithOneRecord", answers("d.dat h.root 10\n"),
       data_of([] { return std::string("999\n1 0 0 0 0.5\n"); }),
       run_lines({not_complete_print, not_complete_count, summary(1)}), 0, "h.root",
       hist_state::valid},
      {"TooLarge", answers("d.dat h.root 10\n"),
       data_of([] { return "1000\n" + records(1000, "1 1 1 1") + two; }),
       [=] {
         return lines{p1, p2, p3, "d.dat"} + refused_1000() +
                lines{not_complete_print, not_complete_count} + two_dump + lines{summary(2)};
       },
       0, "h.root", hist_state::valid},
      {"Int32MaxWithOneRecord", answers("d.dat h.root 10\n"),
       data_of([] { return std::string("2147483647\n1 1.5 -2.25 0.5 0.106\n"); }),
       run_lines(lines{"ERROR cevent::setnce: 2147483647too large"} + huge_refused), 0, "h.root",
       hist_state::valid},
      {"NineHundredMillionWithOneRecord", answers("d.dat h.root 2147483647\n"),
       data_of([] { return std::string("999999999\n1 1.5 -2.25 0.5 0.106\n"); }),
       run_lines(lines{"ERROR cevent::setnce: 999999999too large"} + huge_refused), 0, "h.root",
       hist_state::valid},
      {"Beyond32Bits", answers("d.dat h.root 10\n"), data_of([] { return "2147483648\n" + two; }),
       run_lines({summary(0)}), 247, "h.root", hist_state::valid},
      {"Int32Min", answers("d.dat h.root 10\n"), data_of([] { return "-2147483648\n" + two; }),
       run_lines({summary(0)}), 247, "h.root", hist_state::valid},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

TEST(Hostile, Indices) {
  // An event of two whose first record carries the index under test and whose second fills
  // particle 1, so particle 2 stays unfilled; then a good event.
  const auto event_with = [](const char* k) {
    return [k] { return std::string("2\n") + k + " 5 5 5 5\n1 1.5 -2.25 0.5 0.106\n" + two; };
  };
  const auto rest = [](lines errors) {
    return run_lines(errors + lines{not_complete_print, not_complete_count} + two_dump +
                     lines{summary(2)});
  };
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
  const hostile_case cases[] = {
      // 1e39 does not fit a float: the reading fails there, particle 1 keeps the zeros of the
      // event's start, and the data have ended.
      {"BeyondFloat", answers("d.dat h.root 10\n"),
       data_of([] { return "1\n1 1e39 2 3 0.106\n" + two; }),
       run_lines(dump({"    1      0.000    0.000    0.000    0.000    0.000    0.000"},
                      " TOTAL     0.000    0.000    0.000    0.000    0.000    0.000") +
                 lines{summary(1)}),
       0, "h.root", hist_state::valid},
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
  const hostile_case cases[] = {
      {"Directory", answers("d.dat h.root 10\n"),
       [](const scratch_folder& dir) { ::mkdir((dir / "d.dat").c_str(), 0700); },
       run_lines(refused), 255, "h.root", hist_state::valid},
      {"Missing", answers("d.dat h.root 10\n"), nullptr, run_lines(refused), 255, "h.root",
       hist_state::valid},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

TEST(Hostile, FifoWithAWriter) {
  scratch_folder dir;
  const std::string fifo = dir / "d.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for the program to open it
    if (fd >= 0) {
      for (int i = 0; i < 3; ++i) {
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
  writer.join();
  if (unblock >= 0) {
    ::close(unblock);
  }
  EXPECT_EQ(r.status, 0) << r.err;
  first_difference(after_banner(r.out),
                   lines{p1, p2, p3, "d.dat"} + two_dump + two_dump + two_dump + lines{summary(3)});
}

// -- the histogram file ------------------------------------------------------------------------

TEST(Hostile, HistogramPaths) {
  const auto good = data_of([] { return two; });
  const auto folder_named = [](const char* name) {
    return [name](const scratch_folder& dir) {
      data(dir, two);
      ::mkdir((dir / name).c_str(), 0700);
    };
  };
  const lines one_event = two_dump + lines{summary(1)};
  const hostile_case cases[] = {
      {"InAMissingFolder", answers("d.dat nofolder/h.root 10\n"), good, run_lines(one_event), 1,
       "nofolder", hist_state::absent, true},
      {"IsADirectory", answers("d.dat h.root 10\n"), folder_named("h.root"), run_lines(one_event),
       1, "h.root", hist_state::untouched, true},
      {"DevFull", answers("d.dat /dev/full 10\n"), good, run_lines(one_event), 1, "/dev/full",
       hist_state::untouched, true},
      {"LostWithoutEvents", answers("d.dat nofolder/h.root 0\n"), good,
       [] {
         return lines{p1, p2, p3, summary(0)};
       },
       247, "nofolder", hist_state::absent, true},
      {"LostWithAnUnreadableDataFile", answers("d.dat nofolder/h.root 10\n"), nullptr,
       run_lines({"ERROR read_event: d.dat cannot be read !"}), 255, "nofolder", hist_state::absent,
       true},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

// -- names -------------------------------------------------------------------------------------

TEST(Hostile, Names) {
  const std::string data99 = std::string(95, 'a') + ".dat"; // 99 characters
  const std::string hist99 = std::string(94, 'h') + ".root";
  const std::string long_data = "data file name longer than 99 characters";
  const std::string long_hist = "histogram file name longer than 99 characters";
  const auto refused = [](int prompts, const std::string& what) {
    return [=] {
      lines l{p1, p2, p3};
      l.resize(static_cast<std::size_t>(prompts));
      l.push_back("ERROR main: " + what);
      return l;
    };
  };
  const auto good = data_of([] { return two; });
  const hostile_case cases[] = {
      {"DataName99", answers(data99 + " h.root 10\n"),
       [=](const scratch_folder& dir) { q7test::write_file(dir / data99, two); },
       [=] {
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
  const auto twenty = data_of([] {
    std::string s;
    for (int i = 0; i < 20; ++i) {
      s += two;
    }
    return s;
  });
  const auto no_pass = [] { return lines{p1, p2, p3, summary(0)}; };
  const hostile_case cases[] = {
      // The histogram file's name is empty: no file, a line on standard error, status 247.
      {"InputEndsAfterTheFirstAnswer", answers("d.dat"), good, no_pass, 247, "",
       hist_state::untouched, true},
      {"ThirdAnswerNotANumber", answers("d.dat h.root abc\n"), good, no_pass, 247, "h.root",
       hist_state::valid},
      {"ThirdAnswerWithTrailingLetters", answers("d.dat h.root 12abc\n"), twenty,
       run_lines(two_dump + two_dump + two_dump + two_dump + two_dump + lines{summary(12)}), 0,
       "h.root", hist_state::valid},
      {"ThirdAnswerBeyond32Bits", answers("d.dat h.root 99999999999\n"), good, no_pass, 247,
       "h.root", hist_state::valid},
      {"ThirdAnswerNegative", answers("d.dat h.root -5\n"), good, no_pass, 247, "h.root",
       hist_state::valid},
  };
  for (const auto& c : cases) {
    run_case(c);
  }
}

} // namespace
