// Trees written basket by basket and read back: every leaf type across several baskets, the
// basket size rule, an empty tree, a TNtuple of three columns, the leaf lists refused, and the
// structural check on trees of the older layout (TTree 19, TBranch 12) and on damaged tables.
#include "TChain.h"
#include "TFile.h"
#include "TNtuple.h"
#include "TNtupleD.h"
#include "TTree.h"
#include "check.h"
#include "compress.h"
#include "file.h"
#include "program_runner.h"
#include "reader.h"
#include "ttree_reader.h"
#include "ttree_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rows = std::vector<std::vector<rootio::tree_value>>;

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) {
    s += "  " + l + "\n";
  }
  return s;
}

/// Every entry of a tree, read back by the library's reader; the tree's model beside.
rows read_rows(const std::string& path, const std::string& name, rootio::ttree_model* model,
               std::string* error = nullptr) {
  const rootio::reader file(path);
  EXPECT_TRUE(file.ok()) << file.error();
  const rootio::key_info* k = file.find(name);
  EXPECT_NE(k, nullptr) << name;
  if (k == nullptr) {
    return {};
  }
  rootio::ttree_reader tree(file, *k);
  rows out;
  std::vector<rootio::tree_value> row;
  while (tree.next(row)) {
    out.push_back(row);
  }
  if (error != nullptr) {
    *error = tree.error();
  } else {
    EXPECT_TRUE(tree.ok()) << tree.error();
  }
  if (model != nullptr) {
    *model = tree.tree();
  }
  return out;
}

/// The headers of a branch's baskets, as they lie in the file.
std::vector<rootio::basket_info> baskets(const std::string& path, const std::string& tree_name,
                                         std::size_t branch) {
  const rootio::reader file(path);
  const rootio::ttree_reader tree(file, *file.find(tree_name));
  std::vector<rootio::basket_info> out;
  for (std::size_t i = 0; i < static_cast<std::size_t>(tree.tree().branches[branch].write_basket);
       ++i) {
    rootio::basket_info b;
    std::string error;
    EXPECT_TRUE(tree.read_basket_header(branch, i, b, error)) << error;
    out.push_back(b);
  }
  return out;
}

class capture_stderr {
public:
  capture_stderr() : _old(std::cerr.rdbuf(_buf.rdbuf())) {}
  ~capture_stderr() { std::cerr.rdbuf(_old); }
  capture_stderr(const capture_stderr&) = delete;
  capture_stderr& operator=(const capture_stderr&) = delete;
  std::string str() const { return _buf.str(); }

private:
  std::ostringstream _buf;
  std::streambuf* _old;
};

} // namespace

// Five leaf types in baskets of 300 bytes: each branch spans several baskets, written while
// the tree fills; every value comes back as it went in, and check finds the file sound.
TEST(TTree, EveryLeafTypeReadBackAcrossBaskets) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "types.root";
  constexpr int n = 1000;
  {
    TFile f(path.c_str(), "RECREATE");
    TTree t("t", "leaf types");
    Int_t i = 0;
    Long64_t l = 0;
    Float_t x = 0;
    Double_t d = 0;
    Bool_t o = false;
    ASSERT_NE(t.Branch("i", &i, "i/I", 300), nullptr);
    ASSERT_NE(t.Branch("l", &l, "l/L", 300), nullptr);
    ASSERT_NE(t.Branch("x", &x, "x/F", 300), nullptr);
    ASSERT_NE(t.Branch("d", &d, "d/D", 300), nullptr);
    TBranch* bo = t.Branch("o", &o, "o/O", 300);
    ASSERT_NE(bo, nullptr);
    for (int k = 0; k < n; ++k) {
      i = 7 * k - 3000;
      l = (k % 2 == 0 ? 1 : -1) * (Long64_t{1} << 40) + k;
      x = static_cast<Float_t>(k) * 0.25F - 3.0F;
      d = k / 3.0;
      o = k % 3 == 0;
      t.Fill();
    }
    EXPECT_EQ(t.GetEntries(), n);
    EXPECT_GT(t.GetBranch("d")->GetWriteBasket(), 20) << "baskets go to the file as they fill";
    EXPECT_GT(bo->GetWriteBasket(), 2);
    f.Write();
  }
  rootio::ttree_model m;
  const rows got = read_rows(path, "t", &m);
  ASSERT_EQ(got.size(), static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    const auto& r = got[static_cast<std::size_t>(k)];
    EXPECT_EQ(r[0].i, 7 * k - 3000);
    EXPECT_EQ(r[1].i, (k % 2 == 0 ? 1 : -1) * (std::int64_t{1} << 40) + k);
    EXPECT_EQ(r[2].d, static_cast<double>(static_cast<float>(k) * 0.25F - 3.0F));
    EXPECT_EQ(r[3].d, k / 3.0);
    EXPECT_EQ(r[4].i, k % 3 == 0 ? 1 : 0);
  }
  const char* titles[] = {"i/I", "l/L", "x/F", "d/D", "o/O"};
  const char* leaves[] = {"TLeafI", "TLeafL", "TLeafF", "TLeafD", "TLeafO"};
  ASSERT_EQ(m.branches.size(), 5U);
  for (std::size_t b = 0; b < 5; ++b) {
    const auto& br = m.branches[b];
    SCOPED_TRACE(br.name);
    EXPECT_EQ(br.title, titles[b]);
    EXPECT_STREQ(br.leaves[0].kind->cls.name, leaves[b]);
    EXPECT_EQ(br.entries, n);
    EXPECT_EQ(br.basket_entry[static_cast<std::size_t>(br.write_basket)], n);
    EXPECT_GT(br.basket_bytes.size(), static_cast<std::size_t>(br.write_basket));
  }
  const rootio::check_report r = rootio::check_file(path);
  EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
  EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
}

