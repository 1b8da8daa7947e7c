// Decompression of stored payloads: ROOT's 9-byte block frames, by each block's 2-byte tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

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
