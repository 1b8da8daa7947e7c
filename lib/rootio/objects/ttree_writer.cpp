// Filling a flat tree basket by basket.
#include "ttree_writer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace rootio {

ttree_writer::ttree_writer(std::string name, std::string title, bool ntuple) {
  _model.name = std::move(name);
  _model.title = std::move(title);
  _model.ntuple = ntuple;
}

void ttree_writer::add_branch(const std::string& name, const leaf_kind& kind,
                              std::int32_t basket_size) {
  tbranch_model b;
  b.name = name;
  b.title = _model.ntuple ? name : name + "/" + kind.code;
  b.basket_size = std::max<std::int32_t>(basket_size, 100);
  b.entries = b.entry_number = _model.entries;
  tleaf_model leaf;
  leaf.kind = &kind;
  leaf.name = name;
  leaf.title = name;
  leaf.len_type = kind.size;
  b.leaves.push_back(leaf);
  b.basket_bytes.assign(first_max_baskets, 0);
  b.basket_entry.assign(first_max_baskets, 0);
  b.basket_seek.assign(first_max_baskets, 0);
  _model.branches.push_back(std::move(b));
  tbasket_header h;
  h.branch = name;
  h.tree = _model.name;
  const auto room = _model.branches.back().basket_size - h.keylen();
  _room.push_back(room > 0 ? static_cast<std::size_t>(room) : 0);
  _sizes.push_back(static_cast<std::size_t>(kind.size));
  _buffers.emplace_back();
  _buffers.back().reserve(_room.back());
  _counts.push_back(0);
}

void ttree_writer::set(std::size_t i, const void* value) {
  const std::size_t size = _sizes[i];
  std::vector<std::uint8_t>& buf = _buffers[i];
  // a new basket when this entry would take the record past the basket size
  if (_counts[i] > 0 && buf.size() + size > _room[i]) {
    send(i);
  }
  // values go big-endian, whatever the machine's order; bool is one byte, 0 or 1
  if (size == 1) {
    unsigned char b = 0;
    std::memcpy(&b, value, 1);
    buf.push_back(b != 0 ? 1 : 0);
  } else {
    std::uint64_t v = 0;
    if (size == 4) {
      std::uint32_t w = 0;
      std::memcpy(&w, value, 4);
      v = w;
    } else {
      std::memcpy(&v, value, 8);
    }
    for (std::size_t k = size; k-- > 0;) {
      buf.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
  }
  ++_counts[i];
}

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
  std::vector<pending> waiting = std::move(_waiting);
  _waiting.clear();
  for (const pending& p : waiting) {
    store(p.branch, p.nevbuf, p.data);
  }
}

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
  if (!_sink || !_waiting.empty()) {
    _waiting.push_back({i, _counts[i], std::move(_buffers[i])});
  } else {
    store(i, _counts[i], _buffers[i]);
  }
  _buffers[i].clear();
  _counts[i] = 0;
}

// One basket to the sink and into the branch's tables, which grow (by half, at least to 10, as
// ROOT's) so that there is always a slot beyond the last basket.
bool ttree_writer::store(std::size_t i, std::int32_t nevbuf,
                         const std::vector<std::uint8_t>& data) {
  tbranch_model& b = _model.branches[i];
  tbasket_header h;
  h.branch = b.name;
  h.tree = _model.name;
  h.buffer_size = b.basket_size;
  h.nevbuf_size = b.leaves[0].kind->size;
  h.nevbuf = nevbuf;
  h.objlen = static_cast<std::int32_t>(data.size());
  h.last = h.keylen() + h.objlen;
  if (!_sink(h, data)) {
    _stored = false;
    return false;
  }
  auto n = static_cast<std::size_t>(b.write_basket);
  b.basket_bytes[n] = h.nbytes;
  b.basket_seek[n] = h.seek_key;
  const std::int64_t first = b.basket_entry[n];
  ++b.write_basket;
  if (b.basket_bytes.size() <= n + 1) {
    const std::size_t grown = std::max<std::size_t>(10, b.basket_bytes.size() * 3 / 2);
    b.basket_bytes.resize(grown, 0);
    b.basket_entry.resize(grown, 0);
    b.basket_seek.resize(grown, 0);
  }
  b.basket_entry[n + 1] = first + nevbuf;
  const std::int64_t tot = h.keylen() + h.objlen;
  b.tot_bytes += tot;
  b.zip_bytes += h.nbytes;
  _model.tot_bytes += tot;
  _model.zip_bytes += h.nbytes;
  return true;
}

} // namespace rootio
