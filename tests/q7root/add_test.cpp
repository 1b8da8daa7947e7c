// q7root add: two halves of the sample added give the run over the whole of it; what TH1::Merge
// adds, cell type by cell type, with and without fSumw2; names found in only some inputs; trees'
// entries appended; every refusal leaves the folder as it was; -k.
#include "TFile.h"
#include "TNtuple.h"
#include "TTree.h"
#include "commands.h"
#include "file.h"
#include "hist_ops.h"
#include "root_fixture.h"
#include "sample_files.h"
#include "ttree_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using q7root_test::run_result;

const std::string& folder() { return q7root_test::sample_folder(); }

/// q7root run in this process in the sample folder (or in a folder of it), with the files' clock
/// and UUID pinned so that what add writes repeats.
run_result add_here(const std::vector<std::string>& args, const std::string& where = "") {
  rootio::file_options& o = rootio::default_file_options();
  const rootio::file_options saved = o;
  o.clock = [] { return (12U << 26) | (2U << 22) | (1U << 17) | (12U << 12); };
  o.make_uuid = [] { return rootio::uuid{}; };
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder() + "/" + where);
  std::ostringstream out;
  std::ostringstream err;
  const int status = q7root::run(args, out, err, true);
  std::filesystem::current_path(cwd);
  o = saved;
  run_result r;
  r.status = status;
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The classes add sums, as its messages list them: the histogram classes of the class table.
std::string summed() {
  std::string list;
  for (const rootio::hist_class& row : rootio::hist_classes()) {
    list += (list.empty() ? "" : ", ") + std::string(row.cls.name);
  }
  return list;
}

rootio::histogram read(const std::string& file, const std::string& name) {
  const rootio::reader r(folder() + "/" + file);
  EXPECT_TRUE(r.ok()) << r.error();
  rootio::histogram h;
  std::string error;
  const rootio::key_info* k = r.ok() ? r.find(name) : nullptr;
  EXPECT_TRUE(k != nullptr && r.read_histogram(*k, h, error)) << file << " " << name << error;
  return h;
}

/// A file of the fixture's histograms, in the sample folder.
void write_hists(const std::string& name, const std::vector<fixture::hist_spec>& hists) {
  fixture::file_spec f;
  for (const fixture::hist_spec& h : hists) {
    f.top.records.push_back(fixture::hist_record(h));
  }
  f.classes = fixture::th1_classes(hists.front());
  fixture::build(f).write(folder() + "/" + name);
}

fixture::hist_spec hist(const std::string& name, std::vector<double> cells) {
  fixture::hist_spec h;
  h.name = name;
  h.cells = std::move(cells);
  return h;
}

/// Every entry of a tree, one line per entry, the values as the reader gives them.
std::vector<std::string> rows_of(const std::string& file, const std::string& tree) {
  const rootio::reader r(folder() + "/" + file);
  const rootio::key_info* k = r.ok() ? r.find(tree) : nullptr;
  EXPECT_NE(k, nullptr) << file << " " << tree;
  std::vector<std::string> rows;
  if (k == nullptr) {
    return rows;
  }
  rootio::ttree_reader t(r, *k);
  std::vector<rootio::tree_value> row;
  while (t.next(row)) {
    std::string line;
    for (const rootio::tree_value& v : row) {
      line += std::to_string(v.i) + "/" + std::to_string(v.d) + " ";
    }
    rows.push_back(line);
  }
  EXPECT_TRUE(t.ok()) << t.error();
  return rows;
}

/// A file of a TNtuple "nt" (px:py:pz) of n entries from first on, in baskets of 100 bytes
/// (six values each), and, with a subdirectory name, a TTree "t" of an int and a double there.
void write_ntuple(const std::string& name, int first, int n, const char* subdir = nullptr) {
  TFile f((folder() + "/" + name).c_str(), "RECREATE");
  TNtuple nt("nt", "momenta", "px:py:pz", 100);
  for (int i = first; i < first + n; ++i) {
    nt.Fill(static_cast<Float_t>(i) * 0.5F, static_cast<Float_t>(-i),
            1.0F / static_cast<Float_t>(i + 1));
  }
  Int_t k = 0;
  Double_t e = 0;
  if (subdir != nullptr) {
    f.mkdir(subdir)->cd();
    TTree t("t", "in a folder");
    t.Branch("k", &k, "k/I", 100);
    t.Branch("e", &e, "e/D", 100);
    for (k = 0; k < 20; ++k) {
      e = 1e3 / (k + 1);
      t.Fill();
    }
    f.Write();
    return;
  }
  f.Write();
}

} // namespace

