// Real files of other writers (tests/fixtures/realroot), read through q7root and through the
// facade's Get, against the values an independent reader (uproot) finds in them: Geant4's
// histograms written under the ROOT 4 format (TH1D version 1 and its TH1 version 3, neither with
// a byte count), and a Geant4 file of ROOT 5.28 whose keys list calls its subdirectories
// TDirectoryFile and their records TDirectory; and ROOT 6's 2-D and 3-D profiles.
#include "TFile.h"
#include "TH1D.h"
#include "TH1F.h"
#include "commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct run_result {
  int status;
  std::string out;
  std::string err;
};

run_result run(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = q7root::run(args, out, err, true);
  return {status, out.str(), err.str()};
}

std::string fixture(const char* name) { return std::string(Q7_REALROOT_DIR) + "/" + name; }

// One histogram as uproot reads it: its cells that are not 0 (global bins, the flows included),
// the errors sqrt(content) as it gives them, and the sums as JSON writes them (shortest form).
struct real_histogram {
  const char* file;
  const char* path;
  const char* cls;
  const char* title;
  int nbins;
  double xmin, xmax;
  double entries;
  std::map<int, double> cells;
  const char* tsumwx; ///< fTsumwx and fTsumwx2, as uproot gives them
  const char* tsumwx2;
  double tsumw;
};

const real_histogram histograms[] = {
    {"uproot-issue-250.root",
     "Eabs",
     "TH1D",
     "Edep in absorber",
     100,
     0.0,
     800.0,
     1000.0,
     {{2, 2.0}, {4, 5.0}, {5, 71.0}, {6, 616.0}, {7, 306.0}},
     "45619.54913196496",
     "2096223.8175692107",
     1000.0},
    {"uproot-issue-250.root",
     "Labs",
     "TH1D",
     "trackL in absorber",
     100,
     0.0,
     1000.0,
     1000.0,
     {{1, 2.0}, {2, 1.0}, {3, 130.0}, {4, 867.0}},
     "33035.325101328795",
     "1100594.3100055952",
     1000.0},
    {"uproot-issue64.root",
     "generator/_energy_accept",
     "TH1F",
     "_energy_accept",
     1000,
     0.0,
     5.0,
     500.0,
     {{1, 500.0}},
     "0.0034900000000000326",
     "2.4360199999999856e-08",
     500.0},
};

std::string json_cells(const real_histogram& h) {
  std::string s = "[";
  for (int bin = 0; bin <= h.nbins + 1; ++bin) {
    const auto it = h.cells.find(bin);
    s += (bin == 0 ? "" : ",") +
         std::to_string(static_cast<long long>(it == h.cells.end() ? 0.0 : it->second));
  }
  return s + "]";
}

TEST(RealFiles, PrintJsonGivesTheValuesAnotherReaderFinds) {
  for (const real_histogram& h : histograms) {
    SCOPED_TRACE(std::string(h.file) + " " + h.path);
    const run_result r = run({"print", "--json", fixture(h.file), h.path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string head = std::string("{\"path\":\"") + h.path + "\",\"class\":\"" + h.cls +
                             "\",\"title\":\"" + h.title + "\"";
    EXPECT_NE(r.out.find(head), std::string::npos) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("\"contents\":" + json_cells(h) + ",\"errors\":"), std::string::npos);
    const std::string sums = "\"stats\":{\"tsumw\":" + std::to_string(int(h.tsumw)) +
                             ",\"tsumw2\":" + std::to_string(int(h.tsumw)) +
                             ",\"tsumwx\":" + h.tsumwx + ",\"tsumwx2\":" + h.tsumwx2 + "}";
    EXPECT_NE(r.out.find(sums), std::string::npos) << r.out.substr(r.out.find("\"stats\""));
    EXPECT_NE(r.out.find("\"entries\":" + std::to_string(int(h.entries))), std::string::npos);
  }
}

TEST(RealFiles, GetReadsThemWithTheirValues) {
  for (const real_histogram& h : histograms) {
    SCOPED_TRACE(std::string(h.file) + " " + h.path);
    TFile* f = TFile::Open(fixture(h.file).c_str());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->IsOpen());
    TH1* got = nullptr;
    if (std::string(h.cls) == "TH1D") {
      got = f->Get<TH1D>(h.path);
    } else {
      got = f->Get<TH1F>(h.path);
    }
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got->GetTitle(), h.title);
    EXPECT_EQ(got->GetNbinsX(), h.nbins);
    EXPECT_EQ(got->GetXaxis()->GetXmin(), h.xmin);
    EXPECT_EQ(got->GetXaxis()->GetXmax(), h.xmax);
    EXPECT_EQ(got->GetEntries(), h.entries);
    for (int bin = 0; bin <= h.nbins + 1; ++bin) {
      const auto it = h.cells.find(bin);
      const double want = it == h.cells.end() ? 0.0 : it->second;
      EXPECT_EQ(got->GetBinContent(bin), want) << "bin " << bin;
      EXPECT_EQ(got->GetBinError(bin), std::sqrt(want)) << "bin " << bin;
    }
    EXPECT_EQ(got->GetMean(), std::stod(h.tsumwx) / h.tsumw);
    f->Close();
    delete f;
  }
}