// ROOT's rule: a basket record takes at most the basket size (32000 bytes by default), key
// header included, and a new basket starts when the next value would not fit: 7983 floats
// beside the 65 bytes of the header of branch "x" of tree "t".
TEST(TTree, BasketsTakeAtMostTheBasketSize) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "sizes.root";
  {
    TFile f(path.c_str(), "RECREATE", "", 0);
    TTree t("t", "");
    Float_t x = 0;
    Double_t y = 0;
    t.Branch("x", &x, "x/F");
    t.Branch("y", &y, "y/D", 1000);
    for (int k = 0; k < 20000; ++k) {
      x = static_cast<Float_t>(k);
      y = k;
      t.Fill();
    }
    EXPECT_EQ(t.GetBranch("x")->GetWriteBasket(), 2);
    f.Write();
  }
  const auto xs = baskets(path, "t", 0);
  ASSERT_EQ(xs.size(), 3U);
  EXPECT_EQ(xs[0].header.keylen(), 65);
  EXPECT_EQ(xs[0].header.nevbuf, 7983);
  EXPECT_EQ(xs[0].header.nbytes, 65 + 7983 * 4); // stored raw: the file's setting is 0
  EXPECT_EQ(xs[1].first, 7983);
  EXPECT_EQ(xs[2].header.nevbuf, 20000 - 2 * 7983);
  for (const auto& b : baskets(path, "t", 1)) {
    EXPECT_LE(b.header.last, 1000);
    if (b.first + b.count < 20000) {
      EXPECT_GT(b.header.last + 8, 1000) << "basket " << b.first << " had room for one more";
    }
  }
}

