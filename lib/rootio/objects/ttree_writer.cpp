// Filling a tree basket by basket.
#include "ttree_writer.h"

#include "classes.h"
#include "tbranch_element.h"
#include "tleaf_element.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace rootio {

namespace {

// The value of size bytes at p, big-endian at the end of out; bool as one byte, 0 or 1.
void put_value(std::vector<std::uint8_t>& out, const unsigned char* p, std::size_t size,
               bool boolean) {
  // Whatever nonzero byte the caller's bool holds is written as 1, and size is not looked at on
  // this path.
  if (boolean) {
    out.push_back(*p != 0 ? 1 : 0);
    return;
  }
  // The bytes are loaded into a native integer and then shifted out, so the result does not depend
  // on the machine's order. Floats travel the same way as bit patterns: 1.0f is 0x3F800000 and
  // goes out as 3F 80 00 00. memcpy also allows p to be unaligned, which packed leaves need.
  std::uint64_t v = 0;
  switch (size) {
  case 1:
    v = *p;
    break;
  case 2: {
    std::uint16_t w = 0;
    std::memcpy(&w, p, 2);
    v = w;
    break;
  }
  case 4: {
    std::uint32_t w = 0;
    std::memcpy(&w, p, 4);
    v = w;
    break;
  }
  // Every size other than 1, 2 and 4 copies 8 bytes, so a kind must have one of the sizes 1, 2, 4
  // or 8.
  default:
    std::memcpy(&v, p, 8);
  }
  // The decrement sits in the test because k is unsigned. With size 2 and v 0x0102, k runs 1, 0
  // and pushes 01, then 02.
  for (std::size_t k = size; k-- > 0;) {
    out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  }
}

// Appends four bytes, highest first. Signed values are cast by the callers and keep their two's
// complement bits.
void put_i32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int k = 3; k >= 0; --k) {
    out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  }
}

// The value of an integer leaf's kind in memory at p.
std::int64_t integer_at(const leaf_kind& kind, const unsigned char* p) {
  // The code decides how the value widens: the byte 0xFF gives -1 for 'B' but 255 for 'b'.
  switch (kind.code) {
  case 'B':
    return static_cast<signed char>(*p);
  case 'b':
    return *p;
  case 'S': {
    std::int16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
  }
  case 's': {
    std::uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
  }
  case 'I': {
    std::int32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
  }
  case 'i': {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
  }
  // Any other code is read as 8 bytes, so the caller has to rule out non-integer kinds first, as
  // count does.
  default: {
    std::int64_t v = 0;
    std::memcpy(&v, p, 8);
    return v;
  }
  }
}

// A length as TBuffer writes a string's: one byte, or 255 and four bytes from 255 on.
void put_length(std::vector<std::uint8_t>& out, std::size_t n) {
  // A length of 254 takes one byte; 300 becomes FF 00 00 01 2C.
  if (n < 255) {
    out.push_back(static_cast<std::uint8_t>(n));
  } else {
    out.push_back(255);
    put_i32(out, static_cast<std::uint32_t>(n));
  }
}

} // namespace

ttree_writer::ttree_writer(std::string name, std::string title, bool ntuple) {
  _model.name = std::move(name);
  _model.title = std::move(title);
  _model.ntuple = ntuple;
}

// The common end of the add functions. Each per-branch vector gets one element here, so index i
// means the same branch in all of them; _leaves and _counted grow by one per leaf instead. A new
// per-branch vector must be extended here too.
void ttree_writer::add(tbranch_model b, bool variable) {
  b.basket_size = std::max<std::int32_t>(b.basket_size, 100);
  b.entries = b.entry_number = _model.entries;
  b.basket_bytes.assign(first_max_baskets, 0);
  b.basket_entry.assign(first_max_baskets, 0);
  b.basket_seek.assign(first_max_baskets, 0);
  if (variable) {
    b.entry_offset_len = _model.default_entry_offset_len;
  }
  // Bytes of one entry with fixed leaves: a 4-byte int and an 8-byte double of len 3 give 4 + 24 =
  // 28. For a variable branch the sum does not decide when a basket is sent.
  std::size_t size = 0;
  _first_leaf.push_back(_leaves.size());
  for (std::size_t l = 0; l < b.leaves.size(); ++l) {
    size += static_cast<std::size_t>(b.leaves[l].len_type) *
            static_cast<std::size_t>(std::max(b.leaves[l].len, 1));
    // The branch is pushed further down, so the current size of _model.branches is the index it
    // will get.
    _leaves.emplace_back(_model.branches.size(), l);
    _counted.push_back(0);
  }
  // A header with the same branch and tree names as in store gives the key length before any
  // basket exists. Both names must therefore stay unchanged after this.
  tbasket_header h;
  h.branch = b.name;
  h.tree = _model.name;
  const auto room = b.basket_size - h.keylen();
  _model.branches.push_back(std::move(b));
  // Room for values after the key. When the key alone fills the basket the room is 0, and a fixed
  // branch then sends a basket per entry, since a send needs at least one entry waiting.
  _room.push_back(room > 0 ? static_cast<std::size_t>(room) : 0);
  _sizes.push_back(size);
  _buffers.emplace_back();
  _buffers.back().reserve(_room.back());
  _counts.push_back(0);
  _offsets.emplace_back();
  _variable.push_back(variable);
  _keylens.push_back(h.keylen());
}

