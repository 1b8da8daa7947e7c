// Big-endian primitives, ROOT strings, byte-count frames and class tags, written and read.
#include "buffer.h"

#include <cassert>
#include <cstring>

namespace rootio {

// Builds a record's bytes in memory and decodes such bytes again, the two sides mirroring each
// other. Wider integers are composed from narrower ones down to single bytes, and floats travel as
// their bit patterns, so the result does not depend on the host's byte order. On the writing side
// a frame is opened with an empty count, filled, then closed by patching that count. On the
// reading side need() guards the reads, and the first error stops all later movement, which is why
// the helpers seek to the offending position before they call fail().
void wbuffer::u16(std::uint16_t v) {
  u8(static_cast<std::uint8_t>(v >> 8));
  u8(static_cast<std::uint8_t>(v));
}

void wbuffer::u32(std::uint32_t v) {
  u16(static_cast<std::uint16_t>(v >> 16));
  u16(static_cast<std::uint16_t>(v));
}

void wbuffer::u64(std::uint64_t v) {
  u32(static_cast<std::uint32_t>(v >> 32));
  u32(static_cast<std::uint32_t>(v));
}

// Copies the bit pattern through memcpy, which keeps NaN payloads and signed zeros and avoids
// aliasing trouble.
void wbuffer::f32(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  u32(bits);
}

void wbuffer::f64(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  u64(bits);
}

void wbuffer::bytes(const void* data, std::size_t n) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  _bytes.insert(_bytes.end(), p, p + n);
}

// The value 255 in the length byte is the marker for the long form, so 254 is the longest short
// string. A string of 300 characters becomes FF 00 00 01 2C and then its bytes, 305 in all, as
// string_size computes.
void wbuffer::string(std::string_view s) {
  if (s.size() < 255) {
    u8(static_cast<std::uint8_t>(s.size()));
  } else {
    assert(s.size() <= 0x7FFFFFFF);
    u8(255);
    i32(static_cast<std::int32_t>(s.size()));
  }
  bytes(s.data(), s.size());
}

void wbuffer::cstring(std::string_view s) {
  bytes(s.data(), s.size());
  u8(0);
}

// The frame keeps an index, not a pointer, because the vector may move its storage as the object
// grows. Frames can nest, each patching its own count.
wbuffer::frame wbuffer::begin_count() {
  const frame f{_bytes.size()};
  u32(0);
  return f;
}

// Must be called right after the object's last byte, since the count is taken from the current
// size. With the count at index 0, a 2-byte version and 4 bytes of data, the size is 10, n is 6
// and the word becomes 0x40000006.
void wbuffer::end_count(frame f) {
  assert(f.at + 4 <= _bytes.size());
  const std::size_t n = _bytes.size() - f.at - 4; // bytes after the count field
  assert(n < byte_count_mask);
  patch_u32(f.at, byte_count_mask | static_cast<std::uint32_t>(n));
}

wbuffer::frame wbuffer::begin_object(std::int16_t version) {
  const frame f = begin_count();
  i16(version);
  return f;
}

void wbuffer::class_tag(const std::string& name) {
  const auto it = _tags.find(name);
  if (it != _tags.end()) {
    u32(class_mask | it->second);
    return;
  }
  // Position of the tag word itself, taken before it is written. With origin 60 and 10 bytes
  // written it is 70, so 72 is stored and a later object of that class gets 0x80000048.
  // read_pointer files the name under the same key.
  const std::size_t pos = _origin + _bytes.size();
  assert(pos + map_offset < class_mask);
  _tags.emplace(name, static_cast<std::uint32_t>(pos + map_offset));
  u32(new_class_tag);
  cstring(name);
}

void wbuffer::patch_u32(std::size_t at, std::uint32_t v) {
  assert(at + 4 <= _bytes.size());
  _bytes[at] = static_cast<std::uint8_t>(v >> 24);
  _bytes[at + 1] = static_cast<std::uint8_t>(v >> 16);
  _bytes[at + 2] = static_cast<std::uint8_t>(v >> 8);
  _bytes[at + 3] = static_cast<std::uint8_t>(v);
}

bool rbuffer::need(std::size_t n, const char* what) {
  if (!ok()) {
    return false;
  }
  // Compared by subtraction so that a huge n taken from the file cannot wrap around, as _at + n
  // could. This relies on _at not being past _size.
  if (n > _size - _at) {
    fail(std::string("file ends inside ") + what + " (" + std::to_string(n) + " bytes needed, " +
         std::to_string(_size - _at) + " left)");
    return false;
  }
  return true;
}

// Only the second byte's range depends on the lead byte: E0 and F0 raise its lower bound to shut
// out overlong forms, ED lowers the upper bound to shut out surrogates, and F4 stops at U+10FFFF.
// C0 and C1 could only start overlong forms, so they are no lead bytes here.
std::size_t utf8_sequence(const std::string& s, std::size_t i) {
  const auto at = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  std::size_t n = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    lo = c == 0xE0 ? 0xA0 : 0x80;
    hi = c == 0xED ? 0x9F : 0xBF;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    lo = c == 0xF0 ? 0x90 : 0x80;
    hi = c == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The length test comes first, so a sequence cut off by the end of the string is refused before
  // its bytes are indexed.
  if (i + n > s.size() || at(i + 1) < lo || at(i + 1) > hi) {
    return 0;
  }
  for (std::size_t k = 2; k < n; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) {
      return 0;
    }
  }
  return n;
}

