// Opening a ROOT file for reading: the header, the directory tree, records and objects.
#include "reader.h"

#include "registry.h"
#include "tprofile2d.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace rootio {

bool is_directory_class(const std::string& class_name) {
  return class_name == "TDirectory" || class_name == "TDirectoryFile";
}

bool is_histogram_class(const std::string& class_name) {
  return find_hist_class(class_name) != nullptr || is_profile_nd_class(class_name);
}

std::string histogram_class_list() {
  std::string list;
  for (const hist_class& row : hist_classes()) {
    list += (list.empty() ? "" : ", ") + std::string(row.cls.name);
  }
  return list + ", TProfile2D, TProfile3D";
}

bool key_info::is_directory() const { return is_directory_class(class_name); }

datime_fields split_datime(std::uint32_t d) {
  datime_fields f;
  f.year = static_cast<int>(d >> 26) + 1995;
  f.month = static_cast<int>(d >> 22 & 0xF);
  f.day = static_cast<int>(d >> 17 & 0x1F);
  f.hour = static_cast<int>(d >> 12 & 0x1F);
  f.minute = static_cast<int>(d >> 6 & 0x3F);
  f.second = static_cast<int>(d & 0x3F);
  return f;
}

const key_info* directory_listing::find(const std::string& n, int cycle) const {
  const key_info* best = nullptr;
  for (const auto& k : keys) {
    if (k.name != n) {
      continue;
    }
    if (cycle != 0 ? k.cycle == cycle : (best == nullptr || k.cycle > best->cycle)) {
      if (cycle != 0) {
        return &k;
      }
      best = &k;
    }
  }
  return best;
}

const directory_listing* directory_listing::subdir(const std::string& n) const {
  for (const auto& d : subdirs) {
    if (d.key.name == n) {
      return &d;
    }
  }
  return nullptr;
}

namespace {

constexpr std::size_t small_header = 63;
constexpr std::size_t large_header = 75;
constexpr std::int32_t large_version = 1000000;
constexpr std::size_t min_key_header = 29; ///< 26 fixed bytes and three empty strings
/// 34 fixed bytes, a class name of 1024 and a name and title of 65536 characters each
constexpr std::size_t max_key_header = 34 + 1 + 1024 + 2 * (5 + 65536);
constexpr std::uint64_t pdir_mask = 0x0000FFFFFFFFFFFFULL;

// The file's own name in messages: control characters escaped, never cut.
std::string shown_path(const std::string& p) { return shown(p, std::string::npos); }

std::string key_label(const key_info& k) {
  return "key '" + shown(k.name) + ";" + std::to_string(k.cycle) + "' (" + shown(k.class_name) +
         ", record at byte " + std::to_string(k.seek_key) + ")";
}

} // namespace

void read_key_header(rbuffer& in, key_info& k) {
  const std::size_t start = in.pos();
  k.nbytes = in.i32();
  k.version = in.i16();
  k.objlen = in.i32();
  k.datime = in.u32();
  k.keylen = in.i16();
  k.cycle = in.i16();
  if (k.version > big_key_version) {
    k.seek_key = in.i64();
    k.seek_pdir = static_cast<std::int64_t>(in.u64() & pdir_mask);
  } else {
    k.seek_key = in.u32();
    k.seek_pdir = in.u32();
  }
  k.class_name = in.string(1024);
  k.name = in.string(1U << 16);
  k.title = in.string(1U << 16);
  k.parsed_length = in.pos() - start;
}

namespace {

// What a path that is not a regular file is, for the refusal.
const char* not_a_file(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "is a folder, not a file";
  }
  if (S_ISFIFO(mode)) {
    return "is a FIFO (a named pipe), not a file: only regular files can be read";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "is a device, not a file: only regular files can be read";
  }
  if (S_ISSOCK(mode)) {
    return "is a socket, not a file: only regular files can be read";
  }
  return "is not a regular file";
}

} // namespace

