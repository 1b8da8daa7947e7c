// The structural check of a ROOT file, on top of the reader: it walks every record from fBEGIN
// to fEND and ties what the header, the directories, the keys lists and the free segments say
// to what is there. Here: the helpers, the order of the checks and the header; the rest is in
// check_records.cpp, check_directories.cpp and check_contents.cpp.
#include "check_parts.h"

#include "check.h"

#include "checksum.h"
#include "classes.h"
#include "registry.h"
#include "th1.h"
#include "ttree.h"
#include "ttree_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace rootio::checking {

// Classes the readers decode without a StreamerInfo entry; ROOT still writes one for most.
const std::set<std::string> built_in = {"TObject",     "TNamed",         "TString",
                                        "TList",       "THashList",      "TObjArray",
                                        "TCollection", "TSeqCollection", "TObjString"};
// Classes with custom streamers that ROOT never describes.
bool never_described(const std::string& name) {
  // rfind from position 0 is a prefix test, so TArrayF and TArrayD match as well as TArray.
  return name.rfind("TArray", 0) == 0 || name == "TDirectory" || name == "TDirectoryFile" ||
         name == "TFile" || name == "TKey";
}

std::string hex(std::uint32_t v) {
  // "0x", eight digits and the closing zero take 11 of the 16 bytes.
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", v);
  return buf;
}

// A name from the file in quotes, with bytes that do not print as \xNN and long ones cut.
std::string quoted(const std::string& s) {
  // The limit counts bytes of the name, not printed characters: 60 unprintable bytes still come
  // out as 240 characters.
  constexpr std::size_t longest = 60;
  std::string q = "'";
  for (std::size_t i = 0; i < s.size() && i < longest; ++i) {
    // Through unsigned char, since a plain char may be signed: byte 0xE9 would then be negative
    // and print as ffffffe9 instead of e9.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F) {
      q += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      q += buf;
    }
  }
  return q + (s.size() > longest ? "'..." : "'");
}

void checker::problem(const std::string& s) {
  if (std::find(_rep.problems.begin(), _rep.problems.end(), s) == _rep.problems.end()) {
    _rep.problems.push_back(s);
  }
}

void checker::warn(const std::string& s) { _rep.warnings.push_back(s); }

void checker::run() {
  for (const std::string& w : _file.warnings()) {
    warn(w);
  }
  // what the reader could not list: keys whose records do not hold them, subdirectories
  for (const std::string& s : _file.skipped()) {
    problem(own(s));
  }
  check_header();
  read_free_list();
  walk();
  check_top_directory();
  check_pointers();
  check_free_list();
  check_streamers();
  check_objects();
  check_trees();
}

void checker::check_header() {
  const int units = _hdr.large ? 8 : 4;
  if (_hdr.units != units) {
    problem("fUnits is " + std::to_string(_hdr.units) + ", expected " + std::to_string(units) +
            " for this header layout");
  }
  if (static_cast<std::size_t>(_hdr.begin) < header_size()) {
    problem("fBEGIN=" + std::to_string(_hdr.begin) + " overlaps the " +
            std::to_string(header_size()) + "-byte header");
  }
  if (_hdr.end != _file.size()) {
    problem("fEND=" + std::to_string(_hdr.end) + " but the file has " +
            std::to_string(_file.size()) + " bytes");
  }
  if (_hdr.begin > _hdr.end) {
    problem("fBEGIN=" + std::to_string(_hdr.begin) +
            " lies after fEND=" + std::to_string(_hdr.end));
  }
  if (_hdr.uuid_version != 1) {
    warn("UUID version is " + std::to_string(_hdr.uuid_version) + ", ROOT writes 1");
  }
  if (_hdr.release() < 40000) {
    problem("fVersion=" + std::to_string(_hdr.version) +
            ": below 40000 ROOT expects directory records without the 12 reserved bytes");
  }
  if (!_hdr.large && std::max({_hdr.end, _hdr.seek_free, _hdr.seek_info}) > start_big_file) {
    problem("a header offset exceeds 2000000000 but the small header layout is used");
  }
  std::vector<std::uint8_t> pad;
  const auto gap = static_cast<std::int64_t>(_hdr.begin) - static_cast<std::int64_t>(header_size());
  if (gap > 0 &&
      _file.read_at(static_cast<std::int64_t>(header_size()), static_cast<std::size_t>(gap), pad)) {
    for (const std::uint8_t b : pad) {
      if (b != 0) {
        warn("bytes between the header fields and fBEGIN are not zero");
        break;
      }
    }
  }
}

} // namespace rootio::checking

namespace rootio {

check_report check_file(const std::string& path) { return check_file(path, read_limits{}); }

check_report check_file(const std::string& path, const read_limits& limits) {
  check_report rep;
  // looked at before it is opened: opening a FIFO would wait for a writer
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    const int stat_error = errno;
    rep.readable = false;
    const bool missing = ::stat(path.c_str(), &st) != 0;
    rep.problems.push_back(shown(path, std::string::npos) + ": cannot open (" +
                           (missing               ? std::strerror(stat_error)
                            : S_ISDIR(st.st_mode) ? "it is a folder"
                            : S_ISFIFO(st.st_mode)
                                ? "it is a FIFO, a named pipe: only regular files can be checked"
                            : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)
                                ? "it is a device: only regular files can be checked"
                                : "not a regular file") +
                           ")");
    return rep;
  }
  const reader file(path, limits);
  if (!file.ok()) {
    if (file.error().find(": cannot open (") != std::string::npos) {
      rep.readable = false; // no permission, or it changed since the stat
    }
    rep.problems.push_back(file.error());
    return rep;
  }
  checking::checker(file, rep).run();
  return rep;
}

} // namespace rootio