// Two files of a TNtuple over several baskets: the sum's entries are the first file's, then the
// second's, in a TNtuple of the same title and columns; a tree in a subdirectory of only one
// input is copied there; the file checks consistent.
TEST(Add, TreesHaveTheirEntriesAppended) {
  write_ntuple("nt_a.root", 0, 40, "runs");
  write_ntuple("nt_b.root", 100, 25);
  const run_result r = add_here({"add", "-f", "nt_sum.root", "nt_a.root", "nt_b.root"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "nt_sum.root: 0 histograms, 2 trees from 2 files\n");
  EXPECT_EQ(q7root_test::q7root("check nt_sum.root").out, "nt_sum.root: consistent, 0 warnings\n");
  std::vector<std::string> want = rows_of("nt_a.root", "nt");
  const std::vector<std::string> b = rows_of("nt_b.root", "nt");
  ASSERT_EQ(want.size(), 40U);
  ASSERT_EQ(b.size(), 25U);
  want.insert(want.end(), b.begin(), b.end());
  EXPECT_EQ(rows_of("nt_sum.root", "nt"), want);
  EXPECT_EQ(rows_of("nt_sum.root", "runs/t"), rows_of("nt_a.root", "runs/t"));
  const rootio::reader sum(folder() + "/nt_sum.root");
  ASSERT_TRUE(sum.ok()) << sum.error();
  const rootio::key_info* k = sum.find("nt");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->class_name, "TNtuple");
  EXPECT_EQ(k->title, "momenta");
  const rootio::ttree_reader t(sum, *k);
  ASSERT_TRUE(t.ok()) << t.error();
  EXPECT_EQ(t.tree().entries, 65);
  EXPECT_TRUE(t.tree().ntuple);
  ASSERT_EQ(t.tree().branches.size(), 3U);
  EXPECT_GT(t.tree().branches[0].write_basket, 2); // streamed into several baskets
  for (const auto& br : t.tree().branches) {
    EXPECT_EQ(br.title, br.name); // a TNtuple's columns, as TNtuple writes them
    EXPECT_EQ(br.leaves[0].kind->code, 'F');
  }
  // what a person sees: the rows of the first file, then of the second, numbered on
  const std::string csv = q7root_test::q7root("print nt_sum.root nt --csv").out;
  const std::string a_csv = q7root_test::q7root("print nt_a.root nt --csv").out;
  EXPECT_EQ(csv.substr(0, a_csv.size()), a_csv);
  EXPECT_NE(csv.find("\n40,50,-100,"), std::string::npos) << csv;
  EXPECT_EQ(csv.substr(csv.rfind('\n', csv.size() - 2) + 1, 4), "64,6");
}

// A basket found damaged only while the entries are appended: status 2, the basket named, and
// no output, neither under its name nor beside it.
TEST(Add, ADamagedBasketWritesNothing) {
  write_ntuple("nt_ok.root", 0, 40);
  std::string bytes = q7root_test::slurp(folder() + "/nt_ok.root");
  std::int64_t seek = 0;
  {
    const rootio::reader file(folder() + "/nt_ok.root");
    const rootio::ttree_reader tree(file, *file.find("nt"));
    ASSERT_TRUE(tree.ok()) << tree.error();
    seek = tree.tree().branches[1].basket_seek[2];
  }
  bytes.replace(static_cast<std::size_t>(seek) + 26 + 8 + 1, 7, "TBusket");
  q7root_test::spit(folder() + "/nt_damaged.root", bytes);
  const q7test::scratch_folder& files = q7root_test::sample_files();
  const std::vector<std::string> before = files.names();
  for (const char* keep : {"", "-k"}) {
    std::vector<std::string> args = {"add", "nt_bad_sum.root", "nt_ok.root", "nt_damaged.root"};
    if (*keep != '\0') {
      args.insert(args.begin() + 1, keep);
    }
    const run_result r = add_here(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "q7root: nt_damaged.root: tree 'nt', branch 'py', basket 2 at " +
                         std::to_string(seek) +
                         ": the record there is a TBusket, not a TBasket (met while its entries "
                         "were appended; q7root check nt_damaged.root examines the file); nothing "
                         "written\n");
    EXPECT_EQ(files.names(), before);
  }
}

