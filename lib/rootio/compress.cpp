// zlib in ROOT's block frames; uncompressed when there is nothing to gain.
#include "compress.h"

#include <zlib.h>

#include <algorithm>

namespace rootio {

namespace {

void put_le24(std::vector<std::uint8_t>& out, std::size_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
}

} // namespace

std::vector<std::uint8_t> compress_payload(const std::vector<std::uint8_t>& payload, int setting) {
  int level = setting % 100;
  if (level > 9) {
    level = 9;
  }
  if (level <= 0 || payload.size() < min_compressed) {
    return payload;
  }
  std::vector<std::uint8_t> out;
  for (std::size_t at = 0; at < payload.size(); at += max_block) {
    const std::size_t plain = std::min(max_block, payload.size() - at);
    uLongf room = compressBound(static_cast<uLong>(plain));
    std::vector<std::uint8_t> block(room);
    const int rc =
        compress2(block.data(), &room, payload.data() + at, static_cast<uLong>(plain), level);
    // A block that does not come out smaller than the whole payload is not worth it
    if (rc != Z_OK || block_header_size + room >= payload.size() || room > max_block) {
      return payload;
    }
    out.push_back('Z');
    out.push_back('L');
    out.push_back(Z_DEFLATED);
    put_le24(out, room);
    put_le24(out, plain);
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(room));
  }
  return out;
}

} // namespace rootio
