// Opening a ROOT file for reading: the OS checks before and after it is opened, the header, and
// finding a key by path; the directory walk is reader_walk.cpp's, the records and objects
// reader_object.cpp's.
#include "reader.h"

#include "reader_parts.h"
#include "registry.h"
#include "tprofile2d.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rootio {

bool is_directory_class(const std::string& class_name) {
  return class_name == "TDirectory" || class_name == "TDirectoryFile";
}

// The two sources checked here, the class table and the profile test, are the same ones
// histogram_class_list names, so a class added outside the table has to be added in both
// functions.
bool is_histogram_class(const std::string& class_name) {
  return find_hist_class(class_name) != nullptr || is_profile_nd_class(class_name);
}

std::string histogram_class_list() {
  std::string list;
  for (const hist_class& row : hist_classes()) {
    list += (list.empty() ? "" : ", ") + std::string(row.cls.name);
  }
  // The two profiles are appended by hand because they are accepted through is_profile_nd_class
  // rather than taken from the table's rows.
  return list + ", TProfile2D, TProfile3D";
}

bool key_info::is_directory() const { return is_directory_class(class_name); }

// Unpacks, from the top bit down, 6 bits of year counted from 1995, 4 of month, 5 of day, 5 of
// hour, 6 of minute and 6 of second. For example 1960757165 gives 29 + 1995 = 2024, month 3, day
// 15, 12:30:45. Nothing is range checked: 0 gives month 0 and day 0 of 1995.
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

// With a cycle given the first exact match ends the search; with 0 the whole list is scanned, and
// the strict comparison keeps the earlier of two keys with equal cycles. The pointer goes into
// keys, so it lasts only while that vector is unchanged.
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

// A subdirectory that could not be listed is still returned, with its error set and no keys, so a
// lookup inside it simply finds nothing.
const directory_listing* directory_listing::subdir(const std::string& n) const {
  for (const auto& d : subdirs) {
    if (d.key.name == n) {
      return &d;
    }
  }
  return nullptr;
}

namespace {

// The small fields end after the 18 UUID bytes at 45..62; the large layout widens three positions
// by 4 bytes each, hence 63 + 12 = 75.
constexpr std::size_t small_header = 63;
constexpr std::size_t large_header = 75;
constexpr std::int32_t large_version = 1000000;
constexpr std::uint64_t pdir_mask = 0x0000FFFFFFFFFFFFULL;

} // namespace

using reading::key_label;
using reading::shown_path;

std::string reading::shown_path(const std::string& p) { return shown(p, std::string::npos); }

std::string reading::key_label(const key_info& k) {
  return "key '" + shown(k.name) + ";" + std::to_string(k.cycle) + "' (" + shown(k.class_name) +
         ", record at byte " + std::to_string(k.seek_key) + ")";
}

// Returns "" for a key that fits, otherwise a phrase meant to follow the key's label. The signs
// are tested first, since the later tests cast keylen to unsigned and compare sizes that must be
// positive.
std::string reading::check_key(const key_info& k, std::int64_t begin, std::int64_t size) {
  const std::size_t fixed = k.version > big_key_version ? 34 : 26;
  if (k.nbytes <= 0 || k.keylen <= 0 || k.objlen < 0) {
    return "has a negative or zero size (fNbytes " + std::to_string(k.nbytes) + ", fKeylen " +
           std::to_string(k.keylen) + ", fObjlen " + std::to_string(k.objlen) + ")";
  }
  // The fixed fields take 26 bytes, or 34 with 8-byte seeks, and the three strings at least one
  // length byte each, so the shortest header is 29 or 37 bytes.
  if (static_cast<std::size_t>(k.keylen) < fixed + 3 || k.keylen > k.nbytes) {
    return "has a header length " + std::to_string(k.keylen) + " that does not fit its record of " +
           std::to_string(k.nbytes) + " bytes";
  }
  // The record is compared with the room left after its start: in a file of 1000 bytes, a record
  // at 900 may have 100 bytes but not 101.
  if (k.seek_key < begin || k.seek_key > size || k.nbytes > size - k.seek_key) {
    return "points at bytes " + std::to_string(k.seek_key) + " to " +
           std::to_string(k.seek_key + k.nbytes) + ", outside the file of " + std::to_string(size) +
           " bytes";
  }
  return "";
}

