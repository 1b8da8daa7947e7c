// Compression of record payloads in ROOT's 9-byte block frames: zlib, LZMA, LZ4 and ZSTD.
#pragma once

#include <cstddef>
#include <cstdint>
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

} // namespace rootio
