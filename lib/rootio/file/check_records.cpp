// The check's walk of the records from fBEGIN to fEND: each record's key header and payload,
// the free segments record and the free segments against the gaps between records.
#include "check_parts.h"

#include "check.h"

#include "checksum.h"
#include "classes.h"
#include "registry.h"
#include "th1.h"
#include "ttree.h"
#include "ttree_check.h"

#include <algorithm>
#include <set>
#include <unistd.h>

namespace rootio::checking {

// Parses the key header at pos without judging its values, and leaves the reporting to the caller,
// which gets the reason in error. walk() uses it for each record, read_free_list() for the one
// record it needs before the walk has filled _keys.
bool checker::read_key_at(std::int64_t pos, key_info& k, std::string& error) const {
  std::vector<std::uint8_t> head;
  const std::int64_t left = _file.size() - pos;
  if (pos < 0 || left < 4) {
    error = "fewer than 4 bytes left";
    return false;
  }
  // Near the end of the file fewer bytes are left than the usual read: with 1000 left, 1000 are
  // read, not 65536.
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
bool checker::payload(const key_info& k, object_data& obj) {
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
std::string checker::own(const std::string& error) const {
  // Only a prefix at the very start is cut; a message without it is returned unchanged.
  const std::string prefix = shown(_file.path(), std::string::npos) + ": ";
  return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

// Has to run before walk(), which needs _declared to tell free segments from records. A seek
// outside the file is passed over here, since expect_record() later reports that no key starts
// there.
void checker::read_free_list() {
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
  // The payload is taken from where the header was read, whatever fSeekKey the record itself
  // holds; check_record() does the same with its copy.
  k.seek_key = _hdr.seek_free;
  if (!payload(k, obj)) {
    return;
  }
  // Set even if no segment follows, so that check_free_list() can report an empty list; while it
  // is false, that check is skipped.
  _have_free = true;
  rbuffer in(obj.buffer.data() + obj.payload_begin, obj.buffer.size() - obj.payload_begin);
  while (in.remaining() >= 10) {
    const free_segment s = read_free_segment(in);
    // A segment may need more than the 10 bytes the loop asks for; one that is cut short is not
    // kept.
    if (!in.ok()) {
      break;
    }
    _segments.push_back(s);
    if (s.last > _hdr.end) { // ROOT stops at the segment that reaches past fEND
      break;
    }
  }
  bool nonzero = false;
  // Taken before the loop, because each byte read lowers remaining().
  const std::size_t rest = in.remaining();
  for (std::size_t i = 0; i < rest; ++i) {
    const std::uint8_t b = in.u8();
    nonzero = nonzero || b != 0;
  }
  if (nonzero) {
    problem("FreeSegments at " + std::to_string(_hdr.seek_free) + ": " + std::to_string(rest) +
            " unexpected non-zero bytes after the last segment");
  }
  // The last segment is left out, as it covers the space from fEND on, not a gap between records.
  // Segments that end before they start are dropped too: following one would move the walk
  // backwards. Writing i + 1 keeps an empty list from wrapping around.
  for (std::size_t i = 0; i + 1 < _segments.size(); ++i) {
    const free_segment& s = _segments[i];
    if (s.last >= s.first && s.first >= _hdr.begin) {
      _declared[s.first] = s.last;
    }
  }
}

// Steps from fBEGIN by the sizes found in the file and stores each record under its true position.
// At every step pos moves forward or the loop ends, so damaged sizes cannot keep it running.
void checker::walk() {
  const std::int64_t end = std::min(_hdr.end, _file.size());
  std::set<std::int64_t> visited_free;
  std::int64_t pos = _hdr.begin;
  while (pos < end) {
    const auto free = _declared.find(pos);
    if (free != _declared.end()) {
      // Both ends belong to the segment: [100..149] is 50 bytes and should start with -50.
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
    // A size of 0 would leave pos where it is and repeat this step forever.
    if (nbytes == 0) {
      problem("record at " + std::to_string(pos) + ": fNbytes is 0, cannot continue the walk");
      break;
    }
    if (nbytes < 0) {
      problem("[" + std::to_string(pos) + ".." + std::to_string(pos - nbytes - 1) + "] gap of " +
              std::to_string(-static_cast<std::int64_t>(nbytes)) +
              " bytes that no free segment declares");
      // The size is negative, so subtracting it moves forward: from 200 with -50 the gap is
      // [200..249] and the walk goes on at 250.
      pos -= nbytes;
      continue;
    }
    key_info k;
    std::string error;
    if (!read_key_at(pos, k, error)) {
      problem("record at " + std::to_string(pos) + ": " + error);
      break;
    }
    // Both have to be wrong to stop here; a single mismatch is left to check_record(), and the
    // walk goes on.
    if (k.seek_key != pos && static_cast<std::size_t>(k.keylen) != k.parsed_length) {
      // Neither its position nor its length fits: the walk has lost the records' chain.
      problem("record at " + std::to_string(pos) + ": no key header there (fSeekKey=" +
              std::to_string(k.seek_key) + ", fKeylen=" + std::to_string(k.keylen) +
              "); the previous record's fNbytes is wrong, or the bytes are damaged");
      break;
    }
    check_record(pos, k, end);
    // Stored even if check_record() found problems, so that the pointers and keys lists can still
    // be matched with it.
    _keys[pos] = k;
    pos += nbytes;
  }
  if (pos > end) {
    problem("the last record ends at " + std::to_string(pos) +
            ", after fEND=" + std::to_string(_hdr.end));
  }
  // What was not visited starts inside a record or another segment, or lies beyond the point where
  // the walk stopped.
  for (const auto& d : _declared) {
    if (visited_free.count(d.first) == 0) {
      problem("free segment [" + std::to_string(d.first) + ".." + std::to_string(d.second) +
              "] does not start at a record boundary");
    }
  }
}

// Goes from the header's own values to the record's place in the file and last to its payload,
// leaving early once a later test would have nothing sound to work on. Here pos is the truth and
// fSeekKey the claim.
void checker::check_record(std::int64_t pos, key_info& k, std::int64_t end) {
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
    // Two ranges meet when each starts before the other ends: a record at 100 of 80 bytes overlaps
    // the segment [150..199], as 150 < 180 and 199 >= 100.
    if (d.first < pos + k.nbytes && d.second >= pos && d.first != pos) {
      problem(where + ": overlaps the declared free segment [" + std::to_string(d.first) + ".." +
              std::to_string(d.second) + "]");
    }
  }
  // Both cases are reported above, and such lengths describe no payload to decompress.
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
  // The last block may be shorter: 40000000 bytes are cut into 16777215, 16777215 and 6445570.
  for (std::size_t i = 0; i + 1 < obj.blocks.size(); ++i) {
    if (obj.blocks[i].plain != max_zip_block) {
      warn(where + ": " + std::to_string(obj.blocks.size()) +
           " blocks, not all but the last of 16777215 bytes (ROOT cuts payloads so)");
      // One warning for the record is enough, however many blocks differ.
      break;
    }
  }
}

void checker::check_free_list() {
  if (!_have_free) {
    return;
  }
  if (static_cast<std::int32_t>(_segments.size()) != _hdr.nfree) {
    problem("header nfree=" + std::to_string(_hdr.nfree) + " but FreeSegments lists " +
            std::to_string(_segments.size()) + " segments");
  }
  if (_segments.empty()) {
    problem("FreeSegments record holds no segment");
    // back() below needs at least one segment.
    return;
  }
  if (_segments.back().first != _hdr.end) {
    problem("the last free segment starts at " + std::to_string(_segments.back().first) +
            ", fEND is " + std::to_string(_hdr.end));
  }
  // Goes through _segments in the file's order, not _declared, which is sorted and lacks the last
  // and the reversed ones.
  for (std::size_t i = 0; i < _segments.size(); ++i) {
    const free_segment& s = _segments[i];
    const std::string range = "[" + std::to_string(s.first) + ".." + std::to_string(s.last) + "]";
    // Both sides have to agree: a last byte of 2000000000 still takes the small version,
    // 2000000001 the large one.
    if ((s.version > 1000) != (s.last > start_big_file)) {
      problem("free segment " + range + " uses version " + std::to_string(s.version) +
              ": 64-bit fields are used exactly when the last byte exceeds 2000000000");
    }
    if (s.last < s.first) {
      problem("free segment " + range + " ends before it starts");
    }
    // After [100..199] the next segment may start at 200, but not at 199.
    if (i > 0 && s.first <= _segments[i - 1].last) {
      problem("free segments [" + std::to_string(_segments[i - 1].first) + ".." +
              std::to_string(_segments[i - 1].last) + "] and " + range +
              " overlap or are unordered");
    }
  }
}

} // namespace rootio::checking
