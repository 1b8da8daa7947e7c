// Whole files: the record sequence of a write and of a close, repeatable bytes with a pinned
// clock and UUID, failures and their flags, and the program's exit status when they happen.
#include "TFile.h"
#include "TH1F.h"
#include "check.h"
#include "file.h"
#include "hist_ops.h"
#include "program_runner.h"
#include "th1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;

bytes slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), {});
}

std::int32_t be32(const bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(std::uint32_t{b.at(at)} << 24 |
                                   std::uint32_t{b.at(at + 1)} << 16 |
                                   std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3));
}

std::string tstring_at(const bytes& b, std::size_t& at) {
  const std::size_t n = b.at(at++);
  std::string s(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
  at += n;
  return s;
}

// The records from the first one to fEND: "class name;cycle" each, holes as "hole N".
std::vector<std::string> records(const bytes& b) {
  std::vector<std::string> out;
  std::size_t at = 100;
  const auto end = static_cast<std::size_t>(be32(b, 12));
  while (at < end) {
    const std::int32_t nbytes = be32(b, at);
    if (nbytes < 0) {
      out.push_back("hole " + std::to_string(-nbytes));
      at += static_cast<std::size_t>(-nbytes);
      continue;
    }
    EXPECT_EQ(be32(b, at + 18), static_cast<std::int32_t>(at))
        << "fSeekKey of the record at " << at;
    std::size_t s = at + 26;
    const std::string cls = tstring_at(b, s);
    const std::string name = tstring_at(b, s);
    const int cycle = b.at(at + 16) << 8 | b.at(at + 17);
    out.push_back(cls + " " + name + ";" + std::to_string(cycle));
    at += static_cast<std::size_t>(nbytes);
  }
  EXPECT_EQ(at, end);
  return out;
}

rootio::keyed_object keyed(const rootio::histogram& h) { return rootio::histogram_object(h); }

rootio::file_options pinned() {
  return {[] { return 1U; }, [] { return rootio::uuid{}; }};
}

class FileTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_FALSE(_dir.empty()) << "no scratch folder"; }
  std::string path(const char* name) const { return _folder / name; }
  const q7test::scratch_folder _folder{"q7rootio"};
  const std::string _dir = _folder.path();
};

} // namespace

TEST_F(FileTest, FreshFileHoldsTheDirectoryAndCloseFinishesIt) {
  const std::string p = path("empty.root");
  rootio::file f(p, "", 1, pinned());
  bytes b = slurp(p);
  ASSERT_EQ(b.size(), static_cast<std::size_t>(be32(b, 12))); // fEND
  EXPECT_EQ(records(b), (std::vector<std::string>{"TFile " + p + ";1"}));
  f.close();
  b = slurp(p);
  EXPECT_EQ(b.size(), static_cast<std::size_t>(be32(b, 12)));
  EXPECT_EQ(records(b), (std::vector<std::string>{"TFile " + p + ";1", "TList StreamerInfo;1",
                                                  "TFile " + p + ";1", "TFile " + p + ";1"}));
  const auto info = static_cast<std::size_t>(be32(b, 37));
  EXPECT_EQ(be32(b, 41), 64 + 21); // the empty list, uncompressed
  EXPECT_EQ(be32(b, static_cast<std::size_t>(info)), 64 + 21);
  const std::size_t dir_fields = 100 + static_cast<std::size_t>(be32(b, 28));
  const auto keys = static_cast<std::size_t>(be32(b, dir_fields + 26));
  const auto keylen = static_cast<std::size_t>(b.at(keys + 14) << 8 | b.at(keys + 15));
  EXPECT_EQ(be32(b, keys + keylen), 0); // no keys
  EXPECT_FALSE(f.zombie());
  EXPECT_FALSE(f.write_error());
}

