// TH1D, TH1I, TH2F, TH2D and TProfile, equal and variable bins, written through the facade and
// read back by our reader field by field; their payload sizes against files written by uproot,
// the StreamerInfo record's class list, and the older versions real files carry (hand-built from
// our bytes with the versions ROOT 5 wrote).
#include "TFile.h"
#include "TH1D.h"
#include "TH1I.h"
#include "TH2.h"
#include "TProfile.h"
#include "check.h"
#include "checksum.h"
#include "file.h"
#include "hist_ops.h"
#include "program_runner.h"
#include "reader.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace {

void expect_axis(const rootio::axis_model& read, const rootio::axis_model& made) {
  EXPECT_EQ(read.nbins, made.nbins);
  EXPECT_EQ(read.xmin, made.xmin);
  EXPECT_EQ(read.xmax, made.xmax);
  EXPECT_EQ(read.edges, made.edges);
  EXPECT_EQ(read.title, made.title);
}

// What the reader gives for a histogram, against the model it was written from.
void expect_read_as_made(const rootio::histogram& r, const TH1& h) {
  const rootio::histogram& m = h.model();
  EXPECT_EQ(r.class_name, h.ClassName());
  EXPECT_EQ(r.kind, m.kind);
  EXPECT_EQ(r.name, h.GetName());
  EXPECT_EQ(r.title, h.GetTitle());
  EXPECT_EQ(r.dimension(), m.dimension());
  expect_axis(r.xaxis, m.xaxis);
  expect_axis(r.yaxis, m.yaxis);
  expect_axis(r.zaxis, m.zaxis);
  EXPECT_EQ(static_cast<std::size_t>(r.ncells), m.contents.size());
  EXPECT_EQ(r.contents, m.contents);
  EXPECT_EQ(r.contents.cells().index(), m.contents.cells().index());
  EXPECT_EQ(r.sumw2, m.sumw2);
  EXPECT_EQ(r.entries, m.entries);
  EXPECT_EQ(r.tsumw, m.tsumw);
  EXPECT_EQ(r.tsumw2, m.tsumw2);
  EXPECT_EQ(r.tsumwx, m.tsumwx);
  EXPECT_EQ(r.tsumwx2, m.tsumwx2);
  EXPECT_EQ(r.tsumwy, m.tsumwy);
  EXPECT_EQ(r.tsumwy2, m.tsumwy2);
  EXPECT_EQ(r.tsumwxy, m.tsumwxy);
  EXPECT_EQ(r.bin_entries, m.bin_entries);
  EXPECT_EQ(r.bin_sumw2, m.bin_sumw2);
  EXPECT_EQ(r.error_mode, m.error_mode);
  EXPECT_EQ(r.ymin, m.ymin);
  EXPECT_EQ(r.ymax, m.ymax);
  for (int g = 0; g < r.ncells; ++g) {
    EXPECT_EQ(r.content(g), h.GetBinContent(g)) << "bin " << g;
    EXPECT_EQ(r.error(g), h.GetBinError(g)) << "bin " << g;
  }
}

const std::vector<std::string> common = {"TNamed",     "TObject",        "TAttLine",    "TAttFill",
                                         "TAttMarker", "TAxis",          "TAttAxis",    "THashList",
                                         "TList",      "TSeqCollection", "TCollection", "TString"};

std::vector<std::string> classes(std::vector<std::string> first) {
  first.insert(first.end(), common.begin(), common.end());
  return first;
}

class HistIo : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_FALSE(_folder.path().empty()) << "no scratch folder"; }
  std::string path(const char* name) const { return _folder / name; }
  const q7test::scratch_folder _folder{"q7hist"};
};

} // namespace