// Reads the fields in stored order and judges none of them; check_key does that. The version has
// to be read before the seeks because it decides their width.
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
    // Read unsigned, so that a 4-byte position of 2 GiB or more does not turn negative in the
    // 64-bit field.
    k.seek_key = in.u32();
    k.seek_pdir = in.u32();
  }
  k.class_name = in.string(1024);
  k.name = in.string(1U << 16);
  k.title = in.string(1U << 16);
  // A difference of positions, so it is right also for a header in the middle of a keys list.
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
  // Only the opening needed O_NONBLOCK; it is cleared while the other status flags are kept.
  const int flags = ::fcntl(_fd, F_GETFL);
  if (flags < 0 || ::fcntl(_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    fail(std::string("cannot open (") + std::strerror(errno) + ")");
    return;
  }
  // The size is taken once, and read_at checks its bounds against it, so bytes appended later are
  // not seen.
  _size = static_cast<std::int64_t>(st.st_size);
  open();
}

reader::reader(std::string name, std::vector<std::uint8_t> bytes, read_limits limits)
    : _path(std::move(name)), _limits(limits), _memory(std::move(bytes)), _in_memory(true) {
  // Taken from the member, since the parameter has already been moved from.
  _size = static_cast<std::int64_t>(_memory.size());
  open();
}

reader::~reader() {
  // The descriptor is still -1 for a reader in memory or a failed open; one opened and then
  // refused is closed here.
  if (_fd >= 0) {
    ::close(_fd);
  }
}

// Only the first error is kept, and once it is set ok() stays false.
void reader::fail(const std::string& what) {
  if (_error.empty()) {
    _error = shown_path(_path) + ": " + what;
  }
}

// All or nothing: out holds exactly n bytes on true and is empty on false. Asking for 0 bytes at
// the very end succeeds.
bool reader::read_at(std::int64_t at, std::size_t n, std::vector<std::uint8_t>& out) const {
  out.clear();
  // The position is checked before the subtraction, so the room left is not negative when it is
  // cast to unsigned.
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
    // A read may return fewer bytes than asked, so the loop goes on from where it stopped; the
    // position is passed explicitly and the descriptor's own offset is not used.
    const ssize_t r = ::pread(_fd, out.data() + done, n - done,
                              static_cast<off_t>(at + static_cast<std::int64_t>(done)));
    if (r < 0 && errno == EINTR) {
      continue;
    }
    // A result of 0 means the file ended early, as when it was shortened after its size was taken.
    if (r <= 0) {
      out.clear();
      return false;
    }
    done += static_cast<std::size_t>(r);
  }
  return true;
}

// Both constructors end here, after setting _size. The magic and header are checked before
// list_directories, which relies on them.
void reader::open() {
  if (!ok()) {
    return;
  }
  std::vector<std::uint8_t> b;
  // 100 bytes cover either header layout; a shorter file is read whole, and the size test keeps
  // memcmp inside the buffer.
  if (!read_at(0, static_cast<std::size_t>(std::min<std::int64_t>(_size, 100)), b) ||
      b.size() < 4 || std::memcmp(b.data(), "root", 4) != 0) {
    fail("not a ROOT file");
    return;
  }
  rbuffer in(b);
  in.skip(4);
  file_header& h = _header;
  h.version = in.i32();
  // The version chooses the layout, so it is needed before the length check: 70 bytes are enough
  // for a small header but not for a large one.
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
  // From here on a refusal in a cut file gives the cut as its reason, whatever check failed.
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
  // Only a warning, because the field widths were chosen by the version and not by fUnits.
  if ((h.units == 8) != h.large) {
    _warnings.push_back("header: fUnits " + std::to_string(h.units) + " does not match the " +
                        (h.large ? "large" : "small") + " layout");
  }

  list_directories(cut);
}

// Walks down from the top directory one component at a time: "a/b/h;2" goes through a and b, then
// asks for h with cycle 2. Empty components are skipped, so "/a//b" finds the same key as "a/b".
// The result points into the reader's own tree.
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
    // At most five digits keeps stoi within range; "h;" and "h;x" find nothing rather than falling
    // back to the highest cycle.
    if (c.empty() || c.size() > 5 || c.find_first_not_of("0123456789") != std::string::npos) {
      return nullptr;
    }
    cycle = std::stoi(c);
    // An explicit ";0" is refused, since 0 means the highest cycle to directory_listing::find.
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

} // namespace rootio
