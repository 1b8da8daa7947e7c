// Trees as students write them: the baskets, branch records and StreamerInfo of std::vector and
// std::string branches, C strings, fixed and counted arrays against the bytes ROOT writes for the
// same entries (6.20/04 and 6.08/06), and the bookkeeping of counted arrays and leaf lists.
#include "TNtupleD.h"
#include "TTree.h"
#include "registry.h"
#include "tleaf.h"
#include "ttree.h"
#include "ttree_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct basket {
  rootio::tbasket_header header;
  std::vector<std::uint8_t> data;
};

// Keeps every basket the writer sends, as a file would take it.
rootio::basket_sink keep(std::vector<basket>& out) {
  return [&out](rootio::tbasket_header& h, const std::vector<std::uint8_t>& data) {
    h.nbytes = h.keylen() + static_cast<std::int32_t>(data.size());
    h.seek_key = 1000 * static_cast<std::int64_t>(out.size() + 1);
    out.push_back({h, data});
    return true;
  };
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (const int b : list) {
    out.push_back(static_cast<std::uint8_t>(b));
  }
  return out;
}

// Where the bytes of want start in have, or npos.
std::size_t find(const std::vector<std::uint8_t>& have, const std::vector<std::uint8_t>& want) {
  for (std::size_t i = 0; i + want.size() <= have.size(); ++i) {
    if (std::memcmp(have.data() + i, want.data(), want.size()) == 0) {
      return i;
    }
  }
  return std::string::npos;
}

std::vector<std::uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::uint8_t> concat(std::vector<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) {
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

} // namespace

