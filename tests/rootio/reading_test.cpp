// The reader: files of our writer read back field by field; hand-built files of other ROOT
// releases, layouts and compressions; bad input of every kind ending in one clear error.
#include "buffer.h"
#include "check.h"
#include "compress.h"
#include "file.h"
#include "hist_ops.h"
#include "reader.h"
#include "registry.h"
#include "root_fixture.h"
#include "streamer_info.h"
#include "th1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <variant>
#include <vector>

namespace {

using fixture::bytes;
using fixture::hist_spec;

// The directory is named after the running test, so tests don't meet in each other's files. Each
// call deletes it and makes it again, so a test that needs several files must call this once and
// keep the path. It has to run inside a test, because googletest has no current test info outside
// one.
std::string work_dir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = std::string(Q7_BINARY_DIR) + "/tests/rootio/work/reader/" +
                          info->test_suite_name() + "." + info->name();
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  return dir;
}

// Moves the bytes into a reader that works from memory, with no file on disk. The name serves as
// the file name in messages, which is why the tests that compare error text pass their own. A
// reader that failed to open is still returned, so callers look at ok() themselves.
std::unique_ptr<rootio::reader> open_bytes(bytes b, const std::string& name = "fixture.root") {
  return std::make_unique<rootio::reader>(name, std::move(b));
}

// The six cells are the underflow, four bins and the overflow: 1 | 1, 2, 0, 0 | 1. Many cases
// below change one thing in this histogram, and several expected messages quote its 4 bins and 6
// cells, so changing it here changes them too.
hist_spec demo() {
  hist_spec s;
  s.cells = {1, 1, 2, 0, 0, 1};
  return s;
}

// Builds the class descriptions from the same spec as the record, so the StreamerInfo describes
// the versions actually written. Callers rely on the histogram being records[0] of the top
// directory, and some replace its fields or the class list before building.
fixture::file_spec one_histogram(const hist_spec& h, const std::string& compression = "") {
  fixture::file_spec f;
  f.top.records.push_back(fixture::hist_record(h, compression));
  f.classes = fixture::th1_classes(h);
  return f;
}

// Every field the fixture wrote, as the model holds it.
void expect_histogram(const rootio::histogram& h, const hist_spec& s) {
  EXPECT_EQ(h.class_name, s.cls);
  EXPECT_EQ(h.class_version, s.cls_version);
  EXPECT_EQ(h.name, s.name);
  EXPECT_EQ(h.title, s.title);
  EXPECT_EQ(h.bits, s.bits);
  EXPECT_EQ(h.xaxis.name, "xaxis");
  EXPECT_EQ(h.yaxis.name, "yaxis");
  EXPECT_EQ(h.xaxis.title, s.xtitle);
  EXPECT_EQ(h.yaxis.title, s.ytitle);
  EXPECT_EQ(h.xaxis.version, s.axis_version);
  EXPECT_EQ(h.nbins(), s.nbins);
  EXPECT_EQ(h.xaxis.xmin, s.xmin);
  EXPECT_EQ(h.xaxis.xmax, s.xmax);
  EXPECT_EQ(h.xaxis.edges, s.edges);
  EXPECT_EQ(h.yaxis.nbins, 1);
  EXPECT_EQ(h.ncells, s.nbins + 2);
  // The contents are compared with cells_of(s), not with s.cells, so the expected values pass
  // through the fixture's own conversion of the spec.
  EXPECT_EQ(h.contents, fixture::cells_of(s));
  EXPECT_EQ(h.sumw2, s.sumw2);
  EXPECT_EQ(h.entries, s.entries);
  EXPECT_EQ(h.tsumw, s.tsumw);
  EXPECT_EQ(h.tsumw2, s.tsumw2);
  EXPECT_EQ(h.tsumwx, s.tsumwx);
  EXPECT_EQ(h.tsumwx2, s.tsumwx2);
  EXPECT_EQ(h.maximum, -1111.0);
  EXPECT_EQ(h.nfunctions, s.functions);
  // Axis versions below 9 are expected to give no labels even when the spec has some.
  EXPECT_EQ(h.xaxis.nlabels, static_cast<int>(s.axis_version >= 9 ? s.labels.size() : 0));
  EXPECT_EQ(h.bin_stat_err_opt, s.bin_stat_err_opt);
  // TH1 versions below 8 are expected to come back with 2, whatever the spec says, as the value
  // the model takes when the layout has no such member.
  EXPECT_EQ(h.stat_overflows, s.th1_version >= 8 ? s.stat_overflows : 2);
  EXPECT_EQ(h.line_color, 602);
  EXPECT_EQ(h.fill_style, 1001);
  EXPECT_EQ(h.marker_size, 1.0F);
  EXPECT_EQ(h.bar_width, 1000);
}

// Reads the first key of the top directory. Since the function returns a value, it can't use the
// ASSERT macros, which need a void function. It records failures with EXPECT and ADD_FAILURE and
// still returns a histogram, so the caller's comparisons run and may fail as well.
rootio::histogram read_only_histogram(const rootio::reader& r) {
  EXPECT_TRUE(r.ok()) << r.error();
  rootio::histogram h;
  // Without this check, a file that opened with no keys, or did not open at all, would be indexed
  // at keys[0] below and crash the whole test program instead of failing one test.
  if (r.top().keys.empty()) {
    ADD_FAILURE() << "no keys";
    return h;
  }
  std::string error;
  EXPECT_TRUE(r.read_histogram(r.top().keys[0], h, error)) << error;
  return h;
}

// ---------------------------------------------------------------- our own files

rootio::file_options pinned() {
  // Replaces the clock and the identifier source of the writer with constants, so that a file
  // depends on its contents alone. The round-trip test expects the same 0x754C7209 back as the
  // date of each key.
  return {[] { return 0x754C7209U; }, [] { return rootio::uuid{}; }};
}

