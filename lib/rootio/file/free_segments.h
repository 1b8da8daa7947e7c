// TFree: one free byte range of the file, as the FreeSegments record lists them.
#pragma once

#include "buffer.h"

#include <cstdint>

namespace rootio {

/// Above this version the positions take 8 bytes.
constexpr std::int16_t big_free_version = 1000;

/// The first and last byte of a free range.
///   0..1 version | 2..5 fFirst | 6..9 fLast; version > 1000: 8-byte fFirst and fLast
struct free_segment {
  std::int16_t version = 1;
  std::int64_t first = 0;
  std::int64_t last = 0;
};

/// Version 1, 4-byte positions.
void write_free_segment(wbuffer& out, const free_segment& s);
free_segment read_free_segment(rbuffer& in);

} // namespace rootio
