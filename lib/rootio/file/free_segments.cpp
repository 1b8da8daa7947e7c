// TFree written and read.
#include "free_segments.h"

#include <cassert>
#include <cstdint>

namespace rootio {

// Only the 10-byte form is written, but reading also accepts the 8-byte positions announced by a
// version above 1000, which is why the version is read first.
void write_free_segment(wbuffer& out, const free_segment& s) {
  assert(s.version == 1 && s.first >= 0 && s.last <= INT32_MAX);
  out.i16(s.version);
  out.i32(static_cast<std::int32_t>(s.first));
  out.i32(static_cast<std::int32_t>(s.last));
}

free_segment read_free_segment(rbuffer& in) {
  free_segment s;
  s.version = in.i16();
  if (s.version > big_free_version) {
    s.first = in.i64();
    s.last = in.i64();
  } else {
    s.first = in.i32();
    s.last = in.i32();
  }
  return s;
}

} // namespace rootio
