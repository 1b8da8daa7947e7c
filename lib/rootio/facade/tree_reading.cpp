// A read tree's addresses and status, and the copy of an entry into the addresses.
#include "tree_reading.h"

#include <fnmatch.h>

#include <atomic>
#include <cstring>
#include <iostream>

namespace rootio {

namespace {

// The kind of address a stored type is read into (Float16_t into a float, Double32_t into a
// double, as in ROOT).
address_kind kind_of(value_type t) {
  switch (t) {
  case value_type::i8:
    return address_kind::i8;
  case value_type::u8:
    return address_kind::u8;
  case value_type::i16:
    return address_kind::i16;
  case value_type::u16:
    return address_kind::u16;
  case value_type::i32:
    return address_kind::i32;
  case value_type::u32:
    return address_kind::u32;
  case value_type::i64:
    return address_kind::i64;
  case value_type::u64:
    return address_kind::u64;
  case value_type::f32:
  case value_type::f16:
    return address_kind::f32;
  case value_type::f64:
  case value_type::d32:
    return address_kind::f64;
  case value_type::boolean:
    return address_kind::boolean;
  }
  // Reached only by a value outside the enumerators listed. The switch has no default, so a
  // compiler that warns about switches can point out a new value_type left without a case.
  return address_kind::any;
}

// Names for the messages of bind; any and object both come out as void.
const char* kind_name(address_kind k) {
  switch (k) {
  case address_kind::i8:
    return "Char_t";
  case address_kind::u8:
    return "UChar_t";
  case address_kind::i16:
    return "Short_t";
  case address_kind::u16:
    return "UShort_t";
  case address_kind::i32:
    return "Int_t";
  case address_kind::u32:
    return "UInt_t";
  case address_kind::i64:
    return "Long64_t";
  case address_kind::u64:
    return "ULong64_t";
  case address_kind::f32:
    return "Float_t";
  case address_kind::f64:
    return "Double_t";
  case address_kind::boolean:
    return "Bool_t";
  default:
    return "void";
  }
}

// n values of size bytes each, big-endian at from, into native ones at to.
void swap_copy(const std::uint8_t* from, std::size_t n, std::size_t size, void* to) {
  auto* out = static_cast<std::uint8_t*>(to);
  if (size == 1) {
    std::memcpy(out, from, n);
    return;
  }
  for (std::size_t i = 0; i < n; ++i, from += size, out += size) {
    // Reverses the bytes of one value, which makes it native on a little-endian machine: 00 00 01
    // 02 becomes 02 01 00 00, read there as 258.
    for (std::size_t b = 0; b < size; ++b) {
      out[b] = from[size - 1 - b];
    }
  }
}

} // namespace

tree_reading::tree_reading(const reader& file, const key_info& k) : _entries(file, k) {
  static std::atomic<std::uint64_t> readings{0};
  // The counter is shared by all readings and atomic, so two threads cannot draw the same number.
  // It is raised before use: the first reading gets 1.
  _serial = ++readings;
  // One flag for each column, by the same index as columns(); all start switched on.
  _active.assign(_entries.columns().size(), true);
}

// A name that is a column is checked against the kind of address and bound. Any other name is
// tried as a branch of several leaves, whose columns are then bound one by one through this same
// method.
int tree_reading::bind(const std::string& name, void* address, address_kind kind, object_fill fill,
                       const std::string& type_name) {
  const int i = _entries.find(name);
  if (i < 0) {
    // a leaf list's branch ("x/F:y/F:n/I"): its leaves one after the other at the address, as
    // ROOT lays them out (each at the sum of the sizes before it)
    const auto& layout = _entries.layout();
    // For x/F:y/F:n/I the offsets are 0, 4 and 8.
    std::size_t offset = 0;
    int bound = 0;
    for (const tree_column& c : _entries.columns()) {
      if (layout.branches[c.branch].name != name || layout.branches[c.branch].leaves.size() < 2) {
        continue;
      }
      if (!c.unread.empty()) {
        std::cerr << "Error in <TTree::SetBranchAddress>: branch " << name << ": " << c.unread
                  << std::endl;
        return mismatch;
      }
      // The size in memory, not in the file: the two packed types are handed out as double and
      // float, so they move the offset by 8 and 4 whatever their stored size.
      const std::size_t each = c.type == value_type::d32   ? 8
                               : c.type == value_type::f16 ? 4
                                                           : _entries.value_size(c);
      // A null address is passed on as null for each leaf, not as null plus an offset, because
      // copy recognises it by comparing with nullptr.
      bind(c.name, address == nullptr ? nullptr : static_cast<char*>(address) + offset,
           address_kind::any, {}, type_name);
      // A leaf with several values per element takes them all: 3 values of 4 bytes move the next
      // leaf by 12.
      offset += each * c.per_element();
      ++bound;
    }
    if (bound > 0) {
      return match;
    }
    std::cerr << "Error in <TTree::SetBranchAddress>: unknown branch -> " << name << std::endl;
    return missing_branch;
  }
  const tree_column& c = _entries.columns()[static_cast<std::size_t>(i)];
  const auto refuse = [&](const std::string& why) {
    std::cerr << "Error in <TTree::SetBranchAddress>: branch " << name << " (" << c.type_name
              << "): " << why << std::endl;
    return mismatch;
  };
  if (!c.unread.empty()) {
    return refuse(c.unread);
  }
  // These columns need a C++ object to be filled. A text whose type name is char* is the
  // exception: it goes into a plain char array.
  const bool object_column = c.shape == column_shape::vector || c.shape == column_shape::texts ||
                             (c.shape == column_shape::text && c.type_name != "char*");
  if (kind == address_kind::object) {
    // Whether the fill suits the column's shape is not tested here; the fill itself tells that
    // when an entry is copied.
    if (!fill) {
      return refuse("the pointer type given (" + type_name + ") is not one this reader fills");
    }
  } else if (object_column) {
    return refuse("the address of a " +
                  std::string(c.shape == column_shape::text ? "std::string" : "std::vector") +
                  " is needed, not of a " + kind_name(kind));
  } else if (c.shape == column_shape::text) {
    if (kind != address_kind::any && kind != address_kind::i8 && kind != address_kind::u8) {
      return refuse("the address of a char array is needed, not of a " +
                    std::string(kind_name(kind)));
    }
  } else if (kind != address_kind::any && kind != kind_of(c.type)) {
    return refuse(std::string("the pointer type given \"") + kind_name(kind) +
                  "\" does not correspond to the type needed \"" + kind_name(kind_of(c.type)) +
                  "\" by the branch");
  }
  // A column has at most one binding: binding it again replaces the address, kind and fill in
  // place.
  for (binding& b : _bindings) {
    if (b.column == static_cast<std::size_t>(i)) {
      b = {b.column, address, kind, std::move(fill)};
      return match;
    }
  }
  _bindings.push_back({static_cast<std::size_t>(i), address, kind, std::move(fill)});
  return match;
}

unsigned tree_reading::set_status(const std::string& pattern, bool on) {
  unsigned found = 0;
  const auto& columns = _entries.columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // With flags 0, a star also matches a slash or a leading dot, and bracket sets work too. The
    // pattern is held against column names, and a match counts even when its status does not
    // change.
    if (fnmatch(pattern.c_str(), columns[i].name.c_str(), 0) == 0) {
      _active[i] = on;
      ++found;
      if (!on) {
        _entries.release(i);
      }
    }
  }
  return found;
}

