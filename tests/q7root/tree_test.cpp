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
