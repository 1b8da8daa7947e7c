// q7root on a file of trees, against tests/q7root/golden/tree_*.out (UPDATE_GOLDEN=1 rewrites
// them): ls -l with the branches, print as TTree::Scan shows a tree and as CSV, an empty tree;
// and a tree damaged in its second basket, whose rows up to there still come out.
#include "TFile.h"
#include "TNtuple.h"
#include "TTree.h"
#include "file.h"
#include "reader.h"
#include "sample_files.h"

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
  const q7test::run_result json = q7root("print trees.root t --json");
  EXPECT_EQ(json.status, 2);
  EXPECT_EQ(json.out, "");
  EXPECT_EQ(json.err, "q7root: trees.root: t is a tree; print --json shows histograms only "
                      "(--csv gives the entries)\n");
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