// Writes seven histograms with each compression setting, reads the file back, and compares header,
// keys, objects, blocks and class descriptions with what went in. The expected values come from
// the histograms in memory and the writer's class table, so a field that is written and read
// wrongly in the same way is left to the hand-built files further down.
TEST(RootReadRoundTrip, EveryClassAndCompressionOurWriterHasReadsBackFieldByField) {
  const std::string dir = work_dir();
  // A setting is the algorithm times 100 plus the level, as ROOT counts them. So 404 is algorithm
  // 4 at level 4, while 1 and 9 name a level without an algorithm, and 0 stores the objects
  // uncompressed.
  for (const int compression : {0, 1, 101, 9, 201, 404, 505}) {
    SCOPED_TRACE(compression);
    const std::string path = dir + "/c" + std::to_string(compression) + ".root";
    rootio::histogram n_cls =
        rootio::book("TH1F", "N_cls", "clusters;number of clusters;events", 10, 0.0, 10.0);
    rootio::histogram mu_px = rootio::book("TH1F", "mu_px", "muon p_x", 2000, -50.0, 50.0);
    // ROOT strings keep lengths up to 254 in one byte and use a marker byte and a 4-byte length
    // from 255 on. The title of 255 is the shortest that needs the long form, and the name of 300
    // takes it in the key as well as in the object.
    rootio::histogram long_title =
        rootio::book("TH1F", std::string(300, 'n'), std::string(255, 't'), 1, 0.0, 1.0);
    rootio::histogram c = rootio::book("TH1C", "c", "chars", 5, 0.0, 5.0);
    rootio::histogram sh = rootio::book("TH1S", "s", "shorts", 5, 0.0, 5.0);
    rootio::histogram in = rootio::book("TH1I", "i", "ints", 500, 0.0, 5.0);
    rootio::histogram d = rootio::book("TH1D", "d", "doubles", 700, -1.0, 1.0);
    for (int i = 0; i < 5000; ++i) {
      // The values run from -1.5 to 10.5 on an axis of 0 to 10, so both flow cells are filled. The
      // same goes for mu_px, which gets -55 to 52.36 on an axis of -50 to 50, and for the two
      // histograms after it, which get -1 to 5 on 0 to 5.
      rootio::fill(n_cls, i % 13 - 1.5);
      rootio::fill(mu_px, (i % 977) * 0.11 - 55.0);
      // Each of the seven values comes about 714 times, more than the 127 a signed char can hold.
      // The comparison below is therefore with the contents the model has after filling, not with
      // a count of the fills.
      rootio::fill(c, i % 7 - 1.0);
      rootio::fill(sh, i % 7 - 1.0);
      rootio::fill(in, (i % 600) * 0.01);
      rootio::fill(d, std::sin(i));
    }
    rootio::fill(long_title, 0.5);
    const std::vector<rootio::histogram> written = {n_cls, mu_px, long_title, c, sh, in, d};
    {
      // The file lives in a block of its own and is closed before the reader opens the same path,
      // so the reader sees the finished header and keys list.
      rootio::file f(path, "a title", compression, pinned());
      std::vector<rootio::keyed_object> objects;
      for (const auto& l : written) {
        objects.push_back(rootio::histogram_object(l));
      }
      ASSERT_GT(f.write(objects), 0) << f.error();
      f.close();
    }
    rootio::reader r(path);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r.warnings().empty());
    EXPECT_EQ(r.header().version, rootio::root_version);
    EXPECT_FALSE(r.header().large);
    EXPECT_EQ(r.header().begin, 100);
    // The end stated in the header must be the real size of the file. The reader reports a file
    // shorter than its header says as cut, which the CutFile case below shows.
    EXPECT_EQ(r.header().end, r.size());
    EXPECT_EQ(r.header().compress, compression);
    EXPECT_EQ(r.top().key.name, path);
    EXPECT_EQ(r.top().key.title, "a title");
    EXPECT_EQ(r.top().version, 5);
    ASSERT_EQ(r.top().keys.size(), written.size());
    std::vector<std::string> classes;
    for (const auto& l : written) {
      SCOPED_TRACE(l.name.substr(0, 10));
      const rootio::key_info* k = r.find(l.name);
      ASSERT_NE(k, nullptr);
      EXPECT_EQ(k->class_name, l.class_name);
      EXPECT_EQ(k->cycle, 1);
      EXPECT_EQ(k->title, l.title);
      EXPECT_EQ(k->datime, 0x754C7209U);
      rootio::histogram h;
      std::string error;
      ASSERT_TRUE(r.read_histogram(*k, h, error)) << error;
      EXPECT_EQ(h.class_name, l.class_name);
      EXPECT_EQ(h.class_version, l.kind->cls.version);
      EXPECT_EQ(h.th1_version, rootio::th1_class.version);
      EXPECT_EQ(h.xaxis.version, rootio::taxis_class.version);
      EXPECT_EQ(h.name, l.name);
      EXPECT_EQ(h.title, l.title);
      EXPECT_EQ(h.bits, l.bits);
      EXPECT_EQ(h.xaxis.title, l.xaxis.title);
      EXPECT_EQ(h.yaxis.title, l.yaxis.title);
      EXPECT_EQ(h.xaxis.bits, l.xaxis.bits);
      EXPECT_EQ(h.nbins(), l.xaxis.nbins);
      EXPECT_EQ(h.xaxis.xmin, l.xaxis.xmin);
      EXPECT_EQ(h.xaxis.xmax, l.xaxis.xmax);
      EXPECT_TRUE(h.xaxis.edges.empty());
      EXPECT_EQ(h.contents, l.contents);
      EXPECT_EQ(h.entries, l.entries);
      EXPECT_EQ(h.tsumw, l.tsumw);
      EXPECT_EQ(h.tsumw2, l.tsumw2);
      EXPECT_EQ(h.tsumwx, l.tsumwx);
      EXPECT_EQ(h.tsumwx2, l.tsumwx2);
      EXPECT_EQ(h.sumw2, l.sumw2);
      EXPECT_EQ(h.maximum, l.maximum);
      EXPECT_EQ(h.stat_overflows, l.stat_overflows);
      EXPECT_EQ(h.line_color, l.line_color);
      EXPECT_EQ(h.marker_size, l.marker_size);
      rootio::object_data data;
      ASSERT_TRUE(r.read_object(*k, data, error)) << error;
      // Whether blocks are expected is asked of the key, not of the compression setting, since an
      // object can be stored as it is even in a file with compression switched on.
      EXPECT_EQ(data.blocks.empty(), !k->compressed());
      EXPECT_EQ(data.record_key.name, k->name);
      for (const auto& b : data.blocks) {
        // The hundreds of the setting pick the tag: 1 and 9 give index 0 and 101 gives index 1,
        // all "ZL", then 201 gives "XZ", 404 gives "L4" and 505 gives "ZS". With setting 0 there
        // are no blocks, so the loop body does not run.
        const char* tags[] = {"ZL", "ZL", "XZ", "ZL", "L4", "ZS"};
        EXPECT_EQ(b.tag, tags[compression / 100]);
      }
      // Collects the class names in the order they first appear and without repeats. The check of
      // the StreamerInfo below compares by index, so both the order of the histograms in written
      // and the order histogram_classes gives are part of what is tested.
      for (const auto& name : rootio::histogram_classes(*l.kind)) {
        if (std::find(classes.begin(), classes.end(), name) == classes.end()) {
          classes.push_back(name);
        }
      }
    }
    // the StreamerInfo record describes exactly the classes the writer lists, as its table says
    rootio::streamer_list infos;
    std::string error;
    ASSERT_TRUE(r.read_streamers(infos, error)) << error;
    ASSERT_EQ(infos.classes.size(), classes.size());
    for (std::size_t i = 0; i < infos.classes.size(); ++i) {
      const auto& got = infos.classes[i];
      EXPECT_EQ(got.name, classes[i]);
      const rootio::class_desc* want = rootio::find_class(got.name);
      ASSERT_NE(want, nullptr);
      EXPECT_EQ(got.version, want->version);
      EXPECT_EQ(got.checksum, want->checksum);
      ASSERT_EQ(got.elements.size(), want->elements.size());
      for (std::size_t e = 0; e < got.elements.size(); ++e) {
        EXPECT_EQ(got.elements[e].name, want->elements[e].name);
        EXPECT_EQ(got.elements[e].type, want->elements[e].type);
        EXPECT_EQ(got.elements[e].type_name, want->elements[e].type_name);
      }
    }
  }
}

// The same name written twice gives cycles 1 and 2. The entries tell them apart: the first write
// has one fill and the second has two. A name alone or with ";2" must find the same key, and a
// cycle that does not exist or is not a number must find none.
TEST(RootReadRoundTrip, SecondWriteListsCycleTwoFirstAndFindTakesTheHighest) {
  const std::string path = work_dir() + "/cycles.root";
  rootio::histogram h = rootio::book("TH1F", "h", "t", 3, 0.0, 3.0);
  {
    rootio::file f(path, "", 1, pinned());
    rootio::fill(h, 0.5);
    f.write({rootio::histogram_object(h)});
    rootio::fill(h, 1.5);
    f.write({rootio::histogram_object(h)});
    f.close();
  }
  rootio::reader r(path);
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_EQ(r.top().keys.size(), 2U);
  EXPECT_EQ(r.top().keys[0].cycle, 2);
  EXPECT_EQ(r.top().keys[1].cycle, 1);
  std::string error;
  rootio::histogram newest;
  rootio::histogram oldest;
  ASSERT_TRUE(r.read_histogram(*r.find("h"), newest, error)) << error;
  ASSERT_TRUE(r.read_histogram(*r.find("h;1"), oldest, error)) << error;
  EXPECT_EQ(newest.entries, 2.0);
  EXPECT_EQ(oldest.entries, 1.0);
  EXPECT_EQ(r.find("h;2"), r.find("h"));
  EXPECT_EQ(r.find("h;3"), nullptr);
  EXPECT_EQ(r.find("h;x"), nullptr);
}

TEST(RootReadRoundTrip, TheWritersGoldenFileAndTheMomentsRootGives) {
  rootio::reader r(std::string(Q7_SOURCE_DIR) + "/tests/rootio/golden/demo.root");
  const rootio::histogram h = read_only_histogram(r);
  // filled with 0.5, 1.5, 1.5, -1, 7: the out-of-range fills count in the entries only
  EXPECT_EQ(h.contents, (std::vector<double>{1, 1, 2, 0, 0, 1}));
  // The three fills in range give the sums 0.5 + 1.5 + 1.5 = 3.5 for x and 0.25 + 2.25 + 2.25 =
  // 4.75 for x squared, with a weight of 3. The entries say 5 because the two flows count there.
  // Bin 2 holds 2, so its error without squared weights is sqrt(2).
  EXPECT_EQ(h.entries, 5.0);
  EXPECT_DOUBLE_EQ(rootio::mean(h), 3.5 / 3.0);
  EXPECT_DOUBLE_EQ(rootio::std_dev(h), std::sqrt(4.75 / 3.0 - (3.5 / 3.0) * (3.5 / 3.0)));
  EXPECT_EQ(rootio::integral(h), 3.0);
  EXPECT_EQ(h.underflow(), 1.0);
  EXPECT_EQ(h.overflow(), 1.0);
  EXPECT_DOUBLE_EQ(h.error(2), std::sqrt(2.0));
}