TEST_F(FileTest, WriteOrderAndCloseAfterWriteChangesNothing) {
  const std::string p = path("two.root");
  rootio::histogram a = rootio::book("TH1F", "N_cls", "Anzahl Teilchen im Calo", 100, 0, 100);
  rootio::histogram m =
      rootio::book("TH1F", "mu_px", "x-Komponente des Muon-Impulses", 100, -50, 50);
  rootio::fill(a, 2);
  rootio::fill(m, 1.5);
  bytes first;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    rootio::file f(p, "", 1, pinned());
    EXPECT_GT(f.write({keyed(a), keyed(m)}), 0);
    const bytes written = slurp(p);
    EXPECT_EQ(records(written),
              (std::vector<std::string>{"TFile " + p + ";1", "TH1F N_cls;1", "TH1F mu_px;1",
                                        "TFile " + p + ";1", "TList StreamerInfo;1",
                                        "TFile " + p + ";1"}));
    f.close();
    EXPECT_EQ(slurp(p), written);
    if (run == 0) {
      first = written;
    } else {
      EXPECT_EQ(written, first); // pinned clock and UUID: the same bytes every time
    }
  }
}

// The bytes of a small file with the clock and UUID pinned, against tests/rootio/golden/demo.root
// (UPDATE_GOLDEN=1 rewrites it). Names the first byte that differs.
TEST_F(FileTest, GoldenBytes) {
  const std::string golden = std::string(Q7_SOURCE_DIR) + "/tests/rootio/golden/demo.root";
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(_dir.c_str()), 0);
  {
    rootio::histogram h = rootio::book("TH1F", "h", "demo", 4, 0, 4);
    for (const double x : {0.5, 1.5, 1.5, -1.0, 7.0}) {
      rootio::fill(h, x);
    }
    rootio::file f("demo.root", "", 1, pinned()); // a relative name: it is stored in the file
    f.write({keyed(h)});
    f.close();
  }
  ASSERT_EQ(chdir(here), 0);
  const bytes got = slurp(path("demo.root"));
  if (std::getenv("UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary)
        .write(reinterpret_cast<const char*>(got.data()), static_cast<long>(got.size()));
  }
  const bytes want = slurp(golden);
  ASSERT_FALSE(want.empty()) << golden << " is missing";
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) {
    ++at;
  }
  EXPECT_TRUE(at == got.size() && at == want.size())
      << "first difference at byte " << at << " (sizes " << got.size() << ", " << want.size()
      << ")";
}

// Writes N_cls twice into the file and closes it.
void write_twice(const std::string& p) {
  rootio::histogram a = rootio::book("TH1F", "N_cls", "t", 100, 0, 100);
  rootio::file f(p, "", 1, pinned());
  f.write({keyed(a)});
  rootio::fill(a, 5);
  f.write({keyed(a)});
  ASSERT_EQ(f.top().keys().size(), 2U);
  EXPECT_EQ(f.top().keys()[0].cycle, 2); // the newer cycle first
  EXPECT_EQ(f.top().keys()[1].cycle, 1);
  f.close();
}

TEST_F(FileTest, SecondWriteAddsCyclesAndListsHoles) {
  const std::string p = path("twice.root");
  write_twice(p);
  const bytes b = slurp(p);
  const auto r = records(b);
  // the superseded keys list (one key of 39 bytes) and free segments (one entry) leave holes
  const std::size_t keylen = 34 + p.size();
  ASSERT_EQ(r.size(), 8U);
  EXPECT_EQ(r[1], "TH1F N_cls;1");
  EXPECT_EQ(r[2], "hole " + std::to_string(keylen + 4 + 39));
  EXPECT_EQ(r[3], "TList StreamerInfo;1");
  EXPECT_EQ(r[4], "hole " + std::to_string(keylen + 10));
  EXPECT_EQ(r[5], "TH1F N_cls;2");
  EXPECT_EQ(be32(b, 24), 3); // nfree: two holes and the open end
}

TEST_F(FileTest, RewrittenFileIsConsistent) {
  const std::string p = path("twice.root");
  write_twice(p);
  const rootio::check_report r = rootio::check_file(p);
  std::string found;
  for (const auto& line : r.problems) {
    found += "PROBLEM: " + line + "\n";
  }
  for (const auto& line : r.warnings) {
    found += "warning: " + line + "\n";
  }
  EXPECT_EQ(found, "");
}