reader::reader(const std::string& path, read_limits limits) : _path(path), _limits(limits) {
  // Looked at before it is opened: opening a FIFO waits for a writer, a device may do anything.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) {
    fail(std::string("cannot open (") + std::strerror(errno) + ")");
    return;
  }
  if (!S_ISREG(before.st_mode)) {
    fail(not_a_file(before.st_mode));
    return;
  }
  // Not blocking, in case the name was given to a FIFO after the stat; checked again once open.
  _fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (_fd < 0) {
    fail(std::string("cannot open (") + std::strerror(errno) + ")");
    return;
  }
  struct stat st {};
  if (::fstat(_fd, &st) != 0) {
    fail(std::string("cannot open (") + std::strerror(errno) + ")");
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    fail(not_a_file(st.st_mode));
    return;
  }
  const int flags = ::fcntl(_fd, F_GETFL);
  if (flags < 0 || ::fcntl(_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    fail(std::string("cannot open (") + std::strerror(errno) + ")");
    return;
  }
  _size = static_cast<std::int64_t>(st.st_size);
  open();
}

reader::reader(std::string name, std::vector<std::uint8_t> bytes, read_limits limits)
    : _path(std::move(name)), _limits(limits), _memory(std::move(bytes)), _in_memory(true) {
  _size = static_cast<std::int64_t>(_memory.size());
  open();
}

reader::~reader() {
  if (_fd >= 0) {
    ::close(_fd);
  }
}

void reader::fail(const std::string& what) {
  if (_error.empty()) {
    _error = shown_path(_path) + ": " + what;
  }
}

bool reader::read_at(std::int64_t at, std::size_t n, std::vector<std::uint8_t>& out) const {
  out.clear();
  if (at < 0 || at > _size || n > static_cast<std::uint64_t>(_size - at)) {
    return false;
  }
  if (_in_memory) {
    const auto* p = _memory.data() + at;
    out.assign(p, p + n);
    return true;
  }
  out.resize(n);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(_fd, out.data() + done, n - done,
                              static_cast<off_t>(at + static_cast<std::int64_t>(done)));
    if (r < 0 && errno == EINTR) {
      continue;
    }
    if (r <= 0) {
      out.clear();
      return false;
    }
    done += static_cast<std::size_t>(r);
  }
  return true;
}

namespace {

// The checks a key must pass to be read; "" when it does. A header whose strings take more or
// fewer bytes than its fKeylen passes: ROOT reads the payload from fKeylen on all the same.
std::string check_key(const key_info& k, std::int64_t begin, std::int64_t size) {
  const std::size_t fixed = k.version > big_key_version ? 34 : 26;
  if (k.nbytes <= 0 || k.keylen <= 0 || k.objlen < 0) {
    return "has a negative or zero size (fNbytes " + std::to_string(k.nbytes) + ", fKeylen " +
           std::to_string(k.keylen) + ", fObjlen " + std::to_string(k.objlen) + ")";
  }
  if (static_cast<std::size_t>(k.keylen) < fixed + 3 || k.keylen > k.nbytes) {
    return "has a header length " + std::to_string(k.keylen) + " that does not fit its record of " +
           std::to_string(k.nbytes) + " bytes";
  }
  if (k.seek_key < begin || k.seek_key > size || k.nbytes > size - k.seek_key) {
    return "points at bytes " + std::to_string(k.seek_key) + " to " +
           std::to_string(k.seek_key + k.nbytes) + ", outside the file of " + std::to_string(size) +
           " bytes";
  }
  return "";
}

} // namespace

// Reads the directory fields at a position and the keys list they point at.
struct directory_walk {
  explicit directory_walk(reader& file) : r(file), owner(file) {}

  const reader& r;
  reader& owner;                               ///< where skipped parts are noted
  std::set<std::int64_t> visited;              ///< directory records listed
  std::set<std::int64_t> visited_keys;         ///< keys lists read
  std::map<std::int64_t, std::string> records; ///< record of each key listed so far
  std::int64_t keys_bytes = 0;                 ///< bytes of keys lists read so far
  int listed = 0;
  bool said_too_many = false; ///< the cut at max_directories is named

