// Compression framing: when payloads stay raw, the block header, and the blocks of each
// algorithm against its own library's decoder.
#include "compress.h"

#include <gtest/gtest.h>
#include <lz4.h>
#include <lzma.h>
#include <xxhash.h>
#include <zlib.h>
#include <zstd.h>

#include <string>

#include <random>
#include <vector>

using bytes = std::vector<std::uint8_t>;

namespace {

// Ten characters repeated, so every algorithm can shrink it; i % 10 stops short of the literal's
// closing NUL.
bytes text(std::size_t n) {
  bytes b(n);
  for (std::size_t i = 0; i < n; ++i) {
    b[i] = static_cast<std::uint8_t>("histogram "[i % 10]);
  }
  return b;
}

// The low byte of each generator output. The fixed seed gives the same bytes on every run, so
// whether they compress does not vary between runs.
bytes noise(std::size_t n) {
  std::mt19937 gen(7);
  bytes b(n);
  for (auto& c : b) {
    c = static_cast<std::uint8_t>(gen());
  }
  return b;
}

// Reads a three-byte little-endian size, the form of both sizes in a block header: packed at
// offset 3, plain at offset 6. It does not check bounds, so at + 2 must lie inside b. The largest
// value it can return is 16777215.
std::size_t le24(const bytes& b, std::size_t at) {
  return b[at] | static_cast<std::size_t>(b[at + 1]) << 8 |
         static_cast<std::size_t>(b[at + 2]) << 16;
}

// Walks the blocks, checks each frame and inflates it with zlib's own uncompress.
bytes inflate_blocks(const bytes& stored) {
  // The checks here are EXPECT because GoogleTest's ASSERT macros return without a value and
  // cannot be used in a function that returns bytes.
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
    // uncompress reads len as the room in piece and overwrites it with the number of bytes
    // produced, so the comparison after the call catches a stream shorter than the header claims.
    uLongf len = static_cast<uLongf>(plain);
    EXPECT_EQ(uncompress(piece.data(), &len, stored.data() + at + 9, static_cast<uLong>(packed)),
              Z_OK);
    EXPECT_EQ(len, plain);
    out.insert(out.end(), piece.begin(), piece.end());
    // The packed size leaves out the nine header bytes, so both are added to reach the next
    // header.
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
  // A setting is the algorithm times 100 plus the level: 505 is ZSTD at level 5, while 100 and 400
  // have level 0 and so compress nothing. 256 bytes is the largest size kept raw whatever the
  // setting. A raw payload comes back without a block header, so it equals the input exactly.
  const raw_case cases[] = {{"Empty", {}, 1},
                            {"256 bytes", text(256), 1},
                            {"256 bytes for ZSTD", text(256), 505},
                            {"Level 0", text(5000), 0},
                            {"Algorithm only", text(5000), 100},
                            {"LZ4 without a level", text(5000), 400},
                            {"Incompressible", noise(5000), 1},
                            {"Incompressible for LZMA", noise(5000), 201},
                            {"Incompressible for LZ4", noise(5000), 404},
                            {"Incompressible for ZSTD", noise(5000), 505}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rootio::compress_payload(c.payload, c.setting), c.payload);
  }
}