// The sample's first 600 events and the rest, each written as a run over them, added: every
// count and cell as one run over all events gives; the float sums are the two files' sums added (as
// hadd adds them), which differ from the one run's only by the rounding of a sum taken in another
// order: at most n * eps * (sum of |terms|), with sum |x| <= sqrt(n * sum x^2).
TEST(Add, TwoHalvesGiveTheWholeRun) {
  const run_result r = q7root_test::q7root("add sum.root half.root second.root");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "sum.root: 2 histograms from 2 files\n");
  EXPECT_EQ(q7root_test::q7root("check sum.root").out, "sum.root: consistent, 0 warnings\n");
  for (const char* name : {"N_cls", "mu_px"}) {
    SCOPED_TRACE(name);
    const rootio::histogram sum = read("sum.root", name);
    const rootio::histogram whole = read("sample.root", name);
    const rootio::histogram a = read("half.root", name);
    const rootio::histogram b = read("second.root", name);
    EXPECT_GT(a.entries, 0);
    EXPECT_GT(b.entries, 0);
    EXPECT_EQ(sum.class_name, "TH1F");
    EXPECT_EQ(sum.title, whole.title);
    EXPECT_EQ(sum.contents, whole.contents);
    EXPECT_EQ(sum.sumw2, whole.sumw2);
    EXPECT_EQ(sum.entries, whole.entries);
    EXPECT_EQ(sum.tsumw, whole.tsumw);
    EXPECT_EQ(sum.tsumw2, whole.tsumw2);
    EXPECT_EQ(sum.tsumwx, a.tsumwx + b.tsumwx);
    EXPECT_EQ(sum.tsumwx2, a.tsumwx2 + b.tsumwx2);
    const double n = whole.tsumw;
    const double eps = std::numeric_limits<double>::epsilon();
    EXPECT_LE(std::fabs(sum.tsumwx - whole.tsumwx), n * eps * std::sqrt(n * whole.tsumwx2));
    EXPECT_LE(std::fabs(sum.tsumwx2 - whole.tsumwx2), n * eps * whole.tsumwx2);
  }
  // what a person sees: diff finds them equal within a tolerance far below any statistic's
  const run_result diff = q7root_test::q7root("diff --tolerance 1e-12 sum.root sample.root");
  EXPECT_EQ(diff.status, 0) << diff.out;
}

// The 2-D histograms (one weighted, so with fSumw2) and the profile of two parts added: exactly
// the file of all events, as their sums are exact in any order; the y sums and the profile's
// entries per bin included.
TEST(Add, MapsAndProfilesOfTwoPartsGiveTheWhole) {
  const run_result r = q7root_test::q7root("add maps_sum.root maps_a.root maps_b.root");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "maps_sum.root: 3 histograms from 2 files\n");
  const run_result diff = q7root_test::q7root("diff maps_sum.root maps.root");
  EXPECT_EQ(diff.status, 0) << diff.out;
  EXPECT_EQ(diff.out, "");
  EXPECT_EQ(q7root_test::q7root("check maps_sum.root").out,
            "maps_sum.root: consistent, 0 warnings\n");
  const rootio::histogram wmap = read("maps_sum.root", "wmap");
  EXPECT_EQ(wmap.class_name, "TH2D");
  EXPECT_EQ(wmap.sumw2, read("maps.root", "wmap").sumw2);
  EXPECT_FALSE(wmap.sumw2.empty());
  EXPECT_NE(wmap.tsumwxy, 0.0);
  const rootio::histogram prof = read("maps_sum.root", "prof");
  EXPECT_EQ(prof.bin_entries, read("maps.root", "prof").bin_entries);
  EXPECT_EQ(prof.tsumwy2, read("maps.root", "prof").tsumwy2);
  // with a file of other names: those copied beside the sums
  const run_result more =
      q7root_test::q7root("add maps_more.root maps_a.root sample.root maps_b.root");
  EXPECT_EQ(more.out, "maps_more.root: 5 histograms from 3 files\n") << more.err;
  EXPECT_EQ(q7root_test::q7root("ls maps_more.root").out, "map    wmap   prof   N_cls  mu_px\n");
}