  bool fields(std::int64_t at, directory_listing& d) {
    std::vector<std::uint8_t> b;
    // version, two datimes, two ints, three seeks of up to 8 bytes
    const std::size_t want = 2 + 8 + 8 + 24;
    if (!r.read_at(at, want, b)) {
      d.error =
          "directory fields at byte " + std::to_string(at) + " lie beyond the end of the file";
      return false;
    }
    rbuffer in(b, static_cast<std::size_t>(at));
    d.version = read_directory_fields(in, d);
    if (d.version <= 0) {
      d.error = "directory version " + std::to_string(d.version) + " at byte " +
                std::to_string(at) + " is not valid";
      return false;
    }
    return true;
  }

  bool keys(directory_listing& d) {
    if (d.seek_keys == 0) {
      return true; // a directory with nothing written in it
    }
    const std::string where = "keys list at byte " + std::to_string(d.seek_keys);
    if (d.seek_keys < r.header().begin || d.seek_keys >= r.size()) {
      d.error = where + " lies outside the file of " + std::to_string(r.size()) + " bytes";
      return false;
    }
    if (d.nbytes_keys < static_cast<std::int32_t>(min_key_header + 4) ||
        static_cast<std::size_t>(d.nbytes_keys) > r.limits().max_keys_record) {
      d.error = where + " has an impossible size of " + std::to_string(d.nbytes_keys) + " bytes";
      return false;
    }
    // In a sound file the keys lists are apart, so together they fit in it: lists that overlap
    // cannot make the walk read more than that.
    keys_bytes += d.nbytes_keys;
    if (keys_bytes > r.size()) {
      d.error = where + ": the keys lists read add up to more than the file";
      return false;
    }
    std::vector<std::uint8_t> b;
    if (!r.read_at(d.seek_keys, static_cast<std::size_t>(d.nbytes_keys), b)) {
      d.error =
          where + " (" + std::to_string(d.nbytes_keys) + " bytes) goes past the end of the file";
      return false;
    }
    rbuffer in(b, static_cast<std::size_t>(d.seek_keys));
    // The list's own header is read past by the length its strings take, as ROOT does; a length
    // or compression it misstates is for the structural check to report.
    read_key_header(in, d.keys_key);
    const std::int32_t nkeys = in.i32();
    if (!in.ok()) {
      d.error = where + ": " + in.error();
      return false;
    }
    if (nkeys < 0) {
      d.error = where + ": " + std::to_string(nkeys) + " keys";
      return false;
    }
    for (std::int32_t i = 0; i < nkeys; ++i) {
      const std::string of = " of " + std::to_string(nkeys);
      const std::string label = where + ": key " + std::to_string(i + 1) + of;
      // the keys from here to the last, when they cannot be read
      const std::string rest =
          where + ": " +
          (nkeys - i > 1 ? "keys " + std::to_string(i + 1) + " to " + std::to_string(nkeys) + of
                         : "key " + std::to_string(nkeys) + of) +
          ": ";
      if (in.remaining() < min_key_header) {
        skip(d, rest + (i == 0 ? std::string("the list ends before its first key")
                               : "the list ends after key " + std::to_string(i)));
        break;
      }
      key_info entry;
      read_key_header(in, entry);
      if (!in.ok()) {
        skip(d, rest + "cannot be parsed (" + in.error() + ")");
        break;
      }
      d.entries.push_back(entry);
      key_info k;
      const std::string bad = from_record(entry, k);
      if (!bad.empty()) {
        skip(d, label + " ('" + shown(entry.name) + "'): " + bad);
        continue;
      }
      const auto shared = records.find(k.seek_key);
      if (shared != records.end()) {
        skip(d, label + " ('" + shown(entry.name) + "'): uses the record at byte " +
                    std::to_string(k.seek_key) + " of key '" + shown(shared->second) + "' as well");
        continue;
      }
      records.emplace(k.seek_key, k.name);
      d.keys.push_back(std::move(k));
    }
    return true;
  }

  // A part of directory d that is not listed.
  void skip(const directory_listing& d, const std::string& what) {
    owner._skipped.push_back(
        shown(r.path(), std::string::npos) + ": " +
        (d.path.empty() ? "" : "directory '" + shown(d.path, std::string::npos) + "': ") + what);
  }

