// The structural check of a ROOT file, on top of the reader: it walks every record from fBEGIN
// to fEND and ties what the header, the directories, the keys lists and the free segments say
// to what is there.
#include "check.h"

#include "checksum.h"
#include "classes.h"
#include "free_segments.h"
#include "reader.h"
#include "registry.h"
#include "th1.h"
#include "ttree.h"
#include "ttree_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace rootio {

namespace {

constexpr std::int64_t start_big_file = 2000000000; ///< seeks beyond this need 64 bits
constexpr std::uint32_t max_zip_block = 0xFFFFFF;   ///< the largest block 3-byte sizes allow
constexpr std::uint32_t is_referenced = 0x10;       ///< TObject::kIsReferenced
constexpr std::size_t key_header_read = 65536;      ///< enough for any key header

// Classes the readers decode without a StreamerInfo entry; ROOT still writes one for most.
const std::set<std::string> built_in = {"TObject",     "TNamed",         "TString",
                                        "TList",       "THashList",      "TObjArray",
                                        "TCollection", "TSeqCollection", "TObjString"};
// Classes with custom streamers that ROOT never describes.
bool never_described(const std::string& name) {
  return name.rfind("TArray", 0) == 0 || name == "TDirectory" || name == "TDirectoryFile" ||
         name == "TFile" || name == "TKey";
}

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", v);
  return buf;
}

