// zlib, LZMA, LZ4 and ZSTD in ROOT's block frames, compressed (uncompressed when there is
// nothing to gain) and decompressed by each block's 2-byte tag.
#include "compress.h"

#include <algorithm>
#include <climits>
#include <lz4.h>
#include <lz4hc.h>
#include <lzma.h>
#include <optional>
#include <xxhash.h>
#include <zlib.h>
#include <zstd.h>

namespace rootio {

namespace {

using bytes = std::vector<std::uint8_t>;

// Stores the low 24 bits of v, low byte first: 0x012345 becomes 45 23 01. Higher bits are dropped
// without notice, so compress_payload keeps both sizes at or below max_block before it calls this.
void put_le24(bytes& out, std::size_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
}

// One compressed block: its tag, method byte and the data after the 9-byte header.
struct block {
  // Two plain characters without a terminating zero, so the tag cannot be used as a C string.
  char tag[2];
  std::uint8_t method;
  bytes data;
};

// The output buffer starts at zlib's worst-case size, so compress2 cannot run out of room on data
// that does not shrink. Its size argument works both ways: capacity going in, bytes written coming
// out.
std::optional<block> zlib_block(const std::uint8_t* in, std::size_t n, int level) {
  uLongf size = compressBound(static_cast<uLong>(n));
  bytes out(size);
  if (compress2(out.data(), &size, in, static_cast<uLong>(n), level) != Z_OK) {
    return std::nullopt;
  }
  out.resize(size);
  return block{{'Z', 'L'}, Z_DEFLATED, std::move(out)};
}

// Encodes the whole piece in a single call, with the level used directly as the xz preset. An
// empty result means the encoder did not start or did not finish.
std::optional<block> lzma_block(const std::uint8_t* in, std::size_t n, int level) {
  // an xz stream with a CRC32 check, from the streaming encoder as ROOT uses it: its block header
  // carries no sizes, which readers that look for the LZMA2 data at a fixed offset rely on
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_easy_encoder(&stream, static_cast<std::uint32_t>(level), LZMA_CHECK_CRC32) != LZMA_OK) {
    return std::nullopt;
  }
  // Room for the worst case lets one LZMA_FINISH call reach the end of the stream; any result
  // other than LZMA_STREAM_END is therefore treated as a failure below.
  bytes out(lzma_stream_buffer_bound(n));
  stream.next_in = in;
  stream.avail_in = n;
  stream.next_out = out.data();
  stream.avail_out = out.size();
  const lzma_ret rc = lzma_code(&stream, LZMA_FINISH);
  const std::size_t size = out.size() - stream.avail_out;
  // The encoder's memory is released before the result is tested, so both the failing and the
  // successful path free it.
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
  // The checksum needs the finished block, so its 8 bytes are reserved in front and the block is
  // compressed straight behind them, which saves moving it afterwards.
  bytes out(lz4_checksum_size + static_cast<std::size_t>(bound));
  const auto* src = reinterpret_cast<const char*>(in);
  auto* dst = reinterpret_cast<char*>(out.data() + lz4_checksum_size);
  const int size = level >= 4 ? LZ4_compress_HC(src, dst, static_cast<int>(n), bound, level)
                              : LZ4_compress_default(src, dst, static_cast<int>(n), bound);
  // Both LZ4 coders return 0 when they fail, so one test serves either choice.
  if (size <= 0) {
    return std::nullopt;
  }
  XXH64_canonical_t sum;
  // The hash covers the compressed bytes, not the plain ones, with seed 0. The canonical form is
  // big-endian on every machine, which is the order the reading lz4_block reassembles.
  XXH64_canonicalFromHash(&sum, XXH64(dst, static_cast<std::size_t>(size), 0));
  std::copy(sum.digest, sum.digest + lz4_checksum_size, out.begin());
  out.resize(lz4_checksum_size + static_cast<std::size_t>(size));
  // The method byte is the major version of the LZ4 library built against. decompress_payload
  // accepts only 1 here, and likewise for ZSTD.
  return block{{'L', '4'}, LZ4_VERSION_MAJOR, std::move(out)};
}

std::optional<block> zstd_block(const std::uint8_t* in, std::size_t n, int level) {
  // ROOT hands ZSTD twice the level it was given
  bytes out(ZSTD_compressBound(n));
  // A level of 9 becomes ZSTD level 18. The returned size doubles as an error code, so it must
  // pass ZSTD_isError before it is used as a length.
  const std::size_t size = ZSTD_compress(out.data(), out.size(), in, n, 2 * level);
  if (ZSTD_isError(size) != 0) {
    return std::nullopt;
  }
  out.resize(size);
  return block{{'Z', 'S'}, ZSTD_VERSION_MAJOR, std::move(out)};
}

// The coders share one signature and report failure as an empty optional, so the caller needs a
// single test. zlib leaves the switch and is handled after it, which gives every path a return
// value.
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

// Integer division drops the level: 404 gives 4 and LZ4, while 101, 0 and 305 all end in the
// default, zlib.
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
  // The last two digits are the level, capped at 9: 505 gives 5 and 412 gives 9. A negative
  // setting yields a level of zero or less, so the payload is returned as it is.
  const int level = std::min(setting % 100, 9);
  if (level <= 0 || payload.size() < min_compressed) {
    return payload;
  }
  const compression_algorithm algorithm = algorithm_of(setting);
  bytes out;
  // Each pass takes at most max_block bytes. A payload of 20,000,000 bytes becomes one piece of
  // 16,777,215 and one of 3,222,785, each with its own header.
  for (std::size_t at = 0; at < payload.size(); at += max_block) {
    const std::size_t plain = std::min(max_block, payload.size() - at);
    const auto b = compress_block(algorithm, payload.data() + at, plain, level);
    // A block that does not come out smaller than the whole payload is not worth it
    if (!b || block_header_size + b->data.size() >= payload.size() || b->data.size() > max_block) {
      // One unsuitable block gives up the whole attempt, including blocks already in out, because
      // the result is either entirely framed blocks or entirely the plain payload.
      return payload;
    }
    // The order of these writes is the header layout that list_blocks reads at offsets 0, 2, 3 and
    // 6.
    out.push_back(static_cast<std::uint8_t>(b->tag[0]));
    out.push_back(static_cast<std::uint8_t>(b->tag[1]));
    out.push_back(b->method);
    put_le24(out, b->data.size());
    put_le24(out, plain);
    out.insert(out.end(), b->data.begin(), b->data.end());
  }
  return out;
}

