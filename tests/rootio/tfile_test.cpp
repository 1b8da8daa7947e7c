// Files as a ROOT program uses them: ownership by the current directory, subdirectories written
// and listed, Write and Close, the options that make or read a file, Get of what was written,
// TObject::Write's cycles, and the new file beside the target when its writer is killed.
#include "TFile.h"
#include "TH1C.h"
#include "TH1D.h"
#include "TH1F.h"
#include "TH1I.h"
#include "TH2.h"
#include "check.h"
#include "file.h"
#include "hist_ops.h"
#include "program_runner.h"
#include "reader.h"
#include "root_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A histogram that counts the live ones, to see what Close deletes.
struct counted : TH1F {
  static int alive;
  counted(const char* name) : TH1F(name, "t", 4, 0., 4.) { ++alive; }
  ~counted() override { --alive; }
};
int counted::alive = 0;

// "name;cycle" of each key of a directory of the reader, in the order listed.
std::vector<std::string> keys_of(const rootio::directory_listing& d) {
  std::vector<std::string> out;
  for (const auto& k : d.keys) {
    out.push_back(k.class_name + " " + k.name + ";" + std::to_string(k.cycle));
  }
  return out;
}

class TFileTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_FALSE(_folder.path().empty()) << "no scratch folder"; }
  std::string path(const char* name) const { return _folder / name; }
  void expect_sound(const std::string& p) const {
    const rootio::check_report r = rootio::check_file(p);
    EXPECT_TRUE(r.readable);
    EXPECT_EQ(r.problems, std::vector<std::string>{});
  }
  const q7test::scratch_folder _folder{"q7tfile"};
};

// The usual program: histograms made while the file (or a subdirectory cd'd to) is current
// belong to it; Write writes them all, Close deletes those made by new and detaches the others.
TEST_F(TFileTest, WriteWritesAllItHoldsAndCloseDeletesIt) {
  const std::string p = path("out.root");
  counted::alive = 0;
  auto* f = new TFile(p.c_str(), "RECREATE");
  EXPECT_EQ(gDirectory, f);
  auto* top = new counted("top");
  top->Fill(1.5);
  TDirectory* a = f->mkdir("a", "the a");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->cd());
  auto* ha = new counted("ha");
  ha->Fill(2.5);
  TDirectory* b = f->mkdir("a/b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(f->GetDirectory("a/b"), b);
  EXPECT_EQ(b->GetMotherDir(), a);
  EXPECT_TRUE(f->cd("a/b"));
  auto* gone = new counted("gone");
  delete gone; // takes itself off b first
  new counted("hb");
  counted on_stack("stack"); // in b; Close only detaches it
  EXPECT_EQ(ha->GetDirectory(), a);
  EXPECT_EQ(TFile::CurrentFile(), f);
  TDirectory* c = f->mkdir("c");
  c->cd();
  new counted("hc");
  EXPECT_EQ(counted::alive, 5);
  delete c; // deletes what it holds, and the current directory with it is memory
  EXPECT_EQ(f->GetDirectory("c"), nullptr);
  EXPECT_EQ(gDirectory, nullptr);
  EXPECT_EQ(counted::alive, 4);
  EXPECT_GT(f->Write(), 0);
  f->Close();
  EXPECT_EQ(counted::alive, 1); // the stack one
  EXPECT_EQ(on_stack.GetDirectory(), nullptr);
  EXPECT_EQ(TDirectory::CurrentDirectory(), nullptr);
  delete f;
  auto* later = new counted("later"); // no file open: memory, written by no file
  EXPECT_EQ(later->GetDirectory(), nullptr);
  delete later;

  expect_sound(p);
  const rootio::reader r(p);
  ASSERT_TRUE(r.ok()) << r.error();
  // as ROOT lists them: a directory's key is made by mkdir, before Write makes the others
  EXPECT_EQ(keys_of(r.top()),
            (std::vector<std::string>{"TDirectory a;1", "TDirectory c;1", "TH1F top;1"}));
  const rootio::directory_listing* ra = r.top().subdir("a");
  ASSERT_NE(ra, nullptr);
  EXPECT_EQ(ra->error, "");
  EXPECT_EQ(keys_of(*ra), (std::vector<std::string>{"TDirectory b;1", "TH1F ha;1"}));
  ASSERT_NE(ra->subdir("b"), nullptr);
  EXPECT_EQ(keys_of(*ra->subdir("b")), (std::vector<std::string>{"TH1F hb;1", "TH1F stack;1"}));
  EXPECT_EQ(r.find("a")->title, "the a");
  EXPECT_EQ(keys_of(*r.top().subdir("c")), std::vector<std::string>{}); // listed, empty
}

