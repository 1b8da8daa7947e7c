// Decoding TObject, TNamed, the attribute classes, TAxis, TList, the arrays and the TH1 classes:
// hand-written for the class versions ROOT 5.34 to 6.3x write, and a decoder driven by the
// file's StreamerInfo for the others.
#include "robjects.h"

#include <cmath>
#include <cstring>
#include <map>

namespace rootio {

// 0..1 version | 2..5 fUniqueID | 6..9 fBits | (10..11 pid index when fBits has 0x10)
std::uint32_t read_tobject(rbuffer& in, std::uint32_t* unique_id) {
  // The first two bytes are either the version or the upper half of a byte count, and bit 0x4000
  // tells which. The position is kept so that read_frame can start again from the first byte of
  // the count.
  const std::size_t at = in.pos();
  if ((in.u16() & 0x4000) != 0) {
    in.seek(at); // ROOT accepts a byte count in front
    read_frame(in, "TObject");
  }
  const std::uint32_t id = in.u32();
  const std::uint32_t bits = in.u32();
  // The index is dropped, but its two bytes must be consumed or whatever follows the TObject would
  // be read two bytes early.
  if ((bits & 0x10) != 0) {
    in.u16();
  }
  if (unique_id != nullptr) {
    *unique_id = id;
  }
  return bits;
}

// The outputs are assigned even when the buffer has failed, so a caller has to look at in.ok()
// before trusting them.
void read_tnamed(rbuffer& in, std::string& name, std::string& title, std::uint32_t& bits) {
  const rframe f = read_frame(in, "TNamed");
  bits = read_tobject(in);
  name = in.string();
  title = in.string();
  check_frame_end(in, f, "TNamed");
}

namespace {

// The upper limit check_histogram sets on nbins. It also keeps nbins + 2 well inside 32 bits.
constexpr std::int32_t max_bins = 100000000;

// ---- the classes with hand-written streamers: TList, TArray* (TObject and TNamed above)

// TList, THashList: byte count + version, TObject (v > 3), fName (v > 1), the number of
// entries, then each entry's pointer and (v > 3) its option string. Entries are skipped by
// their byte counts; returns how many there are.
std::int32_t read_tlist(rbuffer& in) {
  // A refused enter() is still paired with leave(), here and in the other nested readers, so each
  // way out of the function must call it once.
  if (!in.enter("TList")) {
    in.leave();
    return 0;
  }
  const rframe f = read_frame(in, "TList");
  if (f.version > 3) {
    read_tobject(in);
  }
  if (f.version > 1) {
    in.string();
  }
  const std::int32_t n = in.i32();
  // An entry takes at least the four bytes of its pointer word, so 40 bytes left allow at most 10
  // entries. The sign is tested first because the cast would turn a negative count into a huge
  // one.
  if (in.ok() && (n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4)) {
    in.fail("a list of " + std::to_string(n) + " entries cannot fit");
  }
  for (std::int32_t i = 0; in.ok() && i < n; ++i) {
    const rpointer p = read_pointer(in);
    // Only a full object has a body to jump over; a null or a reference ends with its pointer
    // word. The option string comes after the body, so the seek must come before it.
    if (p.kind == rpointer::object) {
      in.seek(p.end);
    }
    if (f.version > 3) {
      in.string();
    }
  }
  check_frame_end(in, f, "TList");
  in.leave();
  // A count is handed out only when the whole list was read without failure; otherwise the caller
  // gets 0.
  return in.ok() ? n : 0;
}

// TArrayC/S/I/L64/F/D: the count, then the values, no version.
enum class cell { c8, s16, i32, i64, f32, f64 };

// Must agree with the bytes read_cell consumes for the same kind, because read_values bases its
// size check on it.
std::size_t cell_size(cell c) {
  switch (c) {
  case cell::c8:
    return 1;
  case cell::s16:
    return 2;
  case cell::i32:
  case cell::f32:
    return 4;
  default:
    return 8;
  }
}

// Each kind is widened to double, so 64-bit integers beyond 2^53 lose their lowest bits. The c8
// case goes through a signed byte: 0xFF becomes -1, not 255.
double read_cell(rbuffer& in, cell c) {
  switch (c) {
  case cell::c8:
    return static_cast<double>(static_cast<std::int8_t>(in.u8()));
  case cell::s16:
    return static_cast<double>(in.i16());
  case cell::i32:
    return static_cast<double>(in.i32());
  case cell::i64:
    return static_cast<double>(in.i64());
  case cell::f32:
    return static_cast<double>(in.f32());
  default:
    return in.f64();
  }
}

std::vector<double> read_values(rbuffer& in, std::size_t n, cell c, const char* what) {
  std::vector<double> out;
  if (!in.ok()) {
    return out;
  }
  // Dividing the bytes left, instead of multiplying n, cannot overflow: 80 bytes hold at most 10
  // f64 cells, so 11 fails. The check comes before reserve(), so a damaged count cannot ask for a
  // huge allocation.
  if (n > in.remaining() / cell_size(c)) {
    in.fail(std::string(what) + " of " + std::to_string(n) + " values cannot fit");
    return out;
  }
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(read_cell(in, c));
  }
  return out;
}

std::vector<double> read_tarray(rbuffer& in, cell c, const char* what) {
  const std::int32_t n = in.i32();
  // A negative length is refused before the cast to an unsigned size. When reading the count
  // itself failed, read_values sees the failed buffer and returns an empty vector.
  if (in.ok() && n < 0) {
    in.fail(std::string(what) + " of negative length " + std::to_string(n));
    return {};
  }
  return read_values(in, static_cast<std::size_t>(n), c, what);
}

// Tells whether the name is an array class and, if so, which cells it stores; c is left as it was
// when the answer is false. TArrayL and TArrayL64 both map to 64-bit cells.
bool array_class(const std::string& name, cell& c) {
  static const std::map<std::string, cell> arrays = {
      {"TArrayC", cell::c8},  {"TArrayS", cell::s16},   {"TArrayI", cell::i32},
      {"TArrayL", cell::i64}, {"TArrayL64", cell::i64}, {"TArrayF", cell::f32},
      {"TArrayD", cell::f64}};
  const auto it = arrays.find(name);
  if (it == arrays.end()) {
    return false;
  }
  c = it->second;
  return true;
}

// ---- the decoder driven by the file's StreamerInfo

struct value {
  // Which of the four fields is filled depends on the member's type. This one holds plain numbers,
  // the entry count of a list, 0 or 1 for other pointers, and class versions under "@" names.
  double number = 0.0;
  std::string text;
  std::vector<double> array;
  // Filled for an object held as a member. The members of a base class go directly into the map of
  // the derived object instead.
  std::map<std::string, value> members;
};
using values = std::map<std::string, value>;

void read_by_info(rbuffer& in, const std::string& cls, const rframe& f, const streamer_list* infos,
                  values& out);

// An object of a class at the buffer's position (its frame first), decoded from the file's
// description of it.
void read_class(rbuffer& in, const std::string& cls, const streamer_list* infos, values& out) {
  if (!in.enter(cls.c_str())) {
    in.leave();
    return;
  }
  cell c{};
  // Classes with a fixed layout are matched by name first; only the rest need a description in the
  // file. Results go into the caller's map, which may already hold members of other bases.
  if (cls == "TObject") {
    out["fBits"].number = read_tobject(in);
  } else if (cls == "TNamed") {
    std::uint32_t bits = 0;
    read_tnamed(in, out["fName"].text, out["fTitle"].text, bits);
    out["fBits"].number = bits;
  } else if (cls == "TString") {
    out["fString"].text = in.string();
  } else if (array_class(cls, c)) {
    // The array is stored under its class name, so the cells of a TH1D end up as "TArrayD", where
    // histogram_from looks for them.
    out[cls].array = read_tarray(in, c, cls.c_str());
  } else if (cls == "TList" || cls == "THashList" || cls == "TSortedList") {
    out["entries"].number = read_tlist(in);
  } else {
    const rframe f = read_frame(in, cls.c_str());
    // The "@" keeps the version apart from real member names; histogram_from later looks up "@TH1"
    // and axis_from "@TAxis".
    out["@" + cls].number = f.version; // the version of each class read, bases included
    read_by_info(in, cls, f, infos, out);
  }
  in.leave();
}

double read_float16(rbuffer& in, int nbits) {
  // an 8-bit exponent and a 16-bit mantissa with nbits significant bits and the sign above them
  const std::uint32_t e = in.u8();
  const std::uint32_t m = in.u16();
  const std::uint32_t mask = (1U << (nbits + 1)) - 1;
  // The exponent goes to the float's exponent bits and the mantissa is moved up to end just below
  // them. With nbits 12, e = 127 and m = 0x0800 give 0x3F800000 | 0x400000, which is 1.5; m =
  // 0x2800 has the sign bit 0x2000 as well and gives -1.5.
  std::uint32_t pattern = e << 23 | (m & mask) << (23 - nbits);
  float v = 0.0F;
  std::memcpy(&v, &pattern, sizeof v);
  if ((m & (1U << (nbits + 1))) != 0) {
    v = -v;
  }
  return static_cast<double>(v);
}

// Reads one value of a basic type code. Arrays use the same cases, as read_element takes 20 or 40
// off their codes before calling.
double read_basic(rbuffer& in, const element_info& e, std::int32_t type) {
  switch (type) {
  case 1:
  case 10:
    return static_cast<double>(static_cast<std::int8_t>(in.u8()));
  case 11:
  case 18:
    return in.u8();
  case 2:
    return in.i16();
  case 12:
    return in.u16();
  case 3:
  case 6:
    return in.i32();
  case 13:
    return in.u32();
  case 15: {
    // The same rule as in read_tobject: when bit 0x10 is set, a two-byte index follows and has to
    // be consumed.
    const std::uint32_t bits = in.u32();
    if ((bits & 0x10) != 0) {
      in.u16();
    }
    return bits;
  }
  case 4:
  // Both codes take eight bytes in the file, whatever the size of a long on the machine.
  case 16:
    return static_cast<double>(in.i64());
  case 14:
  case 17:
    return static_cast<double>(in.u64());
  case 5:
    return static_cast<double>(in.f32());
  case 8:
    return in.f64();
  case 9:
    // With a factor the value was packed into an integer: factor 100, xmin -10 and a stored 2500
    // give 2500 / 100 - 10 = 15.
    if (e.factor != 0.0) {
      return in.u32() / e.factor + e.xmin;
    }
    // Without a factor, xmin is not a lower limit but the number of mantissa bits; when it is 0
    // too, a plain float is stored.
    if (e.xmin != 0.0) {
      return read_float16(in, static_cast<int>(e.xmin));
    }
    return static_cast<double>(in.f32());
  case 19: {
    if (e.factor != 0.0) {
      return in.u32() / e.factor + e.xmin;
    }
    // Here too xmin stands for the mantissa bits when there is no factor; anything outside 1 to 22
    // falls back to 12.
    const int nbits = static_cast<int>(e.xmin);
    return read_float16(in, nbits > 0 && nbits < 23 ? nbits : 12);
  }
  default:
    in.fail("member " + shown(e.name) + " has a basic type " + std::to_string(type) + " not known");
    return 0.0;
  }
}

// Reduces a declared type to the bare class name: "const TList*" becomes "TList" once trailing
// stars and spaces and then one leading "const " are removed.
std::string member_class(const element_info& e) {
  std::string t = e.type_name;
  while (!t.empty() && (t.back() == '*' || t.back() == ' ')) {
    t.pop_back();
  }
  if (t.rfind("const ", 0) == 0) {
    t.erase(0, 6);
  }
  return t;
}

// A "may be null" pointer member: null, a reference, or an object, skipped unless it is a list.
double read_pointer_member(rbuffer& in) {
  // Returns 0 for a null or a reference, the number of entries for a list and 1 for an object of
  // another class.
  const rpointer p = read_pointer(in);
  if (p.kind != rpointer::object) {
    return 0.0;
  }
  double n = 1.0;
  if (p.class_name == "TList" || p.class_name == "THashList" || p.class_name == "TSortedList") {
    // The list may not read beyond the object that holds it. The earlier limit is put back
    // afterwards, also when the list failed.
    const std::size_t previous = in.limit(p.end);
    n = read_tlist(in);
    in.restore_limit(previous);
  }
  if (in.ok() && in.pos() > p.end) {
    in.fail(shown(p.class_name) + " goes past its byte count");
  }
  in.seek(p.end);
  return n;
}

void skip_counted(rbuffer& in, const element_info& e) {
  const rframe f = read_frame(in, e.name.c_str());
  skip_frame(in, f, e.name.c_str());
}

void read_element(rbuffer& in, const element_info& e, const streamer_list* infos, values& out) {
  const std::int32_t t = e.type;
  // STL members are recognised by the class of their element and tested first, so this takes
  // precedence over the type code.
  const bool stl = e.element_class == "TStreamerSTL" || e.element_class == "TStreamerSTLstring";
  if (stl || t == 300 || t == 365 || t == 500 || t == 501 || t == 71) {
    // The return comes before an entry is made in out, so a later lookup of this member finds
    // nothing and takes its default.
    skip_counted(in, e); // containers and custom streamers: one frame
    return;
  }
  if (t == 0 || t == 66 || t == 67) {
    // a base class: its members join this object's
    read_class(in, t == 66 ? "TObject" : t == 67 ? "TNamed" : e.name, infos, out);
    return;
  }
  // The entry exists from here on even if its array turns out to be absent, so a lookup then gives
  // empty or zero fields.
  value& v = out[e.name];
  if ((t >= 1 && t <= 19) && t != 7) {
    v.number = read_basic(in, e, t);
  } else if (t == 7) {
    const std::int32_t n = in.i32();
    // A length of 0 is valid and leaves the text empty; a negative one, or one beyond the bytes
    // left, fails.
    if (n > 0 && static_cast<std::size_t>(n) <= in.remaining()) {
      const auto b = in.bytes(static_cast<std::size_t>(n));
      v.text.assign(b.begin(), b.end());
    } else if (n != 0 && in.ok()) {
      in.fail("char* member " + shown(e.name) + " of length " + std::to_string(n) + " cannot fit");
    }
  } else if (t >= 21 && t <= 39) {
    const auto n = static_cast<std::size_t>(e.array_length);
    // A coarse check that allows one byte per element; the loop stops by itself if wider elements
    // run out. A negative array_length becomes huge in the cast and is refused here as well.
    if (n > in.remaining()) {
      in.fail("array member " + shown(e.name) + " cannot fit");
      return;
    }
    for (std::size_t i = 0; in.ok() && i < n; ++i) {
      // Code 28, for example, is a fixed array of basic type 8, a double.
      v.array.push_back(read_basic(in, e, t - 20));
    }
  } else if (t >= 41 && t <= 59) {
    // A single byte says whether the array was written; when it is 0, nothing else follows for
    // this member.
    const std::uint8_t present = in.u8();
    if (present == 0) {
      return;
    }
    // The counter must have been read earlier into the same map, which also holds the base
    // classes' members. The order of the elements in the description therefore matters.
    const auto counter = out.find(e.count_name);
    if (counter == out.end()) {
      in.fail("member " + shown(e.name) + " is counted by " + shown(e.count_name) +
              ", not read before");
      return;
    }
    const double c = counter->second.number;
    // Written as a negation so that a NaN is refused too.
    if (!(c >= 0.0) || c > static_cast<double>(in.remaining())) {
      in.fail("member " + shown(e.name) + " has a count " + std::to_string(c) + " that cannot fit");
      return;
    }
    // The counter is multiplied by the fixed dimension if there is one: a count of 3 with
    // array_length 2 gives 6 values.
    const std::size_t n = static_cast<std::size_t>(c) *
                          static_cast<std::size_t>(e.array_length > 0 ? e.array_length : 1);
    for (std::size_t i = 0; in.ok() && i < n; ++i) {
      v.array.push_back(read_basic(in, e, t - 40));
    }
  } else if (t == 61 || t == 62 || t == 63 || t == 68) {
    read_class(in, member_class(e), infos, v.members);
    cell c{};
    // Lifts the cells of an array object up to the member itself, so that axis_from and
    // histogram_from find fXbins or fSumw2 directly in its array field.
    if (array_class(member_class(e), c)) {
      v.array = std::move(v.members[member_class(e)].array);
    }
    // Does the same for the count of a list, which makes an embedded fFunctions look like one read
    // through a pointer.
    if (v.members.count("entries") != 0) {
      v.number = v.members["entries"].number;
    }
  } else if (t == 64 || t == 69 || t == 70) {
    v.number = read_pointer_member(in);
  } else if (t == 65) {
    v.text = in.string();
  } else if (t >= 81 && t <= 91) {
    const auto n = static_cast<std::size_t>(e.array_length);
    // These three codes are passed over as one frame for the whole array, while the others are
    // read element by element.
    if (t == 85 || t == 86 || t == 87) {
      skip_counted(in, e);
    } else if (n > in.remaining()) {
      in.fail("array member " + shown(e.name) + " cannot fit");
    } else {
      for (std::size_t i = 0; in.ok() && i < n; ++i) {
        if (t == 84 || t == 89) {
          read_pointer_member(in);
        } else {
          // Elements are decoded only to move past them; nothing of them is kept.
          values ignored;
          read_class(in, member_class(e), infos, ignored);
        }
      }
    }
  } else {
    in.fail("member " + shown(e.name) + " has a type " + std::to_string(t) +
            " this reader cannot read");
  }
}

void read_by_info(rbuffer& in, const std::string& cls, const rframe& f, const streamer_list* infos,
                  values& out) {
  if (!in.ok()) {
    return;
  }
  const class_info* info = nullptr;
  if (infos != nullptr && f.counted && f.version <= 0 && in.remaining() >= 4) {
    // a class without a version of its own is marked by its checksum
    const std::size_t at = in.pos();
    // When the checksum is not known, the four bytes are given back, as they may already be the
    // first member, and the lookup goes on by version.
    info = infos->find_checksum(cls, in.u32());
    if (info == nullptr) {
      in.seek(at);
    }
  }
  if (info == nullptr && infos != nullptr) {
    info = infos->find(cls, f.version);
  }
  if (info == nullptr) {
    in.fail(shown(cls) + " version " + std::to_string(f.version) +
            (infos == nullptr ? " cannot be read: the file has no StreamerInfo record"
                              : " is not described in the file's StreamerInfo record"));
    return;
  }
  // Members cannot read past the object's byte count. An object without one keeps the current end,
  // so restoring it below changes nothing.
  const std::size_t previous = f.counted ? in.limit(f.end) : in.end();
  for (const auto& e : info->elements) {
    // Leaves the loop instead of returning, so that the outer limit is restored after a failure
    // too.
    if (!in.ok()) {
      break;
    }
    read_element(in, e, infos, out);
  }
  in.restore_limit(previous);
  check_frame_end(in, f, cls.c_str());
}

// A member the class version did not have yields the given default instead of an error.
double number(const values& v, const char* name, double otherwise = 0.0) {
  const auto it = v.find(name);
  return it == v.end() ? otherwise : it->second.number;
}

// Converting a double that is out of range or NaN to an integer is undefined in C++, so such
// values become 0 here and in short_of; 70000 is thus 0 as a short.
std::int32_t int_of(double d) {
  return d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<std::int32_t>(d) : 0;
}
std::int16_t short_of(double d) {
  return d >= -32768.0 && d <= 32767.0 ? static_cast<std::int16_t>(d) : 0;
}

// ---- the attribute classes

void read_att_line(rbuffer& in, histogram& h) {
  const rframe f = read_frame(in, "TAttLine");
  if (f.version >= 1 && f.version <= 2) {
    h.line_color = in.i16();
    h.line_style = in.i16();
    h.line_width = in.i16();
    check_frame_end(in, f, "TAttLine");
  } else {
    // The histogram keeps the line attributes it had, here the defaults, and reading goes on after
    // the frame.
    skip_frame(in, f, "TAttLine"); // drawing attributes only
  }
}

void read_att_fill(rbuffer& in, histogram& h) {
  const rframe f = read_frame(in, "TAttFill");
  if (f.version >= 1 && f.version <= 2) {
    h.fill_color = in.i16();
    h.fill_style = in.i16();
    check_frame_end(in, f, "TAttFill");
  } else {
    skip_frame(in, f, "TAttFill");
  }
}

void read_att_marker(rbuffer& in, histogram& h) {
  const rframe f = read_frame(in, "TAttMarker");
  if (f.version >= 1 && f.version <= 2) {
    h.marker_color = in.i16();
    h.marker_style = in.i16();
    h.marker_size = in.f32();
    check_frame_end(in, f, "TAttMarker");
  } else {
    skip_frame(in, f, "TAttMarker");
  }
}

// TAttAxis v4: fNdivisions | fAxisColor, fLabelColor, fLabelFont | fLabelOffset, fLabelSize,
// fTickLength, fTitleOffset, fTitleSize | fTitleColor, fTitleFont. v1..v3 lack the later ones.
void read_att_axis(rbuffer& in) {
  // Nothing is kept; the reads only have to cover the right number of bytes, which the frame check
  // then confirms: 26 for v1, 30 for v2 and 34 from v3 on.
  const rframe f = read_frame(in, "TAttAxis");
  if (f.version >= 1 && f.version <= 4) {
    in.i32();
    in.skip(3 * 2);
    in.skip(3 * 4);
    in.f32(); // fTitleOffset
    if (f.version >= 2) {
      in.f32(); // fTitleSize
    }
    if (f.version >= 3) {
      in.skip(2 * 2);
    }
    check_frame_end(in, f, "TAttAxis");
  } else {
    skip_frame(in, f, "TAttAxis");
  }
}

// ---- TAxis

void axis_from(const values& v, axis_model& a) {
  const auto text = [&](const char* n) {
    const auto it = v.find(n);
    return it == v.end() ? std::string() : it->second.text;
  };
  a.name = text("fName");
  a.title = text("fTitle");
  a.bits = static_cast<std::uint32_t>(number(v, "fBits"));
  a.nbins = int_of(number(v, "fNbins", 1.0));
  a.xmin = number(v, "fXmin");
  a.xmax = number(v, "fXmax", 1.0);
  const auto xb = v.find("fXbins");
  // Edges are present only for bins of variable width; an empty list means equal bins between xmin
  // and xmax.
  if (xb != v.end()) {
    a.edges = xb->second.array;
  }
  a.first = int_of(number(v, "fFirst"));
  a.last = int_of(number(v, "fLast"));
  a.bits2 = static_cast<std::uint16_t>(int_of(number(v, "fBits2")));
  a.nlabels = int_of(number(v, "fLabels"));
  a.version = short_of(number(v, "@TAxis"));
}

// Versions 6 to 10 by hand (TNamed, TAttAxis, fNbins, fXmin, fXmax, fXbins, fFirst, fLast,
// fBits2 from v9, fTimeDisplay, fTimeFormat, fLabels from v9, fModLabs from v10); versions
// before 9 and any other from the file's description when it has one.
void read_taxis(rbuffer& in, const streamer_list* infos, axis_model& a) {
  if (!in.enter("TAxis")) {
    in.leave();
    return;
  }
  const rframe f = read_frame(in, "TAxis");
  a.version = f.version;
  const bool described = infos != nullptr && infos->find("TAxis", f.version) != nullptr;
  // Versions 9 and 10 are read by hand even if described. Versions 6 to 8 are read by hand only
  // when the file does not describe them, and all others need the description.
  if (in.ok() && (f.version < 6 || f.version > 10 || (f.version < 9 && described))) {
    values v;
    read_by_info(in, "TAxis", f, infos, v);
    axis_from(v, a);
    // Set again because axis_from has just overwritten it with 0: "@TAxis" is recorded by
    // read_class, which this path does not go through.
    a.version = f.version;
    in.leave();
    return;
  }
  read_tnamed(in, a.name, a.title, a.bits);
  read_att_axis(in);
  a.nbins = in.i32();
  a.xmin = in.f64();
  a.xmax = in.f64();
  a.edges = read_tarray(in, cell::f64, "fXbins");
  a.first = in.i32();
  a.last = in.i32();
  if (f.version >= 9) {
    a.bits2 = in.u16();
  }
  in.u8();     // fTimeDisplay
  in.string(); // fTimeFormat
  if (f.version >= 9) {
    // For a list the returned number is its count of entries, and a null pointer gives 0.
    a.nlabels = static_cast<std::int32_t>(read_pointer_member(in));
  }
  if (f.version >= 10) {
    read_pointer_member(in); // fModLabs
  }
  check_frame_end(in, f, "TAxis");
  in.leave();
}

// ---- TH1

void histogram_from(const values& v, histogram& h) {
  const auto text = [&](const char* n) {
    const auto it = v.find(n);
    return it == v.end() ? std::string() : it->second.text;
  };
  const auto array = [&](const char* n) {
    const auto it = v.find(n);
    return it == v.end() ? std::vector<double>() : it->second.array;
  };
  h.name = text("fName");
  h.title = text("fTitle");
  h.bits = static_cast<std::uint32_t>(number(v, "fBits"));
  h.th1_version = short_of(number(v, "@TH1"));
  h.line_color = short_of(number(v, "fLineColor"));
  h.line_style = short_of(number(v, "fLineStyle"));
  h.line_width = short_of(number(v, "fLineWidth"));
  h.fill_color = short_of(number(v, "fFillColor"));
  h.fill_style = short_of(number(v, "fFillStyle"));
  h.marker_color = short_of(number(v, "fMarkerColor"));
  h.marker_style = short_of(number(v, "fMarkerStyle"));
  h.marker_size = static_cast<float>(number(v, "fMarkerSize"));
  h.ncells = int_of(number(v, "fNcells"));
  const char* axes[] = {"fXaxis", "fYaxis", "fZaxis"};
  axis_model* models[] = {&h.xaxis, &h.yaxis, &h.zaxis};
  for (int i = 0; i < 3; ++i) {
    const auto it = v.find(axes[i]);
    // An axis is a member, not a base, so its values sit one level down in members. An axis that
    // is not found keeps its defaults.
    if (it != v.end()) {
      axis_from(it->second.members, *models[i]);
    }
  }
  h.bar_offset = short_of(number(v, "fBarOffset"));
  h.bar_width = short_of(number(v, "fBarWidth"));
  h.entries = number(v, "fEntries");
  h.tsumw = number(v, "fTsumw");
  h.tsumw2 = number(v, "fTsumw2");
  h.tsumwx = number(v, "fTsumwx");
  h.tsumwx2 = number(v, "fTsumwx2");
  // ROOT uses -1111 to mark a maximum or minimum that has not been set, so 0 would wrongly look
  // like a chosen limit.
  h.maximum = number(v, "fMaximum", -1111.0);
  h.minimum = number(v, "fMinimum", -1111.0);
  h.norm_factor = number(v, "fNormFactor");
  h.contour = array("fContour");
  h.sumw2 = array("fSumw2");
  h.option = text("fOption");
  h.nfunctions = int_of(number(v, "fFunctions"));
  h.buffer = array("fBuffer");
  h.bin_stat_err_opt = int_of(number(v, "fBinStatErrOpt"));
  h.stat_overflows = int_of(number(v, "fStatOverflows", 2.0));
  // Finds the cells under whichever array base the class has. When called from read_th1 there are
  // none yet; read_th1_object reads them afterwards.
  for (const char* a :
       {"TArrayC", "TArrayS", "TArrayI", "TArrayL64", "TArrayL", "TArrayF", "TArrayD"}) {
    const auto it = v.find(a);
    if (it != v.end()) {
      h.contents = it->second.array;
    }
  }
}

// Versions 5 to 8 by hand: TNamed, TAttLine, TAttFill, TAttMarker, fNcells, three TAxis,
// fBarOffset, fBarWidth, fEntries, fTsumw, fTsumw2, fTsumwx, fTsumwx2, fMaximum, fMinimum,
// fNormFactor, fContour, fSumw2, fOption, fFunctions (a TList in place), fBufferSize, fBuffer,
// fBinStatErrOpt from v7, fStatOverflows from v8. Versions 5 and 6 go by the file's description
// when it has one, as does any other version.
void read_th1(rbuffer& in, const streamer_list* infos, histogram& h) {
  const rframe f = read_frame(in, "TH1");
  h.th1_version = f.version;
  const bool described = infos != nullptr && infos->find("TH1", f.version) != nullptr;
  if (in.ok() && (f.version < 5 || f.version > 8 || (f.version < 7 && described))) {
    values v;
    read_by_info(in, "TH1", f, infos, v);
    histogram_from(v, h);
    // Needed after histogram_from for the same reason as in read_taxis: "@TH1" is missing when
    // read_by_info is called directly.
    h.th1_version = f.version;
    return;
  }
  read_tnamed(in, h.name, h.title, h.bits);
  read_att_line(in, h);
  read_att_fill(in, h);
  read_att_marker(in, h);
  h.ncells = in.i32();
  read_taxis(in, infos, h.xaxis);
  read_taxis(in, infos, h.yaxis);
  read_taxis(in, infos, h.zaxis);
  h.bar_offset = in.i16();
  h.bar_width = in.i16();
  h.entries = in.f64();
  h.tsumw = in.f64();
  h.tsumw2 = in.f64();
  h.tsumwx = in.f64();
  h.tsumwx2 = in.f64();
  h.maximum = in.f64();
  h.minimum = in.f64();
  h.norm_factor = in.f64();
  h.contour = read_tarray(in, cell::f64, "fContour");
  h.sumw2 = read_tarray(in, cell::f64, "fSumw2");
  h.option = in.string();
  h.nfunctions = read_tlist(in);
  const std::int32_t buffer_size = in.i32();
  // The flag byte stands first in the condition so that it is consumed even when the size is 0;
  // swapping the two tests would shift everything after it by one byte.
  if (in.u8() != 0 && buffer_size > 0) {
    h.buffer = read_values(in, static_cast<std::size_t>(buffer_size), cell::f64, "fBuffer");
  }
  h.bin_stat_err_opt = f.version >= 7 ? in.i32() : 0;
  // The default of 2 matches the one histogram_from uses for files without this member.
  h.stat_overflows = f.version >= 8 ? in.i32() : 2;
  check_frame_end(in, f, "TH1");
}

// What every histogram must satisfy before anyone indexes its cells.
void check_histogram(rbuffer& in, histogram& h) {
  if (!in.ok()) {
    return;
  }
  const axis_model& x = h.xaxis;
  // Two extra cells hold underflow and overflow: 100 bins need 102 cells, 101 edges if there are
  // any, and 0 or 102 entries in sumw2. The value means nothing for a negative nbins, which the
  // first test rejects before it is used.
  const auto cells = static_cast<std::size_t>(x.nbins) + 2;
  // Has to stay the first test, since nbins + 2 in the next one could overflow for a very large
  // nbins.
  if (x.nbins < 1 || x.nbins > max_bins) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(x.nbins) + " bins");
  } else if (h.ncells != x.nbins + 2 || h.contents.size() != cells) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(h.contents.size()) +
            " cells (fNcells " + std::to_string(h.ncells) + ") for " + std::to_string(x.nbins) +
            " bins; a 1-D histogram has bins + 2");
  } else if (!h.sumw2.empty() && h.sumw2.size() != cells) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(h.sumw2.size()) +
            " sums of squared weights for " + std::to_string(cells) + " cells");
  } else if (!x.edges.empty() && x.edges.size() != cells - 1) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(x.edges.size()) +
            " bin edges for " + std::to_string(x.nbins) + " bins");
  } else if (x.edges.empty() && !(x.xmin < x.xmax) && h.buffered_entries() == 0) {
    in.fail("histogram " + shown(h.name) + " has an empty or reversed axis range");
  } else if (x.edges.empty() && (!std::isfinite(x.xmin) || !std::isfinite(x.xmax))) {
    in.fail("histogram " + shown(h.name) + " has an axis range that is not finite");
  } else {
    for (std::size_t i = 0; i < x.edges.size(); ++i) {
      // Edges must increase strictly, so two equal neighbours are refused as well, as that bin
      // would have no width.
      if (!std::isfinite(x.edges[i]) || (i > 0 && !(x.edges[i] > x.edges[i - 1]))) {
        in.fail("histogram " + shown(h.name) + " has bin edges that do not increase (edge " +
                std::to_string(i) + ")");
        break;
      }
    }
  }
}

} // namespace