// A tree without entries has its branches and no basket; a TNtuple's columns are float
// branches titled by their bare names, in the order of the list, a TNtupleD's double ones.
TEST(TTree, EmptyTreeAndNtupleOfThreeColumns) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "small.root";
  {
    TFile f(path.c_str(), "RECREATE");
    TTree empty("empty", "no entries");
    Int_t i = 0;
    Double_t d = 0;
    empty.Branch("i", &i, "i/I");
    empty.Branch("d", &d, "d/D");
    TNtuple nt("nt", "three columns", "px:py:pz");
    EXPECT_EQ(nt.GetNvar(), 3);
    nt.Fill(1.5F, -2.0F, 3.25F);
    const Float_t row[] = {4.0F, 5.0F, 6.0F};
    nt.Fill(row);
    nt.Fill(7.0F);
    TNtupleD ntd("ntd", "doubles", "a:b");
    ntd.Fill(0.1, 1e300);
    const Double_t drow[] = {-1.0 / 3, 5e-324};
    ntd.Fill(drow);
    f.Write();
  }
  rootio::ttree_model m;
  EXPECT_TRUE(read_rows(path, "empty", &m).empty());
  EXPECT_EQ(m.entries, 0);
  ASSERT_EQ(m.branches.size(), 2U);
  EXPECT_EQ(m.branches[0].write_basket, 0);
  const rows got = read_rows(path, "nt", &m);
  EXPECT_TRUE(m.ntuple);
  ASSERT_EQ(m.branches.size(), 3U);
  const char* names[] = {"px", "py", "pz"};
  for (std::size_t b = 0; b < 3; ++b) {
    EXPECT_EQ(m.branches[b].name, names[b]);
    EXPECT_EQ(m.branches[b].title, names[b]);
    EXPECT_STREQ(m.branches[b].leaves[0].kind->cls.name, "TLeafF");
  }
  const double want[3][3] = {{1.5, -2.0, 3.25}, {4, 5, 6}, {7, 0, 0}};
  ASSERT_EQ(got.size(), 3U);
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_EQ(got[r][c].d, want[r][c]) << r << "," << c;
    }
  }
  const rows doubles = read_rows(path, "ntd", &m);
  EXPECT_TRUE(m.ntuple && m.ntupled);
  ASSERT_EQ(m.branches.size(), 2U);
  EXPECT_EQ(m.branches[1].title, "b");
  EXPECT_STREQ(m.branches[1].leaves[0].kind->cls.name, "TLeafD");
  ASSERT_EQ(doubles.size(), 2U);
  EXPECT_EQ(doubles[0][0].d, 0.1);
  EXPECT_EQ(doubles[0][1].d, 1e300);
  EXPECT_EQ(doubles[1][0].d, -1.0 / 3);
  EXPECT_EQ(doubles[1][1].d, 5e-324);
  const rootio::reader file(path);
  EXPECT_EQ(file.find("nt")->class_name, "TNtuple");
  EXPECT_EQ(file.find("ntd")->class_name, "TNtupleD");
  const rootio::check_report r = rootio::check_file(path);
  EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
  EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
}

// TTree::Write stores the tree alone, its last baskets first; the file is complete at once, and
// its Close adds nothing.
TEST(TTree, WriteStoresTheTreeWithItsLastBaskets) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "alone.root";
  {
    TFile f(path.c_str(), "RECREATE");
    TTree t("t", "");
    Int_t i = 0;
    t.Branch("i", &i, "i/I");
    for (i = 0; i < 10; ++i) {
      t.Fill();
    }
    EXPECT_EQ(t.GetBranch("i")->GetWriteBasket(), 0);
    EXPECT_GT(t.Write(), 0);
    EXPECT_EQ(t.GetBranch("i")->GetWriteBasket(), 1);
    EXPECT_EQ(read_rows(path, "t", nullptr).size(), 10U) << "complete before the Close";
    f.Close();
  }
  const rootio::reader file(path);
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_EQ(file.top().keys.size(), 1U);
  EXPECT_EQ(file.top().keys[0].cycle, 1);
  EXPECT_EQ(read_rows(path, "t", nullptr).size(), 10U);
}

// TTree::Write writes into the tree's own directory whichever is current, under the name given;
// a tree in memory is not written, and the line on standard error says why.
TEST(TTree, WriteGoesToTheTreesOwnDirectory) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "own-dir.root";
  {
    TFile f(path.c_str(), "RECREATE");
    f.mkdir("d")->cd();
    TTree t("t", "in d");
    Int_t i = 0;
    t.Branch("i", &i, "i/I", 100);
    for (i = 0; i < 40; ++i) {
      t.Fill();
    }
    f.cd();
    EXPECT_GT(t.Write("renamed"), 0);
    EXPECT_EQ(read_rows(path, "d/renamed", nullptr).size(), 40U) << "complete before the Close";
    t.SetDirectory(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.Write(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in <TTree::Write>: tree t is in no file opened for writing: it has not been "
              "written; make it while a file opened with \"RECREATE\" or \"NEW\" is the current "
              "directory, or move it there with SetDirectory\n");
  }
  const rootio::reader file(path);
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_EQ(file.top().keys.size(), 1U) << "only d at the top";
  EXPECT_EQ(read_rows(path, "d/renamed", nullptr).size(), 40U);
  const rootio::check_report r = rootio::check_file(path);
  EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
  EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
}