void ttree_writer::add_branch(const std::string& name, const leaf_kind& kind,
                              std::int32_t basket_size) {
  tbranch_model b;
  b.name = name;
  // Outside an ntuple the title carries the type code, as in "x/F" for name x and code F.
  b.title = _model.ntuple ? name : name + "/" + kind.code;
  b.basket_size = basket_size;
  tleaf_model leaf;
  // The address is kept, so the kind must outlive the writer.
  leaf.kind = &kind;
  leaf.name = name;
  leaf.title = name;
  leaf.len_type = kind.size;
  leaf.is_unsigned = is_unsigned_code(kind.code);
  b.leaves.push_back(leaf);
  add(std::move(b), false);
}

void ttree_writer::add_leaf_branch(const std::string& name, const std::string& title,
                                   const std::vector<leaf_plan>& leaves, std::int32_t basket_size) {
  tbranch_model b;
  b.name = name;
  b.title = title;
  b.basket_size = basket_size;
  bool variable = false;
  // Offsets assume the caller's memory is packed without padding: an int followed by a double lie
  // at 0 and 4. fill_leaves reads from these places.
  std::int32_t offset = 0;
  for (const leaf_plan& s : leaves) {
    assert(s.kind != nullptr);
    tleaf_model leaf;
    leaf.kind = s.kind;
    leaf.name = s.name;
    leaf.title = s.title;
    leaf.len = s.len;
    leaf.len_type = s.kind->size;
    leaf.offset = offset;
    leaf.is_unsigned = is_unsigned_code(s.kind->code);
    if (s.count >= 0) {
      leaf.has_count = true;
      leaf.count_leaf = s.count;
      // s.count is a place in _leaves over all branches, so the count leaf's branch must have been
      // added before. Marking it is_range is also what makes count remember its value; otherwise
      // _counted would stay 0 and the array would be written empty.
      const auto [cb, cl] = _leaves[static_cast<std::size_t>(s.count)];
      _model.branches[cb].leaves[cl].is_range = true; // a count leaf keeps its maximum
      variable = true;
    } else if (s.kind->code == 'C') {
      variable = true;
    } else {
      offset += s.len * s.kind->size;
    }
    b.leaves.push_back(std::move(leaf));
  }
  // Counted arrays and strings do not advance offset, so nothing can share a branch with them.
  assert(!variable || leaves.size() == 1);
  add(std::move(b), variable);
}

void ttree_writer::add_vector_branch(const std::string& name, const leaf_kind& kind,
                                     std::int32_t basket_size, std::int32_t split_level) {
  const root_class* cls = vector_class_of(kind);
  // The kind must be one that has a vector class.
  assert(cls != nullptr);
  tbranch_model b;
  b.name = b.title = name;
  b.basket_size = basket_size;
  b.split_level = split_level;
  b.element_class = cls->name;
  b.element_checksum = cls->checksum;
  b.element_class_version = cls->version;
  b.element_type = 0;
  tleaf_model leaf;
  leaf.kind = &element_leaf_kind();
  leaf.name = leaf.title = name;
  b.leaves.push_back(leaf);
  add(std::move(b), true);
  // add summed the size from the element leaf; fill_vector uses this entry as divisor and stride,
  // so it must be the size of one value and not 0.
  _sizes.back() = static_cast<std::size_t>(kind.size); // a vector's value, for fill_vector
}

void ttree_writer::add_string_branch(const std::string& name, std::int32_t basket_size) {
  tbranch_model b;
  b.name = b.title = name;
  b.basket_size = basket_size;
  b.element_class = string_class.name;
  b.element_checksum = string_class.checksum;
  b.element_class_version = string_class.version;
  b.element_type = -1;
  tleaf_model leaf;
  leaf.kind = &element_leaf_kind();
  leaf.name = leaf.title = name;
  b.leaves.push_back(leaf);
  add(std::move(b), true);
}

