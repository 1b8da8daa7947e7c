// Key headers and records.
#include "key.h"

#include "compress.h"

#include <cassert>
#include <cstdint>

namespace rootio {

// Builds a record in two stages: make_record compresses the payload and fills in both sizes, then
// bytes() serialises the header, its seek set by then, in front of the stored payload.
std::size_t key_header::size() const {
  return 26 + string_size(class_name.size()) + string_size(name.size()) + string_size(title.size());
}

std::int32_t key_header::keylen() const {
  const std::size_t n = size();
  // write() stores this length as a signed 16-bit number.
  assert(n <= 0x7FFF);
  return static_cast<std::int32_t>(n);
}

void key_header::write(wbuffer& out) const {
  out.i32(nbytes);
  out.i16(key_version);
  out.i32(objlen);
  out.u32(datime);
  out.i16(static_cast<std::int16_t>(keylen()));
  out.i16(cycle);
  assert(seek_key >= 0 && seek_key <= INT32_MAX && seek_pdir >= 0 && seek_pdir <= INT32_MAX);
  out.i32(static_cast<std::int32_t>(seek_key));
  out.i32(static_cast<std::int32_t>(seek_pdir));
  out.string(class_name);
  out.string(name);
  out.string(title);
}

std::vector<std::uint8_t> record::bytes() const {
  wbuffer out;
  key.write(out);
  out.bytes(stored);
  return out.take();
}

record make_record(key_header key, const std::vector<std::uint8_t>& payload, int compression) {
  record r{std::move(key), compress_payload(payload, compression)};
  r.key.objlen = static_cast<std::int32_t>(payload.size());
  // A 40-byte header and 1000 bytes stored as 300 give nbytes 340 and objlen 1000; the reader
  // takes objlen equal to nbytes minus keylen to mean stored raw.
  r.key.nbytes = r.key.keylen() + static_cast<std::int32_t>(r.stored.size());
  return r;
}

} // namespace rootio
