// The directory records, top and subdirectory, and the keys list.
#include "directory.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace rootio {

// Builds the two records a directory has on disk and reads the fixed fields back. The directory
// record holds a key header, the name and title for the top directory, and a block of fields; the
// keys record holds a count and the key headers. Both take their key from own_key(), whose length
// also gives nbytes_name, the offset from seek_dir at which the file later rewrites the fields.
// The keys record must be placed before those fields can point at it.
void write_uuid(wbuffer& out, const uuid& u) {
  out.i16(1);
  out.bytes(u.bytes.data(), u.bytes.size());
}

uuid read_uuid(rbuffer& in) {
  uuid u;
  in.i16();
  const std::vector<std::uint8_t> b = in.bytes(u.bytes.size());
  std::copy(b.begin(), b.end(), u.bytes.begin());
  return u;
}

std::vector<std::uint8_t> directory_fields::bytes() const {
  wbuffer out;
  out.i16(directory_version);
  out.u32(datime_c);
  out.u32(datime_m);
  out.i32(nbytes_keys);
  out.i32(nbytes_name);
  for (const std::int64_t seek : {seek_dir, seek_parent, seek_keys}) {
    assert(seek >= 0 && seek <= INT32_MAX);
    out.i32(static_cast<std::int32_t>(seek));
  }
  write_uuid(out, id);
  // These bring the block to 2 + 16 + 12 + 18 + 12 = 60 bytes, the directory_fields_size the file
  // allocates for it.
  for (int i = 0; i < 3; ++i) {
    out.i32(0); // room for 64-bit seeks
  }
  return out.take();
}

std::int16_t read_directory_fields(rbuffer& in, directory_fields& f) {
  const std::int16_t version = in.i16();
  f.datime_c = in.u32();
  f.datime_m = in.u32();
  f.nbytes_keys = in.i32();
  f.nbytes_name = in.i32();
  if (version > big_directory_version) {
    f.seek_dir = in.i64();
    f.seek_parent = in.i64();
    f.seek_keys = in.i64();
  } else {
    f.seek_dir = in.i32();
    f.seek_parent = in.i32();
    f.seek_keys = in.i32();
  }
  return version;
}

directory::directory(std::string name, std::string title, std::int32_t seek_dir,
                     std::uint32_t datime, const uuid& id)
    : _name(std::move(name)), _title(std::move(title)) {
  _fields.datime_c = datime;
  _fields.datime_m = datime;
  // _seek_mother is still 0 here, so this counts the name and title strings as for a top
  // directory.
  _fields.nbytes_name = nbytes_name();
  _fields.seek_dir = seek_dir;
  _fields.id = id;
}

directory directory::subdirectory(std::string name, std::string title, std::int64_t seek_dir,
                                  std::int64_t seek_mother, std::int64_t seek_parent,
                                  std::uint32_t datime, const uuid& id) {
  directory d(std::move(name), std::move(title), 0, datime, id);
  // Must come before nbytes_name(): it makes is_top() false, so the length set by the constructor
  // is replaced by the key length alone.
  d._seek_mother = seek_mother;
  d._fields.nbytes_name = d.nbytes_name();
  d._fields.seek_dir = seek_dir;
  d._fields.seek_parent = seek_parent;
  return d;
}

key_header directory::subdirectory_key(const std::string& name, const std::string& title,
                                       std::int64_t seek_mother, std::uint32_t datime) {
  key_header k;
  k.datime = datime;
  k.seek_pdir = seek_mother;
  k.class_name = "TDirectory"; // ROOT's TDirectoryFile, spelled as every release reads it
  k.name = name;
  k.title = title;
  return k;
}

key_header directory::own_key(std::int64_t seek_pdir, std::uint32_t datime) const {
  if (!is_top()) {
    return subdirectory_key(_name, _title, seek_pdir, datime);
  }
  key_header k;
  k.datime = datime;
  k.seek_pdir = seek_pdir;
  k.class_name = "TFile";
  k.name = _name;
  k.title = _title;
  return k;
}

std::int32_t directory::nbytes_name() const {
  if (!is_top()) {
    // Only the length is wanted, so the seek and date are passed as zeros.
    return own_key(0, 0).keylen();
  }
  return own_key(0, 0).keylen() +
         static_cast<std::int32_t>(string_size(_name.size()) + string_size(_title.size()));
}

record directory::make_directory_record(std::uint32_t datime) const {
  key_header k = own_key(_seek_mother, datime);
  k.seek_key = _fields.seek_dir;
  wbuffer out(static_cast<std::uint32_t>(k.keylen()));
  if (is_top()) {
    out.string(_name);
    out.string(_title);
  }
  out.bytes(_fields.bytes());
  // Compression 0 keeps the fields at a fixed offset as plain bytes, which rewriting them in place
  // depends on.
  return make_record(std::move(k), out.data(), 0);
}

std::int16_t directory::next_cycle(const std::string& name) const {
  std::int16_t cycle = 0;
  for (const auto& k : _keys) {
    if (k.name == name) {
      cycle = std::max(cycle, k.cycle);
    }
  }
  // A new name gets cycle 1; with cycles 1 and 3 listed the next is 4. Once remove_key() has taken
  // 3 off, 3 is given again.
  return static_cast<std::int16_t>(cycle + 1);
}

void directory::add_key(const key_header& k) {
  const auto older = std::find_if(_keys.begin(), _keys.end(),
                                  [&](const key_header& o) { return o.name == k.name; });
  // An unknown name goes to the end. Adding a;2 to a;1, b;1 gives a;2, a;1, b;1, the order
  // remove_key() relies on.
  _keys.insert(older, k);
}

bool directory::remove_key(const std::string& name, key_header& removed) {
  // the newest cycle of a name is listed first
  const auto it =
      std::find_if(_keys.begin(), _keys.end(), [&](const key_header& k) { return k.name == name; });
  if (it == _keys.end()) {
    return false;
  }
  // Copied before the erase, since the caller needs its seek and size to free the record.
  removed = *it;
  _keys.erase(it);
  return true;
}

record directory::make_keys_record(std::uint32_t datime) const {
  // The parent seek is this directory itself, whereas the directory record's key names the mother.
  key_header k = own_key(_fields.seek_dir, datime);
  wbuffer out(static_cast<std::uint32_t>(k.keylen()));
  out.i32(static_cast<std::int32_t>(_keys.size()));
  for (const auto& entry : _keys) {
    entry.write(out);
  }
  return make_record(std::move(k), out.data(), 0);
}

} // namespace rootio
