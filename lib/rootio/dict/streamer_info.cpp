// The StreamerInfo record written from the class descriptions and read back: TList,
// TStreamerInfo, TObjArray and the element classes.
#include "streamer_info.h"

#include "classes.h"
#include "tobject.h"

#include <cassert>
#include <cstdlib>

namespace rootio {

namespace {

// Writes class descriptions as ROOT's StreamerInfo list and reads such a list back into class_info
// and element_info values. Writing nests: write_streamer_record calls write_streamer_info for each
// class, which calls write_element for each member, and frames and counts are closed in the
// reverse order of their opening. Reading descends the same way through read_streamer_list,
// read_info, read_element and read_element_core, but takes older layouts too by testing each
// frame's version. Failures are kept in the rbuffer, so callers must test in.ok() before they use
// the result.
constexpr std::int16_t streamer_info_version = 9;
constexpr std::int16_t streamer_element_version = 4;
constexpr std::int16_t streamer_base_version = 3;
constexpr std::int16_t streamer_leaf_version = 2; // every other element class
constexpr std::int16_t streamer_stl_version = 3;
constexpr std::int16_t streamer_any_pointer_version = 1;
constexpr std::int16_t tobjarray_version = 3;

// These names go into the file as class tags, and read_element compares the same strings to decide
// which extra fields follow, so both places must agree.
const char* element_class(element_kind kind) {
  switch (kind) {
  case element_kind::base:
    return "TStreamerBase";
  case element_kind::basic:
    return "TStreamerBasicType";
  case element_kind::string:
    return "TStreamerString";
  case element_kind::object:
    return "TStreamerObject";
  case element_kind::object_any:
    return "TStreamerObjectAny";
  case element_kind::object_ptr:
    return "TStreamerObjectPointer";
  case element_kind::basic_pointer:
    return "TStreamerBasicPointer";
  case element_kind::stl:
    return "TStreamerSTL";
  case element_kind::object_any_ptr:
    return "TStreamerObjectAnyPointer";
  }
  return "TStreamerElement";
}

// TStreamerElement v4: TNamed | fType | fSize | fArrayLength | fArrayDim | fMaxIndex[5] |
// fTypeName; a base class keeps its checksum in fMaxIndex[1]
void write_element_common(wbuffer& out, const element_desc& e) {
  const auto frame = out.begin_object(streamer_element_version);
  write_tnamed(out, e.name, e.title, on_heap);
  out.i32(e.type);
  out.i32(e.size);
  out.i32(0); // fArrayLength
  out.i32(0); // fArrayDim
  out.i32(0);
  // This is the fMaxIndex[1] slot. class_checksum takes a base's checksum from there, and
  // read_element_core fills it from the same position.
  out.u32(e.kind == element_kind::base ? e.base_checksum : 0);
  out.i32(0);
  out.i32(0);
  out.i32(0);
  out.string(e.type_name);
  out.end_object(frame);
}

// An element is two nested frames: the outer one has the version of the element class, the inner
// one, from write_element_common, that of TStreamerElement. The fields of the particular kind
// follow the inner frame. The description's version and base_checksum are reused by kind: for an
// STL member they hold fSTLtype and fCtype.
void write_element(wbuffer& out, const element_desc& e) {
  const auto pointer = out.begin_count();
  out.class_tag(element_class(e.kind));
  const auto frame =
      out.begin_object(e.kind == element_kind::base             ? streamer_base_version
                       : e.kind == element_kind::stl            ? streamer_stl_version
                       : e.kind == element_kind::object_any_ptr ? streamer_any_pointer_version
                                                                : streamer_leaf_version);
  write_element_common(out, e);
  if (e.kind == element_kind::base) {
    out.i32(e.version); // fBaseVersion
  } else if (e.kind == element_kind::basic_pointer) {
    out.i32(e.version); // fCountVersion
    out.string(e.count_name);
    out.string(e.count_class);
  } else if (e.kind == element_kind::stl) {
    out.i32(e.version);                                  // fSTLtype
    out.i32(static_cast<std::int32_t>(e.base_checksum)); // fCtype
  }
  out.end_object(frame);
  out.end_count(pointer);
}

// TStreamerInfo v9: TNamed (class name, "") | fCheckSum | fClassVersion | fElements, a TObjArray
// written through a pointer
void write_streamer_info(wbuffer& out, const class_desc& c) {
  const auto pointer = out.begin_count();
  out.class_tag("TStreamerInfo");
  const auto frame = out.begin_object(streamer_info_version);
  write_tnamed(out, c.name, "", on_heap | bit_is_compiled);
  out.u32(c.checksum);
  out.i32(c.version);

  // The element array is an object of its own behind a pointer, so it gets its own count and class
  // tag inside the TStreamerInfo frame; both must be closed before that frame is.
  const auto array_pointer = out.begin_count();
  out.class_tag("TObjArray");
  const auto array = out.begin_object(tobjarray_version);
  write_tobject(out, on_stack);
  out.string("");
  out.i32(static_cast<std::int32_t>(c.elements.size()));
  out.i32(0); // fLowerBound
  for (const auto& e : c.elements) {
    write_element(out, e);
  }
  out.end_object(array);
  out.end_count(array_pointer);

  out.end_object(frame);
  out.end_count(pointer);
}

} // namespace

void write_streamer_record(wbuffer& out, const std::vector<const class_desc*>& classes) {
  // TList v5: TObject | fName "" | n | n times (object pointer, option string "")
  const auto frame = out.begin_object(tlist_class.version);
  write_tobject(out, on_stack);
  out.string("");
  out.i32(static_cast<std::int32_t>(classes.size()));
  for (const class_desc* c : classes) {
    assert(c != nullptr);
    write_streamer_info(out, *c);
    // The entry's option string, empty and so just a zero length byte. The reader expects one
    // after each entry of a list newer than version 3.
    out.u8(0);
  }
  out.end_object(frame);
}

// A linear search in which the first match wins. The pointer refers into classes, so it is valid
// only until that list is changed or read again.
const class_info* streamer_list::find(const std::string& name, std::int32_t version) const {
  for (const auto& c : classes) {
    if (c.name == name && c.version == version) {
      return &c;
    }
  }
  return nullptr;
}

// Looks up by layout instead of version number, for when the checksum is what identifies the
// description wanted.
const class_info* streamer_list::find_checksum(const std::string& name,
                                               std::uint32_t checksum) const {
  for (const auto& c : classes) {
    if (c.name == name && c.checksum == checksum) {
      return &c;
    }
  }
  return nullptr;
}

bool streamer_list::describes(const std::string& name) const {
  for (const auto& c : classes) {
    if (c.name == name) {
      return true;
    }
  }
  return false;
}

namespace {

// Ranges of Double32_t and Float16_t members, from a title "[xmin,xmax]" or "[xmin,xmax,nbits]"
// (after the array dimensions, when the member is an array).
double range_value(std::string s, bool& good) {
  // Blanks go and capitals become small letters before the comparisons, so "-2 * Pi" is read as
  // minus 2*pi. The flag good is only ever cleared here, which lets one flag cover both bounds of
  // a range.
  std::string t;
  for (const char c : s) {
    if (c != ' ') {
      t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  double sign = 1.0;
  if (!t.empty() && t[0] == '-') {
    sign = -1.0;
    t.erase(0, 1);
  }
  constexpr double pi = 3.14159265358979323846;
  if (t == "pi") {
    return sign * pi;
  }
  if (t == "2pi" || t == "2*pi" || t == "twopi") {
    return sign * 2 * pi;
  }
  if (t == "pi/2") {
    return sign * pi / 2;
  }
  if (t == "pi/4") {
    return sign * pi / 4;
  }
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  good = good && !t.empty() && end != nullptr && *end == '\0';
  return sign * v;
}

void set_range(element_info& e) {
  std::size_t at = 0;
  // Steps over one bracket pair per array dimension and stops at the next '['. With array_dim 1
  // and the title "[3][0,10,16]", the first pass moves past position 0 and the second stops at 3,
  // where the range begins.
  for (std::int32_t dim = 0; dim <= e.array_dim; ++dim) {
    at = e.title.find('[', at);
    if (at == std::string::npos) {
      return;
    }
    if (dim < e.array_dim) {
      ++at;
    }
  }
  const std::size_t close = e.title.find(']', at);
  if (close == std::string::npos) {
    return;
  }
  const std::string inside = e.title.substr(at + 1, close - at - 1);
  const std::size_t c1 = inside.find(',');
  // A bracket without a comma, such as the count in "[fN]", is no range and leaves the element as
  // it was.
  if (c1 == std::string::npos) {
    return;
  }
  const std::size_t c2 = inside.find(',', c1 + 1);
  bool good = true;
  const double lo = range_value(inside.substr(0, c1), good);
  const double hi = range_value(
      inside.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1), good);
  int nbits = 32;
  if (c2 != std::string::npos) {
    nbits = std::atoi(inside.substr(c2 + 1).c_str());
    if (nbits < 2 || nbits > 32) {
      nbits = 32;
    }
  }
  if (!good) {
    return;
  }
  if (lo < hi) {
    e.xmin = lo;
    e.xmax = hi;
    // The factor is the number of steps per unit of value: "[0,10,16]" gives 65536 / 10 = 6553.6.
    const double big = nbits == 32 ? 4294967295.0 : static_cast<double>(1ULL << nbits);
    e.factor = big / (hi - lo);
  } else if (nbits < 15) {
    // An empty range with few bits, such as "[0,0,10]", means a shortened mantissa. The bit count
    // travels in xmin as 10.1, where the added 0.1 makes truncation to an integer give 10 again,
    // and a zero factor marks the case.
    e.xmin = nbits + 0.1;
    e.factor = 0.0;
  }
}

void read_element_core(rbuffer& in, element_info& e) {
  const rframe f = read_frame(in, "TStreamerElement");
  read_tnamed(in, e.name, e.title, e.bits);
  e.type = in.i32();
  e.size = in.i32();
  e.array_length = in.i32();
  e.array_dim = in.i32();
  if (f.version == 1) {
    const std::int32_t n = in.i32();
    // Version 1 stores its own count of indices. It is checked before the loop because max_index
    // has room for five.
    if (in.ok() && (n < 0 || n > 5)) {
      in.fail("element " + shown(e.name) + " has " + std::to_string(n) + " array dimensions");
    }
    for (std::int32_t i = 0; in.ok() && i < n; ++i) {
      e.max_index[i] = in.i32();
    }
  } else {
    for (auto& m : e.max_index) {
      m = in.i32();
    }
  }
  e.type_name = in.string(4096);
  if (f.version == 3) {
    e.xmin = in.f64();
    e.xmax = in.f64();
    e.factor = in.f64();
  }
  // Later code loops up to array_dim, in set_range for instance, so an impossible value is refused
  // here instead of being clamped.
  if (in.ok() && (e.array_dim < 0 || e.array_dim > 5 || e.array_length < 0)) {
    in.fail("element " + shown(e.name) + " has impossible array sizes");
  }
  // Code 11 is unsigned char; a member whose type name says bool gets the bool code 18 instead.
  if (e.type == 11 && (e.type_name == "Bool_t" || e.type_name == "bool")) {
    e.type = 18;
  }
  // From version 4 on the range is not stored as numbers and has to be parsed from the title.
  // Codes 29 and 39 are the array forms of 9 and 19.
  if (f.version >= 4 && (e.bits & 0x40) != 0 &&
      (e.type == 9 || e.type == 19 || e.type == 29 || e.type == 39)) {
    set_range(e);
  }
  if (f.counted) {
    skip_frame(in, f, "TStreamerElement");
  }
}

void read_element(rbuffer& in, const std::string& cls, element_info& e) {
  e.element_class = cls;
  const rframe f = read_frame(in, cls.c_str());
  if (cls == "TStreamerSTLstring") {
    // a whole TStreamerSTL inside
    const rframe inner = read_frame(in, "TStreamerSTL");
    read_element_core(in, e);
    in.i32();
    in.i32();
    check_frame_end(in, inner, "TStreamerSTL");
  } else {
    read_element_core(in, e);
  }
  // Older TStreamerBase frames end without a base version, so reading one there would run into the
  // bytes that follow.
  if (cls == "TStreamerBase" && f.version > 2) {
    e.base_version = in.i32();
  } else if (cls == "TStreamerBasicPointer" || cls == "TStreamerLoop") {
    e.count_version = in.i32();
    e.count_name = in.string(4096);
    e.count_class = in.string(4096);
  } else if (cls == "TStreamerSTL") {
    in.i32(); // fSTLtype
    in.i32(); // fCtype
  }
  // whatever a newer element version adds
  if (f.counted) {
    skip_frame(in, f, cls.c_str());
  }
}

void read_info(rbuffer& in, class_info& c) {
  const rframe f = read_frame(in, "TStreamerInfo");
  if (in.ok() && f.version <= 1) {
    in.fail("TStreamerInfo version " + std::to_string(f.version) + " is not supported");
    return;
  }
  std::string title;
  std::uint32_t bits = 0;
  read_tnamed(in, c.name, title, bits);
  c.checksum = in.u32();
  c.version = in.i32();
  const rpointer p = read_pointer(in);
  if (in.ok() && p.kind == rpointer::object) {
    if (p.class_name != "TObjArray") {
      in.fail("elements of " + shown(c.name) + " are a " +
              (p.class_name.empty() ? "class never named" : shown(p.class_name)) +
              ", not a TObjArray");
      return;
    }
    const rframe a = read_frame(in, "TObjArray");
    if (a.version > 2) {
      read_tobject(in);
    }
    if (a.version > 1) {
      in.string(4096);
    }
    const std::int32_t n = in.i32();
    in.i32(); // fLowerBound
    // Each entry takes at least four bytes for its pointer, so 40 remaining bytes allow at most 10
    // elements. A corrupt count is refused before the loop starts.
    if (in.ok() && (n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4)) {
      in.fail(std::to_string(n) + " elements cannot fit in the description of " + c.name);
    }
    for (std::int32_t i = 0; in.ok() && i < n; ++i) {
      const rpointer e = read_pointer(in);
      // Entries that are not objects carry no description and are passed over without an error.
      if (!in.ok() || e.kind != rpointer::object) {
        continue;
      }
      if (e.class_name.empty()) {
        in.fail("element " + std::to_string(i + 1) + " of " + shown(c.name) +
                " is of a class never named");
        break;
      }
      if (in.enter("streamer element")) {
        // The limit keeps a damaged element from reading into its neighbour. It has to be restored
        // before the next entry is read, and the position must then match the element's stated end
        // exactly.
        const std::size_t previous = in.limit(e.end);
        element_info el;
        read_element(in, e.class_name, el);
        in.restore_limit(previous);
        if (in.ok() && in.pos() != e.end) {
          in.fail("element " + shown(el.name) + " of " + shown(c.name) +
                  " does not end where its count says");
        }
        c.elements.push_back(std::move(el));
      }
      in.leave();
    }
    check_frame_end(in, a, "TObjArray");
    if (in.ok() && in.pos() != p.end) {
      in.fail("elements of " + shown(c.name) + " do not end where their count says");
    }
  }
  if (f.counted) {
    skip_frame(in, f, "TStreamerInfo");
  }
}

} // namespace

void read_streamer_list(rbuffer& in, streamer_list& out) {
  // Starts from an empty list, so nothing from an earlier read remains. After a failure it may
  // hold the classes read up to that point, the last one perhaps incomplete.
  out = {};
  const rframe f = read_frame(in, "TList");
  if (!in.ok()) {
    return;
  }
  if (f.version > 3) {
    read_tobject(in);
  }
  if (f.version > 1) {
    in.string(4096);
  }
  const std::int32_t n = in.i32();
  if (in.ok() && (n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4)) {
    in.fail(std::to_string(n) + " entries cannot fit in the StreamerInfo list");
  }
  for (std::int32_t i = 0; in.ok() && i < n; ++i) {
    const rpointer p = read_pointer(in);
    if (in.ok() && p.kind == rpointer::object) {
      const std::size_t previous = in.limit(p.end);
      if (p.class_name == "TStreamerInfo") {
        if (in.enter("TStreamerInfo")) {
          class_info c;
          read_info(in, c);
          out.classes.push_back(std::move(c));
        }
        in.leave();
      } else {
        // A list may hold other objects than TStreamerInfo. Only their class name is kept, "?" if
        // there is none, and the seek to the stated end satisfies the position check below.
        out.others.push_back(p.class_name.empty() ? "?" : p.class_name);
        in.seek(p.end);
      }
      in.restore_limit(previous);
      if (in.ok() && in.pos() != p.end) {
        in.fail("entry " + std::to_string(i + 1) + " of the StreamerInfo list (" +
                shown(p.class_name) + ") does not end where its count says");
      }
    }
    if (f.version > 3) {
      in.string(4096); // the entry's option
    }
  }
  check_frame_end(in, f, "TList");
}

} // namespace rootio
