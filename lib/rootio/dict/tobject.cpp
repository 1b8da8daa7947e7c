// TObject and TNamed written and read.
#include "tobject.h"

#include "classes.h"

#include <cassert>

namespace rootio {

// 0..1 version | 2..5 fUniqueID | 6..9 fBits | (10..11 pid index when fBits has 0x10)
void write_tobject(wbuffer& out, std::uint32_t bits) {
  // bit 0x10 (referenced) would add a pid index
  assert((bits & 0x10) == 0);
  out.i16(tobject_class.version);
  out.u32(0);
  out.u32(bits);
}

std::uint32_t read_tobject(rbuffer& in, std::uint32_t* unique_id) {
  const std::size_t at = in.pos();
  if ((in.u16() & 0x4000) != 0) {
    in.seek(at); // ROOT accepts a byte count in front
    read_frame(in, "TObject");
  }
  const std::uint32_t id = in.u32();
  const std::uint32_t bits = in.u32();
  if ((bits & 0x10) != 0) {
    in.u16();
  }
  if (unique_id != nullptr) {
    *unique_id = id;
  }
  return bits;
}

void write_tnamed(wbuffer& out, const std::string& name, const std::string& title,
                  std::uint32_t bits) {
  const auto frame = out.begin_object(tnamed_class.version);
  write_tobject(out, bits);
  out.string(name);
  out.string(title);
  out.end_object(frame);
}

void read_tnamed(rbuffer& in, std::string& name, std::string& title, std::uint32_t& bits) {
  const rframe f = read_frame(in, "TNamed");
  bits = read_tobject(in);
  name = in.string();
  title = in.string();
  check_frame_end(in, f, "TNamed");
}

class_desc describe_tobject() {
  using namespace desc;
  return describe(tobject_class,
                  {basic("fUniqueID", "object unique identifier", t_uint, 4, "unsigned int"),
                   basic("fBits", "bit field status word", t_bits, 4, "unsigned int")});
}

class_desc describe_tnamed() {
  using namespace desc;
  return describe(tnamed_class,
                  {base(tobject_class, "Basic ROOT object", t_tobject),
                   tstring("fName", "object identifier"), tstring("fTitle", "object title")});
}

class_desc describe_tstring() {
  using namespace desc;
  // TString streams itself by hand: its description has no elements
  return describe(tstring_class, {});
}

} // namespace rootio
