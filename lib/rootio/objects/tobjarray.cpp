// TObjArray's head written and read.
#include "tobjarray.h"

#include "classes.h"
#include "tobject.h"

namespace rootio {

// Handles only the part of a TObjArray that precedes its entries, so the caller streams the
// entries itself. The writer returns its frame still open for the caller to close after the last
// entry; the reader takes the same fields in the same order and passes its frame out through a
// parameter.
wbuffer::frame begin_tobjarray(wbuffer& out, std::uint32_t bits, std::int32_t entries) {
  const auto frame = out.begin_object(tobjarray_class.version);
  write_tobject(out, bits);
  out.string("");
  out.i32(entries);
  out.i32(0); // fLowerBound
  return frame;
}

std::int32_t read_tobjarray_head(rbuffer& in, rframe& frame, std::int32_t max_entries) {
  frame = read_frame(in, "TObjArray");
  if (frame.version > 2) {
    read_tobject(in);
  }
  if (frame.version > 1) {
    in.string();
  }
  const std::int32_t n = in.i32();
  in.i32(); // fLowerBound
  // Bounds the count before a caller loops over it, so a damaged record cannot demand a huge or
  // negative number of entries.
  if (in.ok() && (n < 0 || n > max_entries)) {
    in.fail("TObjArray of " + std::to_string(n) + " entries (at most " +
            std::to_string(max_entries) + " are read)");
  }
  return in.ok() ? n : -1;
}

class_desc describe_tobjarray() {
  using namespace desc;
  return describe(tobjarray_class,
                  {base(tseqcollection_class, "Sequenceable collection ABC"),
                   basic("fLowerBound", "Lower bound of the array", t_int, 4, "int"),
                   basic("fLast", "Last element in array containing an object", t_int, 4, "int")});
}

} // namespace rootio