// 2-D and 3-D profiles, read through the file's description: their contents are the means of
// the cells, as uproot gives them (errors 0: one value per filled cell, or equal values).
TEST(RealFiles, ProfilesOfTwoAndThreeAxesArePrinted) {
  struct profile_case {
    const char* file;
    const char* path;
    std::size_t ncells;
    std::map<int, double> cells;
    const char* axes;
  };
  const profile_case cases[] = {
      {"uproot-issue-227a.root",
       "hprof2d",
       20,
       {{5, 1.0}, {6, 2.0}, {9, 2.0}, {10, 4.0}, {14, 6.0}},
       "\"axes\":[{\"title\":\"\",\"edges\":[1,2,3]},{\"title\":\"\",\"edges\":[1,2,3,4]}]"},
      {"uproot-issue-227b.root",
       "hprof3d",
       120,
       {{25, 2.0}, {46, 4.0}, {49, 4.0}, {73, 6.0}, {90, 8.0}, {114, 12.0}},
       "\"axes\":[{\"title\":\"\",\"edges\":[1,2,3]},{\"title\":\"\",\"edges\":[1,2,3,4]},"
       "{\"title\":\"\",\"edges\":[1,2,3,4,5]}]"},
  };
  for (const profile_case& c : cases) {
    SCOPED_TRACE(c.file);
    const run_result r = run({"print", "--json", fixture(c.file)});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string contents = "[";
    std::string errors = "[";
    for (std::size_t g = 0; g < c.ncells; ++g) {
      const auto it = c.cells.find(static_cast<int>(g));
      contents += (g == 0 ? "" : ",") +
                  std::to_string(static_cast<long long>(it == c.cells.end() ? 0.0 : it->second));
      errors += g == 0 ? "0" : ",0";
    }
    EXPECT_NE(r.out.find(c.axes), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("\"contents\":" + contents + "],\"errors\":" + errors + "],\"entries\":12,"),
        std::string::npos)
        << r.out;
    // every other command reads them too: a file is the same as itself
    EXPECT_EQ(run({"diff", fixture(c.file), fixture(c.file)}).status, 0);
    EXPECT_EQ(run({"print", "--bins", fixture(c.file), c.path}).status, 0);
  }
}

// The four histograms of the ROOT 4 file, each once, and its tree named as what print skips
// (a tree is printed by name).
TEST(RealFiles, EveryHistogramOfTheRootFourFileIsPrinted) {
  const run_result r = run({"print", fixture("uproot-issue-250.root")});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* name : {"Eabs: TH1D \"Edep in absorber\", 100 bins from 0 to 800",
                           "Egap: TH1D \"Edep in gap\", 100 bins from 0 to 100",
                           "Labs: TH1D \"trackL in absorber\", 100 bins from 0 to 1000",
                           "Lgap: TH1D \"trackL in gap\", 100 bins from 0 to 500"}) {
    EXPECT_NE(r.out.find(name), std::string::npos) << name << "\n" << r.out;
  }
}

// TDirectory and TDirectoryFile are one class for reading: the keys list's name and the
// record's may differ, and ls lists all nine keys of the top directory.
TEST(RealFiles, DirectoriesOfEitherNameAreRead) {
  const run_result ls = run({"ls", fixture("uproot-issue64.root")});
  EXPECT_EQ(ls.err.find("macros"), std::string::npos) << ls.err;
  std::istringstream names(ls.out.substr(0, ls.out.find(":\n")));
  std::vector<std::string> listed;
  for (std::string w; names >> w;) {
    listed.push_back(w);
  }
  // the last word before the first tree's heading is that heading's path
  if (!listed.empty() && ls.out.find(":\n") != std::string::npos) {
    listed.pop_back();
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed,
            (std::vector<std::string>{"G4RUNTIME", "G4VERSION_TAG", "MCVERSION_TAG", "MC_TAG",
                                      "detector", "events", "generator", "macros", "physics"}))
      << ls.out;

  const run_result l = run({"ls", "-l", fixture("uproot-issue64.root")});
  EXPECT_NE(l.out.find("TDirectoryFile"), std::string::npos) << l.out;

  // the facade finds them as ROOT does
  TFile* f = TFile::Open(fixture("uproot-issue64.root").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f->GetDirectory("macros"), nullptr);
  EXPECT_NE(f->GetDirectory("events"), nullptr);
  f->Close();
  delete f;

  // a tree in such a directory is found and printed; where it could not be, nothing would be
  // written before the reason
  const run_result csv = run({"print", fixture("uproot-issue64.root"), "events/events", "--csv"});
  EXPECT_EQ(csv.err.find("no key"), std::string::npos) << csv.err;
  if (csv.status == 2) {
    EXPECT_EQ(csv.out, "");
    EXPECT_NE(csv.err, "");
  } else {
    EXPECT_NE(csv.out.find("eventid"), std::string::npos) << csv.out.substr(0, 100);
  }
}

TEST(RealFiles, AFailedPrintWritesNoCsvHeader) {
  const run_result r = run({"print", "--csv", fixture("uproot-issue-250.root"), "nothing"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("no key nothing"), std::string::npos) << r.err;
}

} // namespace
