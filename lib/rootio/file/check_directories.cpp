// The check of the directories: the top directory and the records the header points at, and
// every keys list with its entries against the records they name, level by level.
#include "check_parts.h"

#include "check.h"

#include "checksum.h"
#include "classes.h"
#include "registry.h"
#include "th1.h"
#include "ttree.h"
#include "ttree_check.h"

#include <set>

namespace rootio::checking {

// Ties the file header to the directory record at fBEGIN, using the key that walk() stored in
// _keys, so walk() has to run first. The payload is read in its stored order: name and title,
// directory fields, UUID, then whatever is left. The keys list is not looked at here:
// check_pointers() starts that descent, and relies on the mark this method leaves in _special.
void checker::check_top_directory() {
  const auto it = _keys.find(_hdr.begin);
  // Marked before the lookup, so the record at fBEGIN is known as the directory even when a later
  // test returns early. check_pointers() then does not call it unlisted, and a keys list entry
  // that points at it is a problem.
  _special[_hdr.begin] = "directory";
  if (it == _keys.end()) {
    problem("no key at fBEGIN=" + std::to_string(_hdr.begin));
    return;
  }
  const key_info& top = it->second;
  // Another directory class is only a warning; a class that is no directory at all is a problem.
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
  // The reader starts at the payload, so its position after the two strings is the size of the
  // TNamed. With fKeylen 40 and 8 bytes of strings, fNbytesName has to be 48.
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
  // One test covers the directory fields and the UUID: when the record is too short, the
  // comparisons below would work on values that were never read.
  if (!in.ok()) {
    problem("top directory: " + in.error());
    return;
  }
  // Drains the rest of the payload, counting the bytes and noting whether one is not zero. The
  // count matters only for the small layout, the zero test for both.
  std::size_t tail = 0;
  bool tail_zero = true;
  while (in.remaining() > 0) {
    const std::uint8_t b = in.u8();
    tail_zero = tail_zero && b == 0;
    ++tail;
  }
  // The large layout adds 1000 to the version, so the remainder treats both alike: 1005 % 1000 and
  // 5 % 1000 are both 5.
  if (version % 1000 != 5) {
    warn("directory version " + std::to_string(version) + " (ROOT 6 writes 5, or 1005)");
  }
  if (nbytes_name != _hdr.nbytes_name) {
    problem("directory fNbytesName=" + std::to_string(nbytes_name) + " differs from the header's " +
            std::to_string(_hdr.nbytes_name));
  }
  if (seek_dir != _hdr.begin) {
    problem("directory fSeekDir=" + std::to_string(seek_dir) +
            ", expected fBEGIN=" + std::to_string(_hdr.begin));
  }
  // The top directory has no mother, so its parent seek is 0; check_directory() compares the seeks
  // of the subdirectories.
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

// Finds the record that a pointer names among those of the walk and compares it with what the
// pointer promises. Null comes back only when the seek is 0 or no record starts there; after a
// mismatch the record is still returned, so the caller can go on to its contents. An empty
// class_name or a null name leaves out that comparison.
const key_info* checker::expect_record(std::int64_t seek, std::int64_t nbytes,
                                       const std::string& what, const std::string& class_name,
                                       const std::string* name, bool raw, std::int64_t pdir) {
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
    // Where 'TFile' is expected, another directory class is tolerated with a warning.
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
    problem(what + ": key at " + std::to_string(seek) +
            " has fSeekPdir=" + std::to_string(k.seek_pdir) + ", expected " + std::to_string(pdir));
  }
  // Remembered under its description, which check_directory() puts into its message when a keys
  // list entry points here. It also keeps the record out of the unlisted keys in check_pointers().
  _special[seek] = what;
  return &k;
}

// The order counts: the StreamerInfo and FreeSegments records enter _special before
// check_directory() tests entries against it, and the loop over _keys comes last, because _listed
// is complete only after the descent through the subdirectories.
void checker::check_pointers() {
  const auto top = _keys.find(_hdr.begin);
  // Without a key at fBEGIN there is no name to expect, and the null pointer turns the name
  // comparisons off; check_top_directory() has already reported the missing key.
  const std::string* top_name = top == _keys.end() ? nullptr : &top->second.name;
  const std::string info_name = "StreamerInfo";
  // Only this record may be compressed (raw is false); the free segments and the keys lists have
  // to be stored raw.
  expect_record(_hdr.seek_info, _hdr.nbytes_info, "StreamerInfo (fSeekInfo)", "TList", &info_name,
                false, _hdr.begin);
  expect_record(_hdr.seek_free, _hdr.nbytes_free, "FreeSegments (fSeekFree)", "TFile", top_name,
                true, _hdr.begin);
  check_directory(_file.top(), "", _hdr.begin, top_name);
  for (const auto& k : _keys) {
    // a tree's baskets are found through its branches, not through a keys list
    const bool basket = k.second.class_name == "TBasket";
    // A record has to be reached in one of three ways: named by a header or directory, listed as
    // an entry, or, for a basket, through a branch, which check_trees() looks into.
    if (_special.count(k.first) == 0 && _listed.count(k.first) == 0 && !basket) {
      problem("key " + quoted(k.second.name) + " (" + k.second.class_name + ") at " +
              std::to_string(k.first) + " is not in a keys list and not named by the header");
    }
  }
}

// A directory's keys list, its entries against the records, then its subdirectories.
void checker::check_directory(const directory_listing& dir, const std::string& path,
                              std::int64_t seek_dir, const std::string* record_name) {
  const std::string label = path.empty() ? "" : " of " + path;
  if (!dir.error.empty()) {
    return; // among the parts the reader skipped
  }
  if (dir.seek_dir != seek_dir) {
    problem("directory" + label + ": fSeekDir=" + std::to_string(dir.seek_dir) +
            ", its record is at " + std::to_string(seek_dir));
  }
  // Only the top directory's list has a class to expect; for a subdirectory the empty string skips
  // that test. The entries below are checked even when this record is not found.
  const key_info* keys_key =
      expect_record(dir.seek_keys, dir.nbytes_keys, "KeysList" + label, path.empty() ? "TFile" : "",
                    record_name, true, seek_dir);
  if (keys_key != nullptr) {
    check_keys_record(*keys_key, dir, label);
  }
  // Name and cycle together identify an entry: cycles 1 and 2 of one name may stand side by side,
  // a second cycle 1 may not.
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
    // An entry without a record, or one that points at a special record, is left here: there is no
    // object header to compare it with, and it does not count as listed.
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
    // Counted as listed before the fields are compared, so an entry that disagrees with its record
    // does not make that record an unlisted key as well.
    _listed.insert(e.seek_key);
    const key_info& r = it->second;
    // Compares both sides as text, so numbers and quoted names share one message.
    const auto field = [&](const char* f, const std::string& listed, const std::string& rec) {
      if (listed != rec) {
        problem(where + ": " + f + "=" + listed + " but the record's header has " + rec);
      }
    };
    field("fNbytes", std::to_string(e.nbytes), std::to_string(r.nbytes));
    field("fVersion", std::to_string(e.version), std::to_string(r.version));
    field("fObjlen", std::to_string(e.objlen), std::to_string(r.objlen));
    field("fDatime", std::to_string(e.datime), std::to_string(r.datime));
    // Kept apart from the other fields because a difference here is a warning, not a problem.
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
  // These pointers lead into the reader's listing and are used later by check_objects() and
  // check_trees(), so the listing has to stay in place until run() ends.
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
    // The position of the subdirectory's record becomes the seek that its own fSeekDir, its keys
    // list, its entries and its children's fSeekParent are compared with.
    check_directory(sub, sub_path, sub.key.seek_key, &sub.key.name);
  }
}

// The keys list record holds the key count and the listed headers, nothing more.
void checker::check_keys_record(const key_info& k, const directory_listing& dir,
                                const std::string& label) {
  object_data obj;
  if (!payload(k, obj)) {
    return;
  }
  // Four bytes hold the key count, then each entry takes the length its fields parsed to, not its
  // fKeylen: entries of 50 and 60 bytes give 114.
  std::size_t used = 4;
  for (const key_info& e : dir.entries) {
    used += e.parsed_length;
  }
  const std::size_t size = obj.buffer.size() - obj.payload_begin;
  if (used > size) {
    problem("KeysList" + label + ": its entries take " + std::to_string(used) +
            " bytes, the record holds " + std::to_string(size));
    // Going on would subtract the larger size from the smaller below, and the unsigned result
    // would wrap around.
    return;
  }
  bool zero = true;
  for (std::size_t i = obj.payload_begin + used; i < obj.buffer.size(); ++i) {
    zero = zero && obj.buffer[i] == 0;
  }
  const std::size_t extra = size - used;
  // An exact fit passes, and so do 8 spare bytes under a 64-bit key version, whatever they hold.
  // Other leftovers are a warning when all zero and a problem otherwise.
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

} // namespace rootio::checking