  // The key of a keys list entry, its header read from its own record: the entry gives where
  // the record is; "" when the record holds that key, else what is wrong.
  std::string from_record(const key_info& entry, key_info& out) const {
    const std::int64_t at = entry.seek_key;
    if (at < r.header().begin || at >= r.size() || r.size() - at < std::int64_t{min_key_header}) {
      return "its record is said to be at byte " + std::to_string(at) + ", outside the file of " +
             std::to_string(r.size()) + " bytes";
    }
    // the listed header's own length first; the longest a header can be when it takes more
    const std::int64_t left = r.size() - at;
    for (const std::size_t want : {entry.parsed_length + 64, max_key_header}) {
      std::vector<std::uint8_t> head;
      const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, std::int64_t(want)));
      if (!r.read_at(at, n, head)) {
        return "its record at byte " + std::to_string(at) + " cannot be read";
      }
      rbuffer in(head, static_cast<std::size_t>(at));
      key_info k;
      read_key_header(in, k);
      if (!in.ok()) {
        if (n < static_cast<std::size_t>(std::min<std::int64_t>(left, max_key_header))) {
          continue;
        }
        return "the key header of its record: " + in.error();
      }
      // ROOT reads TDirectory and TDirectoryFile as one class: the keys list of a file may name
      // one and the record the other (Geant4's files under ROOT 5 do)
      const bool same_class =
          k.class_name == entry.class_name ||
          (is_directory_class(k.class_name) && is_directory_class(entry.class_name));
      if (!same_class || k.name != entry.name) {
        return "the record at byte " + std::to_string(at) + " holds '" + shown(k.name) + "' (" +
               shown(k.class_name) + "), not this key (" + shown(entry.class_name) + ")";
      }
      k.seek_key = at;
      k.class_name = entry.class_name;
      const std::string bad = check_key(k, r.header().begin, r.size());
      if (!bad.empty()) {
        return "its record's header " + bad;
      }
      out = std::move(k);
      return "";
    }
    return "its record at byte " + std::to_string(at) + " cannot be read";
  }

  // Lists the subdirectories of d, depth levels below the top.
  void subdirs(directory_listing& d, int depth) {
    for (std::size_t i = 0; i < d.keys.size(); ++i) {
      const key_info& k = d.keys[i];
      if (!k.is_directory()) {
        continue;
      }
      directory_listing sub;
      sub.key = k;
      sub.key_index = i;
      sub.path = d.path.empty() ? k.name : d.path + "/" + k.name;
      bool too_many = false;
      if (depth >= r.limits().max_directory_depth) {
        sub.error = "directories nested deeper than " +
                    std::to_string(r.limits().max_directory_depth) + " levels";
      } else if ((too_many = ++listed > r.limits().max_directories)) {
        sub.error = "more than " + std::to_string(r.limits().max_directories) +
                    " directories in the file: neither it nor any later one is listed";
      } else if (!visited.insert(k.seek_key).second) {
        sub.error =
            "directory record at byte " + std::to_string(k.seek_key) + " is listed twice (a loop)";
      } else if (fields(k.seek_key + k.keylen, sub)) {
        if (sub.seek_keys != 0 && !visited_keys.insert(sub.seek_keys).second) {
          sub.error = "keys list at byte " + std::to_string(sub.seek_keys) +
                      " belongs to another directory too (a loop)";
        } else if (keys(sub)) {
          subdirs(sub, depth + 1);
        }
      }
      if (!sub.error.empty()) {
        sub.error = shown(r.path(), std::string::npos) + ": directory '" +
                    shown(sub.path, std::string::npos) + "': " + sub.error;
        // the cut at the most directories is named once, at the first one it leaves out
        if (!too_many || !said_too_many) {
          owner._skipped.push_back(sub.error);
        }
        said_too_many = said_too_many || too_many;
      }
      d.subdirs.push_back(std::move(sub));
    }
  }
};

