// A directory of a file being written: the top one (its record at the start of the file) or a
// subdirectory (a TDirectory record of its own), and the list of its keys.
#pragma once

#include "buffer.h"
#include "key.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

constexpr std::int16_t directory_version = 5; ///< 32-bit seeks
/// Directory versions above this store the three seeks in 8 bytes each.
constexpr std::int16_t big_directory_version = 1000;
constexpr std::int32_t directory_fields_size = 60;

/// A TUUID: on disk a 2-byte version 1 and the 16 bytes in RFC 4122 order.
struct uuid {
  std::array<std::uint8_t, 16> bytes{};
};
void write_uuid(wbuffer& out, const uuid& u);
/// Reads the version (not checked) and the 16 bytes.
uuid read_uuid(rbuffer& in);

/// The TDirectory part of a directory record, after its key, name and title (the writer rewrites
/// it in place on every save).
///   0..1 version | 2..5 fDatimeC | 6..9 fDatimeM | 10..13 fNbytesKeys | 14..17 fNbytesName |
///   18..21 fSeekDir | 22..25 fSeekParent | 26..29 fSeekKeys | 30..47 UUID | 48..59 zero
///   version > 1000: fSeekDir 18..25, fSeekParent 26..33, fSeekKeys 34..41, UUID 42..59
/// The seeks are held in 64 bits, as a file of any size has them; bytes() gives the 4-byte form.
struct directory_fields {
  std::uint32_t datime_c = 0;
  std::uint32_t datime_m = 0;
  std::int32_t nbytes_keys = 0;
  std::int32_t nbytes_name = 0;
  std::int64_t seek_dir = 0;
  std::int64_t seek_parent = 0;
  std::int64_t seek_keys = 0;
  uuid id;

  /// Version 5, the 4-byte seeks, 12 zero bytes of room for the 8-byte form.
  std::vector<std::uint8_t> bytes() const;
};
/// Reads the fields of either seek width up to fSeekKeys (the UUID follows); returns the version.
std::int16_t read_directory_fields(rbuffer& in, directory_fields& f);

/// A directory: name and title (the file's, for the top one), its fields and the keys written.
class directory {
public:
  /// The top directory, its record at seek_dir.
  directory(std::string name, std::string title, std::int32_t seek_dir, std::uint32_t datime,
            const uuid& id);
  /// A subdirectory whose record goes to seek_dir, listed in the directory at seek_mother, with
  /// fSeekParent seek_parent (ROOT writes the top directory's seek at every depth, as the writer
  /// does; uproot the mother's; readers use neither).
  static directory subdirectory(std::string name, std::string title, std::int64_t seek_dir,
                                std::int64_t seek_mother, std::int64_t seek_parent,
                                std::uint32_t datime, const uuid& id);
  /// The key header a subdirectory's record carries (class TDirectory), without its seek.
  static key_header subdirectory_key(const std::string& name, const std::string& title,
                                     std::int64_t seek_mother, std::uint32_t datime);

  bool is_top() const { return _seek_mother == 0; }

  const std::string& name() const { return _name; }
  const std::string& title() const { return _title; }
  directory_fields& fields() { return _fields; }
  const directory_fields& fields() const { return _fields; }

  /// A key header of this directory's own records (class TFile for the top directory, TDirectory
  /// for a subdirectory; the directory's name and title).
  key_header own_key(std::int64_t seek_pdir, std::uint32_t datime) const;
  /// Key length plus the name and title that follow it in the top directory's record; a
  /// subdirectory's record has no strings after its key.
  std::int32_t nbytes_name() const;
  /// The directory record: key header, name and title (top only) and the 60 bytes of fields.
  record make_directory_record(std::uint32_t datime) const;

  /// The cycle the next key of this name takes.
  std::int16_t next_cycle(const std::string& name) const;
  /// Lists a written key: in creation order, a newer cycle just before the older one.
  void add_key(const key_header& k);
  /// Takes the highest cycle of a name off the list; false when the name has no key.
  bool remove_key(const std::string& name, key_header& removed);
  const std::vector<key_header>& keys() const { return _keys; }
  /// The keys list record: the number of keys and a copy of every key header.
  record make_keys_record(std::uint32_t datime) const;

private:
  std::string _name;
  std::string _title;
  directory_fields _fields;
  std::int64_t _seek_mother = 0; ///< fSeekPdir of the record's key; 0 for the top directory
  std::vector<key_header> _keys;
};

} // namespace rootio