TEST(Compress, OneBlockFrom257Bytes) {
  // 257 is the first size past the raw limit.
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

// Decodes one block's data with the library of its tag, checking what ROOT's reader checks.
bytes decode(const std::string& tag, const std::uint8_t* data, std::size_t packed,
             std::size_t plain) {
  // Each decoder is given exactly plain bytes of room, so data that expands to more is reported as
  // an error.
  bytes out(plain);
  if (tag == "XZ") {
    // The decoder takes a memory limit, here none, and moves both positions forward as it works.
    // Finding them at packed and plain shows that the stream used all its input and filled all the
    // output.
    std::uint64_t limit = UINT64_MAX;
    std::size_t in_pos = 0;
    std::size_t out_pos = 0;
    EXPECT_EQ(lzma_stream_buffer_decode(&limit, 0, nullptr, data, &in_pos, packed, out.data(),
                                        &out_pos, plain),
              LZMA_OK);
    EXPECT_EQ(in_pos, packed);
    EXPECT_EQ(out_pos, plain);
    lzma_stream_flags flags;
    // The decode above accepts other integrity checks too, so the kind is read from the stream
    // header itself.
    EXPECT_EQ(lzma_stream_header_decode(&flags, data), LZMA_OK);
    EXPECT_EQ(flags.check, LZMA_CHECK_CRC32);
  } else if (tag == "L4") {
    // the XXH64 of the LZ4 block, big-endian, in front of it
    XXH64_canonical_t sum;
    // packed includes the eight checksum bytes, so the LZ4 block proper is packed - 8 bytes long.
    // The hash covers the compressed bytes, with seed 0.
    std::copy(data, data + 8, sum.digest);
    EXPECT_EQ(XXH64_hashFromCanonical(&sum), XXH64(data + 8, packed - 8, 0));
    // The return value is the decoded size, or negative on an error, so one comparison covers
    // both.
    EXPECT_EQ(LZ4_decompress_safe(reinterpret_cast<const char*>(data + 8),
                                  reinterpret_cast<char*>(out.data()), static_cast<int>(packed - 8),
                                  static_cast<int>(plain)),
              static_cast<int>(plain));
  } else if (tag == "ZS") {
    // The frame must record its content size; an unknown size comes back as a special value that
    // fails this comparison.
    EXPECT_EQ(ZSTD_getFrameContentSize(data, packed), plain);
    EXPECT_EQ(ZSTD_decompress(out.data(), plain, data, packed), plain);
  } else {
    uLongf len = static_cast<uLongf>(plain);
    EXPECT_EQ(uncompress(out.data(), &len, data, static_cast<uLong>(packed)), Z_OK);
    EXPECT_EQ(len, plain);
  }
  return out;
}

// A payload past 16 MiB becomes two blocks of the same algorithm: 16 MiB and the rest.
TEST(Compress, LargePayloadSplitsInto16MiBBlocks) {
  const bytes payload = text(rootio::max_block + 1000);
  for (const int setting : {1, 201, 401, 501}) {
    SCOPED_TRACE(setting);
    const bytes stored = rootio::compress_payload(payload, setting);
    ASSERT_LT(stored.size(), payload.size());
    const std::string tag(stored.begin(), stored.begin() + 2);
    // Offset of the second block's header: the first header's nine bytes and its packed data. The
    // ASSERT after it keeps the reads of that header within stored.
    const std::size_t second = 9 + le24(stored, 3);
    ASSERT_LT(second + 9, stored.size());
    EXPECT_EQ(std::string(stored.begin() + static_cast<long>(second),
                          stored.begin() + static_cast<long>(second) + 2),
              tag);
    // The plain size field has 24 bits, so max_block must fit in them to be stored unchanged.
    EXPECT_EQ(le24(stored, 6), rootio::max_block);
    EXPECT_EQ(le24(stored, second + 6), 1000U);
    // The second block ends where the payload ends, so there is no third.
    EXPECT_EQ(second + 9 + le24(stored, second + 3), stored.size());
    bytes out = decode(tag, stored.data() + 9, le24(stored, 3), rootio::max_block);
    const bytes rest = decode(tag, stored.data() + second + 9, le24(stored, second + 3), 1000);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(out, payload);
  }
  EXPECT_EQ(inflate_blocks(rootio::compress_payload(payload, 1)), payload);
}

TEST(Compress, EachAlgorithmInItsFrame) {
  struct algorithm_case {
    int setting;
    const char* tag;
    std::uint8_t method;
  };
  // Settings below 100 and those from 301 give zlib blocks just as 101 does. The method byte goes
  // with the tag and does not change with the level.
  const algorithm_case cases[] = {{1, "ZL", 8},   {101, "ZL", 8}, {109, "ZL", 8}, {301, "ZL", 8},
                                  {201, "XZ", 0}, {206, "XZ", 0}, {401, "L4", 1}, {404, "L4", 1},
                                  {409, "L4", 1}, {501, "ZS", 1}, {505, "ZS", 1}, {509, "ZS", 1}};
  const bytes payload = text(9332);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    const bytes stored = rootio::compress_payload(payload, c.setting);
    ASSERT_LT(stored.size(), payload.size());
    // Ensures that the header fields read below exist and that data follows them.
    ASSERT_GT(stored.size(), rootio::block_header_size);
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + 2), c.tag);
    EXPECT_EQ(stored[2], c.method);
    const std::size_t packed = le24(stored, 3);
    EXPECT_EQ(packed, stored.size() - 9); // one block
    EXPECT_EQ(le24(stored, 6), payload.size());
    EXPECT_EQ(decode(c.tag, stored.data() + 9, packed, payload.size()), payload);
  }
}