TEST_F(FileTest, FailuresSetTheFlagsAndSayWhy) {
  struct failure_case {
    const char* name;
    std::string path;
    bool zombie;
    std::string line;
  };
  const failure_case cases[] = {
      {"Missing folder", _dir + "/no/such.root", true,
       "SysError in <TFile::TFile>: file " + _dir +
           "/no/such.root can not be opened for writing (No such file or directory)\n"},
      {"A folder", _dir, true,
       "SysError in <TFile::TFile>: file " + _dir +
           " can not be opened for writing (Is a directory)\n"},
      {"Empty name", "", true,
       "SysError in <TFile::TFile>: file name is empty, can not be opened for writing (No such "
       "file or directory)\n"},
      {"Full disk", "/dev/full", false,
       "SysError in <TFile::WriteBuffer>: error writing to file /dev/full (No space left on "
       "device)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    auto* f = new TFile(c.path.c_str(), "RECREATE", "", 1);
    auto* h = new TH1F("N_cls", "t", 100, 0., 100.);
    EXPECT_EQ(h->GetDirectory(), c.zombie ? nullptr : f);
    h->Fill(1);
    EXPECT_EQ(f->Write(), 0);
    f->Close();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line); // one line, however many writes
    EXPECT_EQ(f->IsZombie(), c.zombie);
    EXPECT_EQ(f->TestBit(TFile::kWriteError), !c.zombie);
    if (c.zombie) {
      delete h; // in memory; a file that was made has deleted its own with Close
    }
    delete f;
  }
}

// Written beside its name: the old file stays until commit (or a close after a write) renames
// the new one over it; a file closed unwritten replaces nothing, but a free name gets it; a
// failed or abandoned file leaves nothing behind. The new file is unnamed until the commit where
// the file system allows; else (forced here) it is named beside the target.
TEST_F(FileTest, BesideTheNameUntilCommitted) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    for (const auto& e : std::filesystem::directory_iterator(_dir)) {
      std::filesystem::remove(e.path());
    }
    rootio::file_options opt = pinned();
    opt.beside = true;
    opt.unnamed = unnamed;
    const std::string p = path("h.root");
    const auto names = [&] {
      std::vector<std::string> n;
      for (const auto& e : std::filesystem::directory_iterator(_dir)) {
        n.push_back(e.path().filename().string().substr(0, 11));
      }
      std::sort(n.begin(), n.end());
      return n;
    };
    std::ofstream(p) << "root, yesterday's";
    const bytes old = slurp(p);
    rootio::histogram a = rootio::book("TH1F", "N_cls", "t", 10, 0, 10);
    {
      rootio::file f(p, "", 1, opt);
      const std::vector<std::string> named{"h.root", "h.root.tmp-"};
      EXPECT_EQ(names(), unnamed ? std::vector<std::string>{"h.root"} : named);
      EXPECT_GT(f.write({keyed(a)}), 0);
      EXPECT_EQ(slurp(p), old);
      EXPECT_TRUE(f.commit());
      EXPECT_EQ(names(), std::vector<std::string>{"h.root"});
      EXPECT_EQ(records(slurp(p))[1], "TH1F N_cls;1");
      f.close();
    }
    const bytes written = slurp(p);
    {
      rootio::file f(p, "", 1, opt);
      f.close(); // nothing written: the file of the last run stays
    }
    EXPECT_EQ(slurp(p), written);
    {
      rootio::file f(p, "", 1, opt); // destroyed unfinished
    }
    EXPECT_EQ(slurp(p), written);
    EXPECT_EQ(names(), std::vector<std::string>{"h.root"});
    {
      rootio::file f(path("new.root"), "", 1, opt);
      f.close(); // a free name gets the empty file
    }
    EXPECT_EQ(records(slurp(path("new.root"))).size(), 4U);
    {
      rootio::file f(path("lost.root"), "", 1, opt);
      f.discard();
      f.close();
    }
    EXPECT_FALSE(std::filesystem::exists(path("lost.root")));
    EXPECT_EQ(names(), (std::vector<std::string>{"h.root", "new.root"}));
  }
}