// With flows from the bins, the underflow counts at its bin centre -0.5 and the overflow at 4.5:
// -0.5 + 0.5 + 2 * 1.5 + 4.5 = 7.5 over a weight of 5. With the user range, bins 2 and 3 hold 2
// and 0, so the mean is the centre of bin 2. The integral leaves the flows out in each case.
TEST(HistogramModel, MomentsFromTheSumsTheBinsOrARangeAsRootTakesThem) {
  struct moments_case {
    const char* name;
    double tsumw;
    std::int32_t stat_overflows;
    std::uint32_t axis_bits;
    double mean;
    double integral;
  };
  // cells: underflow 1 | 1, 2, 0, 0 on [0, 4) | overflow 1; the fill-time sums say the same
  const moments_case cases[] = {
      {"FillTimeSums", 3.0, 2, 0, 3.5 / 3.0, 3.0},
      {"FromTheBinsWhenTheSumsAreReset", 0.0, 2, 0, 3.5 / 3.0, 3.0},
      {"FromTheBinsWithUnderAndOverflow", 0.0, 1, 0, 7.5 / 5.0, 3.0},
      {"UserRangeOfBins2To3", 3.0, 2, 0x800, 1.5, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rootio::histogram h;
    h.xaxis.nbins = 4;
    h.xaxis.xmax = 4.0;
    h.xaxis.bits = c.axis_bits;
    // The range 2 to 3 is set in every case, but it takes effect only where axis_bits has 0x800.
    // The other cases thus also check that first and last are ignored without the bit.
    h.xaxis.first = 2;
    h.xaxis.last = 3;
    h.contents = {1, 1, 2, 0, 0, 1};
    h.entries = 5.0;
    // A tsumw of 0 with filled cells is how the model marks fill-time sums as void, so the moments
    // are then recomputed from the bins. The sums of x and x squared are cleared with it to keep a
    // stale 3.5 from giving the right mean by accident.
    h.tsumw = h.tsumw2 = c.tsumw;
    h.tsumwx = c.tsumw == 0.0 ? 0.0 : 3.5;
    h.tsumwx2 = c.tsumw == 0.0 ? 0.0 : 4.75;
    h.stat_overflows = c.stat_overflows;
    EXPECT_DOUBLE_EQ(rootio::mean(h), c.mean);
    EXPECT_EQ(rootio::integral(h), c.integral);
  }
}

// ---------------------------------------------------------------- other releases' class versions

struct version_case {
  const char* name;
  hist_spec spec;
  bool with_info; ///< the file carries a StreamerInfo record describing these versions
  // Handed to th1_classes for the case whose TH1 carries extra_th1_int. The description must then
  // list that additional member, or the bytes and the StreamerInfo would disagree.
  bool future_member = false;
};

// Starts from demo(), so a case states just what differs from it and inherits later changes to the
// rest.
hist_spec with(std::function<void(hist_spec&)> change) {
  hist_spec s = demo();
  change(s);
  return s;
}

// Writes the same histogram in the layouts of different class versions and expects the same model
// from each. Where with_info is false, the file has no StreamerInfo and the reader must manage
// with the layouts it knows itself. Where it is true, the description in the file is there to use.
// The pairs named ByHand and ByStreamerInfo take an old layout through both ways.
TEST(RootReadVersions, EveryReleasesHistogramLayoutReadsTheSame) {
  const version_case cases[] = {
      {"Root6_2x", demo(), true},
      {"Root6_2xWithoutStreamerInfo", demo(), false},
      {"Root6_08", with([](hist_spec& s) { s.cls_version = 2, s.th1_version = 7; }), true},
      {"Root5_34", with([](hist_spec& s) {
         s.cls_version = 1, s.th1_version = 7, s.axis_version = 9;
         s.attline_version = 1, s.attfill_version = 1;
       }),
       true},
      {"Th1v6Axisv8ByHand", with([](hist_spec& s) {
         s.cls_version = 1, s.th1_version = 6, s.axis_version = 8, s.attaxis_version = 3;
         s.attline_version = 1, s.attfill_version = 1;
       }),
       false},
      {"Th1v6Axisv8ByStreamerInfo", with([](hist_spec& s) {
         s.cls_version = 1, s.th1_version = 6, s.axis_version = 8;
         s.attline_version = 1, s.attfill_version = 1;
       }),
       true},
      {"Th1v5Axisv6", with([](hist_spec& s) {
         s.cls_version = 1, s.th1_version = 5, s.axis_version = 6, s.attaxis_version = 2;
       }),
       false},
      {"Th1v5Axisv7ByStreamerInfo",
       with([](hist_spec& s) { s.cls_version = 1, s.th1_version = 5, s.axis_version = 7; }), true},
      {"Th1v9ByStreamerInfo", with([](hist_spec& s) { s.th1_version = 9, s.extra_th1_int = 7; }),
       true, true},
      {"Th1fv4ByStreamerInfo", with([](hist_spec& s) { s.cls_version = 4; }), true},
      {"Th1d", with([](hist_spec& s) { s.cls = "TH1D", s.cells = {0.25, 1e300, -2, 0, 0, 1}; }),
       true},
      {"Th1i", with([](hist_spec& s) { s.cls = "TH1I", s.cells = {-7, 2147483647, 2, 0, 0, 1}; }),
       true},
      {"Th1s", with([](hist_spec& s) { s.cls = "TH1S", s.cells = {-7, 32767, 2, 0, 0, 1}; }), true},
      {"Th1c", with([](hist_spec& s) { s.cls = "TH1C", s.cells = {-7, 127, -128, 0, 0, 1}; }),
       true},
      {"VariableBinsAndSumw2", with([](hist_spec& s) {
         // Four bins take five edges, while the squared weights have one value per cell, flows
         // included. They are the squares of the demo's contents: the cell with 2 has 4.
         s.edges = {0, 0.5, 2, 3.25, 4};
         s.sumw2 = {1, 1, 4, 0, 0, 1};
         s.title = "weighted";
         s.xtitle = "p_{T} [GeV]";
         s.ytitle = "events";
       }),
       true},
      {"FunctionsAndLabelsShareClassTags", with([](hist_spec& s) {
         s.functions = 3;
         s.labels = {"one", "two", "three", "four"};
       }),
       true},
      {"BitsOfRoot630", with([](hist_spec& s) { s.bits = 8, s.axis_bits = 0; }), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::file_spec f = one_histogram(c.spec);
    // Replaces the class list one_histogram made, because that one knows nothing of the future
    // member.
    f.classes = fixture::th1_classes(c.spec, c.future_member);
    f.no_info = !c.with_info;
    auto r = open_bytes(fixture::build(f).flat());
    const rootio::histogram h = read_only_histogram(*r);
    expect_histogram(h, c.spec);
    // Checked here because expect_histogram compares the versions of the histogram's class and of
    // its axis, but not that of TH1.
    EXPECT_EQ(h.th1_version, c.spec.th1_version);
  }
}

// A TH1F of a future version with members of every kind after its cells, decoded only through
// the StreamerInfo: any member read with the wrong size ends the object away from its byte count.
TEST(RootReadVersions, StreamerInfoDecodesMembersOfEveryKind) {
  using fixture::basic;
  hist_spec s = with([](hist_spec& h) { h.cls_version = 4; });
  // The order here must match the writes in s.extra below, one group of writes for each element,
  // because the payload holds no names to match them by. A new kind of member needs a line in both
  // places.
  std::vector<fixture::element> extras = {
      fixture::ranged("fRanged", 9, "Double32_t", "[0,10,16] packed"),
      basic("fPlain32", 9, "Double32_t"),
      basic("fHalf", 19, "Float16_t"),
      fixture::fixed("fInts", 23, "int", 3),
      basic("fText", 7, "char*"),
      fixture::member("TStreamerSTL", "fVector", 500, "vector<double>"),
      basic("fN", 6, "int"),
      fixture::counted("fArr", 48, "double*", "fN", "TH1F"),
      basic("fFlag", 18, "bool"),
      basic("fLong", 4, "Long_t"),
      fixture::member("TStreamerString", "fLabel", 65, "TString"),
      fixture::member("TStreamerObjectPointer", "fObj", 64, "TObjString*"),
      fixture::member("TStreamerObjectPointer", "fNothing", 64, "TObject*"),
      fixture::member("TStreamerObjectAny", "fArrD", 62, "TArrayD"),
      basic("fULong64", 17, "ULong64_t"),
      fixture::fixed("fShorts", 22, "short", 2),
      fixture::member("TStreamerObjectPointer", "fList", 63, "TList*"),
  };
  s.extra = [](fixture::out& o) {
    o.u32(32768); // fRanged: 32768 / (65536 / 10) + 0 = 5
    o.f32(2.5F);  // fPlain32: a float
    o.u8(0x7F);   // fHalf: exponent and 12-bit mantissa of 1.5
    // The exponent byte 0x7F is 127, which after the bias of 127 means 2 to the power 0. The
    // mantissa 0x800 is 2048 of 4096, so the value is 1 + 0.5 = 1.5. The member takes three bytes
    // in all.
    o.u16(0x800);
    o.i32(1), o.i32(2), o.i32(3);
    // A char* is stored as a 4-byte length and then its characters, without a terminator.
    o.i32(3), o.u8('a'), o.u8('b'), o.u8('c');
    const auto v = o.open(6); // fVector: one frame, skipped by its count
    o.i32(2), o.f64(1.0), o.f64(2.0);
    o.close(v);
    o.i32(2); // fN
    // A counted array starts with one byte that says whether it is there, followed by as many
    // values as its counter says. The counter fN was written just before as 2, so two doubles
    // follow, and the reader must have kept that value to know where the array ends.
    o.u8(1), o.f64(0.5), o.f64(0.25);
    o.u8(1); // fFlag
    // ROOT stores a Long_t in 8 bytes on every platform, whatever its size in memory.
    o.u64(1234567890123ULL);
    o.str("label");
    // An object behind a pointer has an outer byte count and the tag with its class name, and then
    // the object's own frame with its version. The inner frame is closed first, and the outer
    // count covers the tag as well.
    const auto p = o.open_count();
    o.class_tag("TObjString");
    const auto so = o.open(1);
    o.tobject(0);
    o.str("pointed at");
    o.close(so);
    o.close(p);
    o.u32(0); // fNothing: null
    // A TArrayD is its count and its values, with no version head, unlike the objects around it.
    o.i32(2), o.f64(7.0), o.f64(8.0);
    o.u64(42);
    o.i16(-1), o.i16(2);
    const auto l = o.open(5); // fList: a TList in place
    o.tobject(0);
    o.str("");
    o.i32(0);
    o.close(l);
  };
  fixture::file_spec f = one_histogram(s);
  f.classes = fixture::th1_classes(s);
  for (const auto& e : extras) {
    // classes[0] has to be the description of TH1F itself, since the extra members come after its
    // cells and not inside TH1.
    f.classes[0].elements.push_back(e);
  }
  auto r = open_bytes(fixture::build(f).flat());
  // None of the extra members is in the model, so the comparison sees the plain histogram. The
  // test passes only if they were all stepped over exactly and the object ended where its byte
  // count says.
  expect_histogram(read_only_histogram(*r), s);
}

// The counterpart of the Th1v9ByStreamerInfo case above, with the same payload but no
// StreamerInfo. The file must still open, because the layout matters only once the object is read,
// and the message must name the file, the key, its class and the version.
TEST(RootReadVersions, AVersionNeitherKnownNorDescribedIsAClearError) {
  hist_spec s = with([](hist_spec& h) { h.th1_version = 9, h.extra_th1_int = 7; });
  fixture::file_spec f = one_histogram(s);
  f.no_info = true;
  auto r = open_bytes(fixture::build(f).flat(), "future.root");
  ASSERT_TRUE(r->ok()) << r->error();
  rootio::histogram h;
  std::string error;
  EXPECT_FALSE(r->read_histogram(r->top().keys[0], h, error));
  EXPECT_NE(error.find("future.root: key 'h;1' (TH1F, record at byte "), std::string::npos)
      << error;
  EXPECT_NE(error.find("TH1 version 9 cannot be read: the file has no StreamerInfo record"),
            std::string::npos)
      << error;
}

// Reads the class descriptions from a plain and from a compressed record. The rules add an entry
// to the list that is a TList and not a class description. It must be reported under others and
// must not shift or stop the classes around it.
TEST(RootReadStreamerInfo, ClassesVersionsChecksumsAndOtherEntries) {
  fixture::file_spec f = one_histogram(demo());
  f.rules = true;
  for (const std::string compression : {"", "ZL"}) {
    f.info_compression = compression;
    auto r = open_bytes(fixture::build(f).flat());
    ASSERT_TRUE(r->ok()) << r->error();
    rootio::streamer_list infos;
    std::string error;
    ASSERT_TRUE(r->read_streamers(infos, error)) << error;
    ASSERT_EQ(infos.classes.size(), f.classes.size());
    for (std::size_t i = 0; i < f.classes.size(); ++i) {
      EXPECT_EQ(infos.classes[i].name, f.classes[i].name);
      EXPECT_EQ(infos.classes[i].version, f.classes[i].version);
      EXPECT_EQ(infos.classes[i].checksum, f.classes[i].checksum);
      EXPECT_EQ(infos.classes[i].elements.size(), f.classes[i].elements.size());
    }
    EXPECT_EQ(infos.others, std::vector<std::string>{"TList"});
    // The lookup takes name and version. Element 23 is an array whose length is held by another
    // member, so it carries the name of its counter, while element 1 is a base class and carries
    // that base's version.
    const rootio::class_info* th1 = infos.find("TH1", 8);
    ASSERT_NE(th1, nullptr);
    EXPECT_EQ(th1->elements[23].name, "fBuffer");
    EXPECT_EQ(th1->elements[23].count_name, "fBufferSize");
    EXPECT_EQ(th1->elements[1].base_version, 2);
    EXPECT_TRUE(infos.describes("TAttAxis"));
    EXPECT_FALSE(infos.describes("TH2F"));
  }
}

// ---------------------------------------------------------------- compression

TEST(RootReadCompression, EveryAlgorithmInOneOrSeveralBlocks) {
  hist_spec s = demo();
  // The cells alone take 302 * 4 = 1208 bytes in a TH1F, so pieces of 500 bytes give at least
  // three blocks. The repeating values let each algorithm make the data smaller.
  s.nbins = 300;
  s.cells.assign(302, 0.0);
  for (std::size_t i = 0; i < s.cells.size(); ++i) {
    s.cells[i] = static_cast<double>(i % 17);
  }
  for (const std::string tag : {"ZL", "CS", "L4", "ZS", "XZ"}) {
    // 0xFFFFFF is the largest size the three size bytes of a block header can state, so the whole
    // object fits in one block. With 500 it must be put together from several.
    for (const std::size_t piece : {std::size_t{0xFFFFFF}, std::size_t{500}}) {
      SCOPED_TRACE(tag + " in pieces of " + std::to_string(piece));
      fixture::file_spec f = one_histogram(s);
      f.top.records[0].compression = tag;
      f.top.records[0].piece = piece;
      f.info_compression = tag;
      auto r = open_bytes(fixture::build(f).flat());
      expect_histogram(read_only_histogram(*r), s);
      rootio::object_data data;
      std::string error;
      ASSERT_TRUE(r->read_object(r->top().keys[0], data, error)) << error;
      const std::size_t objlen = data.buffer.size() - data.payload_begin;
      // Rounds up, since the last block may be partly full: 1208 bytes in pieces of 500 would give
      // (1208 + 499) / 500 = 3 blocks.
      EXPECT_EQ(data.blocks.size(), (objlen + piece - 1) / piece);
      std::size_t total = 0;
      for (const auto& b : data.blocks) {
        EXPECT_EQ(b.tag, tag);
        total += b.plain;
      }
      EXPECT_EQ(total, objlen);
      rootio::streamer_list infos;
      EXPECT_TRUE(r->read_streamers(infos, error)) << error;
      EXPECT_EQ(infos.classes.size(), f.classes.size());
    }
  }
}

// ROOT's LZ4 blocks carry an XXH64 checksum. A writer and a reader sharing the same wrong hash
// would accept each other's blocks, so the function is held to values from outside.
TEST(RootReadCompression, Xxh64MatchesXxhashsPublishedValues) {
  const struct {
    const char* text;
    std::uint64_t want;
  } cases[] = {{"", 0xEF46DB3751D8E999ULL},
               {"a", 0xD24EC4F1A98C6E5BULL},
               {"abc", 0x44BC2CF5AD770999ULL},
               {"Nobody inspects the spammish repetition", 0xFBCEA83C8A378BF1ULL}};
  for (const auto& c : cases) {
    EXPECT_EQ(rootio::xxh64(reinterpret_cast<const std::uint8_t*>(c.text), std::strlen(c.text)),
              c.want)
        << c.text;
  }
}

// ---------------------------------------------------------------- layouts and directories

TEST(RootReadLayout, LargeHeaderKeysAndDirectoriesInASmallFile) {
  // The 64-bit forms are marked by the versions and not by the size of the file: the header adds
  // 1000000 to the release (62206 becomes 1062206), while directories and keys add 1000 (5 becomes
  // 1005 and 4 becomes 1004). A small file may use them too, and the reader must take the width of
  // the seeks from the version.
  fixture::file_spec f = one_histogram(demo(), "ZL");
  f.large = true;
  f.top.subdirs.push_back({"sub", "below", {fixture::hist_record(demo())}, {}});
  auto r = open_bytes(fixture::build(f).flat());
  ASSERT_TRUE(r->ok()) << r->error();
  EXPECT_TRUE(r->header().large);
  EXPECT_EQ(r->header().version, 1062206);
  EXPECT_EQ(r->header().release(), 62206);
  EXPECT_EQ(r->top().version, 1005);
  EXPECT_EQ(r->top().keys[0].version, 1004);
  ASSERT_EQ(r->top().subdirs.size(), 1U);
  EXPECT_EQ(r->top().subdirs[0].version, 1005);
  expect_histogram(read_only_histogram(*r), demo());
  rootio::histogram h;
  std::string error;
  EXPECT_TRUE(r->read_histogram(*r->find("sub/h"), h, error)) << error;
}

// Places the histogram's record 1000 bytes past 2^31, where a signed 32-bit seek can no longer
// reach it, and the records after it further still. Each expectation follows one seek that must be
// read in 64 bits: the keys list, the StreamerInfo, the object and the subdirectory.
TEST(RootReadLayout, RecordsBeyondTwoGigabytesIn64BitSeeks) {
  const std::string path = work_dir() + "/big.root";
  fixture::file_spec f = one_histogram(demo(), "ZS");
  f.far = (std::int64_t{1} << 31) + 1000; // a sparse gap: the file takes little room on disk
  f.top.subdirs.push_back({"far", "", {fixture::hist_record(demo(), "XZ")}, {}});
  // Written to disk piece by piece and opened by its path. The flat() the other tests use would
  // need the whole gap as one array of more than 2 GiB in memory.
  fixture::build(f).write(path);
  rootio::reader r(path);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r.header().large);
  EXPECT_GT(r.header().end, std::int64_t{1} << 31);
  EXPECT_GT(r.header().seek_info, std::int64_t{1} << 31);
  EXPECT_EQ(r.top().keys[0].seek_key, f.far);
  EXPECT_EQ(r.top().keys[0].version, 1004);
  EXPECT_GT(r.top().seek_keys, std::int64_t{1} << 31);
  expect_histogram(read_only_histogram(r), demo());
  ASSERT_EQ(r.top().subdirs.size(), 1U);
  EXPECT_EQ(r.top().subdirs[0].error, "");
  rootio::histogram h;
  std::string error;
  EXPECT_TRUE(r.read_histogram(*r.find("far/h"), h, error)) << error;
  rootio::streamer_list infos;
  EXPECT_TRUE(r.read_streamers(infos, error)) << error;
  std::remove(path.c_str());
}

TEST(RootReadLayout, SubdirectoriesCyclesAndPaths) {
  hist_spec h1 = demo();
  hist_spec h2 = demo();
  // The entries are what tells the two cycles of run1/h apart: 9 in cycle 2, and the 5 of the demo
  // in cycle 1.
  h2.entries = 9.0;
  hist_spec g = with([](hist_spec& s) { s.cls = "TH1D", s.name = "g"; });
  fixture::file_spec f = one_histogram(demo());
  fixture::dir_spec deeper{"deeper", "", {fixture::hist_record(g)}, {}};
  f.top.subdirs.push_back({"run1",
                           "first run",
                           {fixture::hist_record(h1), fixture::hist_record(h2, "ZL", 2)},
                           {deeper}});
  // The payload is 40 bytes of 7, which is no object at all. The refusal expected at the end must
  // therefore come from the class name in the key, before the bytes are looked at.
  f.top.records.push_back({"TGraph", "graph", "", 1, [](std::size_t) { return bytes(40, 7); }, ""});
  auto r = open_bytes(fixture::build(f).flat());
  ASSERT_TRUE(r->ok()) << r->error();
  const auto& top = r->top();
  ASSERT_EQ(top.keys.size(), 3U);
  // Subdirectory keys come after the records in the fixture's keys list, so with "h" and "graph"
  // before it the directory is key 2, which is also what key_index must say.
  EXPECT_EQ(top.keys[2].class_name, "TDirectory");
  ASSERT_EQ(top.subdirs.size(), 1U);
  const auto& run1 = top.subdirs[0];
  EXPECT_EQ(run1.error, "");
  EXPECT_EQ(run1.path, "run1");
  EXPECT_EQ(run1.key_index, 2U);
  EXPECT_EQ(run1.key.title, "first run");
  EXPECT_EQ(run1.seek_dir, top.keys[2].seek_key);
  ASSERT_EQ(run1.keys.size(), 3U);
  EXPECT_EQ(run1.keys[0].cycle, 2); // the newer cycle is listed first
  EXPECT_EQ(run1.keys[1].cycle, 1);
  EXPECT_EQ(run1.keys[0].seek_pdir, run1.seek_dir);
  ASSERT_EQ(run1.subdirs.size(), 1U);
  EXPECT_EQ(run1.subdirs[0].path, "run1/deeper");
  std::string error;
  rootio::histogram h;
  // A path without a cycle takes the highest one, in a subdirectory as at the top. A leading
  // slash, used further down, is accepted and means the top directory.
  ASSERT_TRUE(r->read_histogram(*r->find("run1/h"), h, error)) << error;
  EXPECT_EQ(h.entries, 9.0);
  ASSERT_TRUE(r->read_histogram(*r->find("run1/h;1"), h, error)) << error;
  EXPECT_EQ(h.entries, 5.0);
  ASSERT_TRUE(r->read_histogram(*r->find("/run1/deeper/g"), h, error)) << error;
  EXPECT_EQ(h.class_name, "TH1D");
  EXPECT_EQ(r->find("run1/nothing"), nullptr);
  EXPECT_EQ(r->find("nowhere/h"), nullptr);
  // other classes are listed, and refused as histograms without being decoded
  EXPECT_FALSE(r->read_histogram(*r->find("graph"), h, error));
  EXPECT_NE(error.find("not a histogram this reader knows"), std::string::npos) << error;
}

// ---------------------------------------------------------------- bad input

// Where the parts of a one-histogram fixture are, to spoil them.
struct places {
  std::size_t keys;    ///< keys list record
  std::size_t entry;   ///< the histogram's key copy in it
  std::size_t record;  ///< the histogram's record
  std::size_t payload; ///< its payload
  std::size_t dir_fields;
};

// Finds the places by reading the file with the reader itself, so it must be given sound bytes,
// before anything in them is changed. It fails the test if the file does not open.
places locate(const bytes& b) {
  rootio::reader r("x", b);
  EXPECT_TRUE(r.ok()) << r.error();
  places p{};
  p.keys = static_cast<std::size_t>(r.top().seek_keys);
  // The keys list record has its own key, then a 4-byte count, then the copies of the keys. The
  // count is therefore at entry - 4, where one case changes it.
  p.entry = p.keys + static_cast<std::size_t>(r.top().keys_key.keylen) + 4;
  p.record = static_cast<std::size_t>(r.top().keys[0].seek_key);
  p.payload = p.record + static_cast<std::size_t>(r.top().keys[0].keylen);
  // The top directory's fields start after the name and title that follow the first key. In the
  // small format the size of the keys list is 10 bytes into them and its seek 26 bytes, which are
  // the offsets the cases use.
  p.dir_fields = 100 + static_cast<std::size_t>(r.header().nbytes_name);
  return p;
}

// Stores the highest byte first, as ROOT files do: 0x12345678 goes in as 12 34 56 78. The at()
// calls throw for an offset outside the file, so a wrong place stops the test instead of writing
// past the bytes.
void put32(bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  }
}
// Each byte is widened to 32 bits unsigned before its shift. As a plain int, a first byte of 0x80
// or more would be shifted into the sign bit.
std::uint32_t get32(const bytes& b, std::size_t at) {
  return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 |
         std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}