// A name from the file in quotes, with bytes that do not print as \xNN and long ones cut.
std::string quoted(const std::string& s) {
  constexpr std::size_t longest = 60;
  std::string q = "'";
  for (std::size_t i = 0; i < s.size() && i < longest; ++i) {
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

class checker {
public:
  checker(const reader& file, check_report& rep) : _file(file), _hdr(file.header()), _rep(rep) {}

  void run() {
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

private:
  void problem(const std::string& s) {
    if (std::find(_rep.problems.begin(), _rep.problems.end(), s) == _rep.problems.end()) {
      _rep.problems.push_back(s);
    }
  }
  void warn(const std::string& s) { _rep.warnings.push_back(s); }

  std::size_t header_size() const { return _hdr.large ? 75 : 63; }

  // -- the header ------------------------------------------------------------------------
  void check_header() {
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
    const auto gap =
        static_cast<std::int64_t>(_hdr.begin) - static_cast<std::int64_t>(header_size());
    if (gap > 0 && _file.read_at(static_cast<std::int64_t>(header_size()),
                                 static_cast<std::size_t>(gap), pad)) {
      for (const std::uint8_t b : pad) {
        if (b != 0) {
          warn("bytes between the header fields and fBEGIN are not zero");
          break;
        }
      }
    }
  }

  // -- records ---------------------------------------------------------------------------
  bool read_key_at(std::int64_t pos, key_info& k, std::string& error) const {
    std::vector<std::uint8_t> head;
    const std::int64_t left = _file.size() - pos;
    if (pos < 0 || left < 4) {
      error = "fewer than 4 bytes left";
      return false;
    }
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, key_header_read));
    if (!_file.read_at(pos, n, head)) {
      error = "cannot be read";
      return false;
    }
    rbuffer in(head);
    read_key_header(in, k);
    if (!in.ok()) {
      error = in.error();
      return false;
    }
    take_basket_fields(in, k);
    return true;
  }

  // The record of k, its payload decompressed; false (and a problem) when that fails.
  bool payload(const key_info& k, object_data& obj) {
    std::string error;
    // a histogram's payload starts with its byte count: checked before all of it is inflated
    const class_model* model = find_model(k.class_name);
    if (!_file.read_object(k, obj, error, model != nullptr && model->read != nullptr)) {
      problem(own(error));
      return false;
    }
    return true;
  }

  // A reader's message without the file's name in front: the report is about this file.
  std::string own(const std::string& error) const {
    const std::string prefix = shown(_file.path(), std::string::npos) + ": ";
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
  }

  void read_free_list() {
    if (_hdr.seek_free <= 0 || _hdr.seek_free >= _file.size()) {
      return;
    }
    std::string error;
    key_info k;
    object_data obj;
    if (!read_key_at(_hdr.seek_free, k, error)) {
      problem("FreeSegments record at fSeekFree=" + std::to_string(_hdr.seek_free) + ": " + error);
      return;
    }
    k.seek_key = _hdr.seek_free;
    if (!payload(k, obj)) {
      return;
    }
    _have_free = true;
    rbuffer in(obj.buffer.data() + obj.payload_begin, obj.buffer.size() - obj.payload_begin);
    while (in.remaining() >= 10) {
      const free_segment s = read_free_segment(in);
      if (!in.ok()) {
        break;
      }
      _segments.push_back(s);
      if (s.last > _hdr.end) { // ROOT stops at the segment that reaches past fEND
        break;
      }
    }
    bool nonzero = false;
    const std::size_t rest = in.remaining();
    for (std::size_t i = 0; i < rest; ++i) {
      const std::uint8_t b = in.u8();
      nonzero = nonzero || b != 0;
    }
    if (nonzero) {
      problem("FreeSegments at " + std::to_string(_hdr.seek_free) + ": " + std::to_string(rest) +
              " unexpected non-zero bytes after the last segment");
    }
    for (std::size_t i = 0; i + 1 < _segments.size(); ++i) {
      const free_segment& s = _segments[i];
      if (s.last >= s.first && s.first >= _hdr.begin) {
        _declared[s.first] = s.last;
      }
    }
  }

  void walk() {
    const std::int64_t end = std::min(_hdr.end, _file.size());
    std::set<std::int64_t> visited_free;
    std::int64_t pos = _hdr.begin;
    while (pos < end) {
      const auto free = _declared.find(pos);
      if (free != _declared.end()) {
        const std::int64_t size = free->second - pos + 1;
        std::vector<std::uint8_t> mark;
        if (_file.read_at(pos, 4, mark)) {
          rbuffer in(mark);
          const std::int32_t marker = in.i32();
          if (marker != -size) {
            warn("free segment [" + std::to_string(pos) + ".." + std::to_string(free->second) +
                 "] does not start with -" + std::to_string(size) + " (found " +
                 std::to_string(marker) + ")");
          }
        }
        visited_free.insert(pos);
        pos = free->second + 1;
        continue;
      }
      std::vector<std::uint8_t> four;
      if (pos + 4 > _file.size() || !_file.read_at(pos, 4, four)) {
        problem("record at " + std::to_string(pos) + ": fewer than 4 bytes left");
        break;
      }
      rbuffer in(four);
      const std::int32_t nbytes = in.i32();
      if (nbytes == 0) {
        problem("record at " + std::to_string(pos) + ": fNbytes is 0, cannot continue the walk");
        break;
      }
      if (nbytes < 0) {
        problem("[" + std::to_string(pos) + ".." + std::to_string(pos - nbytes - 1) + "] gap of " +
                std::to_string(-static_cast<std::int64_t>(nbytes)) +
                " bytes that no free segment declares");
        pos -= nbytes;
        continue;
      }
      key_info k;
      std::string error;
      if (!read_key_at(pos, k, error)) {
        problem("record at " + std::to_string(pos) + ": " + error);
        break;
      }
      if (k.seek_key != pos && static_cast<std::size_t>(k.keylen) != k.parsed_length) {
        // Neither its position nor its length fits: the walk has lost the records' chain.
        problem("record at " + std::to_string(pos) + ": no key header there (fSeekKey=" +
                std::to_string(k.seek_key) + ", fKeylen=" + std::to_string(k.keylen) +
                "); the previous record's fNbytes is wrong, or the bytes are damaged");
        break;
      }
      check_record(pos, k, end);
      _keys[pos] = k;
      pos += nbytes;
    }
    if (pos > end) {
      problem("the last record ends at " + std::to_string(pos) +
              ", after fEND=" + std::to_string(_hdr.end));
    }
    for (const auto& d : _declared) {
      if (visited_free.count(d.first) == 0) {
        problem("free segment [" + std::to_string(d.first) + ".." + std::to_string(d.second) +
                "] does not start at a record boundary");
      }
    }
  }

  void check_record(std::int64_t pos, key_info& k, std::int64_t end) {
    const std::string where = "key " + quoted(k.name) + " at " + std::to_string(pos);
    if (static_cast<std::size_t>(k.keylen) != k.parsed_length) {
      warn(where + ": fKeylen=" + std::to_string(k.keylen) + " but the header fields take " +
           std::to_string(k.parsed_length) + " bytes (readers take the payload from fKeylen on)");
    }
    if (k.version != 4 && k.version != 1004) {
      warn(where + ": key version " + std::to_string(k.version) +
           " (ROOT writes 4, or 1004 past 2 GB)");
    }
    if (k.version < 1000 && pos > start_big_file) {
      problem(where + ": key beyond 2000000000 must use version 1004 (64-bit seeks)");
    }
    if (k.nbytes < k.keylen) {
      problem(where + ": fNbytes=" + std::to_string(k.nbytes) +
              " is smaller than fKeylen=" + std::to_string(k.keylen));
    }
    if (k.objlen < 0) {
      problem(where + ": negative fObjlen");
    }
    if (k.cycle <= 0 && k.class_name != "TBasket") { // ROOT numbers baskets from 0
      warn(where + ": cycle " + std::to_string(k.cycle) + " (ROOT numbers cycles from 1)");
    }
    if (k.datime == 0) {
      warn(where + ": fDatime is 0 (ROOT stores the write time, or 1 in reproducible mode)");
    }
    if (k.seek_key != pos) {
      problem(where + ": fSeekKey=" + std::to_string(k.seek_key) + " but the record starts at " +
              std::to_string(pos));
    }
    if (pos + k.nbytes > end) {
      problem(where + ": fNbytes=" + std::to_string(k.nbytes) +
              " runs past fEND=" + std::to_string(_hdr.end));
      return;
    }
    for (const auto& d : _declared) {
      if (d.first < pos + k.nbytes && d.second >= pos && d.first != pos) {
        problem(where + ": overlaps the declared free segment [" + std::to_string(d.first) + ".." +
                std::to_string(d.second) + "]");
      }
    }
    if (k.nbytes < k.keylen || k.objlen < 0) {
      return;
    }
    // The payload must decompress, block by block, to exactly fObjlen bytes.
    key_info at = k;
    at.seek_key = pos;
    object_data obj;
    if (!payload(at, obj)) {
      return;
    }
    for (std::size_t i = 0; i + 1 < obj.blocks.size(); ++i) {
      if (obj.blocks[i].plain != max_zip_block) {
        warn(where + ": " + std::to_string(obj.blocks.size()) +
             " blocks, not all but the last of 16777215 bytes (ROOT cuts payloads so)");
        break;
      }
    }
  }

  // -- directories and the records the header points at -----------------------------------
  void check_top_directory() {
    const auto it = _keys.find(_hdr.begin);
    _special[_hdr.begin] = "directory";
    if (it == _keys.end()) {
      problem("no key at fBEGIN=" + std::to_string(_hdr.begin));
      return;
    }
    const key_info& top = it->second;
    if (top.class_name != "TFile") {
      (top.is_directory() ? _rep.warnings : _rep.problems)
          .push_back("the key at fBEGIN has class " + quoted(top.class_name) +
                     ", ROOT writes 'TFile'");
    }
    if (top.compressed()) {
      problem("the directory record is compressed; ROOT stores it raw and readers expect that");
    }
    if (top.seek_pdir != 0) {
      problem("the key at fBEGIN has fSeekPdir=" + std::to_string(top.seek_pdir) + ", expected 0");
    }
    object_data obj;
    if (!payload(top, obj)) {
      return;
    }
    rbuffer in(obj.buffer.data() + obj.payload_begin, obj.buffer.size() - obj.payload_begin);
    const std::string name = in.string();
    const std::string title = in.string();
    const auto named = static_cast<std::int32_t>(in.pos());
    if (name != top.name || title != top.title) {
      warn("the directory's TNamed differs from its key's name/title");
    }
    if (_hdr.nbytes_name != top.keylen + named) {
      problem("header fNbytesName=" + std::to_string(_hdr.nbytes_name) +
              " but fKeylen+TNamed = " + std::to_string(top.keylen) + "+" + std::to_string(named) +
              " = " + std::to_string(top.keylen + named));
    }
    directory_fields fields;
    const std::int16_t version = read_directory_fields(in, fields);
    const bool large = version > big_directory_version;
    const std::int32_t nbytes_name = fields.nbytes_name;
    const std::int64_t seek_dir = fields.seek_dir;
    const std::int64_t seek_parent = fields.seek_parent;
    const uuid id = read_uuid(in);
    if (!in.ok()) {
      problem("top directory: " + in.error());
      return;
    }
    std::size_t tail = 0;
    bool tail_zero = true;
    while (in.remaining() > 0) {
      const std::uint8_t b = in.u8();
      tail_zero = tail_zero && b == 0;
      ++tail;
    }
    if (version % 1000 != 5) {
      warn("directory version " + std::to_string(version) + " (ROOT 6 writes 5, or 1005)");
    }
    if (nbytes_name != _hdr.nbytes_name) {
      problem("directory fNbytesName=" + std::to_string(nbytes_name) +
              " differs from the header's " + std::to_string(_hdr.nbytes_name));
    }
    if (seek_dir != _hdr.begin) {
      problem("directory fSeekDir=" + std::to_string(seek_dir) +
              ", expected fBEGIN=" + std::to_string(_hdr.begin));
    }
    if (seek_parent != 0) {
      problem("top directory fSeekParent=" + std::to_string(seek_parent) + ", expected 0");
    }
    if (!large && tail < 12) {
      warn("small-file directory record lacks the 12 reserved bytes ROOT writes");
    }
    if (!tail_zero) {
      warn("bytes after the directory UUID are not zero");
    }
    if (!std::equal(id.bytes.begin(), id.bytes.end(), _hdr.uuid.begin())) {
      warn("the directory's UUID differs from the file header's (ROOT writes the same one)");
    }
  }

  const key_info* expect_record(std::int64_t seek, std::int64_t nbytes, const std::string& what,
                                const std::string& class_name, const std::string* name, bool raw,
                                std::int64_t pdir) {
    if (seek == 0) {
      problem(what + ": seek is 0 (record missing)");
      return nullptr;
    }
    const auto it = _keys.find(seek);
    if (it == _keys.end()) {
      problem(what + ": no key starts at " + std::to_string(seek));
      return nullptr;
    }
    const key_info& k = it->second;
    if (nbytes != k.nbytes) {
      problem(what + ": the pointer says " + std::to_string(nbytes) + " bytes, the key at " +
              std::to_string(seek) + " has fNbytes=" + std::to_string(k.nbytes));
    }
    if (!class_name.empty() && k.class_name != class_name) {
      const bool tolerated = class_name == "TFile" && k.is_directory();
      (tolerated ? _rep.warnings : _rep.problems)
          .push_back(what + ": key at " + std::to_string(seek) + " has class " +
                     quoted(k.class_name) + ", ROOT writes " + quoted(class_name));
    }
    if (name != nullptr && k.name != *name) {
      warn(what + ": key at " + std::to_string(seek) + " is named " + quoted(k.name) +
           ", ROOT writes " + quoted(*name));
    }
    if (raw && k.compressed()) {
      problem(what + ": record is compressed; ROOT stores it raw and readers fail otherwise");
    }
    if (k.seek_pdir != pdir) {
      problem(what + ": key at " + std::to_string(seek) + " has fSeekPdir=" +
              std::to_string(k.seek_pdir) + ", expected " + std::to_string(pdir));
    }
    _special[seek] = what;
    return &k;
  }

  void check_pointers() {
    const auto top = _keys.find(_hdr.begin);
    const std::string* top_name = top == _keys.end() ? nullptr : &top->second.name;
    const std::string info_name = "StreamerInfo";
    expect_record(_hdr.seek_info, _hdr.nbytes_info, "StreamerInfo (fSeekInfo)", "TList", &info_name,
                  false, _hdr.begin);
    expect_record(_hdr.seek_free, _hdr.nbytes_free, "FreeSegments (fSeekFree)", "TFile", top_name,
                  true, _hdr.begin);
    check_directory(_file.top(), "", _hdr.begin, top_name);
    for (const auto& k : _keys) {
      // a tree's baskets are found through its branches, not through a keys list
      const bool basket = k.second.class_name == "TBasket";
      if (_special.count(k.first) == 0 && _listed.count(k.first) == 0 && !basket) {
        problem("key " + quoted(k.second.name) + " (" + k.second.class_name + ") at " +
                std::to_string(k.first) + " is not in a keys list and not named by the header");
      }
    }
  }

  // A directory's keys list, its entries against the records, then its subdirectories.
  void check_directory(const directory_listing& dir, const std::string& path, std::int64_t seek_dir,
                       const std::string* record_name) {
    const std::string label = path.empty() ? "" : " of " + path;
    if (!dir.error.empty()) {
      return; // among the parts the reader skipped
    }
    if (dir.seek_dir != seek_dir) {
      problem("directory" + label + ": fSeekDir=" + std::to_string(dir.seek_dir) +
              ", its record is at " + std::to_string(seek_dir));
    }
    const key_info* keys_key =
        expect_record(dir.seek_keys, dir.nbytes_keys, "KeysList" + label,
                      path.empty() ? "TFile" : "", record_name, true, seek_dir);
    if (keys_key != nullptr) {
      check_keys_record(*keys_key, dir, label);
    }
    std::set<std::pair<std::string, int>> seen;
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
      const key_info& e = dir.entries[i];
      const std::string where =
          "KeysList" + label + " entry " + std::to_string(i) + " (" + quoted(e.name) + ")";
      if (static_cast<std::size_t>(e.keylen) != e.parsed_length) {
        warn(where + ": fKeylen=" + std::to_string(e.keylen) + " but its fields take " +
             std::to_string(e.parsed_length) +
             " bytes (ROOT and uproot take the key's header from its record)");
      }
      if (!seen.insert({e.name, e.cycle}).second) {
        problem(where + ": the same name and cycle as an earlier entry");
      }
      if (e.seek_pdir != seek_dir) {
        problem(where + ": fSeekPdir=" + std::to_string(e.seek_pdir) + ", expected " +
                std::to_string(seek_dir));
      }
      const auto it = _keys.find(e.seek_key);
      if (it == _keys.end()) {
        problem(where + ": no record starts at fSeekKey=" + std::to_string(e.seek_key));
        continue;
      }
      const auto special = _special.find(e.seek_key);
      if (special != _special.end()) {
        problem(where + ": points at the " + special->second + " record");
        continue;
      }
      _listed.insert(e.seek_key);
      const key_info& r = it->second;
      const auto field = [&](const char* f, const std::string& listed, const std::string& rec) {
        if (listed != rec) {
          problem(where + ": " + f + "=" + listed + " but the record's header has " + rec);
        }
      };
      field("fNbytes", std::to_string(e.nbytes), std::to_string(r.nbytes));
      field("fVersion", std::to_string(e.version), std::to_string(r.version));
      field("fObjlen", std::to_string(e.objlen), std::to_string(r.objlen));
      field("fDatime", std::to_string(e.datime), std::to_string(r.datime));
      if (e.keylen != r.keylen) {
        warn(where + ": fKeylen=" + std::to_string(e.keylen) + " but the record's header has " +
             std::to_string(r.keylen) + " (readers take the record's)");
      }
      field("fCycle", std::to_string(e.cycle), std::to_string(r.cycle));
      field("fSeekPdir", std::to_string(e.seek_pdir), std::to_string(r.seek_pdir));
      field("fClassName", quoted(e.class_name), quoted(r.class_name));
      field("fName", quoted(e.name), quoted(r.name));
      field("fTitle", quoted(e.title), quoted(r.title));
    }
    for (const key_info& k : dir.keys) {
      if (!k.is_directory()) {
        _objects.push_back(&k);
      }
    }
    for (const directory_listing& sub : dir.subdirs) {
      const std::string sub_path = path.empty() ? sub.key.name : path + "/" + sub.key.name;
      // ROOT writes the top directory's seek at every depth, uproot the mother's
      if (sub.error.empty() && sub.seek_parent != seek_dir && sub.seek_parent != _hdr.begin) {
        problem("directory " + sub_path + ": fSeekParent=" + std::to_string(sub.seek_parent) +
                ", expected " + std::to_string(seek_dir));
      }
      check_directory(sub, sub_path, sub.key.seek_key, &sub.key.name);
    }
  }

  // The keys list record holds the key count and the listed headers, nothing more.
  void check_keys_record(const key_info& k, const directory_listing& dir,
                         const std::string& label) {
    object_data obj;
    if (!payload(k, obj)) {
      return;
    }
    std::size_t used = 4;
    for (const key_info& e : dir.entries) {
      used += e.parsed_length;
    }
    const std::size_t size = obj.buffer.size() - obj.payload_begin;
    if (used > size) {
      problem("KeysList" + label + ": its entries take " + std::to_string(used) +
              " bytes, the record holds " + std::to_string(size));
      return;
    }
    bool zero = true;
    for (std::size_t i = obj.payload_begin + used; i < obj.buffer.size(); ++i) {
      zero = zero && obj.buffer[i] == 0;
    }
    const std::size_t extra = size - used;
    if (extra == 0 || (extra == 8 && k.version > 1000)) {
      return;
    }
    if (zero) {
      warn("KeysList" + label + ": " + std::to_string(extra) +
           " zero bytes after the entries (space reserved for more keys)");
    } else {
      problem("KeysList" + label + ": " + std::to_string(extra) + " bytes left after " +
              std::to_string(dir.entries.size()) + " entries");
    }
  }

  // -- the free segments -----------------------------------------------------------------
  void check_free_list() {
    if (!_have_free) {
      return;
    }
    if (static_cast<std::int32_t>(_segments.size()) != _hdr.nfree) {
      problem("header nfree=" + std::to_string(_hdr.nfree) + " but FreeSegments lists " +
              std::to_string(_segments.size()) + " segments");
    }
    if (_segments.empty()) {
      problem("FreeSegments record holds no segment");
      return;
    }
    if (_segments.back().first != _hdr.end) {
      problem("the last free segment starts at " + std::to_string(_segments.back().first) +
              ", fEND is " + std::to_string(_hdr.end));
    }
    for (std::size_t i = 0; i < _segments.size(); ++i) {
      const free_segment& s = _segments[i];
      const std::string range = "[" + std::to_string(s.first) + ".." + std::to_string(s.last) + "]";
      if ((s.version > 1000) != (s.last > start_big_file)) {
        problem("free segment " + range + " uses version " + std::to_string(s.version) +
                ": 64-bit fields are used exactly when the last byte exceeds 2000000000");
      }
      if (s.last < s.first) {
        problem("free segment " + range + " ends before it starts");
      }
      if (i > 0 && s.first <= _segments[i - 1].last) {
        problem("free segments [" + std::to_string(_segments[i - 1].first) + ".." +
                std::to_string(_segments[i - 1].last) + "] and " + range +
                " overlap or are unordered");
      }
    }
  }

  // -- the StreamerInfo record -------------------------------------------------------------
  void check_streamers() {
    if (!_file.has_streamer_info()) {
      return;
    }
    std::string error;
    if (!_file.read_streamers(_infos, error)) {
      problem(own(error));
      return;
    }
    _infos_read = true;
    std::set<std::pair<std::string, std::int32_t>> seen;
    for (const class_info& c : _infos.classes) {
      const std::string where =
          "StreamerInfo of " + c.name + " version " + std::to_string(c.version);
      if (!seen.insert({c.name, c.version}).second) {
        warn("two StreamerInfo entries for " + c.name + " version " + std::to_string(c.version));
      }
      const root_class* known = find_root_class(c.name.c_str());
      if (known != nullptr && c.version == known->version && c.checksum != known->checksum) {
        problem(where + ": checksum " + hex(c.checksum) + ", ROOT's is " + hex(known->checksum) +
                " (ROOT warns about a checksum clash when it reads such a file)");
      }
      const std::uint32_t again = class_checksum(c);
      if (again != c.checksum) {
        warn(where + ": its elements give checksum " + hex(again) + ", not the recorded " +
             hex(c.checksum));
      }
      for (const element_info& e : c.elements) {
        if (e.element_class == "TStreamerBasicType") {
          if (const basic_type* b = find_basic_type(e.type_name)) {
            // a fixed array adds 20 to the code; an int may be a counter (6), an unsigned int
            // fBits (15), and older releases wrote bool as unsigned char (11)
            const int code = e.array_length > 0 ? e.type - 20 : e.type;
            const bool type_ok = code == b->type || (b->type == 3 && code == 6) ||
                                 (b->type == 13 && code == 15) || (b->type == 18 && code == 11);
            if (!type_ok) {
              problem(where + ": " + e.name + " has fType " + std::to_string(e.type) +
                      " for type " + e.type_name);
            }
            // long is 4 bytes where a 32-bit machine wrote the file
            const bool platform = b->type == 4 || b->type == 14;
            const std::int32_t size = b->size * (e.array_length > 0 ? e.array_length : 1);
            if (e.size != size && !platform) {
              problem(where + ": " + e.name + " has fSize " + std::to_string(e.size) + ", " +
                      e.type_name + " takes " + std::to_string(size));
            }
          }
        }
        if (e.element_class == "TStreamerBase" && _infos.describes(e.name) && e.base_version >= 0) {
          const class_info* base = _infos.find(e.name, e.base_version);
          if (base == nullptr) {
            problem(where + ": base " + e.name + " recorded as version " +
                    std::to_string(e.base_version) + ", which the StreamerInfo does not describe");
          } else if (e.max_index[1] != 0 && // 0 before ROOT 5.34/19
                     static_cast<std::uint32_t>(e.max_index[1]) != base->checksum) {
            problem(where + ": base " + e.name + " recorded with checksum " +
                    hex(static_cast<std::uint32_t>(e.max_index[1])) + ", its StreamerInfo has " +
                    hex(base->checksum));
          }
        }
      }
    }
  }

  // Every class an object is made of, its bases and the objects it holds, should be described
  // (not the classes it points to: a null pointer writes nothing). Missing bases and missing
  // histogram classes are problems, since readers decode those through the StreamerInfo.
  void check_coverage(const std::string& name, std::int32_t version, const std::string& needed_by,
                      bool base, std::set<std::string>& done) {
    if (!done.insert(name).second || never_described(name)) {
      return;
    }
    const class_info* c = version >= 0 ? _infos.find(name, version) : nullptr;
    if (c == nullptr) {
      for (const class_info& any : _infos.classes) {
        if (any.name == name) {
          c = &any;
          break;
        }
      }
    }
    if (c == nullptr) {
      const class_model* model = find_model(name);
      const bool needed = base || (model != nullptr && model->needs_description);
      const std::string what = "no StreamerInfo for " + name + needed_by;
      if (built_in.count(name) != 0) {
        warn(what + " (ROOT writes one; readers know the class)");
      } else if (needed) {
        problem(what + ": readers that decode through the StreamerInfo cannot read it");
      } else {
        warn(what + " (readers that decode through the StreamerInfo cannot read it)");
      }
      return;
    }
    for (const element_info& e : c->elements) {
      const bool is_base = e.element_class == "TStreamerBase";
      const bool held = e.type == 61 || e.type == 62; // kObject, kAny
      if (is_base || held) {
        check_coverage(is_base ? e.name : e.type_name, is_base ? e.base_version : -1,
                       ", needed by " + name, is_base, done);
      }
    }
  }

  // -- the objects the keys lists name -----------------------------------------------------
  void check_objects() {
    if (_objects.empty()) {
      return;
    }
    if (!_file.has_streamer_info()) {
      problem("the objects need a StreamerInfo record, but the header has fSeekInfo=0");
      return;
    }
    std::set<std::string> done;
    for (const key_info* k : _objects) {
      check_coverage(k->class_name, -1, ", the class of " + quoted(k->name), false, done);
      const class_model* model = find_model(k->class_name);
      if (model == nullptr || model->read == nullptr) {
        continue;
      }
      const std::string where = "object " + quoted(k->name);
      histogram h;
      std::string error;
      if (!_file.read_histogram(*k, h, error)) {
        problem(own(error));
        continue;
      }
      if (h.bits & is_referenced) {
        problem(where + ": kIsReferenced (0x10) is set in fBits; uproot cannot read it");
      }
      // fitted functions (TF1 entries this library decodes) are what the list is for
      if (h.nfunctions > static_cast<std::int32_t>(h.functions.size())) {
        warn(where + ": fFunctions holds entries other than fitted TF1s");
      }
      if (h.name != k->name) {
        warn(where + ": object name " + quoted(h.name) + " differs from the key name");
      }
      if (h.title != k->title) {
        warn(where + ": object title differs from the key title");
      }
      if (!_infos_read) {
        continue;
      }
      const std::pair<std::string, std::int16_t> used[] = {
          {h.class_name, h.class_version}, {"TH1", h.th1_version}, {"TAxis", h.xaxis.version}};
      for (const auto& u : used) {
        if (_infos.describes(u.first) && _infos.find(u.first, u.second) == nullptr) {
          problem(where + ": carries " + u.first + " version " + std::to_string(u.second) +
                  ", which the StreamerInfo does not describe (readers look classes up by "
                  "version)");
        }
      }
    }
  }

  // -- trees: their baskets, found through their branches ---------------------------------
  void check_trees() {
    std::set<std::int64_t> claimed;
    std::set<std::string> unfollowed; ///< trees whose baskets are not followed
    for (const key_info* k : _objects) {
      if (is_tree_class(k->class_name)) {
        tree_findings f = check_tree(_file, *k, _keys);
        if (!f.followed) {
          unfollowed.insert(k->name);
        }
        for (const std::string& p : f.problems) {
          problem(p);
        }
        _rep.warnings.insert(_rep.warnings.end(), f.warnings.begin(), f.warnings.end());
        claimed.insert(f.baskets.begin(), f.baskets.end());
      }
    }
    for (const auto& k : _keys) {
      if (k.second.class_name == "TBasket" && claimed.count(k.first) == 0 &&
          unfollowed.count(k.second.title) == 0) {
        warn("basket " + quoted(k.second.name) + " of tree " + quoted(k.second.title) + " at " +
             std::to_string(k.first) + ": no branch of a listed tree names it");
      }
    }
  }

  const reader& _file;
  const file_header& _hdr;
  check_report& _rep;
  bool _have_free = false;
  std::vector<free_segment> _segments;
  std::map<std::int64_t, std::int64_t> _declared; ///< free segments before fEND: first, last
  std::map<std::int64_t, key_info> _keys;         ///< the records found by the walk
  std::map<std::int64_t, std::string> _special;   ///< records the header or a directory names
  std::set<std::int64_t> _listed;                 ///< records a keys list names
  std::vector<const key_info*> _objects;          ///< listed keys that are not directories
  streamer_list _infos;
  bool _infos_read = false;
};

} // namespace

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
  checker(file, rep).run();
  return rep;
}

} // namespace rootio