std::string shown(const std::string& s, std::size_t max) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    // The limit counts input bytes, not the longer escaped output, and is tested only where a
    // character starts. With max 80, a three-byte character at index 79 is kept whole and the loop
    // stops at 82.
    if (i >= max) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    // whole UTF-8 characters are kept (never cut); every other byte that does not print is \xNN
    const std::size_t n = c >= 0x80 ? utf8_sequence(s, i) : 0;
    if (n > 0) {
      out.append(s, i, n);
      i += n;
      continue;
    }
    if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += s[i];
    }
    ++i;
  }
  return out;
}

void rbuffer::fail(const std::string& what) {
  if (_error.empty()) {
    // The text may quote names from the file, so it is escaped here, without a length limit. The
    // position is the current one, so callers seek first when the error belongs elsewhere.
    _error = shown(what, std::string::npos) + " at byte " + std::to_string(pos()) + _unit;
  }
}

std::uint8_t rbuffer::u8() {
  if (!need(1, "a byte")) {
    return 0;
  }
  return _data[_at++];
}

std::uint16_t rbuffer::u16() {
  if (!need(2, "a short")) {
    return 0;
  }
  const auto v = static_cast<std::uint16_t>(_data[_at] << 8 | _data[_at + 1]);
  _at += 2;
  return v;
}

std::uint32_t rbuffer::u32() {
  if (!need(4, "an int")) {
    return 0;
  }
  const std::uint32_t v = std::uint32_t{_data[_at]} << 24 | std::uint32_t{_data[_at + 1]} << 16 |
                          std::uint32_t{_data[_at + 2]} << 8 | std::uint32_t{_data[_at + 3]};
  _at += 4;
  return v;
}

std::uint64_t rbuffer::u64() {
  if (!need(8, "a long")) {
    return 0;
  }
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    v = v << 8 | _data[_at++];
  }
  return v;
}

