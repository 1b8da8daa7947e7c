// The ROOT write sequence: the header, the placing of records, the keys lists, the class
// descriptions and free segments, and the close; the OS file under its name is file_replace.cpp's.
#include "file.h"

#include "free_segments.h"
#include "registry.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <unistd.h>

namespace rootio {

std::uint32_t to_datime(const std::tm& t) {
  const auto year = static_cast<std::uint32_t>(t.tm_year + 1900 - 1995);
  return year << 26 | static_cast<std::uint32_t>(t.tm_mon + 1) << 22 |
         static_cast<std::uint32_t>(t.tm_mday) << 17 | static_cast<std::uint32_t>(t.tm_hour) << 12 |
         static_cast<std::uint32_t>(t.tm_min) << 6 | static_cast<std::uint32_t>(t.tm_sec);
}

std::uint32_t datime_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return to_datime(local);
}

uuid make_uuid_v1() {
  // 100 ns ticks since 1582-10-15, the start of the Gregorian calendar
  constexpr std::uint64_t gregorian_offset = 0x01B21DD213814000ULL;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks =
      static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count()) /
          100 +
      gregorian_offset;
  std::uint32_t r1 = 0;
  std::uint32_t r2 = 0;
  try {
    std::random_device rd;
    r1 = rd();
    r2 = rd();
  } catch (...) {
    // no entropy source: fall back on the clock, which still gives distinct files per run
    r1 = static_cast<std::uint32_t>(ticks * 2654435761U);
    r2 = static_cast<std::uint32_t>(ticks >> 20) ^ static_cast<std::uint32_t>(getpid());
  }
  uuid u;
  auto& b = u.bytes;
  const auto time_low = static_cast<std::uint32_t>(ticks);
  const auto time_mid = static_cast<std::uint16_t>(ticks >> 32);
  const auto time_hi = static_cast<std::uint16_t>(((ticks >> 48) & 0x0FFF) | 0x1000); // version 1
  const auto clock_seq = static_cast<std::uint16_t>((r1 & 0x3FFF) | 0x8000);          // RFC variant
  b[0] = static_cast<std::uint8_t>(time_low >> 24);
  b[1] = static_cast<std::uint8_t>(time_low >> 16);
  b[2] = static_cast<std::uint8_t>(time_low >> 8);
  b[3] = static_cast<std::uint8_t>(time_low);
  b[4] = static_cast<std::uint8_t>(time_mid >> 8);
  b[5] = static_cast<std::uint8_t>(time_mid);
  b[6] = static_cast<std::uint8_t>(time_hi >> 8);
  b[7] = static_cast<std::uint8_t>(time_hi);
  b[8] = static_cast<std::uint8_t>(clock_seq >> 8);
  b[9] = static_cast<std::uint8_t>(clock_seq);
  // a random node, with the multicast bit set so it cannot clash with a network card's address
  b[10] = static_cast<std::uint8_t>((r1 >> 16) | 0x01);
  b[11] = static_cast<std::uint8_t>(r1 >> 24);
  b[12] = static_cast<std::uint8_t>(r2);
  b[13] = static_cast<std::uint8_t>(r2 >> 8);
  b[14] = static_cast<std::uint8_t>(r2 >> 16);
  b[15] = static_cast<std::uint8_t>(r2 >> 24);
  return u;
}

file_options& default_file_options() {
  static file_options options;
  return options;
}

namespace {

std::int32_t directory_record_size(const directory& d) {
  return d.nbytes_name() + directory_fields_size;
}

} // namespace

file::file(std::string path, std::string title, int compression, file_options opt)
    : _path(std::move(path)), _compression(compression), _opt(std::move(opt)),
      _dir(_path, std::move(title), file_begin, _opt.clock(), _opt.make_uuid()) {
  _free.emplace_back(file_begin, big_file);

  if (!open_target()) {
    _zombie = true;
    const std::string reason = std::strerror(errno);
    if (_path.empty()) {
      fail("TFile::TFile", "file name is empty, can not be opened for writing (" + reason + ")");
    } else {
      fail("TFile::TFile", "file " + _path + " can not be opened for writing (" + reason + ")");
    }
    return;
  }

  // As ROOT does on creation: the header, then the directory record at file_begin. A write or
  // the close completes the file; until then readers would refuse it.
  const std::int32_t at = allocate(directory_record_size(_dir));
  assert(at == file_begin);
  (void)at;
  write_header();
  record r = _dir.make_directory_record(_dir.fields().datime_c);
  put(r.bytes(), file_begin);
}

