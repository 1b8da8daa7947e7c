// q7root on a file of trees, against tests/q7root/golden/tree_*.out (UPDATE_GOLDEN=1 rewrites
// them): ls -l with the branches, print as TTree::Scan shows a tree and as CSV, an empty tree;
// and a tree damaged in its second basket, whose rows up to there still come out.
#include "TFile.h"
#include "TNtuple.h"
#include "TTree.h"
#include "file.h"
#include "reader.h"
#include "sample_files.h"
#include "ttree_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using q7root_test::q7root;
using q7test::first_difference;

const std::string golden_dir = std::string(Q7_SOURCE_DIR) + "/tests/q7root/golden/";

// trees.root in the sample folder, written with the clock and UUID pinned: a TTree of an int, a
// float and a double in baskets of 100 bytes (8 ints each), a TNtuple and an empty tree.
const std::string& tree_file() {
  static const std::string name = [] {
    rootio::file_options& o = rootio::default_file_options();
    const rootio::file_options saved = o;
    o.clock = [] { return (12U << 26) | (2U << 22) | (1U << 17) | (12U << 12); };
    o.make_uuid = [] { return rootio::uuid{}; };
    {
      TFile f((q7root_test::sample_folder() + "/trees.root").c_str(), "RECREATE", "", 1);
      TTree t("t", "muon candidates");
      Int_t n = 0;
      Float_t pt = 0;
      Double_t e = 0;
      t.Branch("n", &n, "n/I", 100);
      t.Branch("pt", &pt, "pt/F", 100);
      t.Branch("energy_deposit", &e, "energy_deposit/D", 100);
      for (int k = 0; k < 12; ++k) {
        n = k * k - 20;
        pt = static_cast<Float_t>(k) / 8.0F + 0.1F;
        e = 1e10 / (k + 1) - 2.5e-7 * k;
        t.Fill();
      }
      TNtuple nt("nt", "px:py:pz", "px:py:pz");
      nt.Fill(1.5F, -0.25F, 1e-8F);
      nt.Fill(-3.0F, 1e20F, 0.1F);
      TTree empty("empty", "no entries");
      empty.Branch("n", &n, "n/I");
      f.Write();
    }
    o = saved;
    return std::string("trees.root");
  }();
  return name;
}

} // namespace

TEST(Q7rootTrees, GoldenOutputs) {
  struct golden_case {
    const char* name;
    const char* args;
  };
  const golden_case cases[] = {{"tree_ls", "ls trees.root"},
                               {"tree_ls_long", "ls -l trees.root"},
                               {"tree_print", "print trees.root t"},
                               {"tree_print_csv", "print trees.root nt --csv"},
                               {"tree_print_empty", "print trees.root empty"},
                               {"tree_print_json", "print trees.root t --json"},
                               {"tree_print_part",
                                "print trees.root t --csv --branches energy_deposit,n "
                                "--entries 3:5"},
                               {"tree_check", "check trees.root"}};
  const bool update = std::getenv("UPDATE_GOLDEN") != nullptr;
  ASSERT_EQ(tree_file(), "trees.root");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": q7root " + c.args);
    const q7test::run_result r = q7root(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string path = golden_dir + c.name + ".out";
    if (update) {
      q7root_test::spit(path, r.out);
    }
    const std::string want = q7root_test::slurp(path);
    EXPECT_TRUE(r.out == want) << path << ", " << first_difference(want, r.out);
  }
  const q7test::run_result bins = q7root("print trees.root t --bins");
  EXPECT_EQ(bins.status, 2);
  EXPECT_EQ(bins.out, "");
  EXPECT_EQ(bins.err, "q7root: trees.root: t is a tree, which print --bins does not show (it is "
                      "for histograms); use q7root print FILE t for its entries, with --csv or "
                      "--json\n");
  const q7test::run_result unknown = q7root("print trees.root t --json --branches n,px");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "q7root: trees.root: tree t has no branch px (it has n, pt, "
                         "energy_deposit)\n");
  const q7test::run_result range = q7root("print trees.root t --entries 3");
  EXPECT_EQ(range.status, 2);
  EXPECT_NE(range.err.find("--entries '3' is not FIRST:LAST"), std::string::npos) << range.err;
  const q7test::run_result two = q7root("print trees.root t nt");
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.err, "q7root: print shows one tree at a time, without other names (q7root print "
                     "FILE TREE) (q7root --help shows the usage)\n");
}

// The rows before a damaged basket are printed as they are read; the damage ends the table with
// one line naming the basket, and status 2.
TEST(Q7rootTrees, PrintStopsAtADamagedBasket) {
  ASSERT_EQ(tree_file(), "trees.root");
  const std::string dir = q7root_test::sample_folder();
  std::string bytes = q7root_test::slurp(dir + "/trees.root");
  std::int64_t seek = 0;
  {
    const rootio::reader file(dir + "/trees.root");
    const rootio::ttree_reader tree(file, *file.find("t"));
    ASSERT_TRUE(tree.ok()) << tree.error();
    seek = tree.tree().branches[0].basket_seek[1]; // entries 8 to 11 of n
  }
  bytes.replace(static_cast<std::size_t>(seek) + 26 + 8 + 1, 7, "TBusket");
  q7root_test::spit(dir + "/damaged-tree.root", bytes);
  const q7test::run_result r = q7root("print damaged-tree.root t --csv");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Row,n,pt,energy_deposit");
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 9) << r.out; // the header, entries 0-7
  EXPECT_EQ(r.err, "q7root: damaged-tree.root: tree 't', branch 'n', basket 1 at " +
                       std::to_string(seek) + ": the record there is a TBusket, not a TBasket\n");
}