TEST_F(FileTest, HistogramsBelongToTheOpenFile) {
  const std::string p = path("own.root");
  TFile f(p.c_str(), "RECREATE", "", 1);
  TH1F inside("inside", "t", 10, 0., 1.);
  EXPECT_EQ(inside.GetDirectory(), &f);
  EXPECT_EQ(TFile::CurrentFile(), &f);
  EXPECT_GT(f.Write(), 0);
  EXPECT_FALSE(f.IsZombie() || f.TestBit(TFile::kWriteError));
  f.Close();
  TH1F outside("outside", "t", 10, 0., 1.);
  EXPECT_EQ(outside.GetDirectory(), nullptr);
  EXPECT_EQ(records(slurp(p))[1], "TH1F inside;1");
}

// SetDirectory moves a histogram between files and memory; a file writes only its own, and its
// histograms outlive it in memory.
TEST_F(FileTest, SetDirectoryMovesHistogramsBetweenFilesAndMemory) {
  const std::string first = path("first.root");
  const std::string second = path("second.root");
  auto* a = new TFile(first.c_str(), "RECREATE", "", 1);
  TH1F moved("moved", "t", 10, 0., 1.);
  TH1F freed("freed", "t", 10, 0., 1.);
  TH1F stays("stays", "t", 10, 0., 1.);
  TFile b(second.c_str(), "RECREATE", "", 1);
  EXPECT_EQ(TFile::CurrentFile(), &b);
  moved.SetDirectory(&b);
  freed.SetDirectory(nullptr);
  EXPECT_EQ(moved.GetDirectory(), &b);
  EXPECT_EQ(freed.GetDirectory(), nullptr);
  EXPECT_GT(a->Write(), 0);
  EXPECT_GT(b.Write(), 0);
  delete a;
  EXPECT_EQ(stays.GetDirectory(), nullptr);
  EXPECT_EQ(TFile::CurrentFile(), &b);
  b.Close();
  EXPECT_EQ(TFile::CurrentFile(), nullptr);
  const auto in_first = records(slurp(first));
  const auto in_second = records(slurp(second));
  EXPECT_EQ(std::count(in_first.begin(), in_first.end(), "TH1F stays;1"), 1);
  EXPECT_EQ(std::count(in_first.begin(), in_first.end(), "TH1F moved;1"), 0);
  EXPECT_EQ(std::count(in_second.begin(), in_second.end(), "TH1F moved;1"), 1);
  for (const auto& r : {in_first, in_second}) {
    EXPECT_EQ(std::count(r.begin(), r.end(), "TH1F freed;1"), 0);
  }
}

// The program: a histogram file that cannot be made or written turns status 0 into 1.
TEST_F(FileTest, ProgramEndsWithOneWhenHistogramsAreLost) {
  ASSERT_TRUE(_folder.write("ev.dat", "1\n1 1.5 0 0 0.106\n"));
  struct program_case {
    const char* name;
    std::string histfile;
    int status;
    std::string err;
  };
  // The library's line, and the program's repeat of it after the summary.
  const auto twice = [](const std::string& line) {
    return line + "\nq7ana: histograms not saved: " + line + "\n";
  };
  const program_case cases[] = {
      {"Written", "ok.root", 0, ""},
      {"Full disk", "/dev/full", 1,
       twice("SysError in <TFile::WriteBuffer>: error writing to file /dev/full (No space left on "
             "device)")},
      {"Missing folder", "no/x.root", 1,
       twice("SysError in <TFile::TFile>: file no/x.root can not be opened for writing (No such "
             "file or directory)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const q7test::run_result r = q7test::run_q7ana(_folder, "ev.dat " + c.histfile + " 5\n");
    ASSERT_EQ(r.signal, 0) << "q7ana was ended by a signal";
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
}