// A tree made while no file is open keeps its full baskets in memory; moved into a file, it
// writes them there, in order, before the rest.
TEST(TTree, TreeMadeInMemoryWritesItsBasketsWhenMovedIntoAFile) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "moved.root";
  TTree t("t", "made in memory");
  Int_t i = 0;
  t.Branch("i", &i, "i/I", 100);
  for (i = 0; i < 50; ++i) {
    t.Fill();
  }
  EXPECT_EQ(t.GetBranch("i")->GetWriteBasket(), 0) << "no file: nothing written";
  {
    TFile f(path.c_str(), "RECREATE");
    t.SetDirectory(&f);
    for (i = 50; i < 60; ++i) {
      t.Fill();
    }
    EXPECT_GE(t.GetBranch("i")->GetWriteBasket(), 6);
    f.Write();
  }
  const rows got = read_rows(path, "t", nullptr);
  ASSERT_EQ(got.size(), 60U);
  for (std::size_t k = 0; k < 60; ++k) {
    EXPECT_EQ(got[k][0].i, static_cast<std::int64_t>(k));
  }
  EXPECT_TRUE(rootio::check_file(path).problems.empty());
}

// Leaf lists beyond one plain value, names taken twice and branches after the first entry are
// refused with a line that says why; the tree stays as it was.
TEST(TTree, BranchRefusesWhatItCannotWrite) {
  struct refusal {
    const char* name;
    const char* leaflist;
    const char* why;
  };
  const std::string long_name(31995, 'z');
  const refusal cases[] = {
      {"q", "q/Q", "leaf 'q' has type 'Q', which is not a type of ROOT's"},
      {"d32", "d32/d", "which ROOT has (Long_t, ULong_t, Double32_t, Float16_t) and this writer"},
      {"ab", "ab/FF", "has type 'FF', which is not one letter"},
      {"two", "a/F:a/I", "leaf 'a' is named twice in leaf list 'a/F:a/I'"},
      {"p", "p[k]/F", "the count 'k' of leaf 'p' is no leaf of the tree"},
      {"p", "p[x]/F", "the count 'x' of leaf 'p' is not one integer"},
      {"p", "p[3][n]/F", "only the first dimension may be a count"},
      {"z", "z[0]/D", "has a dimension of 0"},
      {"z", "z[2]/D:w/F:", "leaf '' has no name"},
      {"z", "z[/D", "a dimension that is not [N] or [count]"},
      {"c", "c[4]/C", "a C string has none"},
      {"v", "n/I:v[n]/F", "leaf 'v' varies in size (a counted array or a C string) beside other"},
      {"x", "x/F", "has a branch of that name already"},
      {"", "y/F", "needs a name"},
      {long_name.c_str(), "z/F", "more than a basket's key can hold"},
  };
  TTree t("refusals", "");
  Float_t x = 0;
  ASSERT_NE(t.Branch("x", &x, "x"), nullptr) << "no type: a float, as in ROOT";
  Int_t n = 0;
  ASSERT_NE(t.Branch("n", &n, "n/I"), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaflist);
    capture_stderr err;
    EXPECT_EQ(t.Branch(c.name, &x, c.leaflist), nullptr);
    EXPECT_NE(err.str().find(c.why), std::string::npos) << err.str();
    EXPECT_EQ(err.str().rfind("Error in <TTree::Branch>: tree refusals, branch", 0), 0U);
  }
  t.Fill();
  capture_stderr err;
  EXPECT_EQ(t.Branch("late", &x, "late/F"), nullptr);
  EXPECT_NE(err.str().find("add branches before the first Fill"), std::string::npos);
  EXPECT_EQ(t.GetNbranches(), 2);
  // a TNtuple's list: the columns before a name given twice or left empty stay
  for (const char* list : {"a:b:a:c", "a:b::c"}) {
    capture_stderr nt_err;
    TNtuple nt("bad", "", list);
    EXPECT_EQ(nt.GetNvar(), 2) << list;
    EXPECT_NE(nt_err.str().find("; the ntuple keeps the 2 columns before"), std::string::npos)
        << nt_err.str();
  }
}

