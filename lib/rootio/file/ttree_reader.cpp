// Reading a flat tree entry by entry.
#include "ttree_reader.h"

#include "reader.h"

#include <algorithm>

namespace rootio {

namespace {

// Streams the entries of a tree whose branches each hold one plain value, in order and row by row.
// The constructor decodes the tree's record, refuses other shapes and checks that a branch's
// basket tables cover the entries without gaps; the later steps index those tables on the strength
// of that. next() takes one value per branch out of the basket its cursor holds, and load() moves
// a cursor on to the following basket once the entry lies past the held one. A failure goes
// through fail(), which keeps the first message, and next() gives no more rows after it.
constexpr std::size_t basket_header_read = 4096; ///< more than any basket header takes

// One past the last entry of basket i: where the next one starts, and after the last one
// written, fBasketEntry[fWriteBasket] (the branch's entries when the table has no room).
std::int64_t basket_end(const tbranch_model& b, std::size_t i) {
  // With basket_entry {0, 100, 250} and two baskets written, basket 0 ends at 100 and basket 1 at
  // 250. With {0, 100} there is no slot after basket 1, so b.entries closes it.
  return i + 1 < b.basket_entry.size() ? b.basket_entry[i + 1] : b.entries;
}

} // namespace

bool read_tree_record(const reader& file, const key_info& k, const std::string& label,
                      const std::function<void(rbuffer&)>& read, std::string& error) {
  object_data obj;
  if (!file.read_object(k, obj, error)) {
    return false;
  }
  rbuffer in(obj.buffer);
  in.set_unit(" of the record");
  in.seek(obj.payload_begin);
  read(in);
  // One test after the callback is enough: a failed read leaves its error in the buffer, so read
  // need not return a status.
  if (!in.ok()) {
    error = label + ": " + in.error();
    return false;
  }
  return true;
}

ttree_reader::ttree_reader(const reader& file, const key_info& k) : _file(file) {
  _label = shown(file.path()) + ": tree '" + shown(k.name) + "'";
  std::string error;
  if (!read_tree_record(
          file, k, _label, [&](rbuffer& in) { read_ttree(in, k.class_name, _tree); }, error)) {
    fail(error);
    return;
  }
  const auto not_flat = [this](const std::string& why) {
    fail(_label + ": " + why + "; only flat trees (one value per branch) are read");
    _unsupported = true;
  };
  if (!_tree.unsupported.empty()) {
    not_flat(_tree.unsupported);
    return;
  }
  if (_tree.entries < 0) {
    fail(_label + ": negative fEntries " + std::to_string(_tree.entries));
    return;
  }
  for (const tbranch_model& b : _tree.branches) {
    const std::string where = _label + ", branch '" + shown(b.name) + "': ";
    const std::string branch = "branch '" + shown(b.name) + "' ";
    if (b.subbranches > 0) {
      not_flat(branch + "has sub-branches");
      return;
    }
    if (b.leaves.size() != 1) {
      not_flat(branch + "has " + std::to_string(b.leaves.size()) + " leaves");
      return;
    }
    // kind is null for a leaf class that is not known, so it is tested before its code is used.
    // The codes listed are those next() decodes, D through its default case; a new one has to be
    // added in both places.
    if (b.leaves[0].kind == nullptr ||
        std::string("ILFDO").find(b.leaves[0].kind->code) == std::string::npos) {
      not_flat(branch + "has a leaf of class " + shown(b.leaves[0].class_name));
      return;
    }
    if (b.leaves[0].len != 1 || b.leaves[0].has_count) {
      not_flat(branch + "holds an array");
      return;
    }
    if (!b.file_name.empty()) {
      fail(where + "its baskets are in another file, " + shown(b.file_name));
      return;
    }
    // Clamped before the cast, since a negative count would turn into a huge size_t; the test
    // below still refuses the negative value itself.
    const auto written = static_cast<std::size_t>(std::max(b.write_basket, 0));
    if (b.write_basket < 0 || b.basket_bytes.size() < written || b.basket_entry.size() < written ||
        b.basket_seek.size() < written) {
      fail(where + "fWriteBasket " + std::to_string(b.write_basket) +
           " exceeds its basket tables (fMaxBaskets " + std::to_string(b.basket_bytes.size()) +
           ")");
      return;
    }
    // the baskets must cover the entries in order: basket i holds [entry[i], entry[i + 1])
    std::int64_t expect = 0;
    // With starts {0, 100, 250}, expect goes 0, 100, 250. An empty basket (end equal to its start)
    // passes, a gap, an overlap or a falling start does not. load() relies on this when it simply
    // steps to the next basket.
    for (std::size_t i = 0; i < written; ++i) {
      const std::int64_t end = basket_end(b, i);
      if (b.basket_entry[i] != expect || end < expect) {
        fail(where + "basket " + std::to_string(i) + " holds the entries [" +
             std::to_string(b.basket_entry[i]) + ", " + std::to_string(end) +
             "), but the baskets before end at entry " + std::to_string(expect));
        return;
      }
      expect = end;
    }
    // More entries in the baskets than in the tree are accepted, because next() stops at the
    // tree's count; fewer would leave next() without a basket.
    if (expect < _tree.entries) {
      fail(where + "its " + std::to_string(written) + " baskets hold " + std::to_string(expect) +
           " entries, the tree has " + std::to_string(_tree.entries));
      return;
    }
  }
  _cursors.resize(_tree.branches.size());
}

// Indexes the tables without testing i, so the caller keeps it below fWriteBasket, as load() does.
// Nothing is decompressed here, and the sizes are compared with the tables later, in load().
bool ttree_reader::read_basket_header(std::size_t branch, std::size_t i, basket_info& out,
                                      std::string& error) const {
  const tbranch_model& b = _tree.branches[branch];
  const std::string where = _label + ", branch '" + shown(b.name) + "', basket " +
                            std::to_string(i) + " at " + std::to_string(b.basket_seek[i]);
  out = {};
  out.first = b.basket_entry[i];
  out.count = basket_end(b, i) - b.basket_entry[i];
  if (b.basket_seek[i] <= 0 || b.basket_seek[i] >= _file.size() || b.basket_bytes[i] <= 0) {
    error = where + ": no basket there (fBasketBytes " + std::to_string(b.basket_bytes[i]) +
            ", the file has " + std::to_string(_file.size()) + " bytes)";
    return false;
  }
  std::vector<std::uint8_t> head;
  // The shortest of the basket, the rest of the file and the header allowance: a 300-byte basket
  // is read as 300 bytes, a large one as 4096.
  const auto n = static_cast<std::size_t>(
      std::min<std::int64_t>({b.basket_bytes[i], _file.size() - b.basket_seek[i],
                              static_cast<std::int64_t>(basket_header_read)}));
  if (!_file.read_at(b.basket_seek[i], n, head)) {
    error = where + ": cannot read its header";
    return false;
  }
  rbuffer in(head);
  key_info k;
  read_key_header(in, k);
  tbasket_header& h = out.header;
  h.nbytes = k.nbytes;
  h.objlen = k.objlen;
  h.datime = k.datime;
  h.cycle = k.cycle;
  h.seek_key = k.seek_key;
  h.seek_pdir = k.seek_pdir;
  h.branch = k.name;
  h.tree = k.title;
  // in.ok() comes first so that a truncated key is reported as such further down, not as a record
  // of the wrong class. The class has to be known before the next call, as the fields it reads
  // exist in a TBasket only.
  if (in.ok() && k.class_name != "TBasket") {
    error = where + ": the record there is a " + shown(k.class_name) + ", not a TBasket";
    return false;
  }
  read_tbasket_fields(in, h);
  if (!in.ok()) {
    error = where + ": " + in.error();
    return false;
  }
  out.key_version = k.version;
  out.keylen = k.keylen;
  if (in.pos() != static_cast<std::size_t>(k.keylen)) {
    error = where + ": fKeylen " + std::to_string(k.keylen) +
            ", but the key and basket fields take " + std::to_string(in.pos());
    return false;
  }
  return true;
}

// The next basket of a branch, its values decompressed; checked against the branch's tables.
bool ttree_reader::load(std::size_t branch) {
  const tbranch_model& b = _tree.branches[branch];
  cursor& c = _cursors[branch];
  // Reading is strictly forward: when next() asks, the entry equals the held basket's end, and the
  // first non-empty basket after it starts exactly there.
  std::size_t i = c.loaded ? c.basket + 1 : 0;
  const auto written = static_cast<std::size_t>(b.write_basket);
  // an empty basket holds nothing: go on to the next
  basket_info info;
  while (true) {
    if (i >= written) {
      fail(_label + ", branch '" + shown(b.name) + "': no basket holds entry " +
           std::to_string(_entry));
      return false;
    }
    std::string error;
    if (!read_basket_header(branch, i, info, error)) {
      fail(error);
      return false;
    }
    if (info.count > 0) {
      break;
    }
    ++i;
  }
  const std::string where = _label + ", branch '" + shown(b.name) + "', basket " +
                            std::to_string(i) + " at " + std::to_string(b.basket_seek[i]);
  const tbasket_header& h = info.header;
  const std::int32_t size = b.leaves[0].kind->size;
  if (h.nbytes != b.basket_bytes[i]) {
    fail(where + ": fNbytes " + std::to_string(h.nbytes) + ", the branch says " +
         std::to_string(b.basket_bytes[i]));
    return false;
  }
  if (h.objlen < 0 || info.count > h.objlen / size) { // by division: count may be anything
    fail(where + ": holds " + std::to_string(h.objlen) + " bytes, too few for its " +
         std::to_string(info.count) + " entries of " + std::to_string(size) + " bytes");
    return false;
  }
  // what the branches hold at once stays within one object's cap, whatever the file claims
  std::size_t held = 0;
  // This branch's own data is left out of the sum because the new basket replaces it.
  for (const cursor& other : _cursors) {
    held += &other == &c ? 0 : other.data.size();
  }
  if (held + static_cast<std::size_t>(h.objlen) > _file.limits().max_object) {
    fail(where + ": its " + std::to_string(h.objlen) +
         " bytes would make the baskets held at once " +
         std::to_string(held + static_cast<std::size_t>(h.objlen)) + " bytes, more than the " +
         std::to_string(_file.limits().max_object) + " all branches together may take; " +
         _file.limits().raise_object_cap);
    return false;
  }
  // The key is put together again from the header just read. parsed_length is set to the full
  // fKeylen because the basket fields have been consumed too, and the position comes from the
  // branch's table, where the header was found.
  key_info k;
  k.version = info.key_version;
  k.nbytes = h.nbytes;
  k.objlen = h.objlen;
  k.keylen = static_cast<std::int16_t>(info.keylen);
  k.parsed_length = static_cast<std::size_t>(k.keylen);
  k.seek_key = b.basket_seek[i];
  k.class_name = "TBasket";
  k.name = h.branch;
  k.title = h.tree;
  object_data obj;
  std::string error;
  if (!_file.read_object(k, obj, error)) {
    fail(error);
    return false;
  }
  // Drops the key bytes in front, so that offset 0 of data is the first value of entry c.first.
  c.data.assign(obj.buffer.begin() + static_cast<std::ptrdiff_t>(obj.payload_begin),
                obj.buffer.end());
  c.basket = i;
  c.loaded = true;
  c.first = info.first;
  c.end = info.first + info.count;
  return true;
}

bool ttree_reader::next(std::vector<tree_value>& row) {
  if (!ok() || _entry >= _tree.entries) {
    return false;
  }
  row.resize(_tree.branches.size());
  for (std::size_t b = 0; b < _tree.branches.size(); ++b) {
    cursor& c = _cursors[b];
    // Entries are asked for in rising order, so only the upper end needs a test. When load() fails
    // here the row is filled in part and _entry stays where it was.
    if ((!c.loaded || _entry >= c.end) && !load(b)) {
      return false;
    }
    const leaf_kind& kind = *_tree.branches[b].leaves[0].kind;
    // For entry 105 of a basket starting at 100 with 8-byte values, at is 40. load() has compared
    // the entry count with the bytes, which keeps this inside the values.
    const auto at =
        static_cast<std::size_t>(_entry - c.first) * static_cast<std::size_t>(kind.size);
    rbuffer in(c.data.data() + at, static_cast<std::size_t>(kind.size));
    tree_value& v = row[b];
    // Only the member that suits the leaf's code is written; the other one keeps what the caller's
    // row held before.
    switch (kind.code) {
    case 'I':
      v.i = in.i32();
      break;
    case 'L':
      v.i = in.i64();
      break;
    case 'O':
      v.i = in.u8() != 0 ? 1 : 0;
      break;
    case 'F':
      v.d = static_cast<double>(in.f32());
      break;
    default:
      v.d = in.f64();
    }
  }
  ++_entry;
  return true;
}

} // namespace rootio