namespace {

constexpr std::size_t header_size = 9;
// 128 MiB, the most memory the xz decoder may use whatever the stream's own header requests.
constexpr std::uint64_t xz_memlimit = std::uint64_t{128} << 20; ///< an .xz header may ask more

std::uint32_t le24(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
}

// The index counts from 0 but is shown from 1, so index 0 may read: compression block 1 ("ZL", 300
// -> 1000 bytes).
std::string block_name(const compression_block& b, std::size_t index) {
  return "compression block " + std::to_string(index + 1) + " (\"" + b.tag + "\", " +
         std::to_string(b.compressed) + " -> " + std::to_string(b.plain) + " bytes)";
}

// A printable form of a tag the reader does not know.
std::string printable(const std::uint8_t* p) {
  // Known tags pass through unchanged, which lets decompress_payload compare the result with "ZL"
  // and the others. Bytes outside printable ASCII become hex escapes, so 5A 01 turns into Z\x01
  // and error messages stay readable.
  std::string s;
  for (int i = 0; i < 2; ++i) {
    const auto c = static_cast<char>(p[i]);
    if (p[i] >= 0x20 && p[i] < 0x7F) {
      s += c;
    } else {
      static const char hex[] = "0123456789abcdef";
      s += "\\x";
      s += hex[p[i] >> 4];
      s += hex[p[i] & 15];
    }
  }
  return s;
}

// Inflates in one call into exactly plain bytes of room. Success needs both the end of the stream
// and the full stated size; otherwise why receives a phrase that the caller puts after the block's
// name.
bool inflate_block(const std::uint8_t* src, std::size_t n, std::uint8_t* dst, std::size_t plain,
                   int window_bits, std::string& why) {
  z_stream z{};
  if (inflateInit2(&z, window_bits) != Z_OK) {
    why = "zlib cannot start";
    return false;
  }
  // zlib declares its input pointer without const by default, though inflate only reads through
  // it.
  z.next_in = const_cast<Bytef*>(src);
  z.avail_in = static_cast<uInt>(n);
  z.next_out = dst;
  z.avail_out = static_cast<uInt>(plain);
  const int rc = inflate(&z, Z_FINISH);
  const auto produced = static_cast<std::size_t>(z.total_out);
  const std::string msg = z.msg != nullptr ? z.msg : "";
  inflateEnd(&z);
  if (rc == Z_STREAM_END && produced == plain) {
    return true;
  }
  if (rc == Z_BUF_ERROR && produced == plain) {
    why = "decompresses to more than the stated size";
  } else if (rc == Z_STREAM_END || rc == Z_BUF_ERROR || rc == Z_OK) {
    why = "decompresses to " + std::to_string(produced) + " bytes, not the stated size";
  } else {
    why = "is not a valid deflate stream" + (msg.empty() ? "" : " (" + msg + ")");
  }
  return false;
}

bool lz4_block(const std::uint8_t* src, std::size_t n, std::uint8_t* dst, std::size_t plain,
               std::string& why) {
  if (n < 8) {
    why = "is too short for its checksum";
    return false;
  }
  std::uint64_t stored = 0;
  // Rebuilds the big-endian checksum from its most significant byte down, independent of the
  // machine's own byte order.
  for (int i = 0; i < 8; ++i) {
    stored = stored << 8 | src[i];
  }
  // The checksum is compared before decoding, so a damaged block is refused without running the
  // decoder on it.
  if (xxh64(src + 8, n - 8, 0) != stored) {
    why = "has a wrong checksum";
    return false;
  }
  // The LZ4 interface takes int sizes, so both lengths must fit before the casts below.
  if (n - 8 > static_cast<std::size_t>(INT_MAX) || plain > static_cast<std::size_t>(INT_MAX)) {
    why = "is too large";
    return false;
  }
  const int r =
      LZ4_decompress_safe(reinterpret_cast<const char*>(src + 8), reinterpret_cast<char*>(dst),
                          static_cast<int>(n - 8), static_cast<int>(plain));
  if (r < 0) {
    why = "is not a valid LZ4 block";
    return false;
  }
  // A block that would overrun dst gives a negative result above; this catches the opposite case,
  // valid data that ends before the stated size.
  if (static_cast<std::size_t>(r) != plain) {
    why = "decompresses to " + std::to_string(r) + " bytes, not the stated size";
    return false;
  }
  return true;
}

bool zstd_block(const std::uint8_t* src, std::size_t n, std::uint8_t* dst, std::size_t plain,
                std::string& why) {
  const unsigned long long content = ZSTD_getFrameContentSize(src, n);
  if (content == ZSTD_CONTENTSIZE_ERROR) {
    why = "is not a zstd frame";
    return false;
  }
  // A zstd frame may leave out its content size. When present it must agree with the block header
  // before decoding starts; when absent, the comparison with the actual result at the end still
  // applies.
  if (content != ZSTD_CONTENTSIZE_UNKNOWN && content != plain) {
    why = "holds a zstd frame of " + std::to_string(content) + " bytes, not the stated size";
    return false;
  }
  const std::size_t r = ZSTD_decompress(dst, plain, src, n);
  if (ZSTD_isError(r) != 0U) {
    why = std::string("does not decompress (zstd: ") + ZSTD_getErrorName(r) + ")";
    return false;
  }
  if (r != plain) {
    why = "decompresses to " + std::to_string(r) + " bytes, not the stated size";
    return false;
  }
  return true;
}

bool xz_block(const std::uint8_t* src, std::size_t n, std::uint8_t* dst, std::size_t plain,
              std::string& why) {
  lzma_stream s = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&s, xz_memlimit, 0) != LZMA_OK) {
    why = "cannot start the lzma decoder";
    return false;
  }
  s.next_in = src;
  s.avail_in = n;
  s.next_out = dst;
  s.avail_out = plain;
  lzma_ret rc = lzma_code(&s, LZMA_FINISH);
  const auto produced = static_cast<std::size_t>(s.total_out);
  // With the output full, the decoder may still have the closing parts of the stream to read. A
  // second call with one spare byte lets it finish: the stream end with the byte unused is
  // success, a byte written means there was more data.
  if (rc == LZMA_OK && s.avail_out == 0) {
    // the output is full: the stream must end here, without a byte more
    std::uint8_t extra = 0;
    s.next_out = &extra;
    s.avail_out = 1;
    rc = lzma_code(&s, LZMA_FINISH);
    if (rc != LZMA_STREAM_END || s.avail_out == 0) {
      lzma_end(&s);
      why = "decompresses to more than the stated size";
      return false;
    }
  }
  lzma_end(&s);
  if (rc == LZMA_STREAM_END && produced == plain) {
    return true;
  }
  if (rc == LZMA_MEMLIMIT_ERROR) {
    why = "needs more than " + std::to_string(xz_memlimit >> 20) + " MiB to decompress";
  } else if (rc == LZMA_STREAM_END || rc == LZMA_BUF_ERROR || rc == LZMA_OK) {
    why = "decompresses to " + std::to_string(produced) + " bytes, not the stated size";
  } else {
    why = "is not a valid xz stream";
  }
  return false;
}

} // namespace