// Each class written alone, uncompressed: its payload size is that of the same histogram written
// by uproot, it reads back as made, the record describes exactly the classes ROOT lists, and the
// structural check finds nothing.
TEST_F(HistIo, EachClassRoundTripsWithROOTsSizesAndClassList) {
  const double edges[] = {0, 1, 3, 10};
  struct io_case {
    const char* name;
    std::function<TH1*()> make; // made while the file is open: the file writes it
    std::int32_t objlen;
    std::vector<std::string> classes;
    std::int16_t version;
  };
  const io_case cases[] = {
      {"hd",
       [] {
         auto* h = new TH1D("hd", "demo D", 4, 0, 4);
         h->Fill(0.5, 2);
         h->Fill(-1);
         h->Fill(3.5);
         return h;
       },
       628, classes({"TH1D", "TH1"}), 3},
      {"hi",
       [] {
         auto* h = new TH1I("hi", "demo I", 4, 0, 4);
         h->Fill(1.5);
         h->Fill(1.5, 3.9);
         return h;
       },
       556 + 8 * 6, classes({"TH1I", "TH1"}), 3}, // the weight 3.9 keeps squared weights
      {"h2f",
       [] {
         auto* h = new TH2F("h2f", "demo 2F;x;y", 2, 0, 2, 3, 0, 3);
         h->Fill(0.5, 1.5);
         h->Fill(-1, 2.5);
         return h;
       },
       652 + 2, classes({"TH2F", "TH2", "TH1"}), 4}, // + the two axis titles
      {"h2d",
       [] {
         auto* h = new TH2D("h2d", "demo 2D", 2, 0, 2, 3, 0, 3);
         h->Fill(0.5, 1.5, 0.25);
         return h;
       },
       732 + 8 * 20, classes({"TH2D", "TH2", "TH1"}), 4},
      {"prof",
       [] {
         auto* h = new TProfile("prof", "demo P", 2, 0, 2);
         h->Fill(0.5, 1);
         h->Fill(0.5, 2);
         h->Fill(1.5, 3);
         return h;
       },
       680, classes({"TProfile", "TH1D", "TH1"}), 7},
      {"hv",
       [&edges] {
         auto* h = new TH1D("hv", "var", 3, edges);
         h->Fill(2);
         h->Fill(10);
         return h;
       },
       601, classes({"TH1D", "TH1"}), 3},
      {"pw",
       [&edges] {
         auto* h = new TProfile("pw", "", 3, edges, "s");
         h->Fill(2, 1, 0.5);
         h->Fill(2, 3);
         return h;
       },
       574 + 2 + 24 * 5 + 8 * 4 + 8 * 5, classes({"TProfile", "TH1D", "TH1"}), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = path((std::string(c.name) + ".root").c_str());
    TH1* made = nullptr;
    {
      TFile f(p.c_str(), "RECREATE", "", 0);
      ASSERT_FALSE(f.IsZombie());
      made = c.make();
      f.Write();
      made->SetDirectory(nullptr); // outlives the file, to compare with
      f.Close();
    }
    rootio::reader r(p);
    ASSERT_TRUE(r.ok()) << r.error();
    const rootio::key_info* k = r.find(c.name);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->class_name, made->ClassName());
    EXPECT_EQ(k->objlen, c.objlen);
    rootio::histogram h;
    std::string error;
    ASSERT_TRUE(r.read_histogram(*k, h, error)) << error;
    EXPECT_EQ(h.class_version, c.version);
    expect_read_as_made(h, *made);
    rootio::streamer_list infos;
    ASSERT_TRUE(r.read_streamers(infos, error)) << error;
    std::vector<std::string> described;
    for (const auto& i : infos.classes) {
      described.push_back(i.name);
    }
    EXPECT_EQ(described, c.classes);
    const rootio::check_report report = rootio::check_file(p);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    delete made;
  }
}