namespace {

// A tree as ROOT 6.08 lays it out (TTree 19, TBranch 12, baskets numbered by their cycle),
// written through the tree writer, with its model changed by damage before its key is written;
// write_tree false leaves only the baskets.
void write_old_layout(const std::string& path,
                      const std::function<void(rootio::ttree_model&)>& damage,
                      bool write_tree = true) {
  rootio::file out(path, "", 1);
  rootio::ttree_writer w("old", "ROOT 6.08 layout", false);
  w.add_branch("n", *rootio::leaf_kind_of('I'), 200);
  w.add_branch("e", *rootio::leaf_kind_of('D'), 200);
  std::int16_t cycle = 0;
  w.set_sink(
      [&](rootio::tbasket_header& h, const std::vector<std::uint8_t>& data) {
        const auto stored = rootio::compress_payload(data, 1);
        h.datime = 1;
        h.cycle = cycle++;
        h.seek_pdir = rootio::file_begin;
        h.nbytes = h.keylen() + static_cast<std::int32_t>(stored.size());
        return out.write_unlisted(h.nbytes, [&](std::int64_t at) {
          h.seek_key = at;
          rootio::wbuffer b;
          rootio::write_tbasket_header(b, h);
          b.bytes(stored);
          return b.take();
        }) >= 0;
      },
      1);
  for (std::int32_t k = 0; k < 200; ++k) {
    const double e = k * 1.5;
    w.set(0, &k);
    w.set(1, &e);
    w.end_entry();
  }
  w.flush();
  rootio::ttree_model m = w.model();
  m.version = 19;
  for (auto& b : m.branches) {
    b.version = 12;
  }
  damage(m);
  if (write_tree) {
    out.write({rootio::ttree_object(m)});
  }
  out.close();
}

} // namespace

// Baskets are found through their branches: in a sound file of the older layout check accepts
// them (their fKeylen counts their own 19 bytes; no keys list names them), and each damage to
// the branch's tables is named, by check and by the reader.
TEST(TTree, CheckFollowsTheBranchesToTheirBaskets) {
  struct damage_case {
    const char* name;
    std::function<void(rootio::ttree_model&)> damage;
    const char* problem; ///< "" for none
    const char* reading; ///< what the reader says, "" when it reads every entry
  };
  const damage_case cases[] = {
      {"sound", [](rootio::ttree_model&) {}, "", ""},
      {"size", [](rootio::ttree_model& m) { m.branches[1].basket_bytes[2] += 8; },
       "tree 'old', branch 'e', basket 2 at ", "fNbytes"},
      {"seek", [](rootio::ttree_model& m) { m.branches[0].basket_seek[1] += 4; },
       "branch 'n', basket 1 at", "basket 1 at"},
      {"entries", [](rootio::ttree_model& m) { m.branches[0].basket_entry[1] += 3; },
       "branch 'n', basket 0 at 656: fNevBuf 33, the branch's fBasketEntry gives it 36",
       "basket 0 at 656: holds 132 bytes, too few for its 36 entries of 4 bytes"},
      {"gap", [](rootio::ttree_model& m) { m.branches[1].basket_entry[0] = 1; },
       "branch 'e': basket 0 holds the entries [1, 16), but the baskets before end at entry 0",
       "basket 0 holds the entries [1, 16)"},
  };
  const q7test::scratch_folder dir("ttree-test");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string(c.name) + ".root");
    write_old_layout(path, c.damage);
    const rootio::check_report r = rootio::check_file(path);
    if (*c.problem == '\0') {
      EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
      EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
    } else {
      ASSERT_FALSE(r.problems.empty());
      EXPECT_NE(joined(r.problems).find(c.problem), std::string::npos) << joined(r.problems);
    }
    rootio::ttree_model m;
    std::string error;
    const rows got = read_rows(path, "old", &m, &error);
    EXPECT_EQ(m.version, 19);
    EXPECT_EQ(m.branches.at(0).version, 12);
    if (*c.reading == '\0') {
      EXPECT_EQ(error, "");
      ASSERT_EQ(got.size(), 200U);
      EXPECT_EQ(got[199][0].i, 199);
      EXPECT_EQ(got[199][1].d, 199 * 1.5);
    } else {
      EXPECT_NE(error.find(c.reading), std::string::npos) << error;
      EXPECT_EQ(error.rfind(path + ": tree 'old', branch '", 0), 0U) << error;
    }
  }
  // baskets whose tree was never written: data no reader finds, worth a warning
  const std::string path = dir / "orphans.root";
  write_old_layout(
      path, [](rootio::ttree_model&) {}, false);
  const rootio::check_report r = rootio::check_file(path);
  EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
  ASSERT_FALSE(r.warnings.empty());
  EXPECT_EQ(r.warnings[0], "basket 'e' of tree 'old' at 266: no branch of a listed tree names it");
  EXPECT_EQ(r.warnings.size(), 20U) << joined(r.warnings); // 6 of n, 14 of e
}