// One message per reading: later failures still return -1 to the caller, but silently.
void tree_reading::report() {
  if (!_reported) {
    _reported = true;
    std::cerr << "Error in <TTree::GetEntry>: " << _entries.error() << std::endl;
  }
}

// False means that the entry could not be read, which ends the caller's loop. A fill that refuses
// the values, or a text or array that gets cut, is reported and still returns true, so the other
// bindings go on.
bool tree_reading::copy(const binding& b, std::int64_t entry) {
  if (b.address == nullptr) {
    return true; // no address: the branch is read (for its bytes) into nothing
  }
  const tree_column& c = _entries.columns()[b.column];
  if (b.kind == address_kind::object) {
    if (!_entries.read(b.column, entry, _cell)) {
      return false;
    }
    std::string why;
    if (!b.fill(c, _cell, why)) {
      std::cerr << "Error in <TTree::GetEntry>: branch " << c.name << ": " << why << std::endl;
    }
    return true;
  }
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  if (!_entries.entry_bytes(b.column, entry, data, size)) {
    return false;
  }
  if (c.shape == column_shape::text) {
    tree_cell& cell = _cell;
    if (!_entries.read(b.column, entry, cell)) {
      return false;
    }
    // at most the leaf's longest text and its NUL, whatever an entry claims
    std::size_t n = cell.text.size();
    // With most 10, a text of 12 characters is cut to 9, which leaves room for the NUL written
    // below.
    if (c.most > 0 && n + 1 > static_cast<std::size_t>(c.most)) {
      std::cerr << "Error in <TTree::GetEntry>: branch " << c.name << ", entry " << entry
                << ": a text of " << n << " characters, longer than the leaf's " << c.most - 1
                << ": cut to that length" << std::endl;
      n = static_cast<std::size_t>(c.most) - 1;
    }
    std::memcpy(b.address, cell.text.data(), n);
    static_cast<char*>(b.address)[n] = '\0';
    return true;
  }
  const std::size_t each = _entries.value_size(c);
  // The number of values follows from the stored bytes, so each is the stored size here, unlike in
  // bind.
  std::size_t values = size / each;
  if (c.shape == column_shape::counted && c.most >= 0) {
    // With a maximum of 5 and 3 values per element, 15 values may be copied; an entry of 18 is
    // reported as 6 against 5 and cut to 15.
    const std::size_t most = static_cast<std::size_t>(c.most) * c.per_element();
    if (values > most) {
      // the address holds as many as the count leaf's maximum: no more are copied
      std::cerr << "Error in <TTree::GetEntry>: branch " << c.name << ", entry " << entry << ": "
                << values / c.per_element() << " values, more than the " << c.most
                << " of its count leaf's maximum: only those are copied" << std::endl;
      values = most;
    }
  }
  // The packed types need decoding, not just a byte swap. The source advances by the stored size,
  // the target by a whole float or double.
  if (c.type == value_type::f16 || c.type == value_type::d32) {
    for (std::size_t i = 0; i < values; ++i) {
      const tree_number n = decode_number(c.type, data + i * each, c);
      if (c.type == value_type::f16) {
        static_cast<float*>(b.address)[i] = static_cast<float>(n.d);
      } else {
        static_cast<double*>(b.address)[i] = n.d;
      }
    }
  } else if (c.type == value_type::boolean) {
    for (std::size_t i = 0; i < values; ++i) {
      // Compared with zero rather than copied, because a bool must hold true or false and a stored
      // byte could be another value.
      static_cast<bool*>(b.address)[i] = data[i] != 0;
    }
  } else {
    swap_copy(data, values, each, b.address);
  }
  return true;
}

