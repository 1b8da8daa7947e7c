// A tree being filled: each branch collects its values in a basket buffer, which goes to a basket
// sink (the file) when the next entry would not fit, so that memory stays bounded however many
// entries are filled. The tree's record is made from the bookkeeping at the end.
//
// A branch holds one plain value per entry (add_branch), the leaves of a leaf list with fixed
// arrays among them, a counted array or a C string (add_leaf_branch: an entry of varying size, with
// the offset table ROOT puts behind the values), or a std::vector of a basic type or a
// std::string as ROOT writes them (add_vector_branch, add_string_branch: a TBranchElement).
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

/// One leaf of a leaf list as the writer takes it.
struct leaf_plan {
  const leaf_kind* kind = nullptr;
  std::string name;        ///< "px"
  std::string title;       ///< "px[n]", "x[2][3]", or the name
  std::int32_t len = 1;    ///< values per entry (per count of a counted array): the fixed dims
  std::int32_t count = -1; ///< counted array: the count leaf's place in the tree (find_leaf)
};

class ttree_writer {
public:
  ttree_writer(std::string name, std::string title, bool ntuple);

  /// Adds a branch of one leaf of the kind; the title is name/X ("" for a TNtuple column).
  /// Branches are added before the first entry. basket_size is the bytes a basket record may
  /// take (ROOT's bufsize), at least 100.
  void add_branch(const std::string& name, const leaf_kind& kind,
                  std::int32_t basket_size = default_basket_size);
  /// Adds a branch of the leaves of a leaf list, title the list as given ("x/F:y/F"). The leaves
  /// lie packed in memory in their order (ROOT's offsets: no padding). A counted array or a C
  /// string makes the entries vary in size; such a leaf is then the branch's only one. Counts
  /// refer to leaves of branches added before.
  void add_leaf_branch(const std::string& name, const std::string& title,
                       const std::vector<leaf_plan>& leaves,
                       std::int32_t basket_size = default_basket_size);
  /// Adds a TBranchElement of a std::vector of the kind's values (vector<float>, ...).
  void add_vector_branch(const std::string& name, const leaf_kind& kind,
                         std::int32_t basket_size = default_basket_size,
                         std::int32_t split_level = 99);
  /// Adds a TBranchElement of a std::string.
  void add_string_branch(const std::string& name, std::int32_t basket_size = default_basket_size);
  std::size_t branch_count() const { return _model.branches.size(); }
  const tbranch_model& branch(std::size_t i) const { return _model.branches[i]; }
  /// The place in the tree's leaves (fLeaves) of the leaf of a name, -1 when there is none.
  std::int32_t find_leaf(const std::string& name) const;
  /// The leaf at a place find_leaf gave.
  const tleaf_model& leaf(std::int32_t place) const;

  /// The value of branch i for the entry being filled, as kind's size bytes in memory order.
  void set(std::size_t i, const void* value);
  /// The entry of branch i of leaves (add_branch, add_leaf_branch) read from memory: each
  /// leaf's values at address plus its offset, a counted array as many as its count leaf took
  /// in this entry (none when negative), a C string up to its terminating 0.
  void fill_leaves(std::size_t i, const void* address);
  /// The entry of a vector branch: n values of its kind, in memory order (a bool one byte).
  /// False, with the entry stored empty, when it would take more than max_entry_bytes.
  bool fill_vector(std::size_t i, const void* values, std::size_t n);
  /// The entry of a string branch; false, with the entry stored empty, when it would take more
  /// than max_entry_bytes.
  bool fill_string(std::size_t i, const char* text, std::size_t n);
  /// The most bytes one entry of a vector or string takes: its byte count must stay below 1 GiB.
  static constexpr std::size_t max_entry_bytes = 0x3FFF0000;
  /// Ends the entry: every branch has been set.
  void end_entry();
  std::int64_t entries() const { return _model.entries; }
  /// Bytes of values the entries filled so far took (ROOT's Fill counts them).
  std::int64_t bytes_filled() const { return _filled; }

  /// Where full baskets go; without one, they wait in memory until a sink is given.
  void set_sink(basket_sink sink, std::int32_t compression);
  /// Sends the baskets that hold entries to the sink, full or not (ROOT's FlushBaskets). False
  /// when there is no sink or it failed.
  bool flush();
  /// The tree as it stands, for its key.
  const ttree_model& model() const { return _model; }
  /// The tree is a TNtupleD: its record's class. Not in ROOT.
  void set_ntupled() { _model.ntuple = _model.ntupled = true; }

private:
  struct pending {
    std::size_t branch;
    std::int32_t nevbuf;
    std::int32_t nevbuf_size;
    std::int32_t last;
    std::vector<std::uint8_t> data;
  };
  void add(tbranch_model b, bool variable);
  /// One entry's bytes go to branch i's buffer (a new basket first when they would not fit).
  void append(std::size_t i, const std::vector<std::uint8_t>& entry);
  bool store(const pending& p);
  void send(std::size_t i);

  ttree_model _model;
  std::vector<std::vector<std::uint8_t>> _buffers; ///< per branch: the values not yet stored
  std::vector<std::int32_t> _counts;               ///< per branch: entries in its buffer
  std::vector<std::size_t> _room;  ///< per branch: value bytes a basket record has room for
  std::vector<std::size_t> _sizes; ///< per branch: bytes of a value
  std::vector<std::vector<std::int32_t>> _offsets; ///< per varying branch: its entries' starts
  std::vector<bool> _variable;                     ///< per branch: its entries vary in size
  std::vector<std::int32_t> _keylens;              ///< per branch: fKeylen of its baskets
  std::vector<std::pair<std::size_t, std::size_t>> _leaves; ///< the tree's leaves: branch, leaf
  std::vector<std::int64_t> _counted;   ///< per tree leaf: the value it took in this entry
  std::vector<std::size_t> _first_leaf; ///< per branch: its first leaf's place in _leaves
  /// An integer leaf's value of this entry, kept for the arrays it counts.
  void count(std::size_t place, tleaf_model& leaf, const unsigned char* p);
  std::vector<std::uint8_t> _entry; ///< scratch: the entry being encoded
  std::int64_t _filled = 0;
  bool _stored = true;           ///< no basket was refused by the sink
  std::vector<pending> _waiting; ///< full baskets made before there was a sink
  basket_sink _sink;
};

} // namespace rootio