// A tree record damaged anywhere, one byte at a time: reading it ends, with the rows it holds or
// one error naming the file and the tree, and never reads more entries than the tree claims.
TEST(TTree, DamagedTreeRecordEndsInRowsOrOneError) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "plain.root";
  {
    TFile f(path.c_str(), "RECREATE", "", 0);
    TTree t("t", "");
    Int_t i = 0;
    Double_t d = 0;
    t.Branch("i", &i, "i/I", 100);
    t.Branch("d", &d, "d/D", 100);
    for (i = 0; i < 40; ++i) {
      d = i * 0.5;
      t.Fill();
    }
    f.Write();
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> sound(std::istreambuf_iterator<char>(in), {});
  const rootio::reader file(path);
  const rootio::key_info* k = file.find("t");
  ASSERT_NE(k, nullptr);
  const auto from = static_cast<std::size_t>(k->seek_key + k->keylen);
  const auto to = static_cast<std::size_t>(k->seek_key + k->nbytes);
  std::size_t failed = 0;
  for (std::size_t at = from; at < to; ++at) {
    for (const std::uint8_t v : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
      std::vector<std::uint8_t> bytes = sound;
      bytes[at] = v;
      const rootio::reader damaged("damaged.root", std::move(bytes));
      const rootio::key_info* dk = damaged.find("t");
      if (!damaged.ok() || dk == nullptr) {
        continue;
      }
      rootio::ttree_reader tree(damaged, *dk);
      std::vector<rootio::tree_value> row;
      std::int64_t n = 0;
      while (tree.next(row)) {
        ++n;
      }
      ASSERT_LE(n, std::max<std::int64_t>(tree.tree().entries, 0)) << "byte " << at;
      if (!tree.ok()) {
        ++failed;
        EXPECT_EQ(tree.error().rfind("damaged.root: ", 0), 0U) << tree.error();
      }
    }
  }
  EXPECT_GT(failed, 100U) << "most damage is seen";
}

