// q7root print --json on real trees (tests/fixtures/realroot): every value as an independent
// reader (uproot) reads it, for the kinds of branch real files hold: numbers of every type,
// unsigned ones, fixed and counted arrays, char*, std::string, TString and std::vector; trees of
// ROOT 4's Geant4 writer (TTree 5), ROOT 5.23 (TTree 16) and a file not closed (its baskets in
// the tree's record); and the branches that are not read, listed with why.
#include "sample_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The source tree's path goes in front because q7root() runs the program in the scratch sample
// folder, where these fixtures are not. The closing slash lets a test append a file name directly.
const std::string fixtures = std::string(Q7_SOURCE_DIR) + "/tests/fixtures/realroot/";

using q7root_test::q7root;

// The JSON list of a column in print --json's document, as it is written.
std::string column_of(const std::string& doc, const std::string& name) {
  // The head ends in the '[' that opens the list, so at + head.size() - 1 is that bracket's index.
  // The quotes make the whole name match: a search for n does not stop at "Run".
  const std::string head = "\"" + name + "\": [";
  // The search starts at "columns" because the branch names also stand earlier, in the "branches"
  // list. Without "columns" the inner find gives npos, the outer one then finds nothing, and the
  // result is empty.
  const std::size_t at = doc.find(head, doc.find("\"columns\""));
  if (at == std::string::npos) {
    return "";
  }
  // Counts brackets from the opening one and stops where the depth is back at 0, so nested lists
  // stay whole: "[[], [1]]" goes 1, 2, 1, 2, 1, 0. Quoted text is not treated apart, so string
  // values are expected to hold no brackets.
  int depth = 0;
  for (std::size_t i = at + head.size() - 1; i < doc.size(); ++i) {
    depth += doc[i] == '[' ? 1 : doc[i] == ']' ? -1 : 0;
    if (depth == 0) {
      return doc.substr(at + head.size() - 1, i - (at + head.size() - 1) + 1);
    }
  }
  // The list was never closed. The empty string cannot equal an expected list, which has at least
  // its two brackets.
  return "";
}

} // namespace

TEST(RealTrees, FirstEntriesAsUprootReadsThem) {
  struct row {
    const char* file;
    const char* tree;
    const char* branch;
    // Compared as text, so spacing counts: ", " between entries, "," alone inside one entry's
    // array. A Float_t is written with its digits as a double, as -14.899999618530273 for -14.9.
    const char* values; // entries 0 to 2, uproot's values
  };
  const row rows[] = {
      {"uproot-Zmumu", "events", "Type", R"(["GT", "TT", "GT"])"},
      {"uproot-Zmumu", "events", "Run", R"([148031, 148031, 148031])"},
      {"uproot-Zmumu", "events", "Event", R"([10507008, 10507008, 10507008])"},
      {"uproot-Zmumu", "events", "E1", R"([82.2018663875, 62.3449289481, 62.3449289481])"},
      {"uproot-Zmumu", "events", "px1", R"([-41.1952876442, 35.1180497674, 35.1180497674])"},
      {"uproot-Zmumu", "events", "Q1", R"([1, -1, -1])"},
      {"uproot-HZZ", "events", "NJet", R"([0, 1, 0])"},
      {"uproot-HZZ", "events", "Jet_Px", R"([[], [-38.87471389770508], []])"},
      {"uproot-HZZ", "events", "Muon_Charge", R"([[1,-1], [1], [1,-1]])"},
      {"uproot-HZZ", "events", "Jet_ID", R"([[], [1], []])"},
      {"uproot-HZZ", "events", "MET_px",
       R"([5.912771224975586, 24.76520347595215, -25.78508758544922])"},
      {"uproot-sample-5.23.02-zlib", "sample", "n", R"([0, 1, 2])"},
      {"uproot-sample-5.23.02-zlib", "sample", "ab", R"([[0,1,0], [1,0,1], [0,1,0]])"},
      {"uproot-sample-5.23.02-zlib", "sample", "Ai1", R"([[], [-15], [-15,-13]])"},
      {"uproot-sample-5.23.02-zlib", "sample", "u1", R"([0, 1, 2])"},
      {"uproot-sample-5.23.02-zlib", "sample", "au4", R"([[1,2,3], [2,3,4], [3,4,5]])"},
      {"uproot-sample-5.23.02-zlib", "sample", "Au8", R"([[], [0], [0,2]])"},
      {"uproot-sample-5.23.02-zlib", "sample", "f4",
       R"([-14.899999618530273, -13.899999618530273, -12.899999618530273])"},
      {"uproot-sample-5.23.02-zlib", "sample", "af8",
       R"([[-13.9,-12.9,-11.9], [-12.9,-11.9,-10.9], [-11.9,-10.9,-9.9]])"},
      {"uproot-sample-5.23.02-zlib", "sample", "str", R"(["hey-0", "hey-1", "hey-2"])"},
      {"uproot-issue21", "nllscan", "status", R"([0, 0, 0])"},
      {"uproot-issue21", "nllscan", "nll",
       R"([-882339.6666010614, -882340.642610579, -882341.5472496318])"},
      {"uproot-issue-250", "B4", "Eabs",
       R"([42.150373547283486, 48.71750695906413, 48.76803938455919])"},
      {"uproot-issue-250", "B4", "Lgap",
       R"([0.12627390117353218, 6.037248686257503, 0.06203858563733649])"},
      {"uproot-stl_containers", "tree", "string", R"(["one", "two", "three"])"},
      {"uproot-stl_containers", "tree", "tstring", R"(["one", "two", "three"])"},
      {"uproot-stl_containers", "tree", "vector_int32", R"([[1], [1,2], [1,2,3]])"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.file) + " " + r.tree + " " + r.branch);
    // The range's end is exclusive: 0:3 gives entries 0, 1 and 2.
    const q7test::run_result p = q7root("print " + fixtures + r.file + ".root " + r.tree +
                                        " --json --entries 0:3 --branches " + r.branch);
    // A failed run ends the whole test here, while a wrong value below lets the other rows go on.
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(column_of(p.out, r.branch), r.values);
  }
}