void reader::open() {
  if (!ok()) {
    return;
  }
  std::vector<std::uint8_t> b;
  if (!read_at(0, static_cast<std::size_t>(std::min<std::int64_t>(_size, 100)), b) ||
      b.size() < 4 || std::memcmp(b.data(), "root", 4) != 0) {
    fail("not a ROOT file");
    return;
  }
  rbuffer in(b);
  in.skip(4);
  file_header& h = _header;
  h.version = in.i32();
  h.large = h.version >= large_version;
  if (b.size() < (h.large ? large_header : small_header)) {
    fail("not a ROOT file (it ends inside the header, after " + std::to_string(b.size()) +
         " bytes)");
    return;
  }
  h.begin = in.i32();
  if (h.large) {
    h.end = in.i64();
    h.seek_free = in.i64();
  } else {
    h.end = in.i32();
    h.seek_free = in.i32();
  }
  h.nbytes_free = in.i32();
  h.nfree = in.i32();
  h.nbytes_name = in.i32();
  h.units = in.u8();
  h.compress = in.i32();
  h.seek_info = h.large ? in.i64() : in.i32();
  h.nbytes_info = in.i32();
  h.uuid_version = in.i16();
  for (auto& c : h.uuid) {
    c = in.u8();
  }

  const auto fields_end = static_cast<std::int32_t>(h.large ? large_header : small_header);
  if (h.begin < fields_end || h.begin > _size) {
    fail("header: the first record is said to be at byte " + std::to_string(h.begin) +
         " (fBEGIN), not inside the file");
    return;
  }
  if (h.end < h.begin) {
    fail("header: the file is said to end at byte " + std::to_string(h.end) +
         " (fEND), before its first record");
    return;
  }
  // A cut file is read as far as it goes, as ROOT reads it; when that is not far enough for
  // its keys, the cut is what the refusal names.
  std::string cut;
  if (h.end > _size) {
    cut = "the file is cut: its header says it is " + std::to_string(h.end) +
          " bytes long, it has " + std::to_string(_size);
  }
  const auto refuse = [&](const std::string& what) { fail(cut.empty() ? what : cut); };
  if (h.end < _size) {
    _warnings.push_back(std::to_string(_size - h.end) +
                        " bytes after the end the header states (fEND " + std::to_string(h.end) +
                        "), written after the last save");
  }
  if (h.nbytes_name < 10 || h.nbytes_name > 10000) {
    refuse("header: fNbytesName " + std::to_string(h.nbytes_name) +
           " is outside 10..10000, so the directory cannot be found");
    return;
  }
  if ((h.units == 8) != h.large) {
    _warnings.push_back("header: fUnits " + std::to_string(h.units) + " does not match the " +
                        (h.large ? "large" : "small") + " layout");
  }

  // The top directory: its key header at fBEGIN (its title is the file's), then its fields at
  // fBEGIN + fNbytesName
  std::vector<std::uint8_t> kb;
  read_at(h.begin, static_cast<std::size_t>(std::min<std::int64_t>(_size - h.begin, h.nbytes_name)),
          kb);
  rbuffer kin(kb, static_cast<std::size_t>(h.begin));
  read_key_header(kin, _top.key);
  if (!kin.ok()) {
    refuse("top directory record: " + kin.error());
    return;
  }
  directory_walk walk(*this);
  if (!walk.fields(std::int64_t{h.begin} + h.nbytes_name, _top)) {
    refuse("top directory: " + _top.error);
    return;
  }
  if (_top.seek_keys == 0) {
    refuse("the file was not closed: it has no list of keys (the program writing it may have "
           "stopped early)");
    return;
  }
  walk.visited.insert(h.begin);
  walk.visited_keys.insert(_top.seek_keys);
  if (!walk.keys(_top)) {
    refuse(_top.error);
    return;
  }
  if (!cut.empty()) {
    _skipped.push_back(shown_path(_path) + ": " + cut + ": what lies past its end is not read");
  }
  walk.subdirs(_top, 1);
  // Histograms of the usual class versions are read without it: the file is still read.
  // (past the end of a cut file, it is among what the cut leaves out)
  const bool past_cut = !cut.empty() && h.seek_info >= 0 && h.nbytes_info >= 0 &&
                        h.seek_info > _size - h.nbytes_info; // no sum that can overflow
  if (h.seek_info != 0 && !past_cut &&
      (h.seek_info < h.begin || h.seek_info >= _size || h.nbytes_info <= 0 ||
       h.nbytes_info > _size - h.seek_info)) {
    _skipped.push_back(shown_path(_path) + ": header: the StreamerInfo record (" +
                       std::to_string(h.nbytes_info) + " bytes at byte " +
                       std::to_string(h.seek_info) + ") lies outside the file");
  }
}