// fObjlen in both copies of the key
void set_objlen(bytes& b, const places& p, std::uint32_t v) {
  // In a key, fObjlen follows the 4-byte record size and the 2-byte version, hence the 6. Both
  // copies get the same value, so that the reader meets the size itself and not a disagreement
  // between the keys list and the record.
  put32(b, p.entry + 6, v);
  put32(b, p.record + 6, v);
}

/// Where a fault shows: the file is refused when opened, the histogram when it is read, or the
/// file opens and the reader names the part it skipped (once, in skipped()).
enum class stage { open, read, skipped };

// One kind of bad input. The bytes are made by a function, so each case builds its own file when
// its turn comes, and a case that doesn't say when its fault shows expects the file to be refused
// on opening.
struct bad_case {
  const char* name;
  std::function<bytes()> make;
  const char* want; ///< part of the message
  stage when = stage::open;
};

bytes good(const std::string& compression = "", hist_spec s = demo()) {
  return fixture::build(one_histogram(s, compression)).flat();
}
// Takes the places from the sound file first and changes the bytes afterwards. The other way
// round, locate would have to open a file that is meant to be refused.
bytes spoiled(const std::string& compression, std::function<void(bytes&, const places&)> spoil) {
  bytes b = good(compression);
  spoil(b, locate(b));
  return b;
}

