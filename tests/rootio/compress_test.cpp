// Compression framing: when payloads stay raw, the block header, and the blocks against zlib.
#include "compress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

using bytes = std::vector<std::uint8_t>;

namespace {

bytes text(std::size_t n) {
  bytes b(n);
  for (std::size_t i = 0; i < n; ++i) {
    b[i] = static_cast<std::uint8_t>("histogram "[i % 10]);
  }
  return b;
}

bytes noise(std::size_t n) {
  std::mt19937 gen(7);
  bytes b(n);
  for (auto& c : b) {
    c = static_cast<std::uint8_t>(gen());
  }
  return b;
}

std::size_t le24(const bytes& b, std::size_t at) {
  return b[at] | static_cast<std::size_t>(b[at + 1]) << 8 |
         static_cast<std::size_t>(b[at + 2]) << 16;
}

// Walks the blocks, checks each frame and inflates it with zlib's own uncompress.
bytes inflate_blocks(const bytes& stored) {
  bytes out;
  std::size_t at = 0;
  while (at < stored.size()) {
    EXPECT_GE(stored.size() - at, rootio::block_header_size);
    EXPECT_EQ(stored[at], 'Z');
    EXPECT_EQ(stored[at + 1], 'L');
    EXPECT_EQ(stored[at + 2], 8);
    const std::size_t packed = le24(stored, at + 3);
    const std::size_t plain = le24(stored, at + 6);
    EXPECT_EQ(stored[at + 9], 0x78); // a zlib stream, not raw deflate
    bytes piece(plain);
    uLongf len = static_cast<uLongf>(plain);
    EXPECT_EQ(uncompress(piece.data(), &len, stored.data() + at + 9, static_cast<uLong>(packed)),
              Z_OK);
    EXPECT_EQ(len, plain);
    out.insert(out.end(), piece.begin(), piece.end());
    at += 9 + packed;
  }
  EXPECT_EQ(at, stored.size());
  return out;
}

} // namespace

TEST(Compress, StaysRawWhenSmallOffOrUseless) {
  struct raw_case {
    const char* name;
    bytes payload;
    int setting;
  };
  const raw_case cases[] = {{"Empty", {}, 1},
                            {"256 bytes", text(256), 1},
                            {"Level 0", text(5000), 0},
                            {"Algorithm only", text(5000), 100},
                            {"Incompressible", noise(5000), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rootio::compress_payload(c.payload, c.setting), c.payload);
  }
}

TEST(Compress, OneBlockFrom257Bytes) {
  for (const std::size_t n : {257U, 9332U}) {
    SCOPED_TRACE(n);
    const bytes payload = text(n);
    const bytes stored = rootio::compress_payload(payload, 1);
    ASSERT_LT(stored.size(), payload.size());
    EXPECT_EQ(le24(stored, 3), stored.size() - 9);
    EXPECT_EQ(le24(stored, 6), n);
    EXPECT_EQ(stored[10], 0x01); // level 1: zlib header 78 01
    EXPECT_EQ(inflate_blocks(stored), payload);
  }
}

TEST(Compress, LargePayloadSplitsInto16MiBBlocks) {
  const bytes payload = text(rootio::max_block + 1000);
  const bytes stored = rootio::compress_payload(payload, 1);
  ASSERT_LT(stored.size(), payload.size());
  EXPECT_EQ(le24(stored, 6), rootio::max_block);
  const std::size_t second = 9 + le24(stored, 3);
  EXPECT_EQ(le24(stored, second + 6), 1000U);
  EXPECT_EQ(inflate_blocks(stored), payload);
}
