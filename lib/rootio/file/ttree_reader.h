// A flat tree read from a file: its record decoded (TTree 19 and 20, TNtuple 2, as ROOT 5.34 on,
// uproot and this library write them), then its entries in order, one basket per branch in
// memory at a time, so that a tree of any length streams.
#pragma once

#include "tbasket.h"
#include "ttree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rootio {

class reader;
struct key_info;

/// A tree's record read from its key and handed to `read` (the buffer at the tree's streamer);
/// false with `error` when the record cannot be read or the buffer fails (then said after
/// `label`).
bool read_tree_record(const reader& file, const key_info& k, const std::string& label,
                      const std::function<void(rbuffer&)>& read, std::string& error);

/// One value of an entry: integers (I, L, O) in i, floating point (F, D) in d.
struct tree_value {
  std::int64_t i = 0;
  double d = 0.0;
};

/// A basket as its branch and its own header describe it.
struct basket_info {
  tbasket_header header;        ///< as read at the seek
  std::int16_t key_version = 0; ///< 1004 as ROOT writes them; 4 (32-bit seeks) is read too
  std::int32_t keylen = 0;      ///< fKeylen as stored, the basket's fields included
  std::int64_t first = 0;       ///< the entries the branch assigns it: [first, first + count)
  std::int64_t count = 0;
};

class ttree_reader {
public:
  /// Reads the tree of a TTree or TNtuple key. On failure error() names the file, the key and
  /// what is wrong: a tree that is not flat (sub-branches, arrays, other leaf types), tables
  /// that disagree with the entries.
  ttree_reader(const reader& file, const key_info& k);

  bool ok() const { return _error.empty(); }
  /// The failure is the tree's shape (not flat: sub-branches, arrays, other branch or leaf
  /// classes), not damage.
  bool unsupported() const { return _unsupported; }
  const std::string& error() const { return _error; }
  const ttree_model& tree() const { return _tree; }

  /// The values of the next entry, one per branch; false at the end or after a failure (then
  /// error() says why).
  bool next(std::vector<tree_value>& row);
  /// The entry next() gives next.
  std::int64_t entry() const { return _entry; }

  /// Reads the header of a branch's basket i (from the file, as it lies at fBasketSeek).
  bool read_basket_header(std::size_t branch, std::size_t i, basket_info& out,
                          std::string& error) const;

private:
  bool load(std::size_t branch);
  void fail(const std::string& what) {
    if (_error.empty()) {
      _error = what;
    }
  }

  const reader& _file;
  std::string _label; ///< "<file>: tree 't'" for messages
  ttree_model _tree;
  std::int64_t _entry = 0;
  struct cursor {
    std::size_t basket = 0; ///< the basket in data
    bool loaded = false;
    std::int64_t first = 0; ///< its first entry
    std::int64_t end = 0;   ///< one past its last entry
    std::vector<std::uint8_t> data;
  };
  std::vector<cursor> _cursors;
  std::string _error;
  bool _unsupported = false;
};

} // namespace rootio