TEST(RootReadErrors, BadInputEndsInOneMessageNamingTheFileAndThePlace) {
  const bad_case cases[] = {
      {"Empty", [] { return bytes{}; }, "bad.root: not a ROOT file"},
      {"NotRoot", [] { return bytes(200, 'x'); }, "bad.root: not a ROOT file"},
      {"HeaderCut",
       [] {
         bytes b = good();
         b.resize(40);
         return b;
       },
       "not a ROOT file (it ends inside the header, after 40 bytes)"},
      {"CutFile",
       [] {
         bytes b = good();
         b.resize(b.size() - 30);
         return b;
       },
       "the file is cut: its header says it is", stage::skipped},
      // cut through its keys list: nothing can be listed
      {"CutThroughTheKeys",
       [] {
         bytes b = good();
         b.resize(locate(b).keys + 10);
         return b;
       },
       "the file is cut: its header says it is"},
      {"BeginOutside", [] { return spoiled("", [](bytes& b, const places&) { put32(b, 8, 7); }); },
       "fBEGIN"},
      {"NbytesNameZero",
       [] { return spoiled("", [](bytes& b, const places&) { put32(b, 28, 0); }); },
       "fNbytesName 0 is outside 10..10000"},
      {"NotClosed",
       [] {
         // ROOT writes the keys list when it closes a file, so a seek of 0 to it means the file
         // was left open.
         return spoiled("", [](bytes& b, const places& p) { put32(b, p.dir_fields + 26, 0); });
       },
       "the file was not closed"},
      {"KeysListPastEnd",
       [] {
         return spoiled("", [](bytes& b, const places& p) {
           put32(b, p.dir_fields + 26, static_cast<std::uint32_t>(b.size() + 10));
         });
       },
       "lies outside the file"},
      {"KeysListTooShort",
       [] {
         return spoiled("", [](bytes& b, const places& p) { put32(b, p.dir_fields + 10, 40); });
       },
       "keys list at byte"},
      // the one key is read, the rest of the count cannot be there
      {"TooManyKeys",
       [] {
         return spoiled("", [](bytes& b, const places& p) { put32(b, p.entry - 4, 0x7FFFFFFF); });
       },
       "keys list at byte 811: keys 2 to 2147483647 of 2147483647: the list ends after key 1",
       stage::skipped},
      {"KeySeekPastEnd",
       [] {
         return spoiled("", [](bytes& b, const places& p) { put32(b, p.entry + 18, 0x7FFFFF00); });
       },
       "key 1 of 1 ('h'): its record is said to be at byte 2147483392, outside the file of",
       stage::skipped},
      {"KeySeekAtAnotherRecord",
       [] { return spoiled("", [](bytes& b, const places& p) { put32(b, p.entry + 18, 100); }); },
       "key 1 of 1 ('h'): the record at byte 100 holds 'fixture.root' (TFile), not this key (TH1F)",
       stage::skipped},
      {"TwoKeysOneRecord",
       [] {
         fixture::file_spec f = one_histogram(demo());
         f.top.records.push_back(fixture::hist_record(demo()));
         bytes b = fixture::build(f).flat();
         rootio::reader r("x", b);
         // the second key's copy in the keys list points at the first key's record
         const std::size_t list = static_cast<std::size_t>(r.top().seek_keys);
         const std::size_t first = list + static_cast<std::size_t>(r.top().keys_key.keylen) + 4;
         const std::size_t second = first + static_cast<std::size_t>(r.top().keys[0].keylen);
         put32(b, second + 18, get32(b, first + 18));
         return b;
       },
       "key 2 of 2 ('h'): uses the record at byte 811 of key 'h' as well", stage::skipped},
      {"ClassNameOf10MB",
       [] {
         fixture::file_spec f = one_histogram(demo());
         f.top.records[0].cls = std::string(10 << 20, 'X');
         return fixture::build(f).flat();
       },
       "key 1 of 1: cannot be parsed (string of 10485760 characters (more than 1024)",
       stage::skipped},
      {"StreamerInfoOutside",
       [] { return spoiled("", [](bytes& b, const places&) { put32(b, 41, 0x7FFFFFF0); }); },
       "bad.root: header: the StreamerInfo record (", stage::skipped},
      {"ObjlenHuge",
       [] {
         // The payload stays small and just the stated size grows. 0x7FFFFFFF is 2147483647 bytes,
         // shown as 2048 MiB, and must be refused on the statement alone.
         return spoiled("ZL", [](bytes& b, const places& p) { set_objlen(b, p, 0x7FFFFFFF); });
       },
       "the object states 2048 MiB (2147483647 bytes), more than the 256 MiB one object may "
       "take; a larger read_limits::max_object reads it",
       stage::read},
      // blocks of zeros, sound as compression, are no histogram: found on the first block
      {"BlocksOfZeros",
       [] {
         fixture::file_spec f = one_histogram(demo());
         f.top.records[0] = {"TH1F", "h", "", 1, [](std::size_t) { return bytes(100000, 0); },
                             "ZL"};
         return fixture::build(f).flat();
       },
       "the object starts with neither a byte count of its stated size (fObjlen 100000)",
       stage::read},
      {"ObjlenBelowStored",
       [] { return spoiled("", [](bytes& b, const places& p) { set_objlen(b, p, 100); }); },
       "fObjlen 100 is smaller than the", stage::read},
      {"ByteCountLies",
       [] {
         return spoiled("", [](bytes& b, const places& p) {
           // The payload begins with the byte count and version of TH1F, 6 bytes, so the byte
           // count of TH1 is at offset 6. Taking 4 from it moves the stated end, not the data, and
           // so TH1 ends 4 bytes late.
           put32(b, p.payload + 6, get32(b, p.payload + 6) - 4);
         });
       },
       "TH1 version 8 ends 4 bytes after its byte count says", stage::read},
      {"ByteCountPastItsContainer",
       [] {
         return spoiled("", [](bytes& b, const places& p) {
           put32(b, p.payload + 6, get32(b, p.payload + 6) + 400);
         });
       },
       "TH1 byte count", stage::read},
      {"BlockLargerThanStated",
       [] {
         return spoiled("ZL", [](bytes& b, const places& p) {
           // the block and the key both say one byte less than the data inflate to
           set_objlen(b, p, get32(b, p.entry + 6) - 1);
           // A block header has 9 bytes: two of tag, one of method, then the stored and the plain
           // size in three bytes each, lowest byte first. Offset 6 is the low byte of the plain
           // size. No borrow goes to the next byte, so it must not be 0 for this to be one less.
           b.at(p.payload + 6) = static_cast<std::uint8_t>(b.at(p.payload + 6) - 1);
         });
       },
       "compression block 1 (\"ZL\", ", stage::read},
      {"BlockSizesDoNotAddUp",
       [] {
         return spoiled("ZS", [](bytes& b, const places& p) {
           // Here fObjlen is left alone, unlike in the case before. The block now states one byte
           // less than the key, so the sum over the blocks falls short of the object.
           b.at(p.payload + 6) = static_cast<std::uint8_t>(b.at(p.payload + 6) - 1);
         });
       },
       "the compression blocks hold", stage::read},
      {"BlockPastThePayload",
       [] { return spoiled("ZL", [](bytes& b, const places& p) { b.at(p.payload + 5) = 0x7F; }); },
       "goes past its end", stage::read},
      {"UnknownAlgorithm",
       [] {
         return spoiled("ZL", [](bytes& b, const places& p) {
           b.at(p.payload) = 'Q';
           b.at(p.payload + 1) = '7';
         });
       },
       "compression block 1 (\"Q7\", ", stage::read},
      {"XzDictionaryBeyondTheMemoryLimit",
       [] {
         return spoiled("XZ", [](bytes& b, const places& p) {
           // the block header after the 12-byte stream header: size / 4 - 1, flags (0x40, 0x80:
           // compressed and plain sizes follow as varints), the LZMA2 filter (0x21) with one
           // property byte, the dictionary size (40 = 4 GiB), padding, and a CRC32 of it all
           const std::size_t h = p.payload + 9 + 12;
           const std::size_t size = (std::size_t{b.at(h)} + 1) * 4;
           std::size_t at = h + 2;
           for (const int flag : {0x40, 0x80}) {
             if ((b.at(h + 1) & flag) != 0) {
               // Steps over one varint: a set top bit means another byte follows, and the
               // increment also passes the last byte. The sizes are present only if their flag is
               // set, so the place of the filter has to be found this way.
               while ((b.at(at++) & 0x80) != 0) {
               }
             }
           }
           EXPECT_EQ(b.at(at), 0x21);
           EXPECT_EQ(b.at(at + 1), 1);
           b.at(at + 2) = 40;
           // The checksum covers the block header up to its own four bytes. Without the new value
           // the decoder would reject the header as damaged and never reach the dictionary size
           // this case is about. XZ stores it lowest byte first, unlike the fields of ROOT.
           const auto crc =
               static_cast<std::uint32_t>(crc32(0, b.data() + h, static_cast<uInt>(size - 4)));
           for (std::size_t i = 0; i < 4; ++i) {
             b.at(h + size - 4 + i) = static_cast<std::uint8_t>(crc >> (8 * i));
           }
         });
       },
       "needs more than 128 MiB to decompress", stage::read},
      {"Lz4Checksum",
       [] { return spoiled("L4", [](bytes& b, const places& p) { b.at(p.payload + 9) ^= 1; }); },
       "has a wrong checksum", stage::read},
      {"ZlibDataSpoiled",
       [] {
         return spoiled("ZL", [](bytes& b, const places& p) { b.at(p.payload + 20) ^= 0xFF; });
       },
       "compression block 1", stage::read},
      // blocks after the first are named by their place in the whole payload
      {"SecondBlockSpoiled",
       [] {
         hist_spec s = demo();
         s.nbins = 300;
         s.cells.assign(302, 1.0);
         fixture::file_spec f = one_histogram(s, "ZL");
         f.top.records[0].piece = 500;
         bytes b = fixture::build(f).flat();
         const places p = locate(b);
         const std::size_t second =
             p.payload + 9 +
             (std::size_t{b.at(p.payload + 3)} | std::size_t{b.at(p.payload + 4)} << 8);
         // The 9 bytes of the second block's header come first, so 12 lands three bytes into its
         // compressed data. The header stays sound, and the fault must be found by decompressing
         // and be reported for block 2.
         b.at(second + 12) ^= 0xFF;
         return b;
       },
       "compression block 2 (\"ZL\", ", stage::read},
      {"XzDataSpoiled",
       [] {
         return spoiled("XZ", [](bytes& b, const places& p) { b.at(p.payload + 40) ^= 0xFF; });
       },
       "compression block 1", stage::read},
      {"CellsDoNotMatchTheBins",
       [] {
         hist_spec s = demo();
         s.cells = {1, 2, 3};
         return good("", s);
       },
       "histogram h has 3 cells (fNcells 6) for 4 bins", stage::read},
      {"EdgesDoNotIncrease",
       [] {
         hist_spec s = demo();
         // The edge 1 appears twice, which would make a bin of no width. Equal neighbours are
         // refused as well as falling ones.
         s.edges = {0, 1, 1, 3, 4};
         return good("", s);
       },
       "bin edges that do not increase", stage::read},
      {"SquaredWeightsDoNotMatchTheCells",
       [] {
         hist_spec s = demo();
         s.sumw2 = {1, 1, 1};
         return good("", s);
       },
       "histogram h has 3 sums of squared weights for 6 cells", stage::read},
      {"EdgesDoNotMatchTheBins",
       [] {
         hist_spec s = demo();
         s.edges = {0, 1, 2, 4};
         return good("", s);
       },
       "histogram h has 4 bin edges for 4 bins", stage::read},
      {"RangeReversed",
       [] {
         hist_spec s = demo();
         s.xmin = 4.0;
         s.xmax = 0.0;
         return good("", s);
       },
       "histogram h has an empty or reversed axis range", stage::read},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = open_bytes(c.make(), "bad.root");
    // Takes the message from where the case expects it: the reader's error for a refused file, the
    // error of read_histogram for a bad object, or the single entry of skipped() for a file that
    // opens without the bad part. The same three checks then apply to it.
    std::string error = r->error();
    if (c.when == stage::read) {
      ASSERT_TRUE(r->ok()) << r->error();
      rootio::histogram h;
      EXPECT_FALSE(r->read_histogram(r->top().keys[0], h, error));
    } else if (c.when == stage::skipped) {
      ASSERT_TRUE(r->ok()) << r->error();
      ASSERT_EQ(r->skipped().size(), 1U);
      error = r->skipped()[0];
    } else {
      EXPECT_FALSE(r->ok());
    }
    // Searching backwards from position 0 can match at the start only, so this asks that the
    // message begins with the file name.
    EXPECT_EQ(error.rfind("bad.root: ", 0), 0U) << error;
    EXPECT_NE(error.find(c.want), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(RootReadErrors, ReferencesAreNeverFollowed) {
  // fLabels pointing at the histogram itself, and at a position where no object is: references
  // may name objects inside skipped ones, so neither is an error, and neither is followed
  for (const std::uint32_t target : {1U, 12345U}) {
    const bytes b = spoiled("", [target](bytes& x, const places& p) {
      // the 8 bytes before the y axis are the x axis's fLabels and fModLabs
      const std::size_t y = p.payload + 75 + 4 + (get32(x, p.payload + 75) & 0xFFFFFF);
      // The mask in y removes the flag bit of the axis's byte count, and the count starts after
      // its own 4 bytes, so y is where the x axis ends. The offset 75 depends on the lengths of
      // the demo's name and title and moves if they change.
      put32(x, y - 8, target);
    });
    auto r = open_bytes(b);
    EXPECT_EQ(read_only_histogram(*r).xaxis.nlabels, 0);
  }
}

TEST(RootReadErrors, DirectoryLoopsAndDepthSpoilOnlyThatDirectory) {
  // a subdirectory whose keys list is the top directory's: listing it would go round forever
  fixture::file_spec f = one_histogram(demo());
  f.top.subdirs.push_back({"loop", "", {fixture::hist_record(demo())}, {}});
  bytes b = fixture::build(f).flat();
  {
    rootio::reader r("x", b);
    ASSERT_TRUE(r.ok());
    const auto& sub = r.top().subdirs.at(0);
    // In a subdirectory the fields come directly after its key, with no second copy of name and
    // title as in the top directory. The seek of the keys list is again 26 bytes in.
    const std::size_t fields = static_cast<std::size_t>(sub.key.seek_key + sub.key.keylen);
    put32(b, fields + 26, static_cast<std::uint32_t>(r.top().seek_keys));
  }
  auto looped = open_bytes(b, "loop.root");
  ASSERT_TRUE(looped->ok()) << looped->error();
  EXPECT_NE(
      looped->top().subdirs.at(0).error.find("loop.root: directory 'loop': keys list at byte "),
      std::string::npos)
      << looped->top().subdirs.at(0).error;
  EXPECT_NE(looped->top().subdirs.at(0).error.find("belongs to another directory too (a loop)"),
            std::string::npos)
      << looped->top().subdirs.at(0).error;
  EXPECT_EQ(looped->top().keys.size(), 2U);

  // 70 levels of subdirectories: those below 64 levels are not listed
  fixture::file_spec deep = one_histogram(demo());
  fixture::dir_spec d{"d69", "", {fixture::hist_record(demo())}, {}};
  // Builds from the inside out: d69 holds the histogram, and each step wraps what there is in one
  // more directory down to d0, which makes 70 levels.
  for (int i = 68; i >= 0; --i) {
    d = fixture::dir_spec{"d" + std::to_string(i), "", {}, {d}};
  }
  deep.top.subdirs.push_back(d);
  auto r = open_bytes(fixture::build(deep).flat());
  ASSERT_TRUE(r->ok()) << r->error();
  const rootio::directory_listing* at = &r->top();
  int depth = 0;
  while (!at->subdirs.empty()) {
    at = &at->subdirs[0];
    ++depth;
  }
  // The directory at level 64 is still present in the tree but carries the error in place of its
  // contents, so the walk ends there and finds the message on the last node.
  EXPECT_EQ(depth, 64);
  EXPECT_NE(at->error.find("directories nested deeper than 64 levels"), std::string::npos)
      << at->error;
  // and the cut is named once, not passed over in silence
  ASSERT_EQ(r->skipped().size(), 1U);
  EXPECT_EQ(r->skipped()[0], at->error);

  // more directories than the reader lists: the cut is named once, at the first left out
  fixture::file_spec wide = one_histogram(demo());
  for (int i = 0; i < 6; ++i) {
    wide.top.subdirs.push_back({"w" + std::to_string(i), "", {}, {}});
  }
  rootio::read_limits few;
  // With a limit of 3, w0 to w2 are listed and w3 is the first left out. The top directory does
  // not count towards the limit, and w4 and w5 must not add messages of their own.
  few.max_directories = 3;
  const rootio::reader cut("wide.root", fixture::build(wide).flat(), few);
  ASSERT_TRUE(cut.ok()) << cut.error();
  EXPECT_EQ(cut.top().subdirs.at(2).error, "");
  EXPECT_EQ(cut.skipped(),
            std::vector<std::string>{"wide.root: directory 'w3': more than 3 directories in the "
                                     "file: neither it nor any later one is listed"});
}

// Geant4's ROOT output (under ROOT 5.28) lists keys whose header length is not what their
// strings take; ROOT and uproot read such keys from their records, and so does the reader.
TEST(RootReadLeniency, AKeyIsReadFromItsRecordWhateverItsListedLengthSays) {
  bytes b = good("ZL");
  const places p = locate(b);
  // Reads the four bytes from offset 12 and keeps the lower two, which are the key length. The
  // next line changes its last byte alone, which is right as long as taking 4 away leaves the
  // upper byte as it is.
  const std::uint32_t keylen = get32(b, p.entry + 12) & 0xFFFF; // fKeylen: bytes 14..15
  b.at(p.entry + 15) = static_cast<std::uint8_t>(keylen - 4);   // says 4 bytes fewer
  auto r = open_bytes(b);
  ASSERT_TRUE(r->ok()) << r->error();
  EXPECT_TRUE(r->skipped().empty()) << r->skipped().at(0);
  ASSERT_EQ(r->top().entries.size(), 1U);
  // The entries keep the length as the keys list states it, while the keys hold the one from the
  // record. The object's payload is found with the second, and the listed one stays available for
  // reporting.
  EXPECT_EQ(r->top().entries[0].keylen, static_cast<int>(keylen - 4));
  EXPECT_EQ(r->top().keys[0].keylen, static_cast<int>(keylen));
  expect_histogram(read_only_histogram(*r), demo());

  // the structural check says so, as a warning (readers accept it), and finds nothing else
  // beyond what it finds in the file unspoiled
  const auto check = [](const bytes& file, const std::string& path) {
    // check_file takes a path, so the bytes are put into an image as one piece at offset 0 and
    // written out.
    fixture::image img;
    img.pieces[0] = file;
    img.size = static_cast<std::int64_t>(file.size());
    img.write(path);
    return rootio::check_file(path);
  };
  const std::string dir = work_dir();
  // The unspoiled file is checked too, as the baseline: the fixture may draw remarks of its own,
  // and the test asks what the changed length adds to them. The problems must stay the same and
  // the warnings must grow.
  const rootio::check_report sound = check(good("ZL"), dir + "/sound.root");
  const rootio::check_report rep = check(b, dir + "/listed_length.root");
  EXPECT_EQ(rep.problems, sound.problems);
  const std::string want = "KeysList entry 0 ('h'): fKeylen=" + std::to_string(keylen - 4) +
                           " but its fields take " + std::to_string(keylen) + " bytes";
  ASSERT_GT(rep.warnings.size(), sound.warnings.size());
  EXPECT_TRUE(std::any_of(rep.warnings.begin(), rep.warnings.end(), [&](const std::string& w) {
    return w.rfind(want, 0) == 0;
  })) << want;
}

// A subdirectory that cannot be listed leaves its siblings listed and is named once.
TEST(RootReadErrors, ABadSubdirectoryIsNamedOnceAndItsSiblingsStay) {
  fixture::file_spec f = one_histogram(demo());
  f.top.subdirs.push_back({"sub", "", {fixture::hist_record(demo())}, {}});
  bytes b = fixture::build(f).flat();
  {
    // the subdirectory's key in the top keys list points at its parent's record
    rootio::reader r("x", b);
    ASSERT_TRUE(r.ok());
    // The copies of the keys follow one another without gaps, so the second starts one key length
    // after the first. Its seek is 18 bytes in, and 100 is where the file's own record begins.
    const std::size_t second = locate(b).entry + static_cast<std::size_t>(r.top().keys[0].keylen);
    put32(b, second + 18, 100);
  }
  auto r = open_bytes(b, "parent.root");
  ASSERT_TRUE(r->ok()) << r->error();
  ASSERT_EQ(r->top().keys.size(), 1U);
  EXPECT_EQ(r->top().keys[0].name, "h");
  // The entry is dropped from both the keys and the subdirectories, because the record it points
  // at belongs to another object. Its sibling "h" stays.
  EXPECT_TRUE(r->top().subdirs.empty());
  ASSERT_EQ(r->skipped().size(), 1U);
  EXPECT_NE(r->skipped()[0].find("parent.root: keys list at byte "), std::string::npos);
  EXPECT_NE(r->skipped()[0].find(": key 2 of 2 ('sub'): the record at byte 100 holds "
                                 "'fixture.root' (TFile), not this key (TDirectory)"),
            std::string::npos)
      << r->skipped()[0];
}

// Names from the file reach messages with what is not UTF-8 escaped, whole characters kept.
TEST(RootReadErrors, NamesInMessagesAreValidUtf8) {
  struct shown_case {
    const char* name;
    std::string in;
    std::size_t max;
    std::string want;
  };
  const shown_case cases[] = {
      {"Ascii", "h_px", 80, "h_px"},
      {"Utf8Kept", "p\xc3\xa9t\xe2\x82\xac\xf0\x9f\x98\x80", 80,
       "p\xc3\xa9t\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"Latin1", "caf\xe9", 80, "caf\\xe9"},
      {"StrayContinuation", "\x80x", 80, "\\x80x"},
      {"CutSequence", "a\xe2\x82", 80, "a\\xe2\\x82"},
      {"Overlong", "\xc0\xaf", 80, "\\xc0\\xaf"},
      {"Surrogate", "\xed\xa0\x80", 80, "\\xed\\xa0\\x80"},
      {"PastU10FFFF", "\xf4\x90\x80\x80", 80, "\\xf4\\x90\\x80\\x80"},
      {"ControlAndDelete", "a\tb\x7f", 80, "a\\x09b\\x7f"},
      {"NeverCutInsideACharacter", "ab\xc3\xa9z", 3, "ab\xc3\xa9..."},
  };
  // The limit counts bytes but does not split a character. In the last case a limit of 3 falls
  // inside the two-byte character after "ab", which is kept whole, so 4 bytes are shown before the
  // dots.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rootio::shown(c.in, c.max), c.want);
  }
  // a key named in Latin-1 and a file name that is not UTF-8, in the reader's messages
  fixture::file_spec f = one_histogram(with([](hist_spec& s) { s.name = "m\xfc"; }));
  bytes b = fixture::build(f).flat();
  // Sends the key's seek outside the file. The key is sound apart from that, so this gives a
  // message that must quote its name.
  put32(b, locate(b).entry + 18, 0x7FFFFF00);
  auto r = open_bytes(b, "r\xe9sultats.root");
  ASSERT_EQ(r->skipped().size(), 1U);
  EXPECT_EQ(r->skipped()[0].rfind("r\\xe9sultats.root: keys list at byte ", 0), 0U)
      << r->skipped()[0];
  EXPECT_NE(r->skipped()[0].find("('m\\xfc')"), std::string::npos) << r->skipped()[0];
}

// Not a regular file: refused with one line, before anything waits on it.
TEST(RootReadErrors, FifosDevicesAndFoldersAreRefusedUnopened) {
  const std::string dir = work_dir();
  const std::string fifo = dir + "/pipe.root";
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a reader that opened it before looking at its type would hang the test instead of
  // failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* want;
  } cases[] = {{fifo, "pipe.root: is a FIFO (a named pipe), not a file"},
               {"/dev/null", "/dev/null: is a device, not a file"},
               {dir, "is a folder, not a file"},
               {dir + "/none.root", "none.root: cannot open (No such file or directory)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const rootio::reader r(c.path);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find(c.want), std::string::npos) << r.error();
    // The structural check must refuse the same paths and come back with a report that says
    // unreadable.
    const rootio::check_report rep = rootio::check_file(c.path);
    EXPECT_FALSE(rep.readable);
  }
}

// Sizes a file states are checked before anything is allocated: the object cap, and blocks
// that claim more than their algorithm can give.
TEST(RootReadErrors, StatedSizesAreCheckedBeforeTheyAreAllocated) {
  // one zlib block said to inflate to 2000 times its size (deflate gives 1032 at most)
  bytes b = good("ZL");
  const places p = locate(b);
  // The stored size of the block, three bytes with the lowest first. Multiplied by 2000 it must
  // still fit into three bytes, so the block has to stay below 8389 bytes, which the small demo
  // does.
  const std::uint32_t c = std::uint32_t{b.at(p.payload + 3)} |
                          std::uint32_t{b.at(p.payload + 4)} << 8 |
                          std::uint32_t{b.at(p.payload + 5)} << 16;
  const std::uint32_t claimed = c * 2000;
  for (int i = 0; i < 3; ++i) {
    b.at(p.payload + 6 + static_cast<std::size_t>(i)) =
        static_cast<std::uint8_t>(claimed >> (8 * i));
  }
  // The key must state the same size as the block. Otherwise the two would not add up, and the
  // read could fail for that reason instead of for the impossible ratio.
  set_objlen(b, p, claimed);
  auto r = open_bytes(b, "lies.root");
  ASSERT_TRUE(r->ok()) << r->error();
  rootio::object_data data;
  std::string error;
  EXPECT_FALSE(r->read_object(r->top().keys[0], data, error));
  EXPECT_NE(error.find("compression block 1 (\"ZL\") of " + std::to_string(c) +
                       " bytes says it holds " + std::to_string(claimed) +
                       ", more than its algorithm can give (1032 to 1 at most)"),
            std::string::npos)
      << error;
  // The buffer must not have been reserved at the stated size before the refusal, and a capacity
  // of 0 shows that no memory was taken for it.
  EXPECT_EQ(data.buffer.capacity(), 0U);

  // a cap of the caller's, and its way to raise it, in the message
  rootio::read_limits small;
  small.max_object = 100;
  // Replaces the advice at the end of the message, so a program can name its own option there. The
  // limit of 100 bytes is shown as 0 MiB because the message counts whole MiB.
  small.raise_object_cap = "raise it with --cap";
  auto capped = std::make_unique<rootio::reader>("cap.root", good("ZL"), small);
  EXPECT_FALSE(capped->read_object(capped->top().keys[0], data, error));
  EXPECT_NE(error.find("the object states"), std::string::npos) << error;
  EXPECT_NE(error.find("more than the 0 MiB one object may take; raise it with --cap"),
            std::string::npos)
      << error;
  // a decompressed object takes exactly its size
  ASSERT_TRUE(r->ok());
  auto fine = open_bytes(good("ZL"));
  ASSERT_TRUE(fine->read_object(fine->top().keys[0], data, error)) << error;
  EXPECT_EQ(data.buffer.capacity(), data.buffer.size());
}

TEST(RootReadErrors, ObjectsNestedWithoutEndStopAtTheDepthLimit) {
  // a class described as holding itself by value, and a payload of 150 nested frames
  rootio::streamer_list infos;
  rootio::element_info self;
  self.element_class = "TStreamerObject";
  self.name = "fInner";
  self.type = 61;
  self.type_name = "TH1F";
  // The description has the version the frames below are written with, 4, and its one element is
  // again a TH1F by value, so decoding one object always leads to the next frame inside it.
  infos.classes.push_back({"TH1F", 0xE2939644, 4, {self}});
  fixture::out o;
  std::vector<std::size_t> frames;
  // 150 frames is well past the limit of 100, so the reader must stop at its own limit and not at
  // the end of the data. Recursion without a limit would use up the stack on a longer payload.
  for (int i = 0; i < 150; ++i) {
    frames.push_back(o.open(4));
  }
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    o.close(*it);
  }
  rootio::rbuffer in(o.b);
  rootio::histogram h;
  // Called on a buffer directly, without a file or a key, because the descriptions are made up
  // here and not read from a record.
  rootio::read_histogram_object(in, "TH1F", &infos, h);
  EXPECT_NE(in.error().find("nested more than 100 levels deep"), std::string::npos) << in.error();
}

TEST(Rbuffer, ReadsAreBigEndianAndTheFirstFailureSticks) {
  const bytes b = {0x12, 0x34, 0x56, 0x78, 0x03, 'a', 'b', 'c', 0xFF};
  // The second argument is the position of the first byte, so that errors can speak in file
  // offsets. Two shorts and a string of one length byte and three characters take 8 bytes, which
  // gives 108.
  rootio::rbuffer in(b, 100);
  EXPECT_EQ(in.u16(), 0x1234);
  EXPECT_EQ(in.u16(), 0x5678);
  EXPECT_EQ(in.string(), "abc");
  EXPECT_EQ(in.pos(), 108U);
  EXPECT_TRUE(in.ok());
  // One byte is left where four are needed. The read gives 0 and leaves the position at 108. The
  // u8 that follows would fit, but it gives 0 too, and the first message stays.
  EXPECT_EQ(in.u32(), 0U);
  EXPECT_EQ(in.error(), "file ends inside an int (4 bytes needed, 1 left) at byte 108");
  EXPECT_EQ(in.u8(), 0U); // nothing more is read after a failure
  EXPECT_EQ(in.error(), "file ends inside an int (4 bytes needed, 1 left) at byte 108");

  // The count of 2 includes the two version bytes and starts after its own four bytes, so the
  // frame ends at 4 + 2 = 6. The byte 0x99 is in the buffer but outside the frame, and once the
  // limit is set, reading it must fail as if the data ended there.
  const bytes limited = {0x40, 0x00, 0x00, 0x02, 0x00, 0x07, 0x99};
  rootio::rbuffer frames(limited);
  const rootio::rframe f = rootio::read_frame(frames, "TThing");
  EXPECT_TRUE(f.counted);
  EXPECT_EQ(f.version, 7);
  EXPECT_EQ(f.end, 6U);
  const std::size_t previous = frames.limit(f.end);
  frames.u8();
  EXPECT_NE(frames.error().find("file ends inside a byte"), std::string::npos);
  frames.restore_limit(previous);
}

// ROOT's rule for a version head: the first 4 bytes are a byte count only when their 0x40000000
// bit is set; otherwise the object starts with its 2-byte version alone (ROOT 4's and Geant4's
// outermost objects), and what follows the version is the object's first member.
TEST(Rbuffer, AVersionHeadHasAByteCountOnlyWhenItsFlagIsSet) {
  struct head_case {
    const char* name;
    bytes b;
    bool ok;
    bool counted;
    int version;
    std::size_t after; ///< position after the head
    std::size_t end;   ///< the frame's end, when counted
  };
  // In Counted, the count 4 starts at byte 4 and ends at 8, with the head taking 6 bytes.
  // VersionAloneAtTheEnd has two bytes in all, so looking for a 4-byte count must not fail on it.
  // CountTooSmall states 1, less than the version it has to include.
  const head_case cases[] = {
      {"Counted", {0x40, 0, 0, 4, 0, 3, 0xAB, 0xCD}, true, true, 3, 6, 8},
      {"VersionAlone", {0, 1, 0, 3, 0x40, 0, 0, 0}, true, false, 1, 2, 0},
      {"VersionAloneAtTheEnd", {0, 8}, true, false, 8, 2, 0},
      {"ClassReferenceBit", {0x80, 0, 0, 4, 0, 3, 0, 0}, false, false, 0, 0, 0},
      {"BothBits", {0xC0, 0, 0, 4, 0, 3, 0, 0}, false, false, 0, 0, 0},
      {"CountTooSmall", {0x40, 0, 0, 1, 0, 3}, false, false, 0, 0, 0},
      {"CountPastTheEnd", {0x40, 0, 0, 9, 0, 3, 0, 0}, false, false, 0, 0, 0},
  };
  for (const head_case& c : cases) {
    SCOPED_TRACE(c.name);
    rootio::rbuffer in(c.b);
    const rootio::rframe f = rootio::read_frame(in, "TThing");
    EXPECT_EQ(in.ok(), c.ok) << in.error();
    // After a refused head the frame has no meaning, so its fields are not compared.
    if (!c.ok) {
      continue;
    }
    EXPECT_EQ(f.counted, c.counted);
    EXPECT_EQ(f.version, c.version);
    EXPECT_EQ(in.pos(), c.after);
    if (c.counted) {
      EXPECT_EQ(f.end, c.end);
    } else {
      // an object without a count cannot be skipped, only read
      rootio::skip_frame(in, f, "TThing");
      EXPECT_EQ(in.error(), "cannot skip TThing version " + std::to_string(c.version) +
                                ": no byte count at byte " + std::to_string(c.after));
    }
  }
}

// A byte count may take its object to the end of its container and no further: one that runs
// 1 to 4 bytes past it (the bytes of its own count) is refused where it is read, in a framed
// member and in an object written through a pointer alike.
TEST(Rbuffer, AByteCountRunsNoFurtherThanItsContainer) {
  for (const bool pointer : {false, true}) {
    for (std::uint32_t over = 0; over <= 4; ++over) {
      SCOPED_TRACE(std::string(pointer ? "pointer" : "frame") + ", " + std::to_string(over) +
                   " bytes past");
      fixture::out o;
      // The inner object is the last thing in the outer one, so its correct end is also the end of
      // its container. That makes each byte added to its count a byte past the container.
      const std::size_t outer = o.open(3);
      const std::size_t inner = o.b.size();
      if (pointer) {
        o.open_count();
        o.class_tag("TInner");
      } else {
        o.open(2);
      }
      for (int i = 0; i < 8; ++i) {
        o.u8(0x55);
      }
      o.close(inner);
      o.close(outer);
      const std::uint32_t n = get32(o.b, inner) & 0x3FFFFFFF;
      // Only the inner count is raised, and its flag bit is put back after the mask took it off.
      // The outer frame stays correct and is read without an error before the inner one is tried.
      put32(o.b, inner, 0x40000000U | (n + over));
      rootio::rbuffer in(o.b);
      const rootio::rframe f = rootio::read_frame(in, "TOuter");
      ASSERT_TRUE(in.ok()) << in.error();
      // Makes the outer frame the container for what is read next. The inner count is checked
      // against this limit and not against the end of the buffer.
      in.limit(f.end);
      const std::size_t end =
          pointer ? rootio::read_pointer(in).end : rootio::read_frame(in, "TInner").end;
      if (over == 0) {
        EXPECT_TRUE(in.ok()) << in.error();
        EXPECT_EQ(end, f.end);
        continue;
      }
      // For the pointer the message says "object" and not a class name, as the byte count comes
      // before the class tag. The position is that of the count itself, not of the place where the
      // reader stood when it noticed.
      const std::string want =
          (pointer ? "object" : "TInner") + std::string(" byte count ") + std::to_string(n + over) +
          " goes past the end of its container at byte " + std::to_string(inner);
      EXPECT_EQ(in.error(), want);
    }
  }
}

} // namespace