// Searches in the order of adding, so the first of several leaves with one name wins. The result
// is the place that a leaf_plan's count expects, or -1.
std::int32_t ttree_writer::find_leaf(const std::string& name) const {
  for (std::size_t k = 0; k < _leaves.size(); ++k) {
    if (leaf(static_cast<std::int32_t>(k)).name == name) {
      return static_cast<std::int32_t>(k);
    }
  }
  return -1;
}

// The place is not range checked; a -1 from find_leaf must be caught before the call.
const tleaf_model& ttree_writer::leaf(std::int32_t place) const {
  const auto [b, l] = _leaves[static_cast<std::size_t>(place)];
  return _model.branches[b].leaves[l];
}

// For a branch with one leaf of fixed size: the value goes straight into the basket buffer, with
// no entry offset recorded.
void ttree_writer::set(std::size_t i, const void* value) {
  const std::size_t size = _sizes[i];
  std::vector<std::uint8_t>& buf = _buffers[i];
  // a new basket when this entry would take the record past the basket size
  if (_counts[i] > 0 && buf.size() + size > _room[i]) {
    send(i);
  }
  // values go big-endian, whatever the machine's order; bool is one byte, 0 or 1
  tleaf_model& leaf = _model.branches[i].leaves[0];
  const auto* p = static_cast<const unsigned char*>(value);
  put_value(buf, p, size, leaf.kind->code == 'O');
  // A count must be set before the arrays it sizes are filled in the same entry, because
  // fill_leaves takes the length remembered here.
  count(_first_leaf[i], leaf, p);
  ++_counts[i];
  _filled += static_cast<std::int64_t>(size);
}

void ttree_writer::fill_leaves(std::size_t i, const void* address) {
  tbranch_model& b = _model.branches[i];
  const auto* base = static_cast<const unsigned char*>(address);
  // The entry is built in a shared scratch buffer and appended whole, so a basket boundary cannot
  // fall inside it.
  _entry.clear();
  const std::size_t first = _first_leaf[i];
  for (std::size_t l = 0; l < b.leaves.size(); ++l) {
    tleaf_model& leaf = b.leaves[l];
    const leaf_kind& kind = *leaf.kind;
    const unsigned char* p = base + leaf.offset;
    if (kind.code == 'C') {
      // The string must end in a 0 byte, which is not written itself.
      const std::size_t n = std::strlen(reinterpret_cast<const char*>(p));
      // ROOT keeps the longest string plus its 0 in fLen and fMaximum
      const auto len = static_cast<std::int32_t>(std::min<std::size_t>(n, 0x7FFFFFFE)) + 1;
      // For "abc" n is 3 and len 4.
      leaf.len = std::max(leaf.len, len);
      leaf.maximum = std::max(leaf.maximum, static_cast<double>(len));
      put_length(_entry, n);
      _entry.insert(_entry.end(), p, p + n);
      continue;
    }
    std::int64_t values = leaf.len;
    // The length comes from the count leaf's latest value: a count of 3 with len 2, as in x[n][2],
    // gives 6 values. Zero or a negative count gives an empty entry, which is still appended so
    // the branch keeps its place.
    if (leaf.count_leaf >= 0) {
      const std::int64_t count = _counted[static_cast<std::size_t>(leaf.count_leaf)];
      values = count > 0 ? count * leaf.len : 0;
    }
    for (std::int64_t k = 0; k < values; ++k) {
      put_value(_entry, p + static_cast<std::size_t>(k) * static_cast<std::size_t>(kind.size),
                static_cast<std::size_t>(kind.size), kind.code == 'O');
    }
    count(first + l, leaf, p);
  }
  append(i, _entry);
}

// Remembers the value of a scalar integer leaf that some array uses as its count; other leaves
// pass through without effect.
void ttree_writer::count(std::size_t place, tleaf_model& leaf, const unsigned char* p) {
  if (!leaf.is_range || leaf.len != 1 || !is_integer_code(leaf.kind->code)) {
    return;
  }
  const std::int64_t v = integer_at(*leaf.kind, p);
  _counted[place] = v;
  leaf.maximum = std::max(leaf.maximum, static_cast<double>(v)); // as ROOT keeps a count's
}

