// Compression of record payloads: zlib streams in ROOT's 9-byte block frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rootio {

constexpr std::size_t max_block = 0xFFFFFF; ///< largest piece one block frame can describe
constexpr std::size_t min_compressed = 257; ///< payloads below this stay uncompressed
constexpr std::size_t block_header_size = 9;

/// The bytes to store for a payload under a compression setting (100 * algorithm + level):
/// the payload itself when the level is 0, when it is shorter than 257 bytes, or when
/// compressing gains nothing; else a sequence of blocks
///   0..1 "ZL" | 2 method 8 (deflate) | 3..5 compressed size | 6..8 plain size | zlib stream
/// with the two sizes little-endian, unlike the rest of the file.
std::vector<std::uint8_t> compress_payload(const std::vector<std::uint8_t>& payload, int setting);

} // namespace rootio