file::~file() {
  if (_fd >= 0) {
    ::close(_fd);
  }
  discard(); // never closed: the unfinished new file goes, an old file stays
}

std::int64_t file::end() const { return _free.empty() ? 0 : _free.back().first; }

void file::fail(const std::string& where, const std::string& what, bool system) {
  if (_error.empty()) {
    _error = (system ? "SysError in <" : "Error in <") + where + ">: " + what;
  }
  if (!_zombie) {
    _write_error = true;
  }
}

bool file::put(const std::vector<std::uint8_t>& bytes, std::int64_t at) {
  if (_fd < 0 || _write_error) {
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(_fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(at + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      const std::string reason = std::strerror(n < 0 ? errno : ENOSPC);
      fail("TFile::WriteBuffer", "error writing to file " + _path + " (" + reason + ")");
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The first free segment of exactly the size, else the first with at least 4 bytes to spare
// (so the rest can carry its negative size), else the open end.
std::int32_t file::allocate(std::int32_t nbytes) {
  auto best = _free.end();
  for (auto it = _free.begin(); it != _free.end(); ++it) {
    const std::int64_t room = it->second - it->first + 1;
    if (room == nbytes) {
      best = it;
      break;
    }
    if (room >= nbytes + 4 && best == _free.end()) {
      best = it;
    }
  }
  if (best == _free.end()) {
    fail("TFile::WriteBuffer",
         "file " + _path + " would grow beyond " + std::to_string(big_file) + " bytes", false);
    return -1;
  }
  const auto at = static_cast<std::int32_t>(best->first);
  const std::int64_t left = best->second - best->first + 1 - nbytes;
  if (left == 0) {
    _free.erase(best);
  } else {
    best->first += nbytes;
    if (best + 1 != _free.end()) {
      // a hole inside the file: its first bytes say how far to skip
      wbuffer mark;
      mark.i32(static_cast<std::int32_t>(-left));
      put(mark.data(), best->first);
    }
  }
  return at;
}

// Frees a record: merges it with neighbouring free segments and marks the hole with its
// negative size.
void file::release(std::int32_t at, std::int32_t nbytes) {
  std::int64_t first = at;
  std::int64_t last = static_cast<std::int64_t>(at) + nbytes - 1;
  auto it = std::lower_bound(_free.begin(), _free.end(), std::make_pair(first, last));
  if (it != _free.end() && it->first == last + 1) {
    last = it->second;
    it = _free.erase(it);
  }
  if (it != _free.begin() && (it - 1)->second + 1 == first) {
    --it;
    first = it->first;
    it = _free.erase(it);
  }
  _free.insert(it, {first, last});
  if (last < big_file) {
    wbuffer mark;
    mark.i32(static_cast<std::int32_t>(-(last - first + 1)));
    put(mark.data(), first);
  }
}

bool file::put_record(record& r) {
  const std::int32_t at = allocate(r.key.nbytes);
  if (at < 0) {
    return false;
  }
  r.key.seek_key = at;
  return put(r.bytes(), at);
}

std::int64_t
file::write_unlisted(std::int32_t nbytes,
                     const std::function<std::vector<std::uint8_t>(std::int64_t)>& make) {
  if (_fd < 0 || _write_error) {
    return -1;
  }
  const std::int32_t at = allocate(nbytes);
  if (at < 0) {
    return -1;
  }
  _dirty = true;
  const std::vector<std::uint8_t> bytes = make(at);
  assert(bytes.size() == static_cast<std::size_t>(nbytes));
  return put(bytes, at) ? at : -1;
}

directory& file::dir_of(int id) {
  return id <= 0 ? _dir : _subdirs.at(static_cast<std::size_t>(id - 1)).d;
}

const directory& file::dir(int id) const {
  return id <= 0 ? _dir : _subdirs.at(static_cast<std::size_t>(id - 1)).d;
}

int file::write(const std::vector<keyed_object>& objects) {
  if (_fd < 0 || _write_error) {
    return 0;
  }
  const int nbytes = add(0, objects);
  if (_write_error) {
    return 0;
  }
  return finish() ? nbytes : 0;
}

int file::mkdir(int parent, const std::string& name, const std::string& title) {
  if (_fd < 0 || _write_error) {
    return -1;
  }
  const std::uint32_t now = _opt.clock();
  const std::int64_t seek_mother = dir_of(parent).fields().seek_dir;
  key_header k =
      directory::subdirectory_key(name, title.substr(0, max_key_title), seek_mother, now);
  if (k.size() > 0x7FFF) {
    fail("TFile::mkdir", "name of directory in file " + _path + " too long", false);
    return -1;
  }
  const std::int32_t at = allocate(k.keylen() + directory_fields_size);
  if (at < 0) {
    return -1;
  }
  directory d =
      directory::subdirectory(name, k.title, at, seek_mother, file_begin, now, _opt.make_uuid());
  record r = d.make_directory_record(now);
  r.key.cycle = dir_of(parent).next_cycle(name);
  if (!put(r.bytes(), at)) {
    return -1;
  }
  dir_of(parent).add_key(r.key);
  if (parent > 0) {
    _subdirs[static_cast<std::size_t>(parent - 1)].changed = true;
  }
  _subdirs.push_back({std::move(d)});
  _dirty = true;
  _added = true;
  return static_cast<int>(_subdirs.size());
}

int file::add(int dir, const std::vector<keyed_object>& objects, bool overwrite) {
  if (_fd < 0 || _write_error) {
    return 0;
  }
  int nbytes = 0;
  for (const keyed_object& o : objects) {
    directory& d = dir_of(dir);
    key_header old;
    if (overwrite && d.remove_key(o.name, old)) {
      release(static_cast<std::int32_t>(old.seek_key), old.nbytes);
    }
    key_header k;
    k.datime = _opt.clock();
    k.cycle = d.next_cycle(o.name);
    k.seek_pdir = d.fields().seek_dir;
    k.class_name = o.class_name;
    k.name = o.name;
    k.title = o.title.substr(0, max_key_title);
    if (k.size() > 0x7FFF) {
      fail("TFile::WriteBuffer", "name of histogram in file " + _path + " too long", false);
      return 0;
    }
    wbuffer out(static_cast<std::uint32_t>(k.keylen()));
    o.write(out);
    record r = make_record(std::move(k), out.data(), _compression);
    if (!put_record(r)) {
      return 0;
    }
    d.add_key(r.key);
    nbytes += r.key.nbytes;
    for (const auto& c : o.classes) {
      if (std::find(_classes.begin(), _classes.end(), c) == _classes.end()) {
        _classes.push_back(c);
      }
    }
  }
  if (dir > 0) {
    _subdirs[static_cast<std::size_t>(dir - 1)].changed = true;
  }
  _dirty = true;
  _added = _added || !objects.empty();
  return _write_error ? 0 : nbytes;
}

bool file::finish() {
  if (_fd < 0 || _write_error) {
    return false;
  }
  save_subdir_keys();
  save_keys();
  write_streamers();
  write_free_segments();
  write_header();
  sync();
  _dirty = false;
  return !_write_error;
}

void file::close() {
  if (_fd < 0) {
    return;
  }
  const bool never_written = _keys.first == 0 && !_added; // nothing written nor finished
  if (_dirty && !_write_error) {
    write_streamers();
    save_subdir_keys();
    save_keys();
    write_free_segments();
    write_header();
    sync();
    _dirty = false;
  }
  if (_unnamed) {
    // an unnamed file must be linked while its descriptor is open
    settle(never_written);
  }
  if (::close(_fd) != 0 && !_write_error) {
    fail("TFile::Close", "error closing file " + _path + " (" + std::strerror(errno) + ")");
  }
  _fd = -1;
  settle(never_written);
}

// Waits until the data are on the device, so that a failure the system reports late (a full disk
// or quota on some file systems) still shows now. Devices and pipes that cannot sync are fine.
void file::sync() {
  if (_fd < 0 || _write_error) {
    return;
  }
  while (::fdatasync(_fd) != 0) {
    if (errno == EINTR) {
      continue;
    }
    if (errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
      fail("TFile::WriteBuffer",
           "error writing to file " + _path + " (" + std::strerror(errno) + ")");
    }
    return;
  }
}

void file::save_keys() { save_keys(_dir, _keys); }

void file::save_subdir_keys() {
  for (subdir& s : _subdirs) {
    if (s.changed) {
      save_keys(s.d, s.keys);
      s.changed = false;
    }
  }
}

// A directory's keys list (the old one freed first) and the directory fields that point at it.
void file::save_keys(directory& d, std::pair<std::int32_t, std::int32_t>& keys) {
  if (keys.first != 0) {
    release(keys.first, keys.second);
  }
  record r = d.make_keys_record(_opt.clock());
  if (!put_record(r)) {
    return;
  }
  keys = {static_cast<std::int32_t>(r.key.seek_key), r.key.nbytes};
  auto& f = d.fields();
  f.datime_m = _opt.clock();
  f.nbytes_keys = r.key.nbytes;
  f.seek_keys = r.key.seek_key;
  put(f.bytes(), f.seek_dir + f.nbytes_name);
}

// The StreamerInfo record, when there is none yet or new classes need describing.
void file::write_streamers() {
  if (_has_streamers && _described == _classes.size()) {
    return;
  }
  if (_has_streamers) {
    release(_info.first, _info.second);
  }
  key_header k;
  k.datime = _opt.clock();
  k.seek_pdir = file_begin;
  k.class_name = "TList";
  k.name = "StreamerInfo";
  k.title = "Doubly linked list";
  wbuffer out(static_cast<std::uint32_t>(k.keylen()));
  write_streamer_list(out, _classes);
  record r = make_record(std::move(k), out.data(), _compression);
  if (!put_record(r)) {
    return;
  }
  _info = {static_cast<std::int32_t>(r.key.seek_key), r.key.nbytes};
  _has_streamers = true;
  _described = _classes.size();
}

// The free segments record, placed at the open end; the list it holds is the one after that
// placement, whose last segment starts at the new end of the file.
void file::write_free_segments() {
  if (_frees.first != 0) {
    release(_frees.first, _frees.second);
  }
  key_header k = _dir.own_key(file_begin, _opt.clock());
  const auto objlen = static_cast<std::int32_t>(10 * _free.size()); // TFree: version, first, last
  k.objlen = objlen;
  k.nbytes = k.keylen() + objlen;
  if (_free.back().second - _free.back().first + 1 < k.nbytes + 4) {
    fail("TFile::WriteBuffer",
         "file " + _path + " would grow beyond " + std::to_string(big_file) + " bytes", false);
    return;
  }
  k.seek_key = _free.back().first;
  _free.back().first += k.nbytes;
  wbuffer out;
  k.write(out);
  for (const auto& seg : _free) {
    write_free_segment(out, {1, seg.first, seg.second});
  }
  if (put(out.data(), k.seek_key)) {
    _frees = {static_cast<std::int32_t>(k.seek_key), k.nbytes};
  }
}

// 0..3 "root" | 4..7 version | 8..11 begin | 12..15 end | 16..19 seek of the free segments |
// 20..23 their nbytes | 24..27 number of free segments | 28..31 nbytes of the directory's key and
// name | 32 bytes per seek (4) | 33..36 compression | 37..40 seek of the StreamerInfo |
// 41..44 its nbytes | 45..62 UUID; zeros up to begin
void file::write_header() {
  wbuffer out;
  out.bytes("root", 4);
  out.i32(root_version);
  out.i32(file_begin);
  out.i32(static_cast<std::int32_t>(end()));
  out.i32(_frees.first);
  out.i32(_frees.second);
  out.i32(static_cast<std::int32_t>(_free.size()));
  out.i32(_dir.fields().nbytes_name);
  out.u8(4);
  out.i32(_compression);
  out.i32(_info.first);
  out.i32(_info.second);
  write_uuid(out, _dir.fields().id);
  if (!_header_written) {
    // the first header: fill up to the first record, so that no byte of the file is unwritten
    while (out.size() < static_cast<std::size_t>(file_begin)) {
      out.u8(0);
    }
  }
  _header_written = put(out.data(), 0) || _header_written;
}

} // namespace rootio