bool ttree_writer::fill_vector(std::size_t i, const void* values, std::size_t n) {
  const std::size_t size = _sizes[i];
  // Dividing the limit avoids the overflow that n * size could have. The 10 bytes are the byte
  // count (4), the version (2) and the size (4).
  const bool fits = n <= (max_entry_bytes - 10) / size;
  // A vector that is too long becomes an empty one, so the branch still gets its entry and stays
  // in step with the others; the false result tells the caller.
  if (!fits) {
    n = 0;
  }
  // The leaf's kind is that of an element leaf, so the class name has to tell whether the values
  // are bools.
  const bool boolean = std::strcmp(_model.branches[i].element_class.c_str(), "vector<bool>") == 0;
  const auto* p = static_cast<const unsigned char*>(values);
  // The byte count leaves out its own four bytes: three 4-byte floats give 2 + 4 + 12 = 18, in an
  // entry of 22 bytes.
  _entry.clear();
  // byte count and version (that of TStreamerInfo, as ROOT writes a collection), the size, the
  // values
  put_i32(_entry, static_cast<std::uint32_t>(6 + n * size) | byte_count_mask);
  _entry.push_back(0);
  _entry.push_back(9);
  put_i32(_entry, static_cast<std::uint32_t>(n));
  for (std::size_t k = 0; k < n; ++k) {
    put_value(_entry, p + k * size, size, boolean);
  }
  append(i, _entry);
  return fits;
}

bool ttree_writer::fill_string(std::size_t i, const char* text, std::size_t n) {
  // The 5 bytes are the longest prefix put_length writes. As in fill_vector, a text over the limit
  // is stored empty. With n given, the text may contain 0 bytes.
  const bool fits = n <= max_entry_bytes - 5;
  if (!fits) {
    n = 0;
  }
  _entry.clear();
  put_length(_entry, n);
  _entry.insert(_entry.end(), text, text + n);
  append(i, _entry);
  return fits;
}

void ttree_writer::append(std::size_t i, const std::vector<std::uint8_t>& entry) {
  std::vector<std::uint8_t>& buf = _buffers[i];
  // Fixed entries send the old basket before one that would not fit; variable ones are checked
  // after adding, below.
  if (!_variable[i] && _counts[i] > 0 && buf.size() + entry.size() > _room[i]) {
    send(i);
  }
  // Taken before the insert, so it is where this entry starts among the values; send adds the key
  // length.
  if (_variable[i]) {
    _offsets[i].push_back(static_cast<std::int32_t>(buf.size()));
  }
  buf.insert(buf.end(), entry.begin(), entry.end());
  ++_counts[i];
  _filled += static_cast<std::int64_t>(entry.size());
  // ROOT's rule for entries that vary in size: the basket goes once the record (key and values)
  // with twice its offset table and one more entry like this one reaches the basket size
  if (_variable[i]) {
    // buf already holds this entry. With a key of 70, 800 bytes of values, 10 entries and a last
    // entry of 50, the sum is 70 + 800 + 80 + 50 = 1000, which sends a basket of size 1000.
    const std::size_t record = static_cast<std::size_t>(_keylens[i]) + buf.size() +
                               8 * static_cast<std::size_t>(_counts[i]) + entry.size();
    if (record >= static_cast<std::size_t>(std::max(_model.branches[i].basket_size, 0))) {
      send(i);
    }
  }
}

// To be called once after the branches are filled. Baskets may have gone out during the entry
// already; their entry numbers come from _counts, not from this counter.
void ttree_writer::end_entry() {
  ++_model.entries;
  for (tbranch_model& b : _model.branches) {
    b.entries = b.entry_number = _model.entries;
  }
}

void ttree_writer::set_sink(basket_sink sink, std::int32_t compression) {
  _sink = std::move(sink);
  for (tbranch_model& b : _model.branches) {
    b.compress = compression;
  }
  // Baskets are stored in the order they were queued, which store's running entry numbers rely on.
  // Clearing the moved-from queue guarantees it is empty, so send goes directly to the sink from
  // now on.
  std::vector<pending> waiting = std::move(_waiting);
  _waiting.clear();
  for (const pending& p : waiting) {
    store(p);
  }
}

// Sends the partly filled baskets. Without a sink it returns false and leaves the buffers as they
// are. A basket refused earlier, during a fill or in set_sink, also shows in the result through
// _stored.
bool ttree_writer::flush() {
  if (!_sink) {
    return false;
  }
  for (std::size_t i = 0; i < _buffers.size(); ++i) {
    if (_counts[i] > 0) {
      send(i);
    }
  }
  return _waiting.empty() && _stored;
}

