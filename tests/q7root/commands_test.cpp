// Each q7root command on the bundled sample's histogram file, against tests/q7root/golden/
// (UPDATE_GOLDEN=1 rewrites them); the errors of the command line and of unreadable files.
#include "TFile.h"
#include "TH1F.h"
#include "file.h"
#include "sample_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using q7root_test::q7root;
using q7root_test::run_result;
using q7test::first_difference;

const std::string golden_dir = std::string(Q7_SOURCE_DIR) + "/tests/q7root/golden/";

struct golden_case {
  const char* name; ///< golden/<name>.out holds the standard output
  const char* args;
  int status;
  // A UTF-8 locale lets the charts use block characters. The ASCII case replaces this text and
  // unsets LC_ALL and LC_CTYPE, because either would take precedence over LANG.
  const char* env = "LC_ALL=C.UTF-8";
};

// Status 1 from diff means that differences were found, not that the command failed; 2 is kept for
// errors. Half the events still differ at a tolerance of 0.6, so that case expects 1 as well.
const golden_case goldens[] = {
    {"help", "--help", 0},
    {"version", "--version", 0},
    {"ls", "ls sample.root", 0},
    {"ls_long", "ls -l sample.root", 0},
    {"print", "print sample.root", 0},
    {"print_bins", "print sample.root mu_px --bins", 0},
    {"print_csv", "print --csv sample.root N_cls", 0},
    {"draw_N_cls", "draw sample.root N_cls", 0},
    {"draw_mu_px", "draw sample.root mu_px", 0},
    {"draw_N_cls_ascii", "draw sample.root N_cls", 0, "-u LC_ALL -u LC_CTYPE LANG=C"},
    {"check", "check sample.root", 0},
    {"diff_same_run", "diff sample.root again.root", 0},
    {"diff_fewer_events", "diff sample.root half.root", 1},
    {"diff_tolerance", "diff --tolerance 0.6 sample.root half.root", 1},
};

} // namespace

TEST(Q7root, GoldenOutputs) {
  // Only the presence of the variable counts; UPDATE_GOLDEN=0 rewrites the files too.
  const bool update = std::getenv("UPDATE_GOLDEN") != nullptr;
  for (const auto& c : goldens) {
    SCOPED_TRACE(std::string(c.name) + ": q7root " + c.args);
    const run_result r = q7root(c.args, c.env);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "");
    const std::string path = golden_dir + c.name + ".out";
    // The file is written even if the status or error check above has failed, so look at those
    // results before keeping new golden files. The comparison below then reads back what was just
    // written.
    if (update) {
      q7root_test::spit(path, r.out);
    }
    const std::string want = q7root_test::slurp(path);
    // EXPECT_TRUE with the first difference keeps the message short, where EXPECT_EQ would print
    // both texts in full.
    EXPECT_TRUE(r.out == want) << path << ", " << first_difference(want, r.out);
  }
}

// Every line of the charts and of the short listing fits 80 columns; the ASCII chart is plain
// ASCII.
TEST(Q7root, OutputFitsTheTerminal) {
  // Reads the golden files instead of running the commands, so it speaks for the program only
  // while GoldenOutputs passes. The long listing is left out, as its lines have no limit.
  for (const char* name : {"draw_N_cls", "draw_mu_px", "draw_N_cls_ascii", "ls"}) {
    SCOPED_TRACE(name);
    std::istringstream in(q7root_test::slurp(golden_dir + name + ".out"));
    std::string line;
    while (std::getline(in, line)) {
      std::size_t columns = 0;
      for (const char ch : line) {
        // Counts characters, not bytes, by skipping the continuation bytes of UTF-8.
        columns += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
      }
      EXPECT_LE(columns, 80U) << line;
    }
  }
  for (const char ch : q7root_test::slurp(golden_dir + "draw_N_cls_ascii.out")) {
    ASSERT_LT(static_cast<unsigned char>(ch), 0x80U);
  }
}

