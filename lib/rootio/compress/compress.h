// Payloads in ROOT's 9-byte block frames, both directions: zlib, LZMA, LZ4 and ZSTD written,
// and those with raw deflate read back, each block's sizes capped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

constexpr std::size_t max_block = 0xFFFFFF; ///< largest piece one block frame can describe
constexpr std::size_t min_compressed = 257; ///< payloads below this stay uncompressed
constexpr std::size_t block_header_size = 9;
constexpr std::size_t lz4_checksum_size = 8; ///< XXH64 of an LZ4 block, in front of it

/// ROOT's compression algorithms, as the hundreds of a setting 100 * algorithm + level.
enum class compression_algorithm { zlib = 1, lzma = 2, lz4 = 4, zstd = 5 };

/// The algorithm of a setting: 2 LZMA, 4 LZ4, 5 ZSTD, and zlib for the rest, as ROOT writes them
/// (0 is the build's default, zlib in standard builds; ROOT's old algorithm 3 is not written).
compression_algorithm algorithm_of(int setting);

/// The bytes to store for a payload under a compression setting (100 * algorithm + level, the
/// level at most 9): the payload itself when the level is 0, when it is shorter than 257 bytes,
/// or when compressing gains nothing; else a sequence of blocks of at most 16 MiB each,
///   0..1 tag | 2 method | 3..5 compressed size | 6..8 plain size | compressed data
/// with the two sizes little-endian, unlike the rest of the file. Tag and method: "ZL" 8 and a
/// zlib stream; "XZ" 0 and an xz stream; "L4" 1, the XXH64 (big-endian) of the LZ4 block, then
/// the block; "ZS" 1 and a zstd frame.
std::vector<std::uint8_t> compress_payload(const std::vector<std::uint8_t>& payload, int setting);

/// One compression block of a stored payload, as its 9-byte header describes it.
///   0..1 tag | 2 method | 3..5 compressed size | 6..8 plain size (both little-endian)
struct compression_block {
  std::string tag; ///< "ZL", "L4", "ZS", "XZ", "CS", or whatever the file holds
  std::uint8_t method = 0;
  std::uint32_t compressed = 0; ///< bytes after the 9-byte header (L4: checksum included)
  std::uint32_t plain = 0;      ///< bytes it decompresses to
  std::size_t offset = 0;       ///< where the block header starts inside the stored payload
};

/// The block headers of a stored payload, without decompressing; false (and why) when they do
/// not chain up to exactly the payload's size or their plain sizes do not add up to objlen.
bool list_blocks(const std::uint8_t* stored, std::size_t size, std::size_t objlen,
                 std::vector<compression_block>& blocks, std::string& error);

/// Decompresses a stored payload of objlen bytes into out (appended). objlen must already have
/// been checked against the caller's cap; each block is decoded into exactly its stated plain
/// size. Supported tags: ZL (zlib), CS (raw deflate), L4 (LZ4 with its XXH64 checksum), ZS
/// (zstd) and XZ (lzma, with a bounded memory limit). Fills blocks when given.
bool decompress_payload(const std::uint8_t* stored, std::size_t size, std::size_t objlen,
                        std::vector<std::uint8_t>& out, std::string& error,
                        std::vector<compression_block>* blocks = nullptr);

/// XXH64 of data with the given seed (the checksum in front of each LZ4 block, seed 0).
std::uint64_t xxh64(const std::uint8_t* data, std::size_t size, std::uint64_t seed = 0);

} // namespace rootio
