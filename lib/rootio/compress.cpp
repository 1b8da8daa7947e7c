// zlib, LZMA, LZ4 and ZSTD in ROOT's block frames; uncompressed when there is nothing to gain.
#include "compress.h"

#include <lz4.h>
#include <lz4hc.h>
#include <lzma.h>
#include <xxhash.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <optional>

namespace rootio {

namespace {

using bytes = std::vector<std::uint8_t>;

void put_le24(bytes& out, std::size_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
}

// One compressed block: its tag, method byte and the data after the 9-byte header.
struct block {
  char tag[2];
  std::uint8_t method;
  bytes data;
};

std::optional<block> zlib_block(const std::uint8_t* in, std::size_t n, int level) {
  uLongf size = compressBound(static_cast<uLong>(n));
  bytes out(size);
  if (compress2(out.data(), &size, in, static_cast<uLong>(n), level) != Z_OK) {
    return std::nullopt;
  }
  out.resize(size);
  return block{{'Z', 'L'}, Z_DEFLATED, std::move(out)};
}

std::optional<block> lzma_block(const std::uint8_t* in, std::size_t n, int level) {
  // an xz stream with a CRC32 check, from the streaming encoder as ROOT uses it: its block header
  // carries no sizes, which readers that look for the LZMA2 data at a fixed offset rely on
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_easy_encoder(&stream, static_cast<std::uint32_t>(level), LZMA_CHECK_CRC32) != LZMA_OK) {
    return std::nullopt;
  }
  bytes out(lzma_stream_buffer_bound(n));
  stream.next_in = in;
  stream.avail_in = n;
  stream.next_out = out.data();
  stream.avail_out = out.size();
  const lzma_ret rc = lzma_code(&stream, LZMA_FINISH);
  const std::size_t size = out.size() - stream.avail_out;
  lzma_end(&stream);
  if (rc != LZMA_STREAM_END) {
    return std::nullopt;
  }
  out.resize(size);
  return block{{'X', 'Z'}, 0, std::move(out)};
}

std::optional<block> lz4_block(const std::uint8_t* in, std::size_t n, int level) {
  // levels 4 and up use the slower high-compression coder, as in ROOT
  const int bound = LZ4_compressBound(static_cast<int>(n));
  bytes out(lz4_checksum_size + static_cast<std::size_t>(bound));
  const auto* src = reinterpret_cast<const char*>(in);
  auto* dst = reinterpret_cast<char*>(out.data() + lz4_checksum_size);
  const int size = level >= 4 ? LZ4_compress_HC(src, dst, static_cast<int>(n), bound, level)
                              : LZ4_compress_default(src, dst, static_cast<int>(n), bound);
  if (size <= 0) {
    return std::nullopt;
  }
  XXH64_canonical_t sum;
  XXH64_canonicalFromHash(&sum, XXH64(dst, static_cast<std::size_t>(size), 0));
  std::copy(sum.digest, sum.digest + lz4_checksum_size, out.begin());
  out.resize(lz4_checksum_size + static_cast<std::size_t>(size));
  return block{{'L', '4'}, LZ4_VERSION_MAJOR, std::move(out)};
}

std::optional<block> zstd_block(const std::uint8_t* in, std::size_t n, int level) {
  // ROOT hands ZSTD twice the level it was given
  bytes out(ZSTD_compressBound(n));
  const std::size_t size = ZSTD_compress(out.data(), out.size(), in, n, 2 * level);
  if (ZSTD_isError(size) != 0) {
    return std::nullopt;
  }
  out.resize(size);
  return block{{'Z', 'S'}, ZSTD_VERSION_MAJOR, std::move(out)};
}

std::optional<block> compress_block(compression_algorithm a, const std::uint8_t* in, std::size_t n,
                                    int level) {
  switch (a) {
  case compression_algorithm::lzma:
    return lzma_block(in, n, level);
  case compression_algorithm::lz4:
    return lz4_block(in, n, level);
  case compression_algorithm::zstd:
    return zstd_block(in, n, level);
  case compression_algorithm::zlib:
    break;
  }
  return zlib_block(in, n, level);
}

} // namespace

compression_algorithm algorithm_of(int setting) {
  switch (setting / 100) {
  case 2:
    return compression_algorithm::lzma;
  case 4:
    return compression_algorithm::lz4;
  case 5:
    return compression_algorithm::zstd;
  default:
    return compression_algorithm::zlib;
  }
}

std::vector<std::uint8_t> compress_payload(const std::vector<std::uint8_t>& payload, int setting) {
  const int level = std::min(setting % 100, 9);
  if (level <= 0 || payload.size() < min_compressed) {
    return payload;
  }
  const compression_algorithm algorithm = algorithm_of(setting);
  bytes out;
  for (std::size_t at = 0; at < payload.size(); at += max_block) {
    const std::size_t plain = std::min(max_block, payload.size() - at);
    const auto b = compress_block(algorithm, payload.data() + at, plain, level);
    // A block that does not come out smaller than the whole payload is not worth it
    if (!b || block_header_size + b->data.size() >= payload.size() || b->data.size() > max_block) {
      return payload;
    }
    out.push_back(static_cast<std::uint8_t>(b->tag[0]));
    out.push_back(static_cast<std::uint8_t>(b->tag[1]));
    out.push_back(b->method);
    put_le24(out, b->data.size());
    put_le24(out, plain);
    out.insert(out.end(), b->data.begin(), b->data.end());
  }
  return out;
}

} // namespace rootio