// Get reads back what a file holds, in subdirectories too; what it reads belongs to the file.
TEST_F(TFileTest, GetReadsBackWhatWasWritten) {
  const std::string p = path("get.root");
  {
    TFile f(p.c_str(), "RECREATE");
    TH1F h("h", "top;x;y", 4, 0., 4.);
    h.Fill(1.5);
    h.Fill(9.);
    f.mkdir("a")->cd();
    TH1F ha("ha", "in a", 10, -1., 1.);
    ha.Fill(0.05);
    f.Write();
    EXPECT_EQ(f.Get<TH1F>("a/ha"), &ha); // a file being written finds what it holds
  }
  TFile* f = TFile::Open(p.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetOption(), "READ");
  auto* h = f->Get<TH1F>("h");
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->GetTitle(), "top");
  EXPECT_EQ(h->GetNbinsX(), 4);
  EXPECT_EQ(h->GetBinContent(2), 1.0);
  EXPECT_EQ(h->GetBinContent(5), 1.0);
  EXPECT_EQ(h->GetEntries(), 2.0);
  EXPECT_EQ(h->GetDirectory(), f);
  EXPECT_EQ(f->Get("h"), h); // read once
  auto* ha = f->Get<TH1F>("a/ha");
  ASSERT_NE(ha, nullptr);
  EXPECT_EQ(ha->GetBinContent(6), 1.0);
  EXPECT_EQ(f->GetDirectory("a")->Get<TH1F>("ha"), ha);
  EXPECT_EQ(ha->GetDirectory(), f->GetDirectory("a"));
  EXPECT_EQ(f->Get("nothing"), nullptr);
  EXPECT_EQ(f->Get("a"), nullptr); // a directory is not an object here: GetDirectory
  f->Close();
  delete f;
}

// Get gives back each histogram class as it was written: cells, errors with Sumw2, variable bins,
// both axes of a 2-D histogram, the sums and the entries.
TEST_F(TFileTest, GetReadsBackEveryHistogramClass) {
  const std::string p = path("classes.root");
  const Double_t edges[] = {0., 1., 3., 10.};
  {
    TFile f(p.c_str(), "RECREATE");
    auto* d = new TH1D("d", "double;m [GeV];events", 3, edges);
    d->Fill(0.5, 2.);
    d->Fill(5.);
    auto* i = new TH1I("i", "int", 4, 0., 4.);
    i->Fill(1.5);
    i->Fill(-1.);
    auto* h2 = new TH2F("h2", "map;px;py", 2, -1., 1., 3, 0., 3.);
    h2->Fill(0.5, 2.5, 0.5);
    h2->Fill(-0.5, 0.5);
    f.Write();
    f.Close();
  }
  TFile* f = TFile::Open(p.c_str());
  ASSERT_NE(f, nullptr);
  auto* d = f->Get<TH1D>("d");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetNbinsX(), 3);
  EXPECT_EQ(d->GetXaxis()->GetBinUpEdge(2), 3.0);
  EXPECT_STREQ(d->GetXaxis()->GetTitle(), "m [GeV]");
  EXPECT_EQ(d->GetBinContent(1), 2.0);
  EXPECT_EQ(d->GetBinError(1), 2.0); // Sumw2 on: sqrt(2 * 2)
  EXPECT_EQ(d->GetBinContent(3), 1.0);
  EXPECT_EQ(d->GetEntries(), 2.0);
  EXPECT_EQ(d->GetMean(), (0.5 * 2. + 5.) / 3.);
  auto* i = f->Get<TH1I>("i");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->GetBinContent(2), 1.0);
  EXPECT_EQ(i->GetBinContent(0), 1.0);
  auto* h2 = f->Get<TH2F>("h2");
  ASSERT_NE(h2, nullptr);
  EXPECT_EQ(h2->GetNbinsY(), 3);
  EXPECT_EQ(h2->GetBinContent(2, 3), 0.5);
  EXPECT_EQ(h2->GetBinContent(1, 1), 1.0);
  EXPECT_EQ(h2->GetMean(2), (0.5 * 2.5 + 0.5) / 1.5);
  EXPECT_EQ(h2->GetEntries(), 2.0);
  f->Close();
  delete f;
}