TEST(RealTrees, BranchesNotReadAreListedAndTheOthersRead) {
  const q7test::run_result p =
      q7root("print " + fixtures + "uproot-stl_containers.root tree --json --entries 0:1");
  ASSERT_EQ(p.status, 0) << p.err;
  // An unread branch keeps its place in "branches" with the reason, and the status stays 0; below,
  // it must have no list under "columns".
  EXPECT_NE(p.out.find("{\"name\": \"map_string_string\", \"type\": \"map<string,string>\", "
                       "\"unread\": \"an object of class map<string,string>, which is not read\"}"),
            std::string::npos)
      << p.out;
  EXPECT_EQ(column_of(p.out, "map_string_string"), "");
  EXPECT_EQ(column_of(p.out, "vector_int32"), "[[1]]");
  const q7test::run_result csv =
      q7root("print " + fixtures + "uproot-stl_containers.root tree --csv --entries 0:1");
  EXPECT_EQ(csv.status, 0);
  // The CSV table has no place for the reason, so it goes to the error stream as one line with the
  // count and the first such branch.
  EXPECT_NE(csv.err.find(": 21 branches are not shown, vector_vector_int32 the first: an object "
                         "of class vector<vector<int> >, which is not read (q7root ls lists "
                         "them with why)\n"),
            std::string::npos)
      << csv.err;
  // The vectors of entry 0 hold one element each, so the entry takes a single row, Instance 0.
  EXPECT_EQ(csv.out, "Row,Instance,string,tstring,vector_int32,vector_string,vector_tstring\n"
                     "0,0,one,one,1,one,one\n");
  const q7test::run_result ls = q7root("ls " + fixtures + "uproot-HZZ.root");
  EXPECT_EQ(ls.status, 0) << ls.err;
  EXPECT_NE(ls.out.find("2421 entries, 51 branches"), std::string::npos) << ls.out;
  // A counted array shows the name of its counter in the brackets, not a number.
  EXPECT_NE(ls.out.find("Muon_Px                      Float_t[NMuon]"), std::string::npos)
      << ls.out;
}

TEST(RealTrees, ScanRowsPerInstance) {
  const q7test::run_result p = q7root("print " + fixtures +
                                      "uproot-HZZ.root events --csv --entries 0:2 "
                                      "--branches NMuon,Muon_Charge,Jet_Px");
  ASSERT_EQ(p.status, 0) << p.err;
  // An entry takes as many rows as its longest array. Entry 0 has two muons and no jet: NMuon is
  // repeated on both rows and Jet_Px stays blank. Entry 1 has one of each, so one row.
  EXPECT_EQ(p.out, "Row,Instance,NMuon,Muon_Charge,Jet_Px\n"
                   "0,0,2,1,\n"
                   "0,1,2,-1,\n"
                   "1,0,1,1,-38.874714\n");
}

// Only these three messages are ruled out; the exit status is not compared, so another finding of
// check does not fail the test.
TEST(RealTrees, CheckFollowsTheBasketsOfEveryKindOfTree) {
  for (const char* file : {"uproot-HZZ.root", "uproot-issue21.root",
                           "uproot-sample-5.23.02-zlib.root", "uproot-stl_containers.root"}) {
    SCOPED_TRACE(file);
    const q7test::run_result c = q7root(std::string("check ") + fixtures + file);
    EXPECT_EQ(c.out.find("PROBLEM: tree"), std::string::npos) << c.out;
    EXPECT_EQ(c.out.find("no branch of a listed tree names it"), std::string::npos) << c.out;
    EXPECT_EQ(c.out.find("not all followed"), std::string::npos) << c.out;
  }
}