namespace {

// A tree laid out as uproot writes one: its baskets first, stored raw with cycle 0, then the
// tree with every class name spelled in full (no back-references), fCompress 0 and fBaskets
// empty; branches i/I, f/F, d/D of 5 entries in 2 baskets (3 and 2). branch_class names the
// class the branches' tags spell.
void write_uproot_layout(const std::string& path, const char* branch_class = "TBranch") {
  rootio::file out(path, "", 0);
  struct column {
    const char* name;
    char code;
  };
  const column columns[] = {{"i", 'I'}, {"f", 'F'}, {"d", 'D'}};
  std::vector<rootio::tbranch_model> branches;
  for (const column& c : columns) {
    const rootio::leaf_kind& kind = *rootio::leaf_kind_of(c.code);
    rootio::tbranch_model b;
    b.name = c.name;
    b.title = std::string(c.name) + "/" + c.code;
    b.compress = 0;
    b.entries = b.entry_number = 5;
    b.write_basket = 2;
    rootio::tleaf_model leaf;
    leaf.kind = &kind;
    leaf.name = leaf.title = c.name;
    leaf.len_type = kind.size;
    b.leaves.push_back(leaf);
    b.basket_bytes.assign(10, 0);
    b.basket_entry.assign(10, 0);
    b.basket_seek.assign(10, 0);
    b.basket_entry[1] = 3;
    b.basket_entry[2] = 5;
    for (int basket = 0; basket < 2; ++basket) {
      rootio::wbuffer data;
      for (int k = basket * 3; k < (basket == 0 ? 3 : 5); ++k) {
        if (c.code == 'I') {
          data.i32(k + 1);
        } else if (c.code == 'F') {
          data.f32(static_cast<float>(k) + 0.5F);
        } else {
          data.f64(10.0 * (k + 1));
        }
      }
      rootio::tbasket_header h;
      h.branch = c.name;
      h.tree = "t";
      h.datime = 1;
      h.seek_pdir = rootio::file_begin;
      h.buffer_size = 32000;
      h.nevbuf_size = kind.size;
      h.nevbuf = basket == 0 ? 3 : 2;
      h.objlen = static_cast<std::int32_t>(data.size());
      h.last = h.keylen() + h.objlen;
      h.nbytes = h.last;
      const std::int64_t at = out.write_unlisted(h.nbytes, [&](std::int64_t seek) {
        h.seek_key = seek;
        rootio::wbuffer b2;
        rootio::write_tbasket_header(b2, h);
        b2.bytes(data.data());
        return b2.take();
      });
      const auto n = static_cast<std::size_t>(basket);
      b.basket_seek[n] = at;
      b.basket_bytes[n] = h.nbytes;
      b.tot_bytes += h.nbytes;
      b.zip_bytes += h.nbytes;
    }
    branches.push_back(b);
  }
  rootio::keyed_object o;
  o.class_name = "TTree";
  o.name = "t";
  o.title = "demo tree";
  o.classes = {"TTree",
               "TNamed",
               "TObject",
               "TAttLine",
               "TAttFill",
               "TAttMarker",
               "ROOT::TIOFeatures",
               "TBranch",
               "TLeafI",
               "TLeaf",
               "TLeafF",
               "TLeafD",
               "TList",
               "TSeqCollection",
               "TCollection",
               "TString",
               "TObjArray"};
  o.write = [branches, branch_class](rootio::wbuffer& w) {
    const auto spelled = [&w](const char* cls) {
      w.u32(rootio::new_class_tag);
      w.cstring(cls);
    };
    const auto objarray = [&w](std::uint32_t bits, std::int32_t n) {
      const auto f = w.begin_object(3);
      rootio::write_tobject(w, bits);
      w.string("");
      w.i32(n);
      w.i32(0);
      return f;
    };
    const auto tree = w.begin_object(20);
    rootio::write_tnamed(w, "t", "demo tree", 0x03000008);
    rootio::write_att_line(w, {});
    rootio::write_att_fill(w, {});
    rootio::write_att_marker(w, {});
    std::int64_t tot = 0;
    for (const auto& b : branches) {
      tot += b.tot_bytes;
    }
    for (const std::int64_t v : {std::int64_t{5}, tot, tot, std::int64_t{0}, std::int64_t{0}}) {
      w.u64(static_cast<std::uint64_t>(v));
    }
    w.f64(1.0);
    for (const std::int32_t v : {0, 25, 0, 1000, 0}) {
      w.i32(v);
    }
    for (const std::int64_t v :
         {std::int64_t{1000000000000}, std::int64_t{1000000000000}, std::int64_t{0},
          std::int64_t{-300000000}, std::int64_t{-30000000}, std::int64_t{1000000}}) {
      w.u64(static_cast<std::uint64_t>(v));
    }
    w.u8(0);
    w.u8(0);
    rootio::write_tiofeatures(w);
    std::vector<std::uint32_t> refs;
    const auto list = objarray(0x03004000, 3);
    for (const auto& b : branches) {
      const auto p = w.begin_count();
      spelled(branch_class);
      const auto bf = w.begin_object(13);
      rootio::write_tnamed(w, b.name, b.title, 0x03400000);
      rootio::write_att_fill(w, {});
      for (const std::int32_t v : {b.compress, b.basket_size, 0, b.write_basket}) {
        w.i32(v);
      }
      w.u64(5);
      rootio::write_tiofeatures(w);
      for (const std::int32_t v : {0, 10, 0}) {
        w.i32(v);
      }
      for (const std::int64_t v : {b.entries, std::int64_t{0}, b.tot_bytes, b.zip_bytes}) {
        w.u64(static_cast<std::uint64_t>(v));
      }
      w.end_object(objarray(0x03000000, 0));
      const auto leaves = objarray(0x03000000, 1);
      refs.push_back(w.origin() + static_cast<std::uint32_t>(w.size()) + rootio::map_offset);
      const auto lp = w.begin_count();
      spelled(b.leaves[0].kind->cls.name);
      rootio::write_tleaf(w, b.leaves[0]);
      w.end_count(lp);
      w.end_object(leaves);
      w.end_object(objarray(0x03000000, 0)); // fBaskets: none
      w.u8(1);
      for (const auto v : b.basket_bytes) {
        w.i32(v);
      }
      w.u8(1);
      for (const auto v : b.basket_entry) {
        w.u64(static_cast<std::uint64_t>(v));
      }
      w.u8(1);
      for (const auto v : b.basket_seek) {
        w.u64(static_cast<std::uint64_t>(v));
      }
      w.string("");
      w.end_object(bf);
      w.end_count(p);
    }
    w.end_object(list);
    const auto leaves = objarray(0x03000000, 3);
    for (const auto r : refs) {
      w.u32(r);
    }
    w.end_object(leaves);
    w.u32(0);
    w.i32(0);
    w.i32(0);
    for (int k = 0; k < 4; ++k) {
      w.u32(0);
    }
    w.end_object(tree);
  };
  out.write({o});
  out.close();
}

} // namespace

