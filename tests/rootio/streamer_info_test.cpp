// The class table against ROOT's checksum rule, and the sizes of what is written from it.
#include "checksum.h"
#include "hist_ops.h"
#include "registry.h"
#include "streamer_info.h"
#include "th1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(Streamers, TableChecksumsFollowTheirElements) {
  for (const auto& c : rootio::class_table()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rootio::class_checksum(c), c.checksum);
    for (const auto& e : c.elements) {
      if (e.kind != rootio::element_kind::base) {
        continue;
      }
      SCOPED_TRACE(e.name);
      // a base's version and checksum are those of its own entry
      if (const auto* b = rootio::find_class(e.name)) {
        EXPECT_EQ(e.base_checksum, b->checksum);
        EXPECT_EQ(e.version, b->version);
      }
    }
  }
}

// The member lists the writer lays out belong to these versions: a version changed alone would
// make readers decode the bytes with another class's members.
TEST(Streamers, TableHoldsTheVersionsOfTheLayoutsWritten) {
  struct version_case {
    const char* name;
    std::int16_t version;
    std::size_t elements;
  };
  const version_case cases[] = {{"TH1C", 3, 2},     {"TH1S", 3, 2},       {"TH1I", 3, 2},
                                {"TH1F", 3, 2},     {"TH1D", 3, 2},       {"TH1", 8, 26},
                                {"TAxis", 10, 13},  {"TAttAxis", 4, 11},  {"TAttLine", 2, 3},
                                {"TAttFill", 2, 2}, {"TAttMarker", 2, 3}, {"TNamed", 1, 3},
                                {"TList", 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* d = rootio::find_class(c.name);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->version, c.version);
    EXPECT_EQ(d->elements.size(), c.elements);
  }
  for (const auto& name : rootio::histogram_classes(*rootio::find_hist_class("TH1F"))) {
    EXPECT_NE(rootio::find_class(name), nullptr) << name;
  }
}

TEST(Streamers, ListSizesWithClassNamesSpelledOnce) {
  rootio::wbuffer list(64);
  rootio::write_streamer_list(list, rootio::histogram_classes(*rootio::find_hist_class("TH1F")));
  EXPECT_EQ(list.size(), 9332U);

  rootio::wbuffer empty(64);
  rootio::write_streamer_list(empty, {});
  EXPECT_EQ(empty.data(), (std::vector<std::uint8_t>{0x40, 0, 0, 0x11, 0, 5, 0, 1, 0, 0, 0,
                                                     0,    2, 0, 0,    0, 0, 0, 0, 0, 0}));
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 |
         std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}

// A histogram of four bins on [0, 4) with one entry at 1.5, in bin 2.
rootio::histogram one_entry(const char* cls, const char* name, const char* title) {
  rootio::histogram h = rootio::book(cls, name, title, 4, 0, 4);
  rootio::fill(h, 1.5);
  return h;
}

TEST(Objects, HistogramPayloadSizeCountsAndCells) {
  using bytes = std::vector<std::uint8_t>;
  struct size_case {
    const char* cls;
    rootio::histogram layout;
    bytes one; ///< a cell holding 1, as written
  };
  const size_case cases[] = {
      {"TH1F", one_entry("TH1F", "h", "demo"), {0x3F, 0x80, 0, 0}},
      {"TH1F", one_entry("TH1F", "N_cls", "Anzahl Teilchen im Calo"), {0x3F, 0x80, 0, 0}},
      {"TH1C", one_entry("TH1C", "h", "demo"), {1}},
      {"TH1S", one_entry("TH1S", "h", "demo"), {0, 1}},
      {"TH1I", one_entry("TH1I", "h", "demo"), {0, 0, 0, 1}},
      {"TH1D", one_entry("TH1D", "h", "demo"), {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.layout.name);
    EXPECT_EQ(c.layout.class_name, c.cls);
    rootio::wbuffer out;
    rootio::write_histogram(out, c.layout);
    const std::size_t cells = c.one.size() * 6;
    const std::size_t want = 524 + c.layout.name.size() + c.layout.title.size() + cells;
    ASSERT_EQ(out.size(), want);
    const auto& b = out.data();
    EXPECT_EQ(u32_at(b, 0), 0x40000000U | (want - 4));          // the histogram's count
    EXPECT_EQ(b[4] << 8 | b[5], 3);                             // its version
    EXPECT_EQ(u32_at(b, 6), 0x40000000U | (want - 14 - cells)); // TH1 count
    EXPECT_EQ(u32_at(b, want - cells - 4), 6U);                 // the array's count
    const auto bin2 = b.begin() + static_cast<long>(want - cells + 2 * c.one.size());
    EXPECT_EQ(bytes(bin2, bin2 + static_cast<long>(c.one.size())), c.one);
  }
}

// fBits as ROOT up to 6.28 writes them, which every release from 5.34 on reads as live objects:
// kNotDeleted (0x02000000) everywhere, kIsOnHeap (0x01000000) on what lives on the heap.
TEST(Objects, BitsAsEveryReleaseReadsThem) {
  struct bits_case {
    const char* name;
    std::size_t at; ///< of fBits in the payload
    std::uint32_t bits;
  };
  rootio::wbuffer hist;
  rootio::write_histogram(hist, rootio::book("TH1F", "h", "demo", 4, 0, 4));
  const bits_case in_histogram[] = {{"Histogram", 24, 0x03000008},
                                    {"X axis", 93, 0x03000000},
                                    {"Y axis", 206, 0x03000000},
                                    {"Z axis", 319, 0x03000000},
                                    {"Functions", 503, 0x03010000}};
  for (const auto& c : in_histogram) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(u32_at(hist.data(), c.at), c.bits);
  }
  rootio::wbuffer list(64);
  rootio::write_streamer_list(list, {"TObject"});
  const bits_case in_streamers[] = {{"Outer list", 12, 0x02000000},
                                    {"TStreamerInfo", 61, 0x03010000},
                                    {"Element array", 112, 0x02000000},
                                    {"Element", 176, 0x03000000}};
  for (const auto& c : in_streamers) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(u32_at(list.data(), c.at), c.bits);
  }
}