const key_info* reader::find(const std::string& path) const {
  const directory_listing* d = &_top;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = path.find('/', from);
    if (slash == std::string::npos) {
      break;
    }
    const std::string part = path.substr(from, slash - from);
    if (!part.empty()) {
      d = d->subdir(part);
      if (d == nullptr) {
        return nullptr;
      }
    }
    from = slash + 1;
  }
  std::string name = path.substr(from);
  int cycle = 0;
  const std::size_t semi = name.rfind(';');
  if (semi != std::string::npos) {
    const std::string c = name.substr(semi + 1);
    if (c.empty() || c.size() > 5 || c.find_first_not_of("0123456789") != std::string::npos) {
      return nullptr;
    }
    cycle = std::stoi(c);
    if (cycle == 0) {
      return nullptr;
    }
    name.resize(semi);
  }
  return d->find(name, cycle);
}

std::string reader::where(const key_info& k) const {
  return shown_path(_path) + ": " + key_label(k);
}

bool reader::read_record(const key_info& k, std::vector<std::uint8_t>& out,
                         std::string& error) const {
  const std::string bad = check_key(k, _header.begin, _size);
  if (!bad.empty()) {
    error = where(k) + " " + bad;
    return false;
  }
  if (!read_at(k.seek_key, static_cast<std::size_t>(k.nbytes), out)) {
    error = where(k) + ": cannot read its record";
    return false;
  }
  return true;
}

namespace {

// MiB with one decimal, for messages about sizes.
std::string mib(std::size_t n) {
  const std::size_t tenths = (n * 10 + (std::size_t{1} << 19)) >> 20;
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") +
         " MiB";
}

// The most bytes one byte of a block can decompress to, by the block's algorithm: deflate
// codes 258 bytes in two bits at best (1032); an LZ4 length byte adds 255; a zstd block of at
// most 128 KiB takes at least 4 bytes (an RLE block); LZMA needs about 0.3 bits for a repeated
// match of 273 bytes (some 7000). 0 when the tag is none of these.
std::uint64_t max_ratio(const std::string& tag) {
  if (tag == "ZL" || tag == "CS") {
    return 1032;
  }
  if (tag == "L4") {
    return 256;
  }
  if (tag == "ZS") {
    return 32768;
  }
  if (tag == "XZ") {
    return 16384;
  }
  return 0;
}

// The payload at keylen starts as every object a key holds does, by ROOT's rule for a version
// head: a byte count (its flag bit set, the class-reference bit clear) that takes it to its end,
// or, when the flag bit is clear, a class version alone (1 or more), as ROOT 4's writers and
// Geant4's leave the outermost objects.
bool counts_object(const std::vector<std::uint8_t>& b, std::size_t keylen, std::size_t objlen) {
  if (b.size() < keylen + 4 || objlen < 6) {
    return false;
  }
  const std::uint32_t w = std::uint32_t{b[keylen]} << 24 | std::uint32_t{b[keylen + 1]} << 16 |
                          std::uint32_t{b[keylen + 2]} << 8 | b[keylen + 3];
  if ((w & byte_count_mask) == 0) {
    return (w >> 16) >= 1 && (w & 0x80000000U) == 0;
  }
  return (w & 0x80000000U) == 0 && (w & ~byte_count_mask) == objlen - 4;
}

// A message about the blocks after the first few, numbered as in the whole payload.
std::string renumbered(const std::string& why, std::size_t before) {
  const std::string head = "compression block ";
  std::size_t end = head.size();
  while (end < why.size() && why[end] >= '0' && why[end] <= '9') {
    ++end;
  }
  if (why.rfind(head, 0) != 0 || end == head.size() || end - head.size() > 9) {
    return why;
  }
  return head + std::to_string(std::stoul(why.substr(head.size(), end - head.size())) + before) +
         why.substr(end);
}

std::string uncounted(std::size_t objlen) {
  return "the object starts with neither a byte count of its stated size (fObjlen " +
         std::to_string(objlen) +
         ") nor a class version: its size is false, or the record is "
         "damaged";
}

} // namespace