int tree_reading::read(std::int64_t entry) {
  if (entry < 0 || entry >= _entries.entries()) {
    return 0;
  }
  // Set before anything is copied, so current() names this entry even if the read then fails.
  _current = entry;
  for (const binding& b : _bindings) {
    if (_active[b.column] && !copy(b, entry)) {
      report();
      return -1;
    }
  }
  // the bytes of the entry in every active branch, as ROOT counts them
  int bytes = 0;
  const auto& columns = _entries.columns();
  // Counts active columns whether or not they have an address: three of 4, 8 and 12 bytes give 24.
  // Columns the reader cannot decode are passed over, so they do not make the entry fail.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!_active[i] || !columns[i].unread.empty()) {
      continue;
    }
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!_entries.entry_bytes(i, entry, data, size)) {
      report();
      return -1;
    }
    bytes += static_cast<int>(size);
  }
  return bytes;
}

// Selects by the column's branch index alone: the status flags are not consulted and current()
// stays as it was. A branch index that no column has gives 0, the same as an entry out of range.
int tree_reading::read_branch(std::size_t branch, std::int64_t entry) {
  if (entry < 0 || entry >= _entries.entries()) {
    return 0;
  }
  int bytes = 0;
  for (const binding& b : _bindings) {
    if (_entries.columns()[b.column].branch == branch && !copy(b, entry)) {
      report();
      return -1;
    }
  }
  const auto& columns = _entries.columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (columns[i].branch == branch && columns[i].unread.empty()) {
      if (!_entries.entry_bytes(i, entry, data, size)) {
        report();
        return -1;
      }
      bytes += static_cast<int>(size);
    }
  }
  return bytes;
}

} // namespace rootio
