// The byte layer: big-endian primitives, string length forms, byte-count frames, class tags.
#include "buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rootio::wbuffer;
using bytes = std::vector<std::uint8_t>;

// Floats go out as their IEEE 754 bit patterns. -1111.0 is exact: the sign and the exponent 1023 +
// 10 give C09, and the fraction of 1111/1024 starts 15C, hence C0 91 5C and zeros.
TEST(Wbuffer, PrimitivesAreBigEndian) {
  wbuffer out;
  out.i16(-2);
  out.u32(0x01020304);
  out.f32(0.005F);
  out.f64(-1111.0);
  out.boolean(true);
  EXPECT_EQ(out.data(), (bytes{0xFF, 0xFE, 1, 2, 3, 4, 0x3B, 0xA3, 0xD7, 0x0A, 0xC0, 0x91, 0x5C, 0,
                               0, 0, 0, 0, 1}));
}

TEST(Wbuffer, LongStringSwitchesAt255) {
  struct string_case {
    std::size_t len;
    bytes head; // the length field
  };
  // 254 is the last length held in one byte. From 255 on, that byte is only a marker and four
  // big-endian bytes carry the length: 70000 is 0x00011170.
  const string_case cases[] = {{0, {0}},
                               {1, {1}},
                               {254, {254}},
                               {255, {255, 0, 0, 0, 255}},
                               {256, {255, 0, 0, 1, 0}},
                               {70000, {255, 0, 1, 0x11, 0x70}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.len);
    const std::string s(c.len, 'x');
    wbuffer out;
    out.string(s);
    ASSERT_EQ(out.size(), c.head.size() + c.len);
    // string_size has to agree with what string() emits, length field included: 5 + 256 = 261 for
    // 256 characters.
    EXPECT_EQ(out.size(), rootio::string_size(c.len));
    EXPECT_EQ(bytes(out.data().begin(), out.data().begin() + static_cast<long>(c.head.size())),
              c.head);
    EXPECT_EQ(std::string(out.data().begin() + static_cast<long>(c.head.size()), out.data().end()),
              s);
  }
}

TEST(Wbuffer, ByteCountsCoverWhatFollowsAndNest) {
  wbuffer out;
  out.u8(0xAA); // something before the object: counts are relative to their own field
  const auto outer = out.begin_object(3);
  const auto inner = out.begin_object(8);
  out.i32(7);
  out.end_object(inner);
  out.u8(1);
  out.end_object(outer);
  // A count takes in the two version bytes and the body, not its own four bytes. Inner: 2 + 4 = 6.
  // Outer: 2 + (4 + 6) + 1 = 13. The 0x40 in the top byte is a flag, not part of the count.
  EXPECT_EQ(out.data(), (bytes{0xAA, 0x40, 0, 0, 13, 0, 3, 0x40, 0, 0, 6, 0, 8, 0, 0, 0, 7, 1}));
}

TEST(Wbuffer, EmptyObjectCountsItsVersionOnly) {
  wbuffer out;
  out.end_object(out.begin_object(2));
  EXPECT_EQ(out.data(), (bytes{0x40, 0, 0, 2, 0, 2}));
}

TEST(Wbuffer, ClassTagsReferBackFromTheRecordStart) {
  wbuffer out(64); // the payload follows a 64-byte key header
  out.u8(0);
  out.class_tag("TObjArray"); // at record position 65
  out.class_tag("TStreamerBase");
  out.class_tag("TObjArray");
  out.class_tag("TStreamerBase");
  bytes want = {0, 0xFF, 0xFF, 0xFF, 0xFF};
  for (const char c : std::string("TObjArray")) {
    want.push_back(static_cast<std::uint8_t>(c));
  }
  want.push_back(0);
  want.insert(want.end(), {0xFF, 0xFF, 0xFF, 0xFF}); // at 64 + 15 = 79
  for (const char c : std::string("TStreamerBase")) {
    want.push_back(static_cast<std::uint8_t>(c));
  }
  want.push_back(0);
  // A repeated class is four bytes: the top bit set, and the position of its first tag plus 2. The
  // first tag takes 4 + 9 + 1 = 14 bytes from 65, so the second starts at 79.
  want.insert(want.end(), {0x80, 0, 0, 65 + 2, 0x80, 0, 0, 79 + 2});
  EXPECT_EQ(out.data(), want);
}
