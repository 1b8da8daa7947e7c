// The decoder driven by a file's StreamerInfo: an object of any described class, member by
// member, into named values.
#include "streamed.h"

#include "tarray.h"
#include "tlist.h"
#include "tobject.h"

#include <cstring>

namespace rootio {

// An object of a class at the buffer's position (its frame first), decoded from the file's
// description of it.
void read_class(rbuffer& in, const std::string& cls, const streamer_list* infos, values& out) {
  // Objects nest through read_class, read_by_info, read_element and back to read_class. Each
  // enter() is paired with one leave(), also when it refuses, so a new early return below must
  // keep the pair.
  if (!in.enter(cls.c_str())) {
    in.leave();
    return;
  }
  cell c{};
  if (cls == "TObject") {
    out["fBits"].number = read_tobject(in);
  } else if (cls == "TNamed") {
    std::uint32_t bits = 0;
    read_tnamed(in, out["fName"].text, out["fTitle"].text, bits);
    out["fBits"].number = bits;
  } else if (cls == "TString") {
    out["fString"].text = in.string();
  } else if (array_class(cls, c)) {
    // An array has no member name of its own here, so its values go under the class name. A
    // histogram with TArrayD as a base thus has its cells under "TArrayD".
    out[cls].array = read_tarray(in, c, cls.c_str());
  } else if (is_list_class(cls)) {
    out["entries"].number = read_tlist(in);
  } else {
    const rframe f = read_frame(in, cls.c_str());
    // The "@" keeps versions apart from members: "@TH1" is the version of the TH1 part, whatever
    // members that class has.
    out["@" + cls].number = f.version; // the version of each class read, bases included
    read_by_info(in, cls, f, infos, out);
  }
  in.leave();
}

namespace {

// Rebuilds a float from three bytes. With nbits 12 the mask is 0x1FFF, the shift 11 and the sign
// bit 0x2000. Exponent 127 and mantissa 0x2800 give 0x800 after masking, 0x400000 after the shift,
// so 1.5, and the sign bit makes it -1.5.
double read_float16(rbuffer& in, int nbits) {
  // an 8-bit exponent and a 16-bit mantissa with nbits significant bits and the sign above them
  const std::uint32_t e = in.u8();
  const std::uint32_t m = in.u16();
  const std::uint32_t mask = (1U << (nbits + 1)) - 1;
  std::uint32_t pattern = e << 23 | (m & mask) << (23 - nbits);
  float v = 0.0F;
  std::memcpy(&v, &pattern, sizeof v);
  if ((m & (1U << (nbits + 1))) != 0) {
    v = -v;
  }
  return static_cast<double>(v);
}

// Reads one value of a basic type code and widens it to double. 64-bit integers beyond 2^53 lose
// their low digits in this.
double read_basic(rbuffer& in, const element_info& e, std::int32_t type) {
  switch (type) {
  case 1:
  case 10:
    // The detour through int8_t restores the sign: byte 0xFF becomes -1, not 255.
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
    const std::uint32_t bits = in.u32();
    // With this bit set, two more bytes follow the word. They are dropped, but have to be consumed
    // or every later member would be read two bytes early.
    if ((bits & 0x10) != 0) {
      in.u16();
    }
    return bits;
  }
  case 4:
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
    // A non-zero factor means a scaled integer: with factor 100 and xmin -1, a stored 250 gives
    // 250 / 100 - 1 = 1.5. With factor 0, xmin holds a number of mantissa bits instead of a lower
    // edge.
    if (e.factor != 0.0) {
      return in.u32() / e.factor + e.xmin;
    }
    if (e.xmin != 0.0) {
      return read_float16(in, static_cast<int>(e.xmin));
    }
    return static_cast<double>(in.f32());
  case 19: {
    if (e.factor != 0.0) {
      return in.u32() / e.factor + e.xmin;
    }
    const int nbits = static_cast<int>(e.xmin);
    // Counts outside 1 to 22 fall back to 12, which also keeps the shift by 23 - nbits in
    // read_float16 positive.
    return read_float16(in, nbits > 0 && nbits < 23 ? nbits : 12);
  }
  default:
    in.fail("member " + shown(e.name) + " has a basic type " + std::to_string(type) + " not known");
    return 0.0;
  }
}

// Turns a declared type into a class name that can be looked up: "const TList*" loses its star
// first, then the leading "const ", and leaves "TList".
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

void skip_counted(rbuffer& in, const element_info& e) {
  const rframe f = read_frame(in, e.name.c_str());
  skip_frame(in, f, e.name.c_str());
}

// Dispatches on the element's type code. Arrays reuse the basic codes with an offset: 8 is one
// double, 28 a fixed array of doubles, 48 an array whose length is another member. Each branch
// must consume exactly its member's bytes, as the next one starts where it stops.
void read_element(rbuffer& in, const element_info& e, const streamer_list* infos, values& out) {
  const std::int32_t t = e.type;
  const bool stl = e.element_class == "TStreamerSTL" || e.element_class == "TStreamerSTLstring";
  if (stl || t == 300 || t == 365 || t == 500 || t == 501 || t == 71) {
    skip_counted(in, e); // containers and custom streamers: one frame
    return;
  }
  // Bases write into the same map as the derived class, so a counted array can find its counter
  // even when a base holds it.
  if (t == 0 || t == 66 || t == 67) {
    // a base class: its members join this object's
    read_class(in, t == 66 ? "TObject" : t == 67 ? "TNamed" : e.name, infos, out);
    return;
  }
  // The entry is made before anything is read, so a member with a null pointer is still present,
  // with number 0 and an empty array. Only members absent from the description, or skipped above,
  // get the fallback of number().
  value& v = out[e.name];
  if ((t >= 1 && t <= 19) && t != 7) {
    v.number = read_basic(in, e, t);
  } else if (t == 7) {
    const std::int32_t n = in.i32();
    if (n > 0 && static_cast<std::size_t>(n) <= in.remaining()) {
      const auto b = in.bytes(static_cast<std::size_t>(n));
      v.text.assign(b.begin(), b.end());
    } else if (n != 0 && in.ok()) {
      in.fail("char* member " + shown(e.name) + " of length " + std::to_string(n) + " cannot fit");
    }
  } else if (t >= 21 && t <= 39) {
    const auto n = static_cast<std::size_t>(e.array_length);
    // Every basic value takes at least one byte, so a longer array cannot fit. This stops an
    // absurd length before the loop starts.
    if (n > in.remaining()) {
      in.fail("array member " + shown(e.name) + " cannot fit");
      return;
    }
    for (std::size_t i = 0; in.ok() && i < n; ++i) {
      v.array.push_back(read_basic(in, e, t - 20));
    }
  } else if (t >= 41 && t <= 59) {
    const std::uint8_t present = in.u8();
    if (present == 0) {
      return;
    }
    // The counter has to be read already; its value is taken from the map as a double.
    const auto counter = out.find(e.count_name);
    if (counter == out.end()) {
      in.fail("member " + shown(e.name) + " is counted by " + shown(e.count_name) +
              ", not read before");
      return;
    }
    const double c = counter->second.number;
    // Written as a negation so that NaN is refused along with negative counts.
    if (!(c >= 0.0) || c > static_cast<double>(in.remaining())) {
      in.fail("member " + shown(e.name) + " has a count " + std::to_string(c) + " that cannot fit");
      return;
    }
    // A counted member may itself be an array: a count of 3 with array length 2 gives 6 values.
    // The product is not compared with the bytes left; the loop stops as soon as the buffer fails.
    const std::size_t n = static_cast<std::size_t>(c) *
                          static_cast<std::size_t>(e.array_length > 0 ? e.array_length : 1);
    for (std::size_t i = 0; in.ok() && i < n; ++i) {
      v.array.push_back(read_basic(in, e, t - 40));
    }
  } else if (t == 61 || t == 62 || t == 63 || t == 68) {
    read_class(in, member_class(e), infos, v.members);
    cell c{};
    if (array_class(member_class(e), c)) {
      // Lifts the values out of the nested map, so that array() finds a TArrayD member under its
      // own name.
      v.array = std::move(v.members[member_class(e)].array);
    }
    if (v.members.count("entries") != 0) {
      v.number = v.members["entries"].number;
    }
  } else if (t == 64 || t == 69 || t == 70) {
    v.number = read_pointer_member(in);
  } else if (t == 65) {
    v.text = in.string();
  } else if (t >= 81 && t <= 91) {
    const auto n = static_cast<std::size_t>(e.array_length);
    if (t == 85 || t == 86 || t == 87) {
      skip_counted(in, e);
    } else if (n > in.remaining()) {
      in.fail("array member " + shown(e.name) + " cannot fit");
    } else {
      // Arrays of objects are decoded only to get past them; nothing is kept of their elements.
      for (std::size_t i = 0; in.ok() && i < n; ++i) {
        if (t == 84 || t == 89) {
          read_pointer_member(in);
        } else {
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

} // namespace

double read_pointer_member(rbuffer& in) {
  const rpointer p = read_pointer(in);
  if (p.kind != rpointer::object) {
    return 0.0;
  }
  double n = 1.0;
  if (is_list_class(p.class_name)) {
    // The limit confines the list to its own byte count, and it has to be restored before the code
    // below moves on in the outer object.
    const std::size_t previous = in.limit(p.end);
    n = read_tlist(in);
    in.restore_limit(previous);
  }
  // Checked before the seek, which would otherwise move back and hide the overrun.
  if (in.ok() && in.pos() > p.end) {
    in.fail(shown(p.class_name) + " goes past its byte count");
  }
  // Steps over an object that was not decoded, and over whatever a list left unread.
  in.seek(p.end);
  return n;
}

void read_by_info(rbuffer& in, const std::string& cls, const rframe& f, const streamer_list* infos,
                  values& out) {
  if (!in.ok()) {
    return;
  }
  const class_info* info = nullptr;
  if (infos != nullptr && f.version <= 0 && in.remaining() >= 4) {
    // a class without a version of its own is marked by its checksum
    const std::size_t at = in.pos();
    // If the checksum matches nothing, these four bytes were no checksum: the position goes back
    // and the lookup by version follows.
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
  const std::size_t previous = f.counted ? in.limit(f.end) : in.end();
  for (const auto& e : info->elements) {
    if (!in.ok()) {
      break;
    }
    read_element(in, e, infos, out);
  }
  // Reached after a failed element as well, so the caller gets its own limit back in either case.
  in.restore_limit(previous);
  check_frame_end(in, f, cls.c_str());
}

double number(const values& v, const char* name, double otherwise) {
  const auto it = v.find(name);
  return it == v.end() ? otherwise : it->second.number;
}

// Tested before the cast, because converting a double out of range is undefined in C++. NaN fails
// both comparisons and gives 0; a fraction is cut off, 2.9 becoming 2.
std::int32_t int_of(double d) {
  return d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<std::int32_t>(d) : 0;
}
// The same for 16 bits: -32768 is kept, 40000 gives 0.
std::int16_t short_of(double d) {
  return d >= -32768.0 && d <= 32767.0 ? static_cast<std::int16_t>(d) : 0;
}

std::string text(const values& v, const char* name) {
  const auto it = v.find(name);
  return it == v.end() ? std::string() : it->second.text;
}

std::vector<double> array(const values& v, const char* name) {
  const auto it = v.find(name);
  return it == v.end() ? std::vector<double>() : it->second.array;
}

} // namespace rootio