// A TNtuple made in a subdirectory belongs to it: its baskets name that directory as they fill,
// the file's Write stores the ntuple's key there, its Close deletes it; q7root reads it back
// whole through its path, lists it under its path, and check finds the file sound.
TEST(Q7rootTrees, NtupleInASubdirectoryWrittenByTheFile) {
  const std::string dir = q7root_test::sample_folder();
  constexpr int rows = 500;
  {
    TFile* f = TFile::Open((dir + "/subdir-tree.root").c_str(), "RECREATE");
    ASSERT_NE(f, nullptr);
    TDirectory* d = f->mkdir("d");
    ASSERT_NE(d, nullptr);
    d->cd();
    auto* nt = new TNtuple("nt", "in d", "i:x", 256);
    EXPECT_EQ(nt->GetDirectory(), d);
    for (int i = 0; i < rows; ++i) {
      nt->Fill(static_cast<Float_t>(i), static_cast<Float_t>(i) * 0.5F);
    }
    EXPECT_GT(nt->GetBranch("i")->GetWriteBasket(), 3) << "baskets go to the file as they fill";
    EXPECT_GT(f->Write(), 0);
    EXPECT_EQ(d->FindObject("nt"), nt);
    f->Close(); // deletes d and the ntuple
    delete f;
  }
  const rootio::reader file(dir + "/subdir-tree.root");
  ASSERT_EQ(file.find("nt"), nullptr) << "the ntuple is in d, not at the top";
  const rootio::key_info* k = file.find("d/nt");
  ASSERT_NE(k, nullptr);
  EXPECT_NE(k->seek_pdir, rootio::file_begin);
  const rootio::ttree_reader tree(file, *k);
  ASSERT_TRUE(tree.ok()) << tree.error();
  EXPECT_EQ(tree.tree().entries, rows);
  for (std::size_t b = 0; b < tree.tree().branches.size(); ++b) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(tree.tree().branches[b].write_basket);
         ++i) {
      rootio::basket_info info;
      std::string error;
      ASSERT_TRUE(tree.read_basket_header(b, i, info, error)) << error;
      EXPECT_EQ(info.header.seek_pdir, k->seek_pdir) << "branch " << b << ", basket " << i;
    }
  }

  const q7test::run_result csv = q7root("print subdir-tree.root d/nt --csv");
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), rows + 1);
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n', csv.out.find('\n') + 1) + 1), "Row,i,x\n0,0,0\n");
  EXPECT_NE(csv.out.find("\n499,499,249.5\n"), std::string::npos);
  const q7test::run_result check = q7root("check subdir-tree.root");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "subdir-tree.root: consistent, 0 warnings\n");
  // ls: after the top's keys, the tree of the subdirectory under its path, in both forms
  const std::string branches = "d/nt:\n  500 entries, 2 branches\n    i  Float_t\n    x  Float_t\n";
  const q7test::run_result ls = q7root("ls subdir-tree.root");
  EXPECT_EQ(ls.status, 0) << ls.err;
  EXPECT_EQ(ls.out, "d\n" + branches);
  const q7test::run_result ls_long = q7root("ls -l subdir-tree.root");
  EXPECT_EQ(ls_long.status, 0) << ls_long.err;
  EXPECT_EQ(ls_long.out.substr(ls_long.out.find('\n') + 1), branches);
}

// What add cannot write is refused with a message, never an abort: a key whose name holds '/'
// (it would become a path), and trees whose entries together pass 2^63 - 1.
TEST(Q7rootTrees, AddRefusesWhatItCannotWrite) {
  const std::string dir = q7root_test::sample_folder();
  {
    rootio::file f(dir + "/slash.root", "", 1);
    rootio::ttree_model t;
    t.name = "a/b";
    t.title = "a name with a slash";
    f.add(0, {rootio::ttree_object(t)});
    f.finish();
  }
  const q7test::run_result slash = q7root("add -f slash-sum.root slash.root");
  EXPECT_EQ(slash.status, 2);
  EXPECT_NE(slash.err.find("key a/b has a '/' in its name"), std::string::npos) << slash.err;
  {
    // a tree without branches that says it has 2^62 entries: twice that does not fit
    rootio::file f(dir + "/huge.root", "", 1);
    rootio::ttree_model t;
    t.name = "t";
    t.entries = std::int64_t{1} << 62;
    f.add(0, {rootio::ttree_object(t)});
    f.finish();
  }
  const q7test::run_result huge = q7root("add -f huge-sum.root huge.root huge.root huge.root");
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.err.find("more than 2^63 - 1 entries"), std::string::npos) << huge.err;
}