// The tree "tree" of uproot-stl_containers.root (ROOT 6.20/04), its branches string and
// vector_int32: five entries, "one" to "five" and {1}, {1, 2}, ... {1, ..., 5}.
TEST(TreeWriting, VectorAndStringBranchesAreRootsBytes) {
  rootio::ttree_writer w("tree", "", false);
  w.add_string_branch("string");
  w.add_vector_branch("vector_int32", *rootio::leaf_kind_of('I'));
  std::vector<basket> out;
  w.set_sink(keep(out), 101);
  const char* words[] = {"one", "two", "three", "four", "five"};
  std::vector<int> v;
  for (int k = 0; k < 5; ++k) {
    w.fill_string(0, words[k], std::strlen(words[k]));
    v.push_back(k + 1);
    w.fill_vector(1, v.data(), v.size());
    w.end_entry();
  }
  ASSERT_TRUE(w.flush());
  ASSERT_EQ(out.size(), 2U);
  // the values, then the offset table: its length (entries + 1), each entry's start counted
  // from the record's first byte, and a 0
  const auto string_basket =
      concat({text("\3one\3two\5three\4four\4five"),
              bytes({0, 0,    0, 6, 0, 0,    0, 0x49, 0, 0,    0, 0x4d, 0, 0,
                     0, 0x51, 0, 0, 0, 0x57, 0, 0,    0, 0x5c, 0, 0,    0, 0})});
  EXPECT_EQ(out[0].data, string_basket);
  std::vector<std::uint8_t> vector_basket;
  for (int k = 1; k <= 5; ++k) {
    // byte count, version 9, the size, the values
    const auto add = bytes({0x40, 0, 0, 6 + 4 * k, 0, 9, 0, 0, 0, k});
    vector_basket.insert(vector_basket.end(), add.begin(), add.end());
    for (int j = 1; j <= k; ++j) {
      const auto value = bytes({0, 0, 0, j});
      vector_basket.insert(vector_basket.end(), value.begin(), value.end());
    }
  }
  const auto offsets = bytes({0, 0,    0, 6, 0, 0,    0, 0x4f, 0, 0,    0, 0x5d, 0, 0,
                              0, 0x6f, 0, 0, 0, 0x85, 0, 0,    0, 0x9f, 0, 0,    0, 0});
  vector_basket.insert(vector_basket.end(), offsets.begin(), offsets.end());
  EXPECT_EQ(out[1].data, vector_basket);
  struct header_case {
    std::int32_t keylen, nevbuf_size, nevbuf, last;
  };
  const header_case headers[] = {{73, 1000, 5, 97}, {79, 1000, 5, 189}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[i].header.keylen(), headers[i].keylen);
    EXPECT_EQ(out[i].header.buffer_size, 32000);
    EXPECT_EQ(out[i].header.nevbuf_size, headers[i].nevbuf_size);
    EXPECT_EQ(out[i].header.nevbuf, headers[i].nevbuf);
    EXPECT_EQ(out[i].header.last, headers[i].last);
    // ROOT keeps an offset table of four times the entries of the basket written last
    EXPECT_EQ(w.branch(i).entry_offset_len, 20);
  }
  EXPECT_EQ(w.branch(0).split_level, 0);
  EXPECT_EQ(w.branch(1).split_level, 99);

  rootio::wbuffer record(38);
  rootio::write_ttree(record, w.model());
  const std::vector<std::uint8_t> tree = record.take();
  // what TBranchElement adds to its TBranch: fClassName, fParentName, fClonesName, fCheckSum,
  // fClassVersion, fID, fType, fStreamerType, fMaximum, fBranchCount, fBranchCount2
  const auto nulls = std::vector<std::uint8_t>(12, 0);
  EXPECT_NE(find(tree, concat({text("\6string"),
                               bytes({0,    0,    0xce, 0x81, 0xd3, 0xe7, 0,    2,    0xff, 0xff,
                                      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}),
                               nulls})),
            std::string::npos);
  EXPECT_NE(find(tree, concat({text("\13vector<int>"),
                               bytes({0,    0,    0, 0x98, 0x3b, 0x88, 0,    6,    0xff, 0xff,
                                      0xff, 0xff, 0, 0,    0,    0,    0xff, 0xff, 0xff, 0xff}),
                               nulls})),
            std::string::npos);
  // each TLeafElement: fLen 1, fLenType 0, fOffset 0, not a range, signed, no count, fID -1,
  // fType -1
  const auto leaf = bytes({0, 0, 0, 1, 0, 0,    0,    0,    0,    0,    0,    0,    0,
                           0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
  EXPECT_NE(find(tree, concat({text("\14vector_int32\14vector_int32"), leaf})), std::string::npos);
  const auto classes = rootio::ttree_classes(w.model());
  for (const char* c : {"TBranchElement", "TLeafElement", "vector<int>"}) {
    EXPECT_NE(std::find(classes.begin(), classes.end(), c), classes.end()) << c;
  }
}

// vector<int>'s TStreamerInfo as ROOT 6.20/04 writes it: the class, checksum 0x00983B88 (its
// name's alone), version 6, and one TStreamerSTL "This" (fType 500, fSTLtype 1, fCtype 3).
TEST(TreeWriting, VectorStreamerInfoIsRootsRecord) {
  rootio::wbuffer out(64);
  rootio::write_streamer_list(out, {"vector<int>"});
  const std::vector<std::uint8_t> list = out.take();
  EXPECT_NE(
      find(list, concat({text("\13vector<int>"), bytes({0, 0, 0x98, 0x3b, 0x88, 0, 0, 0, 6})})),
      std::string::npos);
  const auto element = concat(
      {bytes({0x40, 0, 0, 0x9d, 0xff, 0xff, 0xff, 0xff}), text("TStreamerSTL"),
       bytes({0, 0x40, 0, 0, 0x88, 0, 3, 0x40, 0, 0, 0x7a, 0, 4, 0x40, 0,
              0, 0x44, 0, 1, 0,    1, 0, 0,    0, 0, 3,    0, 0, 0,    4}),
       text("This2<Int_t> Used to call the proper TStreamerInfo case"), bytes({0, 0, 1, 0xf4}),
       std::vector<std::uint8_t>(32, 0), text("\13vector<int>"), bytes({0, 0, 0, 1, 0, 0, 0, 3})});
  EXPECT_NE(find(list, element), std::string::npos);
}

// A count keeps its largest value and marks itself a range; a counted array takes as many values
// as its count says (none when it is negative) behind an offset table; a leaf list packs its
// leaves; a C string keeps its longest length plus one.
TEST(TreeWriting, CountedArraysLeafListsAndCStrings) {
  rootio::ttree_writer w("t", "", false);
  w.add_branch("n", *rootio::leaf_kind_of('I'));
  const rootio::leaf_kind& f = *rootio::leaf_kind_of('F');
  w.add_leaf_branch("px", "px[n]/F", {{&f, "px", "px[n]", 1, w.find_leaf("n")}});
  w.add_leaf_branch("ev", "x/F:y/D:k/s",
                    {{&f, "x", "x", 1, -1},
                     {rootio::leaf_kind_of('D'), "y", "y", 1, -1},
                     {rootio::leaf_kind_of('s'), "k", "k", 1, -1}});
  w.add_leaf_branch("s", "s/C", {{rootio::leaf_kind_of('C'), "s", "s", 1, -1}});
  std::vector<basket> out;
  w.set_sink(keep(out), 0);
  const Int_t counts[] = {0, 1, 2, -1, 3};
  const std::string strings[] = {"", "ab", std::string(300, 'x'), "c", ""};
  for (int k = 0; k < 5; ++k) {
    w.set(0, &counts[k]);
    const Float_t px[] = {1.5F, 2.5F, 3.5F};
    w.fill_leaves(1, px);
    unsigned char ev[14];
    const Float_t x = static_cast<Float_t>(k);
    const Double_t y = -k;
    const UShort_t kk = static_cast<UShort_t>(65535 - k);
    std::memcpy(ev, &x, 4);
    std::memcpy(ev + 4, &y, 8);
    std::memcpy(ev + 12, &kk, 2);
    w.fill_leaves(2, ev);
    w.fill_leaves(3, strings[k].c_str());
    w.end_entry();
  }
  ASSERT_TRUE(w.flush());
  ASSERT_EQ(out.size(), 4U);
  EXPECT_TRUE(w.branch(0).leaves[0].is_range);
  EXPECT_EQ(w.branch(0).leaves[0].maximum, 3.0);
  EXPECT_TRUE(w.branch(1).leaves[0].has_count);
  EXPECT_EQ(w.branch(1).leaves[0].count_leaf, 0);
  EXPECT_EQ(w.branch(1).entry_offset_len, 20);
  EXPECT_EQ(w.branch(0).entry_offset_len, 0);

  const std::int32_t key = out[1].header.keylen();
  const auto at = [&](int v) { return bytes({0, 0, (key + v) >> 8, (key + v) & 0xff}); };
  // 1.5 | 1.5 2.5 | (none) | 1.5 2.5 3.5, then the table of 5 + 1 entries
  const auto f15 = bytes({0x3f, 0xc0, 0, 0});
  const auto f25 = bytes({0x40, 0x20, 0, 0});
  const auto f35 = bytes({0x40, 0x60, 0, 0});
  EXPECT_EQ(out[1].data, concat({f15, f15, f25, f15, f25, f35, bytes({0, 0, 0, 6}), at(0), at(0),
                                 at(4), at(12), at(12), bytes({0, 0, 0, 0})}));
  EXPECT_EQ(out[1].header.last, key + 24);

  // the leaf list: x, y, k at offsets 0, 4, 12, 14 bytes an entry, no offset table
  const auto& ev = w.branch(2);
  EXPECT_EQ(ev.leaves[1].offset, 4);
  EXPECT_EQ(ev.leaves[2].offset, 12);
  EXPECT_TRUE(ev.leaves[2].is_unsigned);
  EXPECT_EQ(out[2].header.nevbuf_size, 14);
  ASSERT_EQ(out[2].data.size(), 70U);
  EXPECT_EQ(std::vector<std::uint8_t>(out[2].data.begin() + 14, out[2].data.begin() + 28),
            bytes({0x3f, 0x80, 0, 0, 0xbf, 0xf0, 0, 0, 0, 0, 0, 0, 0xff, 0xfe}));

  // C strings: a length byte, or 255 and four bytes from 255 characters on
  const auto& s = out[3].data;
  EXPECT_EQ(std::vector<std::uint8_t>(s.begin(), s.begin() + 9),
            bytes({0, 2, 'a', 'b', 0xff, 0, 0, 1, 0x2c}));
  EXPECT_EQ(w.branch(3).leaves[0].len, 301);
  EXPECT_EQ(w.branch(3).leaves[0].maximum, 301.0);
}

// The facade's calls: Branch of a basic type makes its leaf list, of a std::vector through a
// pointer a TBranchElement that takes an empty vector while the pointer is null; a TNtupleD is
// its own class.
TEST(TreeWriting, BranchOfObjectsAndTNtupleD) {
  TTree t("t", "");
  UShort_t u = 0;
  std::vector<float>* v = nullptr;
  std::string s;
  TBranch* bu = t.Branch("u", &u);
  TBranch* bv = t.Branch("v", &v);
  TBranch* bs = t.Branch("s", &s);
  ASSERT_NE(bu, nullptr);
  ASSERT_NE(bv, nullptr);
  ASSERT_NE(bs, nullptr);
  EXPECT_STREQ(bu->GetTitle(), "u/s");
  EXPECT_EQ(t.writer().branch(1).element_class, "vector<float>");
  EXPECT_EQ(t.writer().branch(2).element_class, "string");
  EXPECT_EQ(t.Fill(), 2 + 10 + 1); // the value, a vector's head and size, a string's length
  std::vector<float> values{1, 2};
  v = &values;
  s = "abc";
  EXPECT_EQ(t.Fill(), 2 + 10 + 8 + 4);
  EXPECT_EQ(t.GetEntries(), 2);

  TNtupleD nt("nt", "doubles", "a:b");
  nt.Fill(1.5, 2.5);
  const rootio::keyed_object k = nt.keyed();
  EXPECT_EQ(k.class_name, "TNtupleD");
  EXPECT_EQ(k.classes.front(), "TNtupleD");
  EXPECT_STREQ(nt.ClassName(), "TNtupleD");
  EXPECT_EQ(nt.GetNvar(), 2);
  EXPECT_EQ(nt.writer().branch(1).leaves[0].kind->code, 'D');
  EXPECT_EQ(nt.writer().branch(1).title, "b");
}

// An entry a basket cannot hold (its byte count would pass 1 GiB) is refused and stored empty,
// so that the tree keeps one entry per branch.
TEST(TreeWriting, OversizedVectorOrStringIsStoredEmpty) {
  rootio::ttree_writer w("t", "", false);
  w.add_vector_branch("v", *rootio::leaf_kind_of('D'));
  w.add_string_branch("s");
  std::vector<basket> out;
  w.set_sink(keep(out), 0);
  EXPECT_FALSE(w.fill_vector(0, nullptr, std::size_t{1} << 40));
  EXPECT_FALSE(w.fill_string(1, nullptr, std::size_t{1} << 40));
  w.end_entry();
  ASSERT_TRUE(w.flush());
  ASSERT_EQ(out.size(), 2U);
  EXPECT_EQ(out[0].header.nevbuf, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(out[0].data.begin(), out[0].data.begin() + 10),
            bytes({0x40, 0, 0, 6, 0, 9, 0, 0, 0, 0}));
  EXPECT_EQ(out[1].data.front(), 0);
}

// The tree "tree" of uproot-small-flat-tree.root (ROOT 6.08/06), 100 entries: Str "evt-000" ...,
// ArrayInt32[10] all k, N = k % 10, SliceInt32[N] and SliceFloat64[N] all k. Each basket's
// bytes, values and offset table, are ROOT's (their CRC-32 taken from that file).
TEST(TreeWriting, CStringsFixedAndCountedArraysAreRootsBytes) {
  rootio::ttree_writer w("tree", "my tree title", false);
  const auto kind = [](char c) { return rootio::leaf_kind_of(c); };
  w.add_leaf_branch("Str", "Str/C", {{kind('C'), "Str", "Str", 1, -1}});
  w.add_leaf_branch("ArrayInt32", "ArrayInt32[10]/I",
                    {{kind('I'), "ArrayInt32", "ArrayInt32[10]", 10, -1}});
  w.add_branch("N", *kind('I'));
  w.add_leaf_branch("SliceInt32", "SliceInt32[N]/I",
                    {{kind('I'), "SliceInt32", "SliceInt32[N]", 1, w.find_leaf("N")}});
  w.add_leaf_branch("SliceFloat64", "SliceFloat64[N]/D",
                    {{kind('D'), "SliceFloat64", "SliceFloat64[N]", 1, w.find_leaf("N")}});
  std::vector<basket> out;
  w.set_sink(keep(out), 0);
  for (int k = 0; k < 100; ++k) {
    char str[16];
    std::snprintf(str, sizeof str, "evt-%03d", k);
    w.fill_leaves(0, str);
    Int_t array[10];
    Double_t doubles[10];
    for (int j = 0; j < 10; ++j) {
      array[j] = k;
      doubles[j] = k;
    }
    w.fill_leaves(1, array);
    const Int_t n = k % 10;
    w.set(2, &n);
    w.fill_leaves(3, array);
    w.fill_leaves(4, doubles);
    w.end_entry();
  }
  ASSERT_TRUE(w.flush());
  struct root_basket {
    const char* branch;
    std::size_t size;
    unsigned long crc;
  };
  const root_basket root[] = {{"Str", 1208, 0xf57483b8},
                              {"ArrayInt32", 4000, 0x8c980435},
                              {"N", 400, 0x412ec05d},
                              {"SliceInt32", 2208, 0xa7e47ca1},
                              {"SliceFloat64", 4008, 0x5784b667}};
  ASSERT_EQ(out.size(), 5U);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(root[i].branch);
    EXPECT_EQ(out[i].header.branch, root[i].branch);
    ASSERT_EQ(out[i].data.size(), root[i].size);
    EXPECT_EQ(crc32(0, out[i].data.data(), static_cast<uInt>(out[i].data.size())), root[i].crc);
  }
  // ROOT's bookkeeping of the same: the longest string plus one, the largest count
  EXPECT_EQ(w.branch(0).leaves[0].len, 8);
  EXPECT_EQ(w.branch(0).entry_offset_len, 400);
  EXPECT_EQ(w.branch(2).leaves[0].maximum, 9.0);
  EXPECT_EQ(out[3].header.last, 77 + 1800);
}