bool reader::read_object(const key_info& k, object_data& out, std::string& error,
                         bool framed) const {
  out = {};
  const std::string bad = check_key(k, _header.begin, _size);
  if (!bad.empty()) {
    error = where(k) + " " + bad;
    return false;
  }
  // the sizes are checked before anything is read or allocated
  const auto keylen = static_cast<std::size_t>(k.keylen);
  const auto stored = static_cast<std::size_t>(k.nbytes) - keylen;
  const auto objlen = static_cast<std::size_t>(k.objlen);
  if (objlen < stored) {
    error = where(k) + ": fObjlen " + std::to_string(objlen) + " is smaller than the " +
            std::to_string(stored) + " bytes stored";
    return false;
  }
  if (objlen > _limits.max_object) {
    error = where(k) + ": the object states " + mib(objlen) + " (" + std::to_string(objlen) +
            " bytes), more than the " + mib(_limits.max_object) + " one object may take; " +
            _limits.raise_object_cap;
    return false;
  }
  if (objlen == stored) {
    // stored raw: the record is the object's buffer, read in place
    if (!read_record(k, out.buffer, error)) {
      return false;
    }
  } else {
    std::vector<std::uint8_t> rec;
    if (!read_record(k, rec, error)) {
      return false;
    }
    // What the blocks say they hold must be what blocks of their size can give, before the
    // output is allocated; the output then takes exactly the stated size.
    std::vector<compression_block> blocks;
    std::string why;
    if (!list_blocks(rec.data() + keylen, stored, objlen, blocks, why)) {
      error = where(k) + ": " + why;
      return false;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const compression_block& bl = blocks[i];
      const std::uint64_t ratio = max_ratio(bl.tag);
      if (ratio != 0 && std::uint64_t{bl.plain} > ratio * bl.compressed) {
        error = where(k) + ": compression block " + std::to_string(i + 1) + " (\"" + shown(bl.tag) +
                "\") of " + std::to_string(bl.compressed) + " bytes says it holds " +
                std::to_string(bl.plain) + ", more than its algorithm can give (" +
                std::to_string(ratio) + " to 1 at most): the object's stated size is false";
        return false;
      }
    }
    out.buffer.reserve(keylen + objlen);
    out.buffer.assign(rec.begin(), rec.begin() + static_cast<std::ptrdiff_t>(keylen));
    // a framed object's first block alone, its count checked, then the rest
    const std::uint8_t* payload = rec.data() + keylen;
    const std::size_t first = framed ? block_header_size + blocks[0].compressed : stored;
    bool good =
        decompress_payload(payload, first, framed ? blocks[0].plain : objlen, out.buffer, why);
    if (good && framed && !counts_object(out.buffer, keylen, objlen)) {
      error = where(k) + ": " + uncounted(objlen);
      out.buffer = {};
      return false;
    }
    if (good && first < stored) {
      good = decompress_payload(payload + first, stored - first, objlen - blocks[0].plain,
                                out.buffer, why);
      why = renumbered(why, 1);
    }
    if (!good) {
      error = where(k) + ": " + why;
      out.buffer = {};
      return false;
    }
    out.blocks = std::move(blocks);
  }
  if (framed && objlen == stored && !counts_object(out.buffer, keylen, objlen)) {
    error = where(k) + ": " + uncounted(objlen);
    out.buffer = {};
    return false;
  }
  out.payload_begin = keylen;
  rbuffer in(out.buffer);
  read_key_header(in, out.record_key);
  if (!in.ok()) {
    error = where(k) + ": its record header: " + in.error();
    out = {};
    return false;
  }
  return true;
}

