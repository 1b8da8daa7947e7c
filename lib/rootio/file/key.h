// The key: the header in front of every record, and a record built from a payload.
#pragma once

#include "buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

constexpr std::int16_t key_version = 4; ///< 32-bit seeks
/// Key versions above this store fSeekKey and fSeekPdir in 8 bytes each.
constexpr std::int16_t big_key_version = 1000;

/// A key header, in front of every record and again in its directory's keys list.
///   0..3 fNbytes | 4..5 version | 6..9 fObjlen | 10..13 fDatime | 14..15 fKeylen |
///   16..17 fCycle | 18..21 fSeekKey | 22..25 fSeekPdir | class name | name | title
///   version > 1000: fSeekKey 18..25 and fSeekPdir 26..33, then the strings
/// The seeks are held in 64 bits, as a file of any size has them; this library writes the
/// 4-byte form.
struct key_fields {
  std::int32_t nbytes = 0; ///< whole record: header and stored payload
  std::int32_t objlen = 0; ///< payload before compression
  std::uint32_t datime = 0;
  std::int16_t cycle = 1;
  std::int64_t seek_key = 0;
  std::int64_t seek_pdir = 0; ///< of the 8-byte form, the low 48 bits (the rest is a pid offset)
  std::string class_name;
  std::string name;
  std::string title;
};

/// A key header as this library writes it: version 4, its length given by its strings.
struct key_header : key_fields {
  /// Length of the header, strings included; at most 0x7FFF.
  std::int32_t keylen() const;
  /// The same length unchecked, to refuse names and titles that do not fit.
  std::size_t size() const;
  void write(wbuffer& out) const;
};

/// A record ready for the disk: its header and the payload as stored.
struct record {
  key_header key;
  std::vector<std::uint8_t> stored;

  /// Header and payload, as they go into the file (seek_key must be set).
  std::vector<std::uint8_t> bytes() const;
};

/// Makes a record of a serialised payload, compressed under the setting when that pays. The
/// payload must have been written into a buffer whose origin is the header's keylen().
record make_record(key_header key, const std::vector<std::uint8_t>& payload, int compression);

} // namespace rootio