// Get reads ROOT's files too: a ROOT 6 and a ROOT 5.34 histogram, at the top and in a
// subdirectory; a class without a facade class here is said, not guessed.
TEST_F(TFileTest, GetReadsRootsFiles) {
  fixture::hist_spec root6;
  root6.cells = {1, 1, 2, 0, 0, 1};
  fixture::hist_spec root5 = root6;
  root5.cls_version = 1, root5.th1_version = 7, root5.axis_version = 9;
  root5.attline_version = 1, root5.attfill_version = 1;
  struct root_case {
    const char* name;
    int release;
    fixture::hist_spec spec;
    std::string dir; ///< "" for the top directory
  };
  const root_case cases[] = {
      {"Root6", 62206, root6, ""},
      {"Root5_34InASubdirectory", 53434, root5, "d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::file_spec f;
    f.release = c.release;
    f.classes = fixture::th1_classes(c.spec);
    if (c.dir.empty()) {
      f.top.records.push_back(fixture::hist_record(c.spec));
    } else {
      f.top.subdirs.push_back({c.dir, "t", {fixture::hist_record(c.spec)}, {}});
    }
    const std::string p = path("root.root");
    fixture::build(f).write(p);
    TFile file(p.c_str());
    ASSERT_FALSE(file.IsZombie());
    auto* h = file.Get<TH1F>(c.dir.empty() ? "h" : (c.dir + "/h").c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->GetTitle(), "demo");
    EXPECT_EQ(h->GetEntries(), 5.0);
    for (Int_t bin = 0; bin <= 5; ++bin) {
      EXPECT_EQ(h->GetBinContent(bin), c.spec.cells[static_cast<std::size_t>(bin)]) << bin;
    }
  }
  // a ROOT TH1D comes back as one, a TH1C (with its 8-bit cells) as one too
  for (const char* cls : {"TH1D", "TH1C"}) {
    SCOPED_TRACE(cls);
    fixture::hist_spec d = root6;
    d.cls = cls;
    fixture::file_spec f;
    f.classes = fixture::th1_classes(d);
    f.top.records.push_back(fixture::hist_record(d));
    const std::string p = path("other.root");
    fixture::build(f).write(p);
    TFile file(p.c_str());
    ::testing::internal::CaptureStderr();
    TObject* h = file.Get("h");
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->ClassName(), cls);
    EXPECT_EQ(dynamic_cast<TH1*>(h)->GetBinContent(2), 2.0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(std::string(cls) == "TH1C", dynamic_cast<TH1C*>(h) != nullptr);
  }
}

// TObject::Write adds a cycle each time; kOverwrite replaces the highest one.
TEST_F(TFileTest, WriteTwiceGivesCycles) {
  const std::string p = path("cycles.root");
  {
    TFile f(p.c_str(), "RECREATE");
    TH1F h("h", "t", 4, 0., 4.);
    h.Fill(0.5);
    EXPECT_GT(h.Write(), 0);
    h.Fill(0.5);
    EXPECT_GT(h.Write(), 0);
    h.Fill(0.5);
    EXPECT_GT(h.Write(nullptr, TObject::kOverwrite), 0);
    f.mkdir("d")->cd();
    EXPECT_GT(h.Write("copy"), 0); // the current directory, under another name
    f.Close();
  }
  expect_sound(p);
  const rootio::reader r(p);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(keys_of(r.top()), (std::vector<std::string>{"TH1F h;2", "TH1F h;1", "TDirectory d;1"}));
  EXPECT_EQ(keys_of(*r.top().subdir("d")), std::vector<std::string>{"TH1F copy;1"});
  TFile f(p.c_str(), "READ");
  EXPECT_EQ(f.Get<TH1F>("h;1")->GetBinContent(1), 1.0);
  EXPECT_EQ(f.Get<TH1F>("h;2")->GetBinContent(1), 3.0);
  EXPECT_EQ(f.Get<TH1F>("d/copy")->GetBinContent(1), 3.0);
  // a file being read takes no keys, nor does memory
  TH1F h("h", "t", 4, 0., 4.);
  for (const bool open : {true, false}) {
    if (!open) {
      f.Close();
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(h.Write(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("Error in <TObject::Write>: the current directory ") +
                  (open ? "(" + p + ") is not writable" : std::string("is memory, not a file")) +
                  ": the object h has not been written; cd() to a file opened with \"RECREATE\" "
                  "or \"NEW\"\n");
  }
}

// The options: NEW and CREATE never replace a file, UPDATE is refused, READ needs a ROOT file;
// each refusal is one line, leaves a zombie and the files as they were.
TEST_F(TFileTest, OptionsRefuseWhatTheyMust) {
  const std::string old = path("old.root");
  ASSERT_TRUE(_folder.write("old.root", "root, yesterday's"));
  ASSERT_TRUE(_folder.write("text.root", "no magic here"));
  struct option_case {
    const char* option;
    std::string name;
    std::string err; ///< "" for a file that opens
  };
  const option_case cases[] = {
      {"NEW", old, "Error in <TFile::TFile>: file " + old + " already exists\n"},
      {"create", old, "Error in <TFile::TFile>: file " + old + " already exists\n"},
      {"UPDATE", old,
       "Error in <TFile::TFile>: file " + old +
           ": option UPDATE is not supported: this library does not change existing files; open "
           "it with READ to read it, or RECREATE to replace it\n"},
      {"RECRAETE", old,
       "Error in <TFile::TFile>: file " + old +
           ": option RECRAETE is not supported: give READ, RECREATE, NEW or CREATE\n"},
      {"", path("none.root"),
       "Error in <TFile::TFile>: file " + path("none.root") +
           " does not exist: give the name of a ROOT file to read, or RECREATE to make it\n"},
      {"READ", path("text.root"),
       "Error in <TFile::TFile>: " + path("text.root") + ": not a ROOT file\n"},
      {"NEW", path("fresh.root"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.name);
    ::testing::internal::CaptureStderr();
    TFile f(c.name.c_str(), c.option);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(f.IsZombie(), !c.err.empty());
    EXPECT_EQ(TDirectory::CurrentDirectory(), c.err.empty() ? &f : nullptr);
    EXPECT_EQ(TFile::Open(c.name.c_str(), c.option) == nullptr, !c.err.empty());
  }
  EXPECT_EQ(_folder.read("old.root"), "root, yesterday's");
  expect_sound(path("fresh.root"));
  EXPECT_EQ(_folder.names(), (std::vector<std::string>{"fresh.root", "old.root", "text.root"}));
}

// NEW's file goes under its name only if the name is still free when it is committed: a file
// that appeared meanwhile stays, and the new one is dropped with one line.
TEST_F(TFileTest, NewNeverReplacesAFileThatAppearedMeanwhile) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const std::string p = path(unnamed ? "u.root" : "n.root");
    rootio::file_options opt;
    opt.beside = true;
    opt.exclusive = true;
    opt.unnamed = unnamed;
    rootio::file f(p, "", 1, opt);
    ASSERT_FALSE(f.zombie()) << f.error();
    const rootio::histogram h = rootio::book("TH1F", "h", "t", 4, 0., 4.);
    EXPECT_GT(f.write({rootio::histogram_object(h)}), 0);
    ASSERT_TRUE(q7test::write_file(p, "someone else's"));
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(f.error(), "Error in <TFile::Write>: file " + p + " already exists");
    f.close();
    EXPECT_EQ(q7test::read_file(p), "someone else's");
  }
  EXPECT_EQ(_folder.names(), (std::vector<std::string>{"n.root", "u.root"}));
}

// A writer killed before its commit leaves nothing beside the target when the new file is
// unnamed; a named one (the fallback) is removed by the next writer of that name. Only files of
// the exact pattern whose writer is gone are removed.
TEST_F(TFileTest, KilledWriterLeavesNothingBehind) {
  const std::string p = path("h.root");
  ASSERT_TRUE(_folder.write("h.root", "root, yesterday's"));
  const std::string running = "h.root.tmp-" + std::to_string(getppid()) + "-abc123";
  ASSERT_TRUE(_folder.write(running, "root"));            // its writer still runs
  ASSERT_TRUE(_folder.write("h.root.tmp-1x-abc123", "")); // not the pattern
  const pid_t dead = fork();                              // a pid whose process is gone
  if (dead == 0) {
    _exit(0);
  }
  ASSERT_GT(dead, 0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string stale = "h.root.tmp-" + std::to_string(dead) + "-";
  ASSERT_TRUE(_folder.write(stale + "abc123", "root")); // its writer is gone
  ASSERT_TRUE(_folder.write(stale + "text00", "text")); // not a ROOT file
  ASSERT_TRUE(_folder.write(stale + "abc", "root"));    // not the pattern
  const std::vector<std::string> kept{"h.root", "h.root.tmp-1x-abc123", running, stale + "abc",
                                      stale + "text00"};
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rootio::file_options opt;
      opt.beside = true;
      opt.unnamed = unnamed;
      rootio::file f(p, "", 1, opt);
      const rootio::histogram h = rootio::book("TH1F", "h", "t", 4, 0., 4.);
      f.write({rootio::histogram_object(h)});
      ::kill(getpid(), SIGKILL); // before the commit
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::vector<std::string> names = _folder.names();
    if (!unnamed) {
      const std::string left = "h.root.tmp-" + std::to_string(child) + "-";
      const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
        return n.compare(0, left.size(), left) == 0;
      });
      ASSERT_NE(it, names.end()) << "the named file of the killed writer";
      names.erase(it);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> want = kept;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    EXPECT_EQ(_folder.read("h.root"), "root, yesterday's");
  }
  {
    rootio::file_options opt;
    opt.beside = true;
    rootio::file f(p, "", 1, opt); // clears the killed writer's file
  }
  std::vector<std::string> want = kept;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(_folder.names(), want);
  EXPECT_EQ(_folder.read("h.root"), "root, yesterday's");
}

} // namespace
