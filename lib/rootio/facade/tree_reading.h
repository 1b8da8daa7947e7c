// What a TTree read from a file holds behind ROOT's reading calls: the entry reader, the
// addresses SetBranchAddress gave with the type each one is of, the branches' status, and the
// objects made for addresses given as null pointers. Not in ROOT (TTree's own state there).
#pragma once

#include "ttree_reader_columns.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace rootio {

/// The type of what an address points at, as the facade's templates tell it.
enum class address_kind : std::uint8_t {
  any, ///< void*: the branch's own type is assumed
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
  object ///< a std::vector or std::string, filled through its fill function
};

/// An object's value filled from a decoded cell; false when the column's values do not fit it
/// (the message says why).
using object_fill = std::function<bool(const tree_column&, const tree_cell&, std::string& why)>;

template <class T> constexpr address_kind address_kind_of() {
  if constexpr (std::is_same_v<T, char>) {
    return address_kind::i8; // ROOT's Char_t, signed whatever the platform's char is
  } else if constexpr (std::is_same_v<T, bool>) {
    return address_kind::boolean;
  } else if constexpr (std::is_same_v<T, float>) {
    return address_kind::f32;
  } else if constexpr (std::is_same_v<T, double>) {
    return address_kind::f64;
  } else if constexpr (std::is_integral_v<T>) {
    constexpr bool s = std::is_signed_v<T>;
    if constexpr (sizeof(T) == 1) {
      return s ? address_kind::i8 : address_kind::u8;
    } else if constexpr (sizeof(T) == 2) {
      return s ? address_kind::i16 : address_kind::u16;
    } else if constexpr (sizeof(T) == 4) {
      return s ? address_kind::i32 : address_kind::u32;
    } else {
      return s ? address_kind::i64 : address_kind::u64;
    }
  } else {
    return address_kind::object;
  }
}

/// A number as the type T of a vector's elements.
template <class T> T number_as(const tree_number& n) {
  switch (n.kind) {
  case tree_number::signed_int:
    return static_cast<T>(n.i);
  case tree_number::unsigned_int:
    return static_cast<T>(n.u);
  default:
    return static_cast<T>(n.d);
  }
}

template <class T> struct is_std_vector : std::false_type {};
template <class E, class A> struct is_std_vector<std::vector<E, A>> : std::true_type {
  using element = E;
};

/// The fill of a std::vector<E> of numbers or a std::string at *where(); other classes get none
/// (and are refused when bound).
template <class T> object_fill object_fill_of(std::function<T*()> where) {
  if constexpr (std::is_same_v<T, std::string>) {
    return [where](const tree_column& c, const tree_cell& cell, std::string& why) {
      if (c.shape != column_shape::text) {
        why = "the branch holds " + c.type_name + ", not a text";
        return false;
      }
      *where() = cell.text;
      return true;
    };
  } else if constexpr (is_std_vector<T>::value) {
    using E = typename is_std_vector<T>::element;
    if constexpr (std::is_same_v<E, std::string>) {
      return [where](const tree_column& c, const tree_cell& cell, std::string& why) {
        if (c.shape != column_shape::texts) {
          why = "the branch holds " + c.type_name + ", not texts";
          return false;
        }
        *where() = cell.texts;
        return true;
      };
    } else if constexpr (std::is_arithmetic_v<E>) {
      return [where](const tree_column& c, const tree_cell& cell, std::string& why) {
        if (c.shape == column_shape::text || c.shape == column_shape::texts) {
          why = "the branch holds texts (" + c.type_name + ")";
          return false;
        }
        T& v = *where();
        v.resize(cell.numbers.size());
        for (std::size_t i = 0; i < cell.numbers.size(); ++i) {
          v[i] = number_as<E>(cell.numbers[i]);
        }
        return true;
      };
    } else {
      return {};
    }
  } else {
    return {};
  }
}

class tree_reading {
public:
  /// ROOT's codes of SetBranchAddress.
  enum : int { match = 0, mismatch = -2, missing_branch = -5 };

  tree_reading(const reader& file, const key_info& k);

  tree_entries& entries() { return _entries; }
  const tree_entries& entries() const { return _entries; }

  /// Binds a column's values to an address of a kind (an object with its fill, and the name
  /// of its type for messages). Says a refusal on standard error, from the function named, and
  /// returns ROOT's code.
  int bind(const std::string& name, void* address, address_kind kind, object_fill fill,
           const std::string& type_name);
  /// The status of the columns matching a pattern ("*" and "?" as wildcards); how many matched.
  unsigned set_status(const std::string& pattern, bool on);
  bool active(std::size_t column) const { return _active[column]; }
  /// Keeps an object made for a null pointer given as an address, until the tree goes.
  void keep(std::shared_ptr<void> object) { _kept.push_back(std::move(object)); }

  /// Reads an entry into the bound addresses: the bytes of the entry in the active branches,
  /// 0 for an entry that does not exist, -1 after an error (said on standard error, once).
  int read(std::int64_t entry);
  /// Reads only the columns of one branch.
  int read_branch(std::size_t branch, std::int64_t entry);
  /// The entry read last, -1 before the first.
  std::int64_t current() const { return _current; }
  /// A number no other reading of this process has had, for those who keep what they found in
  /// one (a TChain's next file is another reading, possibly at the same address).
  std::uint64_t serial() const { return _serial; }

private:
  struct binding {
    std::size_t column;
    void* address;
    address_kind kind;
    object_fill fill;
  };
  bool copy(const binding& b, std::int64_t entry);
  void report();

  tree_entries _entries;
  std::vector<binding> _bindings;
  std::vector<bool> _active;
  std::vector<std::shared_ptr<void>> _kept;
  std::int64_t _current = -1;
  std::uint64_t _serial;
  bool _reported = false;
  tree_cell _cell;
};

} // namespace rootio