// One input written again under the same name: the same bytes as the facade wrote (both pinned
// to one clock and UUID), so nothing of the histograms is lost or changed on the way. The file's
// name is stored in it, so both are made as "run.root" from folders side by side.
TEST(Add, OneInputIsWrittenAsItWas) {
  std::filesystem::create_directories(folder() + "/made");
  std::filesystem::create_directories(folder() + "/copy");
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder() + "/made");
  ASSERT_TRUE(q7root_test::write_sample("run.root", 1200));
  std::filesystem::current_path(cwd);
  const run_result r = add_here({"add", "run.root", "../made/run.root"}, "copy");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(q7root_test::slurp(folder() + "/copy/run.root") ==
              q7root_test::slurp(folder() + "/made/run.root"));
}

// TH1::Merge's rules: cells added in the cell type (a TH1F in float, integer cells held at
// their largest value), fSumw2 added, from |content| for an input without it, an empty input
// skipped, the statistics sums and entries added.
TEST(Add, SumsAsMergeDoes) {
  struct merge_case {
    const char* name;
    fixture::hist_spec a;
    fixture::hist_spec b;
    std::vector<double> cells;
    std::vector<double> sumw2;
  };
  const auto of = [](const char* cls, std::vector<double> cells, std::vector<double> sumw2 = {}) {
    fixture::hist_spec h = hist("h", std::move(cells));
    h.cls = cls;
    h.sumw2 = std::move(sumw2);
    return h;
  };
  fixture::hist_spec empty_with_errors = of("TH1F", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
  empty_with_errors.entries = 0;
  empty_with_errors.tsumw = empty_with_errors.tsumw2 = 0;
  empty_with_errors.tsumwx = empty_with_errors.tsumwx2 = 0;
  const double f24 = 16777216; // 2^24: a float's last whole number with all before it
  const merge_case cases[] = {
      {"Float",
       of("TH1F", {0, f24, 1, 2, 3, 0}),
       of("TH1F", {1, 1, 1, 2, 3, 0}),
       {1, f24, 2, 4, 6, 0},
       {}},
      {"Double",
       of("TH1D", {0, f24, 1, 2, 3, 0}),
       of("TH1D", {1, 1, 1, 2, 3, 0}),
       {1, f24 + 1, 2, 4, 6, 0},
       {}},
      {"Char",
       of("TH1C", {100, 1, 0, 0, 0, -100}),
       of("TH1C", {100, 1, 0, 0, 0, -100}),
       {127, 2, 0, 0, 0, -127},
       {}},
      {"Short",
       of("TH1S", {30000, 1, 0, 0, 0, 0}),
       of("TH1S", {30000, 1, 0, 0, 0, 0}),
       {32767, 2, 0, 0, 0, 0},
       {}},
      {"Int",
       of("TH1I", {2e9, 1, 0, 0, 0, 0}),
       of("TH1I", {2e9, 1, 0, 0, 0, 0}),
       {2147483647, 2, 0, 0, 0, 0},
       {}},
      {"ErrorsInBoth",
       of("TH1D", {1, 2, 3, 0, 0, 1}, {1, 4, 9, 0, 0, 1}),
       of("TH1D", {1, 2, 3, 0, 0, 1}, {0.5, 1, 2, 0, 0, 1}),
       {2, 4, 6, 0, 0, 2},
       {1.5, 5, 11, 0, 0, 2}},
      {"ErrorsAddedAsKept",
       of("TH1D", {1, 2, 3, 0, 0, 1}, {0.1, 126.47085, 0.3, 0, 0, 1}),
       of("TH1D", {1, 2, 3, 0, 0, 1}, {0.2, 126.47085, 0.7, 0, 0, 1}),
       {2, 4, 6, 0, 0, 2},
       {0.1 + 0.2, 126.47085 * 2, 0.3 + 0.7, 0, 0, 2}},
      {"ErrorsInTheFirst",
       of("TH1D", {1, 2, 3, 0, 0, 1}, {1, 4, 9, 0, 0, 1}),
       of("TH1D", {1, 2, 3, 0, 0, -1}),
       {2, 4, 6, 0, 0, 0},
       {2, 6, 12, 0, 0, 2}},
      {"ErrorsInTheSecond",
       of("TH1D", {1, 2, 3, 0, 0, -1}),
       of("TH1D", {1, 2, 3, 0, 0, 1}, {1, 4, 9, 0, 0, 1}),
       {2, 4, 6, 0, 0, 0},
       {2, 6, 12, 0, 0, 2}},
      {"EmptyInputSkipped",
       of("TH1F", {1, 2, 3, 0, 0, 1}),
       empty_with_errors,
       {1, 2, 3, 0, 0, 1},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_hists("a.root", {c.a});
    write_hists("b.root", {c.b});
    const run_result r = add_here({"add", "-f", "ab.root", "a.root", "b.root"});
    ASSERT_EQ(r.status, 0) << r.err;
    const rootio::histogram h = read("ab.root", "h");
    EXPECT_EQ(h.class_name, c.a.cls);
    EXPECT_EQ(h.contents, c.cells);
    EXPECT_EQ(h.sumw2, c.sumw2);
    EXPECT_EQ(h.entries, c.a.entries + c.b.entries);
    EXPECT_EQ(h.tsumw, c.a.tsumw + c.b.tsumw);
    EXPECT_EQ(h.tsumw2, c.a.tsumw2 + c.b.tsumw2);
    EXPECT_EQ(h.tsumwx, c.a.tsumwx + c.b.tsumwx);
    EXPECT_EQ(h.tsumwx2, c.a.tsumwx2 + c.b.tsumwx2);
  }
}

// An input found damaged after its cells went into the sum is refused, not skipped, even with
// -k: the sum would hold part of it. Nothing is written.
TEST(Add, AnInputDamagedAfterItsCellsWereAddedIsRefusedEvenWithKeepGoing) {
  write_hists("good.root", {hist("h", {0, 1, 2, 3, 4, 0})});
  fixture::hist_spec bad = hist("h", {0, 1, 1, 1, 1, 0});
  bad.extra = [](fixture::out& o) { o.i32(7); }; // past the cells, inside the histogram's count
  write_hists("bad.root", {bad});
  std::filesystem::remove(folder() + "/gb.root");
  const run_result r = add_here({"add", "-k", "gb.root", "good.root", "bad.root"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("after part of it was added to the sum; nothing written"), std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(folder() + "/gb.root"));
}

// A histogram found in only some inputs is copied; the output lists every name once, in the
// order they are first met.
TEST(Add, NamesInOnlySomeInputsAreCopied) {
  write_hists("xy.root", {hist("x", {0, 1, 0, 0, 0, 0}), hist("y", {0, 0, 1, 0, 0, 0})});
  write_hists("yz.root", {hist("y", {0, 0, 2, 0, 0, 0}), hist("z", {0, 0, 0, 3, 0, 0})});
  const run_result r = add_here({"add", "xyz.root", "xy.root", "yz.root"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "xyz.root: 3 histograms from 2 files\n");
  EXPECT_EQ(q7root_test::q7root("ls xyz.root").out, "x  y  z\n");
  EXPECT_EQ(read("xyz.root", "x").contents, (std::vector<double>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(read("xyz.root", "y").contents, (std::vector<double>{0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(read("xyz.root", "z").contents, (std::vector<double>{0, 0, 0, 3, 0, 0}));
  EXPECT_EQ(read("xyz.root", "x").entries, 5);
  EXPECT_EQ(read("xyz.root", "y").entries, 10);
}

// Subdirectories: histograms matched by their whole path, at every level; a directory or a
// histogram found in only some inputs is copied, in the order first met.
TEST(Add, SubdirectoriesAreMatchedByPath) {
  const auto dir = [](const char* name, std::vector<fixture::hist_spec> hists,
                      std::vector<fixture::dir_spec> subdirs = {}) {
    fixture::dir_spec d;
    d.name = name;
    d.title = std::string("the ") + name;
    for (const fixture::hist_spec& h : hists) {
      d.records.push_back(fixture::hist_record(h));
    }
    d.subdirs = std::move(subdirs);
    return d;
  };
  const auto file = [&](const char* name, fixture::dir_spec top) {
    fixture::file_spec f;
    f.top = std::move(top);
    f.classes = fixture::th1_classes(hist("h", {}));
    fixture::build(f).write(folder() + "/" + name);
  };
  file("deep.root", dir("", {hist("h", {0, 1, 0, 0, 0, 0})},
                        {dir("sub", {hist("h", {0, 0, 1, 0, 0, 0})},
                             {dir("inner", {hist("h", {0, 0, 0, 1, 0, 0})})})}));
  file("wide.root",
       dir("", {},
           {dir("sub", {hist("h", {0, 0, 2, 0, 0, 0}), hist("new", {1, 0, 0, 0, 0, 0})}),
            dir("only", {hist("x", {0, 0, 0, 0, 1, 0})})}));
  const run_result r = add_here({"add", "tree_of_dirs.root", "deep.root", "wide.root"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "tree_of_dirs.root: 5 histograms from 2 files\n");
  EXPECT_EQ(q7root_test::q7root("check tree_of_dirs.root").out,
            "tree_of_dirs.root: consistent, 0 warnings\n");
  EXPECT_EQ(q7root_test::q7root("ls tree_of_dirs.root").out, "h     sub   only\n");
  const run_result paths = q7root_test::q7root("print --csv tree_of_dirs.root");
  std::string names;
  std::istringstream rows(paths.out);
  for (std::string row; std::getline(rows, row);) {
    const std::string name = row.substr(0, row.find(','));
    if (name != "histogram" && names.find(" " + name + " ") == std::string::npos) {
      names += " " + name + " ";
    }
  }
  EXPECT_EQ(names, " h  sub/h  sub/new  sub/inner/h  only/x "); // keys, then subdirectories
  EXPECT_EQ(read("tree_of_dirs.root", "sub/h").contents, (std::vector<double>{0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(read("tree_of_dirs.root", "sub/h").entries, 10);
  EXPECT_EQ(read("tree_of_dirs.root", "sub/inner/h").entries, 5);
  const rootio::reader out(folder() + "/tree_of_dirs.root");
  ASSERT_TRUE(out.ok()) << out.error();
  ASSERT_NE(out.top().subdir("sub"), nullptr);
  EXPECT_EQ(out.top().subdir("sub")->key.title, "the sub");
}

// Every refusal: status 2, one line saying what and what to do, and the folder as it was: no
// output, an existing one unchanged, nothing left beside it.
TEST(Add, RefusalsWriteNothing) {
  write_hists("four.root", {hist("h", {})});
  fixture::hist_spec five = hist("h", {});
  five.nbins = 5;
  five.xmax = 5;
  write_hists("five.root", {five});
  fixture::hist_spec d = hist("h", {});
  d.cls = "TH1D";
  write_hists("double.root", {d});
  fixture::hist_spec variable = hist("h", {});
  variable.edges = {0, 1, 2, 3, 5};
  write_hists("variable.root", {variable});
  fixture::hist_spec labelled = hist("h", {});
  labelled.labels = {"a", "b", "c", "d"};
  write_hists("labels.root", {labelled});
  {
    fixture::file_spec f;
    fixture::dir_spec sub;
    sub.name = "sub";
    sub.records.push_back(fixture::hist_record(hist("h", {})));
    f.top.subdirs.push_back(sub);
    f.classes = fixture::th1_classes(hist("h", {}));
    fixture::build(f).write(folder() + "/nested.root");
    write_hists("subhist.root", {hist("sub", {})});
    fixture::file_spec t;
    t.top.records.push_back(
        {"TTree", "events", "", 1, [](std::size_t) { return fixture::bytes(40, 0); }, ""});
    fixture::build(t).write(folder() + "/tree.root");
    t.top.records.front().cls = "TGraph";
    fixture::build(t).write(folder() + "/graph.root");
  }
  {
    const rootio::histogram other_y =
        rootio::book("TH2F", "map", "hit map", 8, -1.0, 7.0, 5, 0.0, 6.0);
    rootio::file f(folder() + "/other_y.root", "", 1);
    f.write({rootio::histogram_object(other_y)});
    f.close();
  }
  {
    // trees of one name whose branches differ: in count, name, order, leaf type, class
    const auto ntuple = [](const char* file, const char* columns) {
      TFile f((folder() + "/" + file).c_str(), "RECREATE");
      TNtuple nt("nt", "", columns);
      nt.Fill(1, 2, 3);
      f.Write();
    };
    ntuple("nt_xyz.root", "x:y:z");
    ntuple("nt_xy.root", "x:y");
    ntuple("nt_xzy.root", "x:z:y");
    const auto tree = [](const char* file, const char* name, const char* y_leaves) {
      TFile f((folder() + "/" + file).c_str(), "RECREATE");
      TTree t(name, "");
      Double_t v[3] = {};
      t.Branch("x", &v[0], "x/F");
      t.Branch("y", &v[1], y_leaves);
      t.Branch("z", &v[2], "z/F");
      t.Fill();
      f.Write();
    };
    tree("t_float.root", "t", "y/F");
    tree("t_int.root", "t", "y/I");
    tree("t_nt.root", "nt", "y/F");
    tree("t_h.root", "h", "y/F");
  }
  std::filesystem::copy_file(folder() + "/half.root", folder() + "/old.root",
                             std::filesystem::copy_options::overwrite_existing);
  std::error_code ec;
  std::filesystem::create_symlink("old.root", folder() + "/link.root", ec);

  struct refusal {
    const char* name;
    const char* args;
    std::string err;
  };
  const std::string none = "; nothing written\n";
  const refusal cases[] = {
      {"Exists", "add old.root sample.root",
       "q7root: old.root exists: add -f to replace it, or name a new file" + none},
      {"OutputIsAnInput", "add -f old.root sample.root old.root",
       "q7root: old.root is the input old.root (the same file): name a new file for the sum" +
           none},
      {"OutputIsAnInputByAnotherName", "add -f ./old.root sample.root old.root",
       "q7root: ./old.root is the input old.root (the same file): name a new file for the sum" +
           none},
      {"OutputIsAnInputThroughALink", "add -f link.root old.root",
       "q7root: link.root is the input old.root (the same file): name a new file for the sum" +
           none},
      {"ForceOnAFileNotRoot", "add -f notes.txt sample.root",
       "q7root: notes.txt exists and is not a ROOT file: -f replaces only a ROOT file; name a "
       "new file" +
           none},
      {"OutputIsAFolder", "add -f folder.root sample.root",
       "q7root: folder.root is a folder: name a file for the sum" + none},
      {"OtherBinning", "add new.root four.root five.root",
       "q7root: h has 4 bins from 0 to 4 in four.root but 5 bins from 0 to 5 in five.root: add "
       "sums histograms of the same binning" +
           none},
      {"OtherYBinning", "add new.root maps.root other_y.root",
       "q7root: map has 8 bins from -1 to 7 by 6 bins from 0 to 6 in maps.root but 8 bins from -1 "
       "to 7 by 5 bins from 0 to 6 in other_y.root: add sums histograms of the same binning" +
           none},
      {"OtherClass", "add new.root four.root double.root",
       "q7root: h is a TH1F in four.root but a TH1D in double.root: add sums histograms of one "
       "class" +
           none},
      {"DirectoryAndHistogramOfOneName", "add new.root subhist.root nested.root",
       "q7root: sub is a TH1F in subhist.root but a directory in nested.root: a name must hold "
       "the same in every input" +
           none},
      {"DamagedTree", "add new.root sample.root tree.root",
       "q7root: tree.root: tree 'events': TTree version 0 is not read (versions 19 and 20 are) at "
       "byte 42 of the record (-k skips inputs that cannot be read)" +
           none},
      {"FewerBranches", "add new.root nt_xyz.root nt_xy.root",
       "q7root: tree nt has 3 branches in nt_xyz.root but 2 in nt_xy.root (x (Float_t), y "
       "(Float_t), z (Float_t); x (Float_t), y (Float_t)): add appends trees of the same branches "
       "(names, leaf types and order)" +
           none},
      {"BranchesInAnotherOrder", "add new.root nt_xyz.root nt_xzy.root",
       "q7root: tree nt has branch 2 y (Float_t) in nt_xyz.root but z (Float_t) in nt_xzy.root: "
       "add appends trees of the same branches (names, leaf types and order)" +
           none},
      {"OtherLeafType", "add new.root t_float.root t_int.root",
       "q7root: tree t has branch 2 y (Float_t) in t_float.root but y (Int_t) in t_int.root: add "
       "appends trees of the same branches (names, leaf types and order)" +
           none},
      {"TreeAndNtupleOfOneName", "add new.root nt_xyz.root t_nt.root",
       "q7root: nt is a TNtuple in nt_xyz.root but a TTree in t_nt.root: add appends trees of one "
       "class" +
           none},
      {"TreeAndHistogramOfOneName", "add new.root four.root t_h.root",
       "q7root: h is a TH1F in four.root but a TTree in t_h.root: a name must hold the same in "
       "every input" +
           none},
      {"ClassNotSummed", "add new.root graph.root",
       "q7root: graph.root: events is a TGraph, which add cannot sum (it sums " + summed() + ")" +
           none},
      {"OtherEdges", "add new.root variable.root four.root",
       "q7root: h has 4 bins with edges 0 1 2 3 5 in variable.root but 4 bins from 0 to 4 in "
       "four.root: add sums histograms of the same binning" +
           none},
      {"Labels", "add new.root labels.root",
       "q7root: labels.root: h has bin labels, which add cannot write yet" + none},
      {"InputNotRoot", "add new.root sample.root notes.txt",
       "q7root: notes.txt: not a ROOT file (-k skips inputs that cannot be read)" + none},
      {"InputMissing", "add new.root nosuch.root sample.root",
       "q7root: nosuch.root: cannot open (No such file or directory) (-k skips inputs that cannot "
       "be read)" +
           none},
      {"NoInput", "add new.root",
       "q7root: add takes an output file OUT, then the input files IN (q7root --help shows the "
       "usage)\n"},
      {"NothingReadable", "add -k new.root notes.txt",
       "q7root: warning: notes.txt: not a ROOT file; skipped (-k)\n"
       "q7root: none of the inputs could be read" +
           none},
  };
  const q7test::scratch_folder& files = q7root_test::sample_files();
  const std::vector<std::string> before = files.names();
  const std::string old = files.read("old.root");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const run_result r = q7root_test::q7root(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(files.names(), before);
    EXPECT_TRUE(files.read("old.root") == old);
  }
}

// -k: an input that cannot be read is skipped with a warning, the others are added, and the
// status is 1 so that a script sees that the sum is not of every input.
TEST(Add, KeepGoingSkipsWhatCannotBeRead) {
  const run_result r =
      q7root_test::q7root("add -k kept.root half.root notes.txt cut.root second.root");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "kept.root: 2 histograms from 2 files, 2 skipped\n");
  std::istringstream lines(r.err);
  std::string line;
  int warnings = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.rfind("q7root: warning: ", 0), 0U) << line;
    EXPECT_NE(line.find("; skipped (-k)"), std::string::npos) << line;
    ++warnings;
  }
  EXPECT_EQ(warnings, 2) << r.err;
  EXPECT_EQ(q7root_test::q7root("diff --tolerance 1e-12 kept.root sample.root").status, 0);
  // -f replaces a ROOT file
  const run_result again = q7root_test::q7root("add -f kept.root half.root");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(q7root_test::q7root("diff kept.root half.root").status, 0);
}
