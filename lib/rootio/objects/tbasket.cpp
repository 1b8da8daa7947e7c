// The basket record's header written and read.
#include "tbasket.h"

#include <cassert>

namespace rootio {

// Computes the key length a basket header stores and writes the header that must fill exactly that
// many bytes, while the reader picks up after the key part and takes just the basket's own fields.
std::int32_t tbasket_header::keylen() const {
  // The 34 bytes are the fixed fields ahead of the three strings: 4 + 2 + 4 + 4 + 2 + 2 + 8 + 8.
  const std::size_t n = 34 + string_size(7) + string_size(branch.size()) +
                        string_size(tree.size()) + basket_fields_size;
  // The length is written as a signed 16-bit number, so 32767 is the largest it can hold.
  assert(n <= 0x7FFF);
  return static_cast<std::int32_t>(n);
}

void write_tbasket_header(wbuffer& out, const tbasket_header& h) {
  out.i32(h.nbytes);
  out.i16(basket_key_version);
  out.i32(h.objlen);
  out.u32(h.datime);
  out.i16(static_cast<std::int16_t>(h.keylen()));
  out.i16(h.cycle);
  out.u64(static_cast<std::uint64_t>(h.seek_key));
  out.u64(static_cast<std::uint64_t>(h.seek_pdir));
  out.string("TBasket");
  out.string(h.branch);
  out.string(h.tree);
  out.i16(h.version);
  out.i32(h.buffer_size);
  out.i32(h.nevbuf_size);
  out.i32(h.nevbuf);
  out.i32(h.last);
  out.u8(h.flag);
}

void read_tbasket_fields(rbuffer& in, tbasket_header& out) {
  out.version = in.i16();
  if (in.ok() && out.version != 2 && out.version != 3) {
    in.fail("TBasket version " + std::to_string(out.version) + " is not read");
    return;
  }
  out.buffer_size = in.i32();
  out.nevbuf_size = in.i32();
  out.nevbuf = in.i32();
  out.last = in.i32();
  out.flag = in.u8();
}

} // namespace rootio
