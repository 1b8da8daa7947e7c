// A tree of any kind read entry by entry, column by column: every branch whose values are
// numbers, fixed or counted arrays of them, char* texts, std::string or TString, or
// std::vector of a basic type; every other branch (a split class, an object) is listed with
// why it is not read, and never keeps the others from being read. Baskets are read only for
// the columns asked for, one per branch at a time, and what all branches hold at once is
// capped.
#pragma once

#include "ttree_layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rootio {

class reader;
struct key_info;

/// The type of one stored value.
enum class value_type : std::uint8_t {
  i8,
  u8,
  i16,
  u16,
  i32,
  u32,
  i64,
  u64,
  f32,
  f64,
  boolean,
  f16, ///< Float16_t: 3 bytes (exponent, mantissa), or 4 scaled into a range
  d32  ///< Double32_t: a float, or 4 bytes scaled into a range
};

/// How a column's entry is laid out.
enum class column_shape : std::uint8_t {
  scalar,  ///< one value
  fixed,   ///< a fixed array: dims
  counted, ///< a counted array: as many as the count leaf says, each of the fixed dims
  vector,  ///< std::vector<T>: its byte count, version, size, then the values
  text,    ///< char*, std::string, TString: a length (1 byte, or 255 and 4), the characters
  texts    ///< std::vector<std::string> or <TString>: a vector's head, then its texts
};

/// One column: a branch with one leaf, or one leaf of a leaf list ("branch.leaf").
struct tree_column {
  std::string name;
  /// ROOT's type name: "Int_t", "UInt_t", "Float_t[3]", "Double_t[2][3]", "Float_t[NMuon]",
  /// "char*", "string", "vector<float>" (a vector's as the file names its class).
  std::string type_name;
  std::string unread; ///< why the column is not read, "" when it is
  column_shape shape = column_shape::scalar;
  value_type type = value_type::i32;
  std::vector<std::int32_t> dims; ///< fixed dimensions (of each counted element too)
  std::string count;              ///< counted: the count leaf's name
  std::size_t branch = 0;         ///< into tree_entries::branches()
  std::size_t offset = 0;         ///< bytes before its values within the branch's entry
  /// The most elements an entry holds as its leaves say (a counted array: its count leaf's
  /// fMaximum, as ROOT caps it; char*: the leaf's fLen, its longest text and the NUL), 0 when
  /// not said.
  std::int64_t most = 0;
  double range_min = 0.0; ///< f16, d32 stored scaled: the range and its bits
  double range_max = 0.0;
  int range_bits = 0;

  /// Values per entry of a scalar or fixed column; per element of a counted one.
  std::size_t per_element() const;
};

/// One stored number as exactly as it was stored.
struct tree_number {
  enum kind_t : std::uint8_t { signed_int, unsigned_int, real32, real64 } kind = signed_int;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double d = 0.0;
};

/// One column's value in one entry.
struct tree_cell {
  std::vector<tree_number> numbers; ///< a scalar's one value, or an array's or vector's values
  std::string text;                 ///< a text column's
  std::vector<std::string> texts;   ///< a vector of texts' texts
};

/// The entry reader's bounds.
struct entry_limits {
  std::size_t max_basket = std::size_t{256} << 20; ///< one basket, uncompressed
  std::size_t max_held = std::size_t{256} << 20;   ///< the baskets of all branches at once
  /// How a refusal says to raise them (a program names its option).
  std::string raise = "a larger read_limits::max_object reads it";
};

class tree_entries {
public:
  /// Reads the record of a tree key (TTree, TNtuple, TNtupleD). The limits come from the
  /// file's read_limits (max_object for both caps) unless given.
  tree_entries(const reader& file, const key_info& k);
  tree_entries(const reader& file, const key_info& k, entry_limits limits);
  ~tree_entries();
  tree_entries(const tree_entries&) = delete;
  tree_entries& operator=(const tree_entries&) = delete;

  /// The record was read; error() says why not (or why the last read failed).
  bool ok() const { return _error.empty(); }
  const std::string& error() const { return _error; }
  const tree_layout& layout() const { return _layout; }
  const std::vector<tree_column>& columns() const { return _columns; }
  /// The column of a name (a branch's, or "branch.leaf"), -1 when there is none.
  int find(const std::string& name) const;
  std::int64_t entries() const { return _layout.entries; }

  /// The bytes of a column's values in an entry, from the basket that holds it (read when
  /// needed). For a text or vector column, all of its entry. False after a failure (error()).
  bool entry_bytes(std::size_t column, std::int64_t entry, const std::uint8_t*& data,
                   std::size_t& size);
  /// A column's value in an entry, decoded.
  bool read(std::size_t column, std::int64_t entry, tree_cell& out);
  /// Values of a counted or vector column in an entry (its elements, each per_element()
  /// values), texts' characters.
  bool count(std::size_t column, std::int64_t entry, std::size_t& n);
  /// Drops the baskets of the branches of columns no longer read.
  void release(std::size_t column);

  /// The bytes of a stored value, in the file's order (big-endian), of a column's type.
  std::size_t value_size(const tree_column& c) const;

private:
  struct branch_state;
  void fail(const std::string& what) {
    if (_error.empty()) {
      _error = what;
    }
  }
  void make_columns();
  bool load(std::size_t branch, std::int64_t entry);

  const reader& _file;
  entry_limits _limits;
  std::string _label;
  tree_layout _layout;
  std::vector<tree_column> _columns;
  std::vector<const branch_layout*> _branches; ///< the branches of the columns, by index
  std::vector<std::unique_ptr<branch_state>> _state;
  std::size_t _held = 0; ///< bytes of the baskets held now
  std::string _error;
};

/// A stored value of a type at data (big-endian) as a number.
tree_number decode_number(value_type t, const std::uint8_t* data, const tree_column& c);

} // namespace rootio