// A tree of every kind the writer makes, read back by print --json: a counted array, a fixed
// one of two dimensions, an unsigned value at its largest, a signed char, a leaf list (one
// column per leaf; a zero of negative sign keeps it), a vector and a string.
TEST(Q7rootTrees, EveryKindWrittenReadsBack) {
  const std::string dir = q7root_test::sample_folder();
  {
    TFile f((dir + "/kinds.root").c_str(), "RECREATE", "", 1);
    TTree t("t", "every kind written");
    Int_t n = 0;
    Float_t px[4];
    Double_t fixed[2][3];
    UInt_t u = 0;
    Char_t c = 0;
    struct {
      Float_t x;
      Float_t y;
      Int_t k;
    } point;
    std::vector<float> v;
    std::string s;
    t.Branch("n", &n, "n/I", 64);
    t.Branch("px", px, "px[n]/F", 64);
    t.Branch("fixed", fixed, "fixed[2][3]/D", 64);
    t.Branch("u", &u, "u/i", 64);
    t.Branch("c", &c, "c/B", 64);
    t.Branch("point", &point, "x/F:y/F:k/I", 64);
    t.Branch("v", &v, 64);
    t.Branch("s", &s, 64);
    for (int e = 0; e < 3; ++e) {
      n = e;
      for (int i = 0; i < n; ++i) {
        px[i] = static_cast<Float_t>(e) * 1.5F - static_cast<Float_t>(i);
      }
      for (int i = 0; i < 6; ++i) {
        fixed[i / 3][i % 3] = e + i * 0.25;
      }
      u = 4294967295U - static_cast<UInt_t>(e);
      c = static_cast<Char_t>(-e);
      point = {static_cast<Float_t>(e) * 0.5F, static_cast<Float_t>(e) * -0.5F, e};
      v.assign(static_cast<std::size_t>(e), static_cast<float>(e) * 2.0F);
      s = std::string(static_cast<std::size_t>(e), 'a');
      t.Fill();
    }
    f.Write();
  }
  {
    // and with ROOT's calls: the leaf list into a struct of its leaves, the rest as written
    TFile f((dir + "/kinds.root").c_str());
    TTree* t = f.Get<TTree>("t");
    ASSERT_NE(t, nullptr);
    struct {
      Float_t x;
      Float_t y;
      Int_t k;
    } point{};
    Double_t fixed[2][3];
    Float_t px[4] = {0, 0, 0, 0};
    UInt_t u = 0;
    std::vector<float>* v = nullptr;
    EXPECT_EQ(t->SetBranchAddress("point", &point), TTree::kMatch);
    EXPECT_EQ(t->SetBranchAddress("fixed", fixed), TTree::kMatch);
    EXPECT_EQ(t->SetBranchAddress("px", px), TTree::kMatch);
    EXPECT_EQ(t->SetBranchAddress("u", &u), TTree::kMatch);
    EXPECT_EQ(t->SetBranchAddress("v", &v), TTree::kMatch);
    ASSERT_GT(t->GetEntry(2), 0);
    EXPECT_EQ(point.x, 1.0F);
    EXPECT_EQ(point.y, -1.0F);
    EXPECT_EQ(point.k, 2);
    EXPECT_EQ(fixed[1][2], 3.25);
    EXPECT_EQ(px[0], 3.0F);
    EXPECT_EQ(px[1], 2.0F);
    EXPECT_EQ(u, 4294967293U);
    EXPECT_EQ(*v, (std::vector<float>{4.0F, 4.0F}));
  }
  const q7test::run_result r = q7root("print kinds.root t --json");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "{\"file\": \"kinds.root\", \"tree\": \"t\", \"entries\": 3, \"branches\": [{\"name\": "
      "\"n\", \"type\": \"Int_t\"}, {\"name\": \"px\", \"type\": \"Float_t[n]\"}, {\"name\": "
      "\"fixed\", \"type\": \"Double_t[2][3]\"}, {\"name\": \"u\", \"type\": \"UInt_t\"}, "
      "{\"name\": \"c\", \"type\": \"Char_t\"}, {\"name\": \"point.x\", \"type\": \"Float_t\"}, "
      "{\"name\": \"point.y\", \"type\": \"Float_t\"}, {\"name\": \"point.k\", \"type\": "
      "\"Int_t\"}, {\"name\": \"v\", \"type\": \"vector<float>\"}, {\"name\": \"s\", \"type\": "
      "\"string\"}], \"columns\": {\"n\": [0, 1, 2], \"px\": [[], [1.5], [3,2]], \"fixed\": "
      "[[[0,0.25,0.5],[0.75,1,1.25]], [[1,1.25,1.5],[1.75,2,2.25]], "
      "[[2,2.25,2.5],[2.75,3,3.25]]], \"u\": [4294967295, 4294967294, 4294967293], \"c\": [0, "
      "-1, -2], \"point.x\": [0, 0.5, 1], \"point.y\": [-0, -0.5, -1], \"point.k\": [0, 1, 2], "
      "\"v\": [[], [2], [4,4]], \"s\": [\"\", \"a\", \"aa\"]}}\n");
}