// Every class of the class table, written from its model and read back by TFile::Get into its
// ROOT-named facade class with every part of the model: a profile's bin entries, sums of squared
// weights per bin, error mode and y limits too, and the same statistics.
TEST_F(HistIo, GetReadsEveryClassBackWhole) {
  const std::string p = path("get.root");
  std::vector<rootio::histogram> written;
  for (const rootio::hist_class& row : rootio::hist_classes()) {
    const std::string cls = row.cls.name;
    rootio::histogram h =
        row.profile          ? rootio::book_profile("h" + cls, cls + ";x;mean y",
                                                    rootio::axis_model::equal("xaxis", 3, 0, 3), -5, 5, "s")
        : row.dimension == 2 ? rootio::book(cls, "h" + cls, cls + ";x;y", 3, 0, 3, 2, 0, 2)
                             : rootio::book(cls, "h" + cls, cls + ";x", 3, 0, 3);
    for (int n = 0; n < 20; ++n) {
      const double x = -0.5 + 0.2 * n;
      if (row.profile) {
        rootio::fill_profile(h, x, 0.3 * n - 2, n % 3 == 0 ? 2.0 : 1.0);
      } else if (row.dimension == 2) {
        rootio::fill_2d(h, x, 0.1 * n, n % 3 == 0 ? 2.0 : 1.0);
      } else {
        rootio::fill(h, x, n % 3 == 0 ? 2.0 : 1.0);
      }
    }
    written.push_back(h);
  }
  {
    rootio::file f(p, "", 1);
    std::vector<rootio::keyed_object> objects;
    for (const rootio::histogram& h : written) {
      objects.push_back(rootio::histogram_object(h));
    }
    ASSERT_GT(f.write(objects), 0) << f.error();
    f.close();
  }
  TFile file(p.c_str());
  ASSERT_FALSE(file.IsZombie());
  for (const rootio::histogram& w : written) {
    SCOPED_TRACE(w.class_name);
    TH1* h = file.Get<TH1>(w.name.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->ClassName(), w.class_name.c_str());
    expect_read_as_made(h->model(), *h);
    const rootio::histogram& m = h->model();
    EXPECT_EQ(m.contents, w.contents);
    EXPECT_EQ(m.sumw2, w.sumw2);
    EXPECT_EQ(m.bin_entries, w.bin_entries);
    EXPECT_EQ(m.bin_sumw2, w.bin_sumw2);
    EXPECT_EQ(m.error_mode, w.error_mode);
    EXPECT_EQ(m.ymin, w.ymin);
    EXPECT_EQ(m.ymax, w.ymax);
    EXPECT_EQ(m.yaxis.title, w.yaxis.title);
    EXPECT_EQ(h->GetMean(1), rootio::mean(w, 1));
    EXPECT_EQ(h->GetMean(2), rootio::mean(w, 2));
    EXPECT_EQ(h->GetBinError(2), w.error(2));
  }
  // as in ROOT: a TProfile is a TH1D, a TH2I a TH2
  EXPECT_NE(file.Get<TH1D>("hTProfile"), nullptr);
  EXPECT_NE(file.Get<TProfile>("hTProfile"), nullptr);
  EXPECT_NE(file.Get<TH2>("hTH2I"), nullptr);
  EXPECT_NE(file.Get<TH2I>("hTH2I"), nullptr);
  EXPECT_EQ(file.Get<TH2I>("hTH2S"), nullptr);
}

// Cells are kept in the class's own type: a TH1I's as ints, a TH2F's as floats.
TEST_F(HistIo, CellsReadInTheirOwnType) {
  const std::string p = path("types.root");
  {
    TFile f(p.c_str(), "RECREATE");
    auto* i = new TH1I("i", "", 3, 0, 3);
    i->SetBinContent(2, 2147483647);
    auto* f2 = new TH2F("f", "", 2, 0, 1, 2, 0, 1);
    f2->Fill(0.1, 0.1, 0.1);
    auto* p2 = new TProfile("p", "", 1, 0, 1);
    p2->Fill(0.5, 1.5);
    f.Write();
    f.Close();
  }
  rootio::reader r(p);
  ASSERT_TRUE(r.ok()) << r.error();
  rootio::histogram h;
  std::string error;
  ASSERT_TRUE(r.read_histogram(*r.find("i"), h, error)) << error;
  EXPECT_TRUE(std::holds_alternative<std::vector<std::int32_t>>(h.contents.cells()));
  EXPECT_EQ(h.content(2), 2147483647);
  ASSERT_TRUE(r.read_histogram(*r.find("f"), h, error)) << error;
  EXPECT_TRUE(std::holds_alternative<std::vector<float>>(h.contents.cells()));
  EXPECT_EQ(h.content(5), static_cast<double>(0.1F));
  ASSERT_TRUE(r.read_histogram(*r.find("p"), h, error)) << error;
  EXPECT_TRUE(h.is_profile());
  EXPECT_EQ(h.content(1), 1.5); // the mean, not the sum
  EXPECT_EQ(h.bin_entries, (std::vector<double>{0, 1, 0}));
}