float rbuffer::f32() {
  const std::uint32_t bits = u32();
  float v = 0.0F;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

double rbuffer::f64() {
  const std::uint64_t bits = u64();
  double v = 0.0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::vector<std::uint8_t> rbuffer::bytes(std::size_t n) {
  if (!need(n, "a byte string")) {
    return {};
  }
  std::vector<std::uint8_t> out(_data + _at, _data + _at + n);
  _at += n;
  return out;
}

std::string rbuffer::string(std::size_t max_len) {
  const std::size_t at = pos();
  std::size_t n = u8();
  if (n == 255) {
    const std::int32_t len = i32();
    if (len < 0) {
      fail("string of negative length " + std::to_string(len));
      return {};
    }
    n = static_cast<std::size_t>(len);
  }
  // A failed read of either length gives 0, which would look like an empty string, so the error
  // state decides.
  if (!ok()) {
    return {};
  }
  if (n > max_len) {
    // Set directly instead of through fail(), so that the message gives the position of the length
    // byte and not the one after it.
    _error = "string of " + std::to_string(n) + " characters (more than " +
             std::to_string(max_len) + ") at byte " + std::to_string(at) + _unit;
    return {};
  }
  if (!need(n, "a string")) {
    return {};
  }
  std::string s(reinterpret_cast<const char*>(_data + _at), n);
  _at += n;
  return s;
}

std::string rbuffer::cstring(std::size_t max_len) {
  if (!ok()) {
    return {};
  }
  const std::size_t room = _size - _at;
  // One byte more than max_len, leaving room for the NUL after a name of the greatest length. The
  // search never goes past the buffer's limit.
  const std::size_t look = room < max_len + 1 ? room : max_len + 1;
  const void* nul = std::memchr(_data + _at, 0, look);
  if (nul == nullptr) {
    fail(look == room ? "file ends inside a class name"
                      : "class name longer than " + std::to_string(max_len) + " characters");
    return {};
  }
  const auto n = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - (_data + _at));
  std::string s(reinterpret_cast<const char*>(_data + _at), n);
  _at += n + 1;
  return s;
}

void rbuffer::skip(std::size_t n) {
  if (need(n, "skipped bytes")) {
    _at += n;
  }
}

void rbuffer::seek(std::size_t p) {
  if (!ok()) {
    return;
  }
  // The end position itself is allowed, as the place after a last object. Testing against _origin
  // first keeps the subtraction from wrapping.
  if (p < _origin || p - _origin > _size) {
    fail("position " + std::to_string(p) + " outside the buffer");
    return;
  }
  _at = p - _origin;
}

std::size_t rbuffer::limit(std::size_t end_pos) {
  const std::size_t previous = end();
  // A limit at or beyond the present one is ignored. The value returned is what restore_limit
  // takes to widen the buffer again.
  if (end_pos >= _origin && end_pos - _origin < _size) {
    _size = end_pos - _origin;
  }
  return previous;
}

bool rbuffer::enter(const char* what) {
  // The level is counted even when the call fails.
  if (++_depth > max_depth) {
    fail(std::string(what) + " nested more than " + std::to_string(max_depth) + " levels deep");
    return false;
  }
  return ok();
}

// On failure kind stays null, just as for a null pointer, so callers must look at in.ok() to tell
// the two apart.
rpointer read_pointer(rbuffer& in) {
  rpointer p;
  const std::size_t start = in.pos();
  const std::uint32_t w = in.u32();
  if (!in.ok() || w == 0) {
    return p;
  }
  if ((w & 0x40000000U) == 0 || w == 0xFFFFFFFFU) {
    if ((w & 0xC0000000U) == 0) {
      // A reference to an object read before (1 is the key's own object). It is never followed;
      // it may name an object inside one that was skipped, so it need not be known.
      p.kind = rpointer::reference;
      return p;
    }
    in.seek(start);
    in.fail("object without a byte count (not written by ROOT 5.34 or later)");
    return p;
  }
  const std::uint32_t n = w & ~0x40000000U;
  // The count covers at least the 4-byte class tag. With start 100 and n 20, the object ends at
  // 124, which must not exceed the current limit.
  if (n < 4 || n > in.end() - start - 4) {
    in.seek(start);
    in.fail("object byte count " + std::to_string(n) + " goes past the end of its container");
    return p;
  }
  p.end = start + 4 + n;
  const std::size_t tag_at = in.pos();
  const std::uint32_t tag = in.u32();
  if (tag == 0xFFFFFFFFU) {
    const std::string name = in.cstring(1024);
    if (!in.ok()) {
      return p;
    }
    for (const char c : name) {
      // Where char is signed, bytes from 0x80 up are negative and fall to the first test; where it
      // is unsigned, the second catches them.
      if (c <= 0x20 || c >= 0x7F) {
        in.seek(tag_at);
        in.fail("class name with a byte that is not printable");
        return p;
      }
    }
    if (name.empty()) {
      in.seek(tag_at);
      in.fail("empty class name");
      return p;
    }
    in.classes()[tag_at + 2] = name;
    p.class_name = name;
  } else if ((tag & 0x80000000U) != 0) {
    // A class named inside an object that was skipped is not known: the name stays empty and
    // only a caller that needs the class fails.
    const auto it = in.classes().find(tag & ~0x80000000U);
    if (it != in.classes().end()) {
      p.class_name = it->second;
    }
  } else {
    // The word in the tag's place has its top bit clear, so it names an object and not a class.
    // The rest of the counted bytes is passed over.
    in.seek(p.end);
    p.kind = rpointer::reference;
    return p;
  }
  p.kind = rpointer::object;
  return p;
}

rframe read_frame(rbuffer& in, const char* class_name) {
  rframe f;
  f.start = in.pos();
  // ROOT's rule: the first 4 bytes are a byte count only when their byte-count bit is set;
  // otherwise the object starts with its version alone, which may be all that is left
  const std::uint32_t w = in.remaining() >= 4 ? in.u32() : std::uint32_t{in.u16()} << 16;
  if (!in.ok()) {
    return f;
  }
  if ((w & byte_count_mask) != 0 && (w & class_mask) == 0) {
    const std::uint32_t n = w & ~0x40000000U;
    // The count includes the 2-byte version. With start 40 and n 10, the version is at 44, the
    // body starts at 46 and the end is 54.
    if (n < 2 || n > in.end() - f.start - 4) {
      in.seek(f.start);
      in.fail(std::string(class_name) + " byte count " + std::to_string(n) +
              (n < 2 ? " too small" : " goes past the end of its container"));
      return f;
    }
    f.counted = true;
    f.end = f.start + 4 + n;
    f.version = in.i16();
  } else {
    // no byte count: the first two bytes were the version
    in.seek(f.start);
    f.version = in.i16();
    if (f.version < 0 || (w & class_mask) != 0) {
      in.seek(f.start);
      in.fail(std::string("bad version head of ") + class_name);
    }
  }
  return f;
}

void check_frame_end(rbuffer& in, const rframe& f, const char* class_name) {
  // Without a byte count there is no recorded end to compare with, so such a frame passes
  // unchecked.
  if (in.ok() && f.counted && in.pos() != f.end) {
    in.fail(std::string(class_name) + " version " + std::to_string(f.version) + " ends " +
            (in.pos() < f.end ? std::to_string(f.end - in.pos()) + " bytes before"
                              : std::to_string(in.pos() - f.end) + " bytes after") +
            " its byte count says");
  }
}

void skip_frame(rbuffer& in, const rframe& f, const char* class_name) {
  if (!in.ok()) {
    return;
  }
  if (!f.counted) {
    in.fail(std::string("cannot skip ") + class_name + " version " + std::to_string(f.version) +
            ": no byte count");
    return;
  }
  // The target is absolute, so this works wherever in the frame decoding has stopped.
  in.seek(f.end);
}

} // namespace rootio
