// Big-endian primitives, ROOT strings, byte-count frames and class tags.
#include "wbuffer.h"

#include <cassert>
#include <cstring>

namespace rootio {

// High byte first; u32 and u64 split into halves the same way, so their order rests on this one.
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

void wbuffer::f32(float v) {
  std::uint32_t bits = 0;
  // Copies the bit pattern, so NaN payloads and signed zeros are kept.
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

void wbuffer::string(std::string_view s) {
  // 255 marks the long form, so 254 is the last length that fits in one byte. A string of 255
  // characters takes 5 + 255 = 260 bytes, as string_size reckons.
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

wbuffer::frame wbuffer::begin_count() {
  // An offset rather than a pointer, so it stays valid when _bytes reallocates; frames can
  // therefore nest.
  const frame f{_bytes.size()};
  u32(0);
  return f;
}

void wbuffer::end_count(frame f) {
  assert(f.at + 4 <= _bytes.size());
  // The count leaves out its own four bytes but includes the version. A version and one i32 give
  // 10 - 4 = 6, stored as 0x40000006.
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
  // Taken before the tag is written, so it is the position of the tag and not of the name. A first
  // tag at position 100 is stored as 102, and later uses write 0x80000066.
  const std::size_t pos = _origin + _bytes.size();
  assert(pos + map_offset < class_mask);
  _tags.emplace(name, static_cast<std::uint32_t>(pos + map_offset));
  u32(new_class_tag);
  cstring(name);
}

// Overwrites four bytes already written, high byte first, and leaves the size unchanged.
void wbuffer::patch_u32(std::size_t at, std::uint32_t v) {
  assert(at + 4 <= _bytes.size());
  _bytes[at] = static_cast<std::uint8_t>(v >> 24);
  _bytes[at + 1] = static_cast<std::uint8_t>(v >> 16);
  _bytes[at + 2] = static_cast<std::uint8_t>(v >> 8);
  _bytes[at + 3] = static_cast<std::uint8_t>(v);
}

} // namespace rootio