bool is_th1_class(const std::string& c) {
  return c == "TH1C" || c == "TH1S" || c == "TH1I" || c == "TH1F" || c == "TH1D";
}

void read_th1_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out) {
  // Clears what an earlier read left in out, because members absent from this version are not all
  // assigned.
  out = {};
  out.class_name = class_name;
  cell c{};
  // The letter after "TH1" names the cells: "TH1D" gives "TArrayD". The class test comes first, so
  // substr(3) is never applied to a shorter name.
  if (!is_th1_class(class_name) || !array_class("TArray" + class_name.substr(3), c)) {
    in.fail(shown(class_name) + " is not a 1-D histogram class");
    return;
  }
  // TH1x v1..v3: the TH1 base, then the TArray base with the cells
  const rframe f = read_frame(in, class_name.c_str());
  out.class_version = f.version;
  if (in.ok() && (f.version < 1 || f.version > 3)) {
    values v;
    read_by_info(in, class_name, f, infos, v);
    histogram_from(v, out);
    out.class_version = f.version;
  } else {
    read_th1(in, infos, out);
    out.contents = read_tarray(in, c, "the bin contents");
    check_frame_end(in, f, class_name.c_str());
  }
  // Both ways of reading end here. A failed check is reported through the buffer, so out may be
  // filled and still not be usable; the caller must look at in.ok().
  check_histogram(in, out);
}

} // namespace rootio
