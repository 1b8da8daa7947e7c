// The byte layer, both directions: big-endian primitives, ROOT strings, byte-count frames,
// version heads, object references and class tags. The write buffer collects one record in memory
// and knows its offset in the key; the read buffer checks every read against its bounds, and its
// first failure sticks (where, and what was expected), later reads return zeros, so a decoder is a
// plain chain of reads checked once at the end.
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

class rbuffer;

/// Takes the values of an array as they are read, in place of the decoder keeping a copy of its
/// own: a command that compares an object with one it holds reads the second one's arrays into
/// the first one's storage, value by value, and so holds one object rather than two. Each take
/// is asked with the array's name (as the decoder's messages name it) and count, its values at
/// the buffer's position; it returns false to leave them to the decoder, or reads all n of them
/// from in and returns true, out then holding the n values (in storage of the taker's own).
class array_taker {
public:
  virtual ~array_taker() = default;
  virtual bool take(rbuffer&, const char*, std::size_t, std::vector<std::int8_t>&) { return false; }
  virtual bool take(rbuffer&, const char*, std::size_t, std::vector<std::int16_t>&) {
    return false;
  }
  virtual bool take(rbuffer&, const char*, std::size_t, std::vector<std::int32_t>&) {
    return false;
  }
  virtual bool take(rbuffer&, const char*, std::size_t, std::vector<float>&) { return false; }
  virtual bool take(rbuffer&, const char*, std::size_t, std::vector<double>&) { return false; }
};

/// Bytes being decoded. Positions are "buffer positions": the index of a byte plus the origin,
/// which for an object buffer is 0 at the start of the key header (class tags and object
/// references count from there).
class rbuffer {
public:
  rbuffer(const std::uint8_t* data, std::size_t size, std::size_t origin = 0)
      : _data(data), _size(size), _origin(origin) {}
  explicit rbuffer(const std::vector<std::uint8_t>& b, std::size_t origin = 0)
      : rbuffer(b.data(), b.size(), origin) {}

  std::uint8_t u8();
  bool boolean() { return u8() != 0; }
  std::uint16_t u16();
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32();
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::uint64_t u64();
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  float f32();
  double f64();
  /// n raw bytes (empty on failure).
  std::vector<std::uint8_t> bytes(std::size_t n);
  /// TString: one length byte up to 254, else 255 and a 4-byte length. At most max_len
  /// characters are accepted.
  std::string string(std::size_t max_len = 1U << 20);
  /// A NUL-terminated C string of at most max_len characters before the NUL.
  std::string cstring(std::size_t max_len);
  /// Moves forward n bytes (fails past the end).
  void skip(std::size_t n);

  /// Current buffer position, and the one after the last byte.
  std::size_t pos() const { return _origin + _at; }
  std::size_t end() const { return _origin + _size; }
  std::size_t remaining() const { return _size - _at; }
  /// Moves to a buffer position inside [origin, end].
  void seek(std::size_t pos);

  /// Reads that may go no further than this buffer position (a frame's end); returns the
  /// previous limit. The limit can only shrink.
  std::size_t limit(std::size_t end_pos);
  void restore_limit(std::size_t previous) { _size = previous - _origin; }

  /// Nesting of objects being decoded: enter() fails the buffer beyond max_depth levels.
  bool enter(const char* what);
  void leave() { --_depth; }
  static constexpr int max_depth = 100;

  /// Who takes the arrays read from this buffer (array_taker), or nullptr: the decoder keeps
  /// them.
  void set_array_taker(array_taker* t) { _taker = t; }
  array_taker* taker() const { return _taker; }

  /// Class tags seen in this buffer, by their map positions (tag position + 2).
  std::map<std::size_t, std::string>& classes() { return _classes; }

  bool ok() const { return _error.empty(); }
  /// What positions count in, for messages: " of the record" gives "at byte 12 of the record".
  void set_unit(const char* unit) { _unit = unit; }
  /// Records a failure at the current position, unless one is already recorded:
  /// "<what> at byte <pos><unit>", control bytes escaped.
  void fail(const std::string& what);
  /// The first failure, "" when there was none.
  const std::string& error() const { return _error; }

private:
  bool need(std::size_t n, const char* what);

  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _origin;
  std::size_t _at = 0;
  std::string _error;
  const char* _unit = "";
  int _depth = 0;
  std::map<std::size_t, std::string> _classes;
  array_taker* _taker = nullptr;
};

/// Length of the well-formed UTF-8 sequence of two to four bytes at s[i] (no overlongs,
/// surrogates or values past U+10FFFF), or 0 when the byte there starts none.
std::size_t utf8_sequence(const std::string& s, std::size_t i);

/// A string from a file as messages show it: control bytes and bytes that are not part of a
/// well-formed UTF-8 character as \xNN, at most max bytes (then "...", never inside a character).
std::string shown(const std::string& s, std::size_t max = 80);

/// The head of a serialised object: an optional byte count and the class version.
struct rframe {
  std::size_t start = 0; ///< buffer position of the first byte of the head
  std::size_t end = 0;   ///< buffer position after the object, when it has a byte count
  bool counted = false;  ///< a byte count was present
  std::int16_t version = 0;
};

/// Reads a version head: 4-byte 0x40000000|n and a 2-byte version, or just the version. A byte
/// count that points beyond the current limit fails the buffer.
rframe read_frame(rbuffer& in, const char* class_name);
/// Checks that a counted frame ended where its count said; fails the buffer otherwise.
void check_frame_end(rbuffer& in, const rframe& f, const char* class_name);
/// Moves to the end of a counted frame (to skip what a version adds, or an unknown object).
void skip_frame(rbuffer& in, const rframe& f, const char* class_name);

/// The head of an object written through a pointer (a list entry, a "may be null" member).
struct rpointer {
  enum kind_t { null, object, reference } kind = null;
  /// The object's class, when kind is object; empty when its tag refers back to a class named
  /// inside an object that was skipped.
  std::string class_name;
  std::size_t end = 0; ///< buffer position after the object, when kind is object
};
/// Reads a null word, an object reference, or a byte count and class tag (new or back-reference)
/// before an object; the object itself follows at the buffer's position. A reference is never
/// followed.
rpointer read_pointer(rbuffer& in);

} // namespace rootio