bool reader::read_streamer_key(key_info& out, std::string& error) const {
  out = {};
  if (_header.seek_info == 0) {
    return true;
  }
  if (_header.seek_info < 0 || _header.seek_info >= _size) {
    error = shown_path(_path) + ": the StreamerInfo record is said to be at byte " +
            std::to_string(_header.seek_info) + ", outside the file of " + std::to_string(_size) +
            " bytes";
    return false;
  }
  std::vector<std::uint8_t> b;
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(
      0, std::min<std::int64_t>(_header.nbytes_info,
                                std::min<std::int64_t>(_size - _header.seek_info, 4096))));
  if (!read_at(_header.seek_info, n, b)) {
    error = shown_path(_path) + ": cannot read the StreamerInfo record at byte " +
            std::to_string(_header.seek_info);
    return false;
  }
  rbuffer in(b, static_cast<std::size_t>(_header.seek_info));
  read_key_header(in, out);
  std::string bad = in.ok() ? check_key(out, _header.begin, _size) : in.error();
  if (bad.empty() && out.seek_key != _header.seek_info) {
    bad = "says it is at byte " + std::to_string(out.seek_key);
  }
  if (!bad.empty()) {
    error = shown_path(_path) + ": the StreamerInfo record at byte " +
            std::to_string(_header.seek_info) + " " + bad;
    return false;
  }
  return true;
}

bool reader::read_streamers(streamer_list& out, std::string& error) const {
  if (!_streamers_read) {
    _streamers_read = true;
    key_info k;
    object_data data;
    if (read_streamer_key(k, _streamers_error) && k.nbytes != 0 &&
        read_object(k, data, _streamers_error)) {
      rbuffer in(data.buffer);
      in.set_unit(data.blocks.empty() ? " of the record" : " of the record once decompressed");
      in.seek(data.payload_begin);
      read_streamer_list(in, _streamers);
      if (in.ok() && in.pos() != in.end()) {
        in.fail("the list ends before its record");
      }
      if (!in.ok()) {
        _streamers_error = shown_path(_path) + ": the StreamerInfo record: " + in.error();
        _streamers = {};
      }
    }
  }
  out = _streamers;
  error = _streamers_error;
  return _streamers_error.empty();
}

bool reader::decode(const key_info& k, std::string& error, array_taker* taker,
                    const std::function<void(rbuffer&, const streamer_list*)>& read) const {
  object_data data;
  if (!read_object(k, data, error, true)) {
    return false;
  }
  // The file's class descriptions are needed only for class versions without a hand-written
  // layout; a broken StreamerInfo record does not stop the others.
  streamer_list infos;
  std::string ignored;
  const bool have_infos = has_streamer_info() && read_streamers(infos, ignored);
  rbuffer in(data.buffer);
  in.set_unit(data.blocks.empty() ? " of the record" : " of the record once decompressed");
  in.seek(data.payload_begin);
  in.set_array_taker(taker);
  read(in, have_infos ? &infos : nullptr);
  if (in.ok() && in.pos() != in.end()) {
    in.fail(std::to_string(in.end() - in.pos()) + " bytes follow the object");
  }
  if (!in.ok()) {
    error = where(k) + ": " + in.error();
    return false;
  }
  return true;
}

bool reader::read_model(const key_info& k, object_model& out, std::string& error,
                        array_taker* taker) const {
  out = {};
  const class_model* model = find_model(k.class_name);
  if (model == nullptr || model->read == nullptr) {
    error = where(k) + ": not a class this reader decodes";
    return false;
  }
  return decode(k, error, taker, [&](rbuffer& in, const streamer_list* infos) {
    model->read(in, k.class_name, infos, out);
  });
}

bool reader::read_histogram(const key_info& k, histogram& out, std::string& error,
                            array_taker* taker) const {
  out = {};
  if (is_profile_nd_class(k.class_name)) {
    return decode(k, error, taker, [&](rbuffer& in, const streamer_list* infos) {
      read_tprofile_nd_object(in, k.class_name, infos, out);
    });
  }
  if (find_hist_class(k.class_name) == nullptr) {
    error = where(k) + ": not a histogram this reader knows";
    return false;
  }
  // into out itself, as read_model would into its histogram: a taker may look at what is read
  // before the arrays (diff compares the second histogram's axes with the first's)
  return decode(k, error, taker, [&](rbuffer& in, const streamer_list* infos) {
    read_histogram_object(in, k.class_name, infos, out);
  });
}

} // namespace rootio