// The branch's buffer as a basket: stored at once, or kept until there is a sink.
void ttree_writer::send(std::size_t i) {
  tbranch_model& b = _model.branches[i];
  // For fixed entries nevbuf_size is the entry's size in bytes; the variable case replaces it
  // below.
  pending p{i, _counts[i], static_cast<std::int32_t>(_sizes[i]), 0, {}};
  if (_variable[i]) {
    // ROOT's fNevBufSize of such a basket is its offset table's room: the branch's
    // fEntryOffsetLen, doubled until the entries fit; the branch then keeps about four times
    // the entries of its last basket
    std::int32_t room = b.entry_offset_len;
    // From 1000 with 3000 entries the room goes 2000, 4000. A start of 0 goes to 10 first, without
    // which doubling would not end.
    while (room < p.nevbuf) {
      room = std::max(10, 2 * room);
    }
    p.nevbuf_size = room;
    // With a length of 1000, a basket of 100 entries lowers it to 400 and one of 1500 raises it to
    // 3000; fewer than 3 entries give 10.
    if (b.entry_offset_len > 10 && 4 * p.nevbuf < b.entry_offset_len) {
      b.entry_offset_len = p.nevbuf < 3 ? 10 : 4 * p.nevbuf;
    } else if (b.entry_offset_len > 0 && p.nevbuf > b.entry_offset_len) {
      b.entry_offset_len = 2 * p.nevbuf;
    }
    // Computed before the table is added, so last marks the end of the values and the start of the
    // offset table.
    p.last = _keylens[i] + static_cast<std::int32_t>(_buffers[i].size());
    p.data = std::move(_buffers[i]);
    // The table is a count, the offsets from the start of the key, and a closing 0. With a key of
    // 70 and entries starting at 0 and 12 it reads 3, 70, 82, 0.
    put_i32(p.data, static_cast<std::uint32_t>(p.nevbuf + 1));
    for (const std::int32_t at : _offsets[i]) {
      put_i32(p.data, static_cast<std::uint32_t>(_keylens[i] + at));
    }
    put_i32(p.data, 0);
    _offsets[i].clear();
  } else {
    p.last = _keylens[i] + static_cast<std::int32_t>(_buffers[i].size());
    p.data = std::move(_buffers[i]);
  }
  // While older baskets wait, a new one queues behind them even if there is a sink, to keep the
  // order.
  if (!_sink || !_waiting.empty()) {
    _waiting.push_back(std::move(p));
  } else {
    store(p);
  }
  // The buffer was moved from: clearing makes it surely empty, and reserving restores its capacity
  // for the next basket.
  _buffers[i].clear();
  _buffers[i].reserve(_room[i]);
  _counts[i] = 0;
}

// One basket to the sink and into the branch's tables, which grow (by half, at least to 10, as
// ROOT's) so that there is always a slot beyond the last basket.
bool ttree_writer::store(const pending& p) {
  tbranch_model& b = _model.branches[p.branch];
  tbasket_header h;
  h.branch = b.name;
  h.tree = _model.name;
  h.buffer_size = b.basket_size;
  h.nevbuf_size = p.nevbuf_size;
  h.nevbuf = p.nevbuf;
  h.objlen = static_cast<std::int32_t>(p.data.size());
  h.last = p.last;
  // nbytes and seek_key are read from the header after this call, so the sink has to set them. If
  // it refuses, the tables and totals stay untouched and _stored keeps the failure for flush.
  if (!_sink(h, p.data)) {
    _stored = false;
    return false;
  }
  auto n = static_cast<std::size_t>(b.write_basket);
  b.basket_bytes[n] = h.nbytes;
  b.basket_seek[n] = h.seek_key;
  const std::int64_t first = b.basket_entry[n];
  ++b.write_basket;
  if (b.basket_bytes.size() <= n + 1) {
    // Tables of 10 slots grow to 15, then 22. All three must keep the same length, as one index
    // serves them.
    const std::size_t grown = std::max<std::size_t>(10, b.basket_bytes.size() * 3 / 2);
    b.basket_bytes.resize(grown, 0);
    b.basket_entry.resize(grown, 0);
    b.basket_seek.resize(grown, 0);
  }
  // The slot after the last basket holds the first entry of the next: baskets of 100 and 150
  // entries leave 0, 100, 250.
  b.basket_entry[n + 1] = first + p.nevbuf;
  // The uncompressed size, key included, and with the offset table when there is one; zip_bytes
  // adds the size of the record as stored.
  const std::int64_t tot = h.keylen() + h.objlen;
  b.tot_bytes += tot;
  b.zip_bytes += h.nbytes;
  _model.tot_bytes += tot;
  _model.zip_bytes += h.nbytes;
  return true;
}

} // namespace rootio
