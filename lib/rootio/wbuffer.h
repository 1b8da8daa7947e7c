// The byte layer of the writer: big-endian primitives, ROOT strings, byte-count frames and class
// tags, collected in memory for one record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rootio {

constexpr std::uint32_t byte_count_mask = 0x40000000; ///< flag bit of a byte count
constexpr std::uint32_t new_class_tag = 0xFFFFFFFF;   ///< "a class name follows"
constexpr std::uint32_t class_mask = 0x80000000;      ///< flag bit of a class back-reference
constexpr std::uint32_t map_offset = 2;               ///< tag positions are stored plus 2

/// Bytes of one record. The buffer knows where its first byte will sit inside the record (after
/// the key header), because class back-references count from the start of the record.
class wbuffer {
public:
  /// A frame opened by begin_count/begin_object: where its count field sits.
  struct frame {
    std::size_t at;
  };

  explicit wbuffer(std::uint32_t origin = 0) : _origin(origin) {}

  void u8(std::uint8_t v) { _bytes.push_back(v); }
  void boolean(bool v) { u8(v ? 1 : 0); }
  void u16(std::uint16_t v);
  void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
  void u32(std::uint32_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void u64(std::uint64_t v);
  void f32(float v);
  void f64(double v);
  void bytes(const void* data, std::size_t n);
  void bytes(const std::vector<std::uint8_t>& b) { bytes(b.data(), b.size()); }

  /// TString: one length byte up to 254 characters, else 255 and a 4-byte length; no terminator.
  void string(std::string_view s);
  /// A NUL-terminated C string (class names after a new-class tag).
  void cstring(std::string_view s);

  /// Reserves a 4-byte byte count; end_count patches it.
  frame begin_count();
  void end_count(frame f);
  /// Byte count and class version: the head of a framed object.
  frame begin_object(std::int16_t version);
  void end_object(frame f) { end_count(f); }

  /// Class tag of an object written through a pointer: the name the first time in this record,
  /// a back-reference to that first tag afterwards.
  void class_tag(const std::string& name);

  void patch_u32(std::size_t at, std::uint32_t v);

  std::size_t size() const { return _bytes.size(); }
  std::uint32_t origin() const { return _origin; }
  const std::vector<std::uint8_t>& data() const { return _bytes; }
  std::vector<std::uint8_t> take() { return std::move(_bytes); }

private:
  std::uint32_t _origin;
  std::vector<std::uint8_t> _bytes;
  std::map<std::string, std::uint32_t> _tags; ///< class name -> stored reference
};

/// Bytes a TString of this length takes on disk.
constexpr std::size_t string_size(std::size_t len) { return len < 255 ? 1 + len : 5 + len; }

} // namespace rootio