// uproot's spelling of a tree reads back the same: i = 1..5, f = 0.5..4.5, d = 10..50.
TEST(TTree, ReadsUprootsLayout) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "uproot.root";
  write_uproot_layout(path);
  rootio::ttree_model m;
  const rows got = read_rows(path, "t", &m);
  ASSERT_EQ(got.size(), 5U);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(got[k][0].i, static_cast<std::int64_t>(k) + 1);
    EXPECT_EQ(got[k][1].d, static_cast<double>(k) + 0.5);
    EXPECT_EQ(got[k][2].d, 10.0 * static_cast<double>(k + 1));
  }
  EXPECT_EQ(m.branches[0].compress, 0);
  const rootio::check_report r = rootio::check_file(path);
  EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
  EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
}

// A tree whose branches are of another class (TBranchElement: objects, split) is not damaged:
// the reader says it is not flat, and check warns once instead of following its baskets.
TEST(TTree, TreeThatIsNotFlatIsNamedNotBlamed) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "elements.root";
  write_uproot_layout(path, "TBranchElement");
  const rootio::reader file(path);
  const rootio::ttree_reader tree(file, *file.find("t"));
  EXPECT_FALSE(tree.ok());
  EXPECT_TRUE(tree.unsupported());
  EXPECT_EQ(tree.tree().entries, 5);
  EXPECT_EQ(tree.error(), path + ": tree 't': branch 0 is a TBranchElement, not a TBranch of a "
                                 "flat tree; only flat trees (one value per branch) are read");
  const rootio::check_report r = rootio::check_file(path);
  EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
  ASSERT_EQ(r.warnings.size(), 1U) << joined(r.warnings);
  EXPECT_NE(r.warnings[0].find("3 branches of a class or version not read (branch 0: "
                               "TBranchElement version 13 is not read); the tree's baskets are "
                               "not all followed"),
            std::string::npos)
      << r.warnings[0];
}

// A TNtupleD comes back through Get as itself, its columns in GetArgs; a tree read from a file,
// and a TChain, take no new branches and no entries: each call says so and changes nothing.
TEST(TTree, TreesReadFromAFileTakeNoBranchesOrEntries) {
  const q7test::scratch_folder dir("ttree-test");
  const std::string path = dir / "read.root";
  {
    TFile f(path.c_str(), "RECREATE");
    TNtupleD nt("ntd", "doubles", "a:b");
    nt.Fill(0.1, -2.5);
    nt.Fill(1e300, 5e-324);
    TNtuple nf("ntf", "floats", "x");
    nf.Fill(1.5F);
    f.Write();
  }
  TFile f(path.c_str());
  auto* ntd = f.Get<TNtupleD>("ntd");
  ASSERT_NE(ntd, nullptr);
  EXPECT_STREQ(ntd->ClassName(), "TNtupleD");
  ASSERT_EQ(ntd->GetNvar(), 2);
  ASSERT_EQ(ntd->GetEntries(), 2);
  ntd->GetEntry(1);
  EXPECT_EQ(ntd->GetArgs()[0], 1e300);
  EXPECT_EQ(ntd->GetArgs()[1], 5e-324);
  auto* ntf = f.Get<TNtuple>("ntf");
  ASSERT_NE(ntf, nullptr);
  Double_t x = 0;
  {
    capture_stderr err;
    EXPECT_EQ(ntd->Branch("c", &x, "c/D"), nullptr);
    EXPECT_NE(err.str().find("Error in <TTree::Branch>: tree ntd, branch 'c': the tree is read "
                             "from a file"),
              std::string::npos)
        << err.str();
  }
  for (TTree* t : std::initializer_list<TTree*>{ntd, ntf}) {
    capture_stderr err;
    EXPECT_EQ(t->Fill(), -1);
    EXPECT_NE(err.str().find("is read from a file and takes no entries"), std::string::npos)
        << err.str();
    EXPECT_EQ(t->GetEntries(), t == ntd ? 2 : 1);
  }
  {
    capture_stderr err;
    EXPECT_EQ(ntf->Fill(2.5F), -1);
    EXPECT_EQ(ntd->Fill(1.0, 2.0), -1);
  }
  TChain chain("ntd");
  ASSERT_EQ(chain.Add(path.c_str()), 1);
  capture_stderr err;
  EXPECT_EQ(chain.Branch("y", &x, "y/D"), nullptr);
  EXPECT_EQ(chain.Fill(), -1);
  EXPECT_EQ(chain.GetEntries(), 2);
}