// A tree filled before it has a file keeps its full baskets, offset tables and all, and stores
// them in order once a sink is given.
TEST(TreeWriting, BasketsMadeBeforeTheSinkWaitWhole) {
  rootio::ttree_writer w("t", "", false);
  w.add_vector_branch("v", *rootio::leaf_kind_of('I'), 200);
  std::vector<int> v;
  for (int k = 0; k < 40; ++k) {
    v.assign(static_cast<std::size_t>(k % 5), k);
    ASSERT_TRUE(w.fill_vector(0, v.data(), v.size()));
    w.end_entry();
  }
  std::vector<basket> out;
  w.set_sink(keep(out), 0);
  ASSERT_TRUE(w.flush());
  ASSERT_GT(out.size(), 3U);
  const auto& b = w.branch(0);
  EXPECT_EQ(b.write_basket, static_cast<std::int32_t>(out.size()));
  std::int64_t first = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(i);
    const basket& k = out[i];
    EXPECT_EQ(b.basket_entry[i], first);
    // the table's length is the entries plus one, and its first start is right after the key
    const std::size_t table = static_cast<std::size_t>(k.header.last - k.header.keylen());
    ASSERT_LT(table + 8, k.data.size());
    EXPECT_EQ(k.data[table + 3], k.header.nevbuf + 1);
    EXPECT_EQ(k.data[table + 7], k.header.keylen());
    first += k.header.nevbuf;
  }
  EXPECT_EQ(first, 40);
}