// The versions and checksums ROOT 6 records for these classes, and the size of each description;
// every class of the class table is described, its checksum that of its description, and read.
TEST(HistClasses, TableHoldsROOTsVersionsAndChecksums) {
  struct class_case {
    const char* name;
    std::int16_t version;
    std::uint32_t checksum;
    std::size_t elements;
  };
  const class_case cases[] = {{"TH1D", 3, 0xF9B1569F, 2}, {"TH1I", 3, 0x627564F6, 2},
                              {"TH2", 5, 0x0182347F, 5},  {"TH2F", 4, 0x689CC295, 2},
                              {"TH2D", 4, 0x7FBA82F0, 2}, {"TProfile", 7, 0x4BEDEE54, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const rootio::class_desc* d = rootio::find_class(c.name);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->version, c.version);
    EXPECT_EQ(d->checksum, c.checksum);
    EXPECT_EQ(d->elements.size(), c.elements);
  }
  for (const rootio::hist_class& row : rootio::hist_classes()) {
    SCOPED_TRACE(row.cls.name);
    const rootio::class_desc* d = rootio::find_class(row.cls.name);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->version, row.cls.version);
    EXPECT_EQ(rootio::class_checksum(*d), row.cls.checksum);
    const rootio::class_model* m = rootio::find_model(row.cls.name);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->read, nullptr);
    for (const std::string& name : rootio::histogram_classes(row)) {
      EXPECT_NE(rootio::find_class(name), nullptr) << name;
    }
  }
  EXPECT_EQ(rootio::find_model("TH2")->read, nullptr);
}

namespace {

rootio::histogram read_payload(const std::vector<std::uint8_t>& b, const char* cls,
                               std::string& error) {
  rootio::rbuffer in(b);
  rootio::histogram h;
  rootio::read_histogram_object(in, cls, nullptr, h);
  if (in.ok() && in.pos() != b.size()) {
    in.fail("bytes follow");
  }
  error = in.ok() ? "" : in.error();
  return h;
}

void put16(std::vector<std::uint8_t>& b, std::size_t at, int v) {
  b.at(at) = static_cast<std::uint8_t>(v >> 8);
  b.at(at + 1) = static_cast<std::uint8_t>(v);
}

} // namespace

