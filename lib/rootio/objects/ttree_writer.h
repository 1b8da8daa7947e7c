// A flat tree being filled: each branch collects its values in a basket buffer, which goes to a
// basket sink (the file) when the next entry would not fit, so that memory stays bounded however
// many entries are filled. The tree's record is made from the bookkeeping at the end.
#pragma once

#include "tbasket.h"
#include "ttree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rootio {

/// Stores one basket: the header (nbytes, objlen, seek_key and datime still to be set) and the
/// values as written, uncompressed. Sets nbytes and seek_key and returns true once the basket
/// is in the file; false when it could not be stored (the file keeps the reason).
using basket_sink = std::function<bool(tbasket_header& header, const std::vector<std::uint8_t>&)>;

class ttree_writer {
public:
  ttree_writer(std::string name, std::string title, bool ntuple);

  /// Adds a branch of one leaf of the kind; the title is name/X ("" for a TNtuple column).
  /// Branches are added before the first entry. basket_size is the bytes a basket record may
  /// take (ROOT's bufsize), at least 100.
  void add_branch(const std::string& name, const leaf_kind& kind,
                  std::int32_t basket_size = default_basket_size);
  std::size_t branch_count() const { return _model.branches.size(); }
  const tbranch_model& branch(std::size_t i) const { return _model.branches[i]; }

  /// The value of branch i for the entry being filled, as kind's size bytes in memory order.
  void set(std::size_t i, const void* value);
  /// Ends the entry: every branch has been set.
  void end_entry();
  std::int64_t entries() const { return _model.entries; }

  /// Where full baskets go; without one, they wait in memory until a sink is given.
  void set_sink(basket_sink sink, std::int32_t compression);
  /// Sends the baskets that hold entries to the sink, full or not (ROOT's FlushBaskets). False
  /// when there is no sink or it failed.
  bool flush();
  /// The tree as it stands, for its key.
  const ttree_model& model() const { return _model; }

private:
  struct pending {
    std::size_t branch;
    std::int32_t nevbuf;
    std::vector<std::uint8_t> data;
  };
  bool store(std::size_t i, std::int32_t nevbuf, const std::vector<std::uint8_t>& data);
  void send(std::size_t i);

  ttree_model _model;
  std::vector<std::vector<std::uint8_t>> _buffers; ///< per branch: the values not yet stored
  std::vector<std::int32_t> _counts;               ///< per branch: entries in its buffer
  std::vector<std::size_t> _room;  ///< per branch: value bytes a basket record has room for
  std::vector<std::size_t> _sizes; ///< per branch: bytes of a value
  bool _stored = true;             ///< no basket was refused by the sink
  std::vector<pending> _waiting;   ///< full baskets made before there was a sink
  basket_sink _sink;
};

} // namespace rootio
