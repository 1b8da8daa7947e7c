// Opening a ROOT file for reading: the header, the directory tree, records and objects.
#include "reader.h"

namespace rootio {

bool key_info::is_directory() const {
  return class_name == "TDirectory" || class_name == "TDirectoryFile";
}

datime_fields split_datime(std::uint32_t d) {
  datime_fields f;
  // The top six bits count years from 1995, so 5 there gives 2000 and the largest value, 63, gives
  // 2058. Below them lie 4 bits of month, 5 of day, 5 of hour, 6 of minute and 6 of second.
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
    // A cycle of 0 asks for the highest one: among cycles 1, 3 and 2 of a name, 3 is kept. Any
    // other number must match exactly and ends the search at once.
    if (cycle != 0 ? k.cycle == cycle : (best == nullptr || k.cycle > best->cycle)) {
      if (cycle != 0) {
        return &k;
      }
      best = &k;
    }
  }
  return best;
}

// Looks at the direct children only. The pointer goes into subdirs, so it holds only as long as
// that vector is left unchanged.
const directory_listing* directory_listing::subdir(const std::string& n) const {
  for (const auto& d : subdirs) {
    if (d.key.name == n) {
      return &d;
    }
  }
  return nullptr;
}

reader::reader(const std::string& path, read_limits limits) : _path(path), _limits(limits) {
  open();
}

reader::reader(std::string name, std::vector<std::uint8_t> bytes, read_limits limits)
    : _path(std::move(name)), _limits(limits), _memory(std::move(bytes)), _in_memory(true) {
  // The name given for the bytes serves as the path in error messages, so it has to be set before
  // open() can fail.
  open();
}

reader::~reader() = default;

void reader::fail(const std::string& what) {
  // Only the first failure is kept, since later ones are often just its consequences.
  if (_error.empty()) {
    _error = _path + ": " + what;
  }
}

void reader::open() { fail("reading is not implemented yet"); }

const key_info* reader::find(const std::string&) const { return nullptr; }

bool reader::read_object(const key_info&, object_data&, std::string& error) const {
  error = _path + ": not implemented yet";
  return false;
}

bool reader::read_record(const key_info&, std::vector<std::uint8_t>&, std::string& error) const {
  error = _path + ": not implemented yet";
  return false;
}

bool reader::read_histogram(const key_info&, histogram&, std::string& error) const {
  error = _path + ": not implemented yet";
  return false;
}

bool reader::read_streamers(streamer_list&, std::string& error) const {
  error = _path + ": not implemented yet";
  return false;
}

bool reader::read_streamer_key(key_info&, std::string& error) const {
  error = _path + ": not implemented yet";
  return false;
}

bool reader::read_at(std::int64_t, std::size_t, std::vector<std::uint8_t>&) const { return false; }

void read_key_header(rbuffer& in, key_info&) { in.fail("not implemented yet"); }

} // namespace rootio