// The versions ROOT 5 wrote and older ones: TH2F v3 over TH2 v4 and v3 hold the same members;
// TProfile v6 is v7's layout, v5 and v4 end before fBinSumw2.
TEST(HistOldVersions, Th2AndProfileFixturesRead) {
  rootio::histogram h2 = rootio::book("TH2F", "h", "t", 2, 0, 2, 2, 0, 2);
  rootio::fill_2d(h2, 0.5, 1.5, 2);
  rootio::fill_2d(h2, 1.5, 0.5);
  rootio::wbuffer w2(0);
  rootio::write_histogram(w2, h2);
  // 0..3 TH2F count | 4..5 TH2F version | 6..9 TH2 count | 10..11 TH2 version
  for (const int th2_version : {5, 4, 3}) {
    SCOPED_TRACE(th2_version);
    std::vector<std::uint8_t> b = w2.data();
    put16(b, 4, th2_version == 5 ? 4 : 3);
    put16(b, 10, th2_version);
    std::string error;
    const rootio::histogram r = read_payload(b, "TH2F", error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(r.th2_version, th2_version);
    EXPECT_EQ(r.class_version, th2_version == 5 ? 4 : 3);
    EXPECT_EQ(r.contents, h2.contents);
    EXPECT_EQ(r.sumw2, h2.sumw2);
    EXPECT_EQ(r.tsumwy, 1.5 * 2 + 0.5);
    EXPECT_EQ(r.tsumwxy, 0.5 * 1.5 * 2 + 1.5 * 0.5);
    EXPECT_EQ(r.scalefactor, 1.0);
    EXPECT_EQ(r.content(r.bin(1, 2)), 2);
  }

  rootio::histogram p =
      rootio::book_profile("p", "t", rootio::axis_model::equal("xaxis", 2, 0.0, 2.0), 0, 0, "");
  rootio::fill_profile(p, 0.5, 1, 2);
  rootio::fill_profile(p, 0.5, 3);
  rootio::wbuffer wp(0);
  rootio::write_histogram(wp, p);
  for (const int version : {7, 6, 5, 4}) {
    SCOPED_TRACE(version);
    std::vector<std::uint8_t> b = wp.data();
    put16(b, 4, version);
    if (version < 6) {
      // without fBinSumw2 (its count and 4 cells of 8 bytes): 36 bytes less in the count
      b.resize(b.size() - 36);
      const std::uint32_t count = (std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                                   std::uint32_t{b[2]} << 8 | b[3]) -
                                  36;
      b[0] = static_cast<std::uint8_t>(count >> 24);
      b[1] = static_cast<std::uint8_t>(count >> 16);
      b[2] = static_cast<std::uint8_t>(count >> 8);
      b[3] = static_cast<std::uint8_t>(count);
    }
    std::string error;
    const rootio::histogram r = read_payload(b, "TProfile", error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(r.class_version, version);
    EXPECT_EQ(r.bin_entries, p.bin_entries);
    EXPECT_EQ(r.bin_sumw2, version >= 6 ? p.bin_sumw2 : std::vector<double>{});
    EXPECT_EQ(r.tsumwy, 1 * 2 + 3);
    EXPECT_EQ(r.tsumwy2, 1 * 2 + 9);
    EXPECT_EQ(r.content(1), 5.0 / 3);
    // the error of the mean takes the effective entries from fBinSumw2 when it is there
    EXPECT_DOUBLE_EQ(r.error(1), version >= 6
                                     ? p.error(1)
                                     : std::sqrt(std::fabs(11.0 / 3 - 25.0 / 9)) / std::sqrt(3.0));
  }
}

// Damage the reader must name rather than index past: cells that do not match the bins.
TEST(HistOldVersions, InconsistentCountsAreRefused) {
  rootio::histogram h2 = rootio::book("TH2D", "h", "t", 2, 0, 2, 2, 0, 2);
  h2.contents = std::vector<double>(15, 0.0);
  rootio::wbuffer w(0);
  rootio::write_histogram(w, h2);
  std::string error;
  read_payload(w.data(), "TH2D", error);
  EXPECT_NE(error.find("has 15 cells (fNcells 15) for 2 x 2 bins"), std::string::npos) << error;

  rootio::histogram p =
      rootio::book_profile("p", "t", rootio::axis_model::equal("xaxis", 2, 0.0, 2.0), 0, 0, "");
  p.bin_entries.pop_back();
  rootio::wbuffer wp(0);
  rootio::write_histogram(wp, p);
  read_payload(wp.data(), "TProfile", error);
  EXPECT_NE(error.find("has 3 bin entries for 4 cells"), std::string::npos) << error;
}

// A taker is offered the arrays while the histogram being read already holds what comes before
// them: diff takes the second histogram's cells into the first one's storage only when the
// axes it has read match.
TEST_F(HistIo, ATakerSeesTheAxesReadBeforeTheCells) {
  const std::string p = path("taker.root");
  {
    rootio::file f(p, "", 1);
    rootio::histogram h = rootio::book("TH1F", "h", "t", 7, 0.0, 7.0);
    rootio::fill(h, 2.5);
    ASSERT_GT(f.write({rootio::histogram_object(h)}), 0);
    f.close();
  }
  struct watcher : rootio::array_taker {
    const rootio::histogram* read = nullptr;
    std::int32_t bins_seen = -1;
    bool take(rootio::rbuffer&, const char*, std::size_t, std::vector<float>&) override {
      bins_seen = read->xaxis.nbins;
      return false; // left to the reader
    }
  };
  rootio::reader r(p);
  ASSERT_TRUE(r.ok()) << r.error();
  rootio::histogram h;
  watcher w;
  w.read = &h;
  std::string error;
  ASSERT_TRUE(r.read_histogram(*r.find("h"), h, error, &w)) << error;
  EXPECT_EQ(w.bins_seen, 7);
  EXPECT_EQ(h.content(3), 1.0);
}

// A histogram added into its sum while it is read gives the sum merge gives: cells, squared
// weights, the statistics (also from the bins, when its sums are void) and entries, for 1-D and
// 2-D classes with and without squared weights on either side; a profile is left to merge.
TEST_F(HistIo, MergingWhileReadingIsMerge) {
  struct merge_case {
    const char* name;
    const char* cls;
    bool weights_a, weights_b; ///< a weight other than 1: squared weights kept
    bool void_b;               ///< b's contents set by hand: its sums come from its bins
    bool taken;                ///< the arrays go into the sum as they are read
  };
  const merge_case cases[] = {
      {"Plain", "TH1F", false, false, false, true},
      {"WeightsInTheSecond", "TH1D", false, true, false, true},
      {"WeightsInTheFirst", "TH1I", true, false, false, true},
      {"SumsOfTheSecondVoid", "TH1F", true, true, true, true},
      {"Map", "TH2F", true, false, false, true},
      {"MapOfVoidSums", "TH2S", false, false, true, true},
      {"Profile", "TProfile", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const rootio::hist_class& row = *rootio::find_hist_class(c.cls);
    const auto made = [&](const char* name, bool weights, bool by_hand, int seed) {
      rootio::histogram h =
          row.profile ? rootio::book_profile(name, "", rootio::axis_model::equal("xaxis", 6, 0, 3),
                                             0, 0, "")
          : row.dimension == 2 ? rootio::book(c.cls, name, "", 6, 0, 3, 3, 0, 3)
                               : rootio::book(c.cls, name, "", 6, 0, 3);
      for (int n = 0; n < 40; ++n) {
        const double x = 0.137 * ((n * seed) % 25) - 0.2;
        const double w = weights && n % 3 == 0 ? 1.75 : 1.0;
        if (row.profile) {
          rootio::fill_profile(h, x, 0.3 * n, w);
        } else if (row.dimension == 2) {
          rootio::fill_2d(h, x, 0.07 * n, w);
        } else {
          rootio::fill(h, x, w);
        }
      }
      if (by_hand) {
        rootio::set_bin_content(h, 3, 11.0);
      }
      return h;
    };
    const std::string p = path("merge.root");
    {
      rootio::file f(p, "", 1);
      ASSERT_GT(f.write({rootio::histogram_object(made("a", c.weights_a, false, 7)),
                         rootio::histogram_object(made("b", c.weights_b, c.void_b, 11))}),
                0);
      f.close();
    }
    rootio::reader r(p);
    ASSERT_TRUE(r.ok()) << r.error();
    std::string error;
    rootio::histogram merged;
    rootio::histogram b;
    ASSERT_TRUE(r.read_histogram(*r.find("a"), merged, error)) << error;
    ASSERT_TRUE(r.read_histogram(*r.find("b"), b, error)) << error;
    ASSERT_TRUE(rootio::merge(merged, b));

    rootio::histogram sum;
    ASSERT_TRUE(r.read_histogram(*r.find("a"), sum, error)) << error;
    rootio::histogram read;
    rootio::merging_taker taker(sum, read);
    ASSERT_TRUE(r.read_histogram(*r.find("b"), read, error, &taker)) << error;
    const bool taken = taker.finish(read);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(taker.touched(), c.taken);
    if (!taken) {
      ASSERT_TRUE(rootio::merge(sum, read));
    }
    EXPECT_EQ(sum.contents, merged.contents);
    EXPECT_EQ(sum.contents.cells().index(), merged.contents.cells().index());
    EXPECT_EQ(sum.sumw2, merged.sumw2);
    EXPECT_EQ(sum.entries, merged.entries);
    const double kept[] = {sum.tsumw,  sum.tsumw2,  sum.tsumwx, sum.tsumwx2,
                           sum.tsumwy, sum.tsumwy2, sum.tsumwxy};
    const double want[] = {merged.tsumw,  merged.tsumw2,  merged.tsumwx, merged.tsumwx2,
                           merged.tsumwy, merged.tsumwy2, merged.tsumwxy};
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(kept[i], want[i]) << "sum " << i;
    }
    EXPECT_EQ(sum.bin_entries, merged.bin_entries);
  }
}