TEST(Q7root, Errors) {
  struct error_case {
    const char* name;
    const char* args;
    int status;
    std::string err;
    std::string out = "";
  };
  // Ends the message of a wrong command line. Errors about a file or a histogram name go without
  // it, since the usage text wouldn't help there.
  const std::string see = " (q7root --help shows the usage)\n";
  // A file that isn't ROOT is an error with status 2 for print and diff, but a finding for check:
  // it goes to standard output with status 1. A file that can't be opened gives 2 from check as
  // well.
  const error_case cases[] = {
      {"NoCommand", "", 2, "q7root: no command given" + see},
      {"UnknownCommand", "cat sample.root", 2, "q7root: unknown command 'cat'" + see},
      {"UnknownOption", "ls -x sample.root", 2, "q7root: unknown option '-x' for ls" + see},
      {"OptionOfAnotherCommand", "ls --bins sample.root", 2,
       "q7root: unknown option '--bins' for ls" + see},
      {"BinsAndCsv", "print --bins --csv sample.root", 2,
       "q7root: print takes --bins or --csv, not both" + see},
      {"LsTwoFiles", "ls sample.root half.root", 2, "q7root: ls takes one FILE" + see},
      {"DrawWithoutName", "draw sample.root", 2,
       "q7root: draw takes a FILE and one histogram NAME" + see},
      {"DiffOneFile", "diff sample.root", 2, "q7root: diff takes two files, A and B" + see},
      {"ToleranceMissing", "diff sample.root half.root --tolerance", 2,
       "q7root: --tolerance needs a value" + see},
      {"ToleranceNegative", "diff --tolerance -1 sample.root half.root", 2,
       "q7root: --tolerance '-1' is not a number >= 0 (a relative tolerance, e.g. 1e-6)" + see},
      {"ToleranceNotANumber", "diff --tolerance=abc sample.root half.root", 2,
       "q7root: --tolerance 'abc' is not a number >= 0 (a relative tolerance, e.g. 1e-6)" + see},
      {"NoSuchHistogram", "print sample.root nosuch", 2, "q7root: sample.root: no key nosuch\n"},
      {"NoSuchCycle", "draw sample.root N_cls;2", 2, "q7root: sample.root: no key N_cls;2\n"},
      {"NotRoot", "print notes.txt", 2, "q7root: notes.txt: not a ROOT file\n"},
      {"DiffNotRoot", "diff sample.root notes.txt", 2, "q7root: notes.txt: not a ROOT file\n"},
      {"CheckNotRoot", "check notes.txt", 1, "",
       "PROBLEM: notes.txt: not a ROOT file\nnotes.txt: 1 problem, 0 warnings\n"},
      {"CheckMissing", "check nosuch.root", 2,
       "q7root: nosuch.root: cannot open (No such file or directory)\n"},
      {"CheckFolder", "check folder.root", 2,
       "q7root: folder.root: cannot open (it is a folder)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const run_result r = q7root(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, c.out);
  }
}

// Files the reader refuses: one line naming the file, status 2, for every command that reads.
TEST(Q7root, UnreadableFilesEndInOneLine) {
  for (const char* file : {"nosuch.root", "folder.root", "notes.txt"}) {
    for (const std::string command : {"ls", "print", "draw", "diff sample.root"}) {
      // Draw needs a histogram name, or it would stop at its usage error before opening the file.
      // For diff the bad file comes second, after a sound one.
      const std::string args = command + " " + file + (command == "draw" ? " N_cls" : "");
      SCOPED_TRACE(args);
      const run_result r = q7root(args);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      // With 0 as the last argument rfind looks at the start alone, so this tests for a prefix.
      EXPECT_EQ(r.err.rfind(std::string("q7root: ") + file + ": ", 0), 0U) << r.err;
      // The first line break must be the last character, which means exactly one line. For an
      // empty text both sides would be npos and agree; the prefix check above rules that out.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
}

// The histograms found are printed, the missing one is named, and the status says so.
TEST(Q7root, PrintGoesOnPastAMissingName) {
  const run_result r = q7root("print sample.root nosuch mu_px");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "q7root: sample.root: no key nosuch\n");
  // The missing name comes first in the command, so this shows that print went on to the next one.
  EXPECT_EQ(r.out.rfind("mu_px: TH1F", 0), 0U) << r.out;
}

// A histogram written twice: both cycles listed, the newer one current; a name without a cycle
// means the newest, name;1 the older one.
TEST(Q7root, CyclesOfAName) {
  {
    rootio::file_options& o = rootio::default_file_options();
    // The options are shared by the whole process. They are copied before the change and put back
    // at the end of the block, or later tests would write files with this fixed clock.
    const rootio::file_options saved = o;
    o.clock = [] {
      // The packed date of ROOT: years since 1995 from bit 26, then month, day and hour from bits
      // 22, 17 and 12. So 12 stands for 2007, and minutes and seconds stay 0.
      return (12U << 26) | (2U << 22) | (1U << 17) | (12U << 12);
    }; // 2007-02-01 12:00
    o.make_uuid = [] { return rootio::uuid{}; };
    // Opened after the clock is set and before the histogram is made, because a new histogram
    // joins the file that is current; f.Write() then finds it without being told.
    TFile f((q7root_test::sample_folder() + "/cycles.root").c_str(), "RECREATE", "", 1);
    TH1F h("h", "t", 4, 0., 4.);
    h.Fill(1.5);
    f.Write();
    // The first cycle is already written with one entry, so the second one holds two. The checks
    // below tell the cycles apart by these numbers.
    h.Fill(2.5);
    f.Write();
    f.Close();
    o = saved;
  }
  EXPECT_EQ(q7root("ls -l cycles.root").out,
            "TH1F  Feb 01 12:00 2007  h;2  \"t\"  [current cycle]\n"
            "TH1F  Feb 01 12:00 2007  h;1  \"t\"  [backup cycle]\n");
  const run_result all = q7root("print cycles.root");
  EXPECT_EQ(all.status, 0);
  EXPECT_NE(all.out.find("  entries    2\n"), std::string::npos) << all.out;
  // Searches on from just after the first match: without a name, print must show the newest cycle
  // and not both.
  EXPECT_EQ(all.out.find("entries", all.out.find("entries") + 1), std::string::npos) << all.out;
  EXPECT_NE(q7root("print cycles.root h;1").out.find("  entries    1\n"), std::string::npos);
  EXPECT_EQ(q7root("check cycles.root").out, "cycles.root: consistent, 0 warnings\n");
  EXPECT_EQ(q7root("diff cycles.root cycles.root").status, 0);
}