// Walks the headers only, keeping at within size and total within objlen, so the subtractions
// below cannot wrap. On failure blocks holds the headers accepted so far. An empty payload with
// objlen 0 succeeds with no blocks.
bool list_blocks(const std::uint8_t* stored, std::size_t size, std::size_t objlen,
                 std::vector<compression_block>& blocks, std::string& error) {
  blocks.clear();
  std::size_t at = 0;
  std::size_t total = 0;
  while (at < size) {
    if (size - at < header_size) {
      error = "compression block " + std::to_string(blocks.size() + 1) + " at byte " +
              std::to_string(at) + " of the payload is cut (" + std::to_string(size - at) +
              " bytes, a header takes 9)";
      return false;
    }
    compression_block b;
    const std::uint8_t* h = stored + at;
    b.tag = printable(h);
    b.method = h[2];
    b.compressed = le24(h + 3);
    b.plain = le24(h + 6);
    b.offset = at;
    // Comparing with the bytes left, rather than adding to at, avoids overflow and guarantees that
    // decompress_payload reads each block inside stored.
    if (b.compressed > size - at - header_size) {
      error = block_name(b, blocks.size()) + " at byte " + std::to_string(at) +
              " of the payload goes past its end";
      return false;
    }
    // Refusing empty blocks makes total grow with every header. With objlen 20,000,000 and a first
    // block of 16,777,215, the second may state at most 3,222,785.
    if (b.plain == 0 || b.plain > objlen - total) {
      error = block_name(b, blocks.size()) + ": the plain sizes add up to " +
              std::to_string(total + b.plain) + ", not the object's " + std::to_string(objlen);
      return false;
    }
    total += b.plain;
    at += header_size + b.compressed;
    blocks.push_back(b);
    // Stops once the object is complete, so leftover bytes are reported as trailing data instead
    // of being parsed as another header.
    if (total == objlen) {
      break;
    }
  }
  if (total != objlen) {
    error = "the compression blocks hold " + std::to_string(total) + " bytes, not the object's " +
            std::to_string(objlen);
    return false;
  }
  if (at != size) {
    error = std::to_string(size - at) + " bytes follow the last compression block";
    return false;
  }
  return true;
}

