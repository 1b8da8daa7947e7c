// The reader's walk of the directory tree: each directory's fields, its keys list, every key's
// header taken from its own record, and the subdirectories below, level by level; what cannot
// be listed is noted as skipped, and the walk goes on.
#include "reader.h"
#include "reader_parts.h"

#include <algorithm>
#include <map>
#include <set>

namespace rootio {

using reading::check_key;
using reading::key_label;
using reading::max_key_header;
using reading::min_key_header;
using reading::shown_path;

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

// The top directory: its key header at fBEGIN (its title is the file's), then its fields at
// fBEGIN + fNbytesName, its keys and its subdirectories, each level in key order; cut says why
// the file ends early ("" when it does not), and a failure then names the cut.
void reader::list_directories(const std::string& cut) {
  const file_header& h = _header;
  const auto refuse = [&](const std::string& what) { fail(cut.empty() ? what : cut); };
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

} // namespace rootio