// The tree "sample" of uproot-sample-6.20.04-uncompressed.root (ROOT 6.20/04), 30 entries of
// n = k % 5 values, in baskets of 100 bytes (150 for the C strings "hey-k"): the baskets break
// where ROOT's break, and take ROOT's bytes.
TEST(TreeWriting, VaryingEntriesFillBasketsAsRootDoes) {
  rootio::ttree_writer w("sample", "", false);
  const auto kind = [](char c) { return rootio::leaf_kind_of(c); };
  w.add_branch("n", *kind('I'), 100);
  const std::int32_t n = w.find_leaf("n");
  w.add_leaf_branch("Ai1", "Ai1[n]/B", {{kind('B'), "Ai1", "Ai1[n]", 1, n}}, 100);
  w.add_leaf_branch("Ai4", "Ai4[n]/I", {{kind('I'), "Ai4", "Ai4[n]", 1, n}}, 100);
  w.add_leaf_branch("Ai8", "Ai8[n]/L", {{kind('L'), "Ai8", "Ai8[n]", 1, n}}, 100);
  w.add_leaf_branch("str", "str/C", {{kind('C'), "str", "str", 1, -1}}, 150);
  std::vector<basket> out;
  w.set_sink(keep(out), 0);
  const std::int64_t values[4] = {};
  for (int k = 0; k < 30; ++k) {
    const Int_t count = k % 5;
    w.set(0, &count);
    for (std::size_t b = 1; b <= 3; ++b) {
      w.fill_leaves(b, values);
    }
    const std::string text = "hey-" + std::to_string(k);
    w.fill_leaves(4, text.c_str());
    w.end_entry();
  }
  ASSERT_TRUE(w.flush());
  struct root_branch {
    std::size_t branch;
    std::vector<std::int64_t> entry;
    std::vector<std::int32_t> bytes;
    std::int32_t entry_offset_len;
  };
  const root_branch root[] = {
      {1, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}, {95, 99, 98, 97, 101, 95, 99, 98, 97, 101}, 12},
      {2,
       {0, 3, 4, 5, 8, 9, 10, 13, 14, 15, 18, 19, 20, 23, 24, 25, 28, 29, 30},
       {104, 96, 100, 104, 96, 100, 104, 96, 100, 104, 96, 100, 104, 96, 100, 104, 96, 100},
       10},
      {3,
       {0, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20, 22, 23, 24, 25, 27, 28, 29, 30},
       {96, 100, 108, 116, 96, 100, 108, 116, 96, 100, 108, 116,
        96, 100, 108, 116, 96, 100, 108, 116, 96, 100, 108, 116},
       10},
      {4, {0, 6, 11, 16, 21, 26, 30}, {140, 131, 135, 135, 135, 124}, 16}};
  for (const root_branch& r : root) {
    const rootio::tbranch_model& b = w.branch(r.branch);
    SCOPED_TRACE(b.name);
    const auto baskets = static_cast<std::size_t>(b.write_basket);
    ASSERT_EQ(baskets, r.bytes.size());
    EXPECT_EQ(std::vector<std::int64_t>(b.basket_entry.begin(),
                                        b.basket_entry.begin() + static_cast<long>(baskets) + 1),
              r.entry);
    EXPECT_EQ(std::vector<std::int32_t>(b.basket_bytes.begin(),
                                        b.basket_bytes.begin() + static_cast<long>(baskets)),
              r.bytes);
    EXPECT_EQ(b.entry_offset_len, r.entry_offset_len);
  }
}