bool decompress_payload(const std::uint8_t* stored, std::size_t size, std::size_t objlen,
                        std::vector<std::uint8_t>& out, std::string& error,
                        std::vector<compression_block>* blocks) {
  std::vector<compression_block> list;
  // The whole chain of headers is checked before anything is decoded, so the loop below can rely
  // on each offset and size.
  if (!list_blocks(stored, size, objlen, list, error)) {
    return false;
  }
  // The output grows block by block, so that a file claiming much but holding little makes no
  // large allocation before its first block fails.
  const std::size_t base = out.size();
  std::size_t done = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const compression_block& b = list[i];
    const std::uint8_t* src = stored + b.offset + header_size;
    // Resizing can move the buffer, so dst is taken again after it for every block.
    out.resize(base + done + b.plain);
    std::uint8_t* dst = out.data() + base + done;
    std::string why;
    bool good = false;
    if (b.tag == "ZL" || b.tag == "CS") {
      if (b.method != Z_DEFLATED) {
        why = "has method " + std::to_string(b.method) + ", not 8 (deflate)";
      } else {
        // ZL holds a zlib stream (header and Adler-32), CS the bare deflate data
        good = inflate_block(src, b.compressed, dst, b.plain,
                             b.tag == "ZL" ? MAX_WBITS : -MAX_WBITS, why);
      }
    } else if (b.tag == "L4") {
      good = b.method == 1 ? lz4_block(src, b.compressed, dst, b.plain, why) : false;
      if (b.method != 1) {
        why = "has LZ4 version " + std::to_string(b.method) + ", not 1";
      }
    } else if (b.tag == "ZS") {
      good = b.method == 1 ? zstd_block(src, b.compressed, dst, b.plain, why) : false;
      if (b.method != 1) {
        why = "has zstd version " + std::to_string(b.method) + ", not 1";
      }
    } else if (b.tag == "XZ") {
      good = xz_block(src, b.compressed, dst, b.plain, why);
    } else {
      why = "uses a compression algorithm that is not supported";
    }
    if (!good) {
      error = block_name(b, i) + " " + why;
      // Drops everything this call appended, including blocks that decoded well, and leaves what
      // the caller already had in out.
      out.resize(base);
      return false;
    }
    done += b.plain;
  }
  // Filled only on full success; after an error the caller's list is untouched.
  if (blocks != nullptr) {
    *blocks = std::move(list);
  }
  return true;
}

std::uint64_t xxh64(const std::uint8_t* data, std::size_t size, std::uint64_t seed) {
  return XXH64(data, size, seed);
}

} // namespace rootio
