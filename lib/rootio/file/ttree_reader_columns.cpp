// Reading a tree of any kind entry by entry, column by column.
#include "ttree_reader_columns.h"

#include "reader.h"
#include "tbasket.h"
#include "ttree_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rootio {

namespace {

// Gives random access to the entries of a tree, as columns made from its branches: numbers,
// arrays, vectors and texts. The constructor decodes the record and make_columns() turns a branch
// into columns or into one column that carries the reason it is not read. A request goes from
// read() or count() to entry_bytes(), which calls load() when the branch's held basket lacks the
// entry, and the bytes found are then decoded by the column's shape and type. Columns of one
// branch share one basket, and _held sums the bytes of the held baskets against the cap, so load()
// and release() must keep it in step.
constexpr std::size_t basket_header_read = 4096; ///< more than any basket header takes

// Ties a leaf class to its value type and type name, once for signed and once for unsigned leaves;
// make_columns() picks the side by the leaf's is_unsigned. Classes without an unsigned form repeat
// the same entry on both sides.
struct type_row {
  const char* leaf_class;
  value_type signed_type;
  value_type unsigned_type;
  const char* signed_name;
  const char* unsigned_name;
};

const type_row leaf_types[] = {
    {"TLeafB", value_type::i8, value_type::u8, "Char_t", "UChar_t"},
    {"TLeafS", value_type::i16, value_type::u16, "Short_t", "UShort_t"},
    {"TLeafI", value_type::i32, value_type::u32, "Int_t", "UInt_t"},
    {"TLeafL", value_type::i64, value_type::u64, "Long64_t", "ULong64_t"},
    {"TLeafG", value_type::i64, value_type::u64, "Long_t", "ULong_t"},
    {"TLeafF", value_type::f32, value_type::f32, "Float_t", "Float_t"},
    {"TLeafD", value_type::f64, value_type::f64, "Double_t", "Double_t"},
    {"TLeafO", value_type::boolean, value_type::boolean, "Bool_t", "Bool_t"},
    {"TLeafF16", value_type::f16, value_type::f16, "Float16_t", "Float16_t"},
    {"TLeafD32", value_type::d32, value_type::d32, "Double32_t", "Double32_t"},
};

// The element types of std::vector<T> and of a member's fStreamerType.
struct basic_row {
  const char* name;
  value_type type;
};
const basic_row basic_names[] = {
    {"char", value_type::i8},        {"unsigned char", value_type::u8},
    {"short", value_type::i16},      {"unsigned short", value_type::u16},
    {"int", value_type::i32},        {"unsigned int", value_type::u32},
    {"long", value_type::i64},       {"unsigned long", value_type::u64},
    {"long long", value_type::i64},  {"unsigned long long", value_type::u64},
    {"float", value_type::f32},      {"double", value_type::f64},
    {"bool", value_type::boolean},   {"Char_t", value_type::i8},
    {"UChar_t", value_type::u8},     {"Short_t", value_type::i16},
    {"UShort_t", value_type::u16},   {"Int_t", value_type::i32},
    {"UInt_t", value_type::u32},     {"Long_t", value_type::i64},
    {"ULong_t", value_type::u64},    {"Long64_t", value_type::i64},
    {"ULong64_t", value_type::u64},  {"Float_t", value_type::f32},
    {"Double_t", value_type::f64},   {"Bool_t", value_type::boolean},
    {"Double32_t", value_type::f32}, {"int8_t", value_type::i8},
    {"uint8_t", value_type::u8},     {"int16_t", value_type::i16},
    {"uint16_t", value_type::u16},   {"int32_t", value_type::i32},
    {"uint32_t", value_type::u32},   {"int64_t", value_type::i64},
    {"uint64_t", value_type::u64},
};

// The spelling must match exactly, so callers pass the name trimmed. An unknown name leaves out as
// it was, which lets make_columns() go on to its next test with the same column.
bool basic_type(const std::string& name, value_type& out) {
  for (const basic_row& r : basic_names) {
    if (name == r.name) {
      out = r.type;
      return true;
    }
  }
  return false;
}

// fStreamerType of a basic member (TVirtualStreamerInfo's codes).
bool streamer_basic(std::int32_t code, value_type& out, const char*& name) {
  // Codes that share a case are stored alike and differ only in what they mean to the class. For a
  // code not listed neither output is touched, and the caller then tests for the text codes.
  switch (code) {
  case 1:
    out = value_type::i8;
    name = "Char_t";
    return true;
  case 2:
    out = value_type::i16;
    name = "Short_t";
    return true;
  case 3:
  case 6:
    out = value_type::i32;
    name = "Int_t";
    return true;
  case 4:
  case 16:
    out = value_type::i64;
    name = "Long64_t";
    return true;
  case 5:
    out = value_type::f32;
    name = "Float_t";
    return true;
  case 8:
    out = value_type::f64;
    name = "Double_t";
    return true;
  case 9:
    out = value_type::f32;
    name = "Double32_t";
    return true;
  case 11:
    out = value_type::u8;
    name = "UChar_t";
    return true;
  case 12:
    out = value_type::u16;
    name = "UShort_t";
    return true;
  case 13:
  case 15:
    out = value_type::u32;
    name = "UInt_t";
    return true;
  case 14:
  case 17:
    out = value_type::u64;
    name = "ULong64_t";
    return true;
  case 18:
    out = value_type::boolean;
    name = "Bool_t";
    return true;
  default:
    return false;
  }
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') {
    s.pop_back();
  }
  while (!s.empty() && s.front() == ' ') {
    s.erase(s.begin());
  }
  return s;
}

// "vector<float>", "std::vector<float>", "ROOT::VecOps::RVec<float>": the element's name.
bool vector_element(const std::string& cls, std::string& element) {
  for (const char* prefix : {"vector<", "std::vector<", "ROOT::VecOps::RVec<", "RVec<"}) {
    const std::size_t n = std::strlen(prefix);
    if (cls.compare(0, n, prefix) == 0 && cls.size() > n && cls.back() == '>') {
      // For "vector<unsigned int>" n is 7 and the size 20, so 12 characters are taken: "unsigned
      // int". Trimming matters for nested spellings such as "vector<vector<int> >", whose element
      // then is "vector<int>", not a basic type.
      element = trimmed(cls.substr(n, cls.size() - n - 1));
      return true;
    }
  }
  return false;
}

// The bracket groups after a leaf's name in its title: "px[n][3]" gives {"n", "3"}; a range
// "[0,10,12]" of Float16_t and Double32_t is not a dimension and is left out.
std::vector<std::string> brackets(const std::string& title, std::string& range) {
  std::vector<std::string> out;
  std::size_t at = title.find('[');
  while (at != std::string::npos) {
    const std::size_t close = title.find(']', at);
    // An unclosed bracket ends the search; the groups found before it are kept.
    if (close == std::string::npos) {
      break;
    }
    std::string inside = title.substr(at + 1, close - at - 1);
    if (inside.find(',') != std::string::npos) {
      range = inside;
    } else {
      out.push_back(inside);
    }
    at = title.find('[', close);
  }
  return out;
}

// At most eight digits, so that std::stoi on the text cannot overflow. An empty string is not a
// number, which makes "[]" a group without a fixed size.
bool all_digits(const std::string& s) {
  return !s.empty() && s.size() < 9 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "[min,max]" or "[min,max,bits]": the range a Float16_t or Double32_t is scaled into.
void take_range(const std::string& range, tree_column& c) {
  if (range.empty()) {
    return;
  }
  // "0,10,12" gives min 0, max 10 and 12 bits; "0,10" gives 32 bits, as does a bit count outside 2
  // to 32. Without a range the column keeps its defaults, and value_size() and decode_number()
  // choose the storage form by these three fields.
  double v[3] = {0.0, 0.0, 0.0};
  int n = 0;
  std::size_t at = 0;
  while (n < 3 && at <= range.size()) {
    const std::size_t comma = range.find(',', at);
    const std::string part =
        trimmed(range.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    char* end = nullptr;
    v[n] = std::strtod(part.c_str(), &end);
    // strtod gives 0 for this word, so the value is replaced after the call.
    if (part == "pi") {
      v[n] = M_PI;
    }
    ++n;
    if (comma == std::string::npos) {
      break;
    }
    at = comma + 1;
  }
  c.range_min = v[0];
  c.range_max = v[1];
  c.range_bits = n >= 3 ? static_cast<int>(v[2]) : 32;
  if (c.range_bits < 2 || c.range_bits > 32) {
    c.range_bits = 32;
  }
}

std::string join_dims(const std::vector<std::int32_t>& dims) {
  std::string s;
  for (const std::int32_t d : dims) {
    s += "[" + std::to_string(d) + "]";
  }
  return s;
}

// Numbers are stored with the high byte first. The bytes are widened to unsigned before the shift,
// as a byte of 128 or more shifted by 24 would not fit a signed int. The caller guarantees four
// readable bytes.
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::uint64_t be64(const std::uint8_t* p) { return (std::uint64_t{be32(p)} << 32) | be32(p + 4); }

// A length as TString and char* leaves store it: one byte, or 255 and four bytes.
bool text_length(const std::uint8_t* data, std::size_t size, std::size_t& head, std::size_t& n) {
  // No bytes at all count as an empty text. Otherwise head is the size of the length field: the
  // bytes 3, 'a', 'b', 'c' give head 1 and n 3, while a text of 300 characters starts with 255 and
  // the four bytes 0, 0, 1, 44, giving head 5.
  if (size == 0) {
    head = 0;
    n = 0;
    return true;
  }
  if (data[0] != 255) {
    head = 1;
    n = data[0];
  } else {
    if (size < 5) {
      return false;
    }
    head = 5;
    n = be32(data + 1);
  }
  // The subtraction cannot wrap, since size is at least head on both paths; adding head to n
  // instead would mean reasoning about overflow.
  return n <= size - head;
}

// An object's head in an entry: a byte count with its flag and a version. Gives the bytes it
// takes (6), 0 when there is none.
std::size_t object_head(const std::uint8_t* data, std::size_t size) {
  if (size >= 6 && (data[0] & 0x40) != 0) {
    // The count leaves out its own four bytes but includes the two of the version. A vector of
    // four floats counts 2 + 4 + 16 = 22, which with the four bytes fills an entry of 26. A count
    // that does not fit the entry means that these bytes are not a head.
    const std::uint32_t count = be32(data) & ~0x40000000U;
    if (count + 4 <= size && count >= 2) {
      return 6;
    }
  }
  return 0;
}

} // namespace

// The product of the fixed dimensions, 1 when there are none. For a counted array the counted
// dimension is not in dims: "px[n][3]" gives 3. make_columns() bounds the product to 2^20 for the
// columns it lets through.
std::size_t tree_column::per_element() const {
  std::size_t n = 1;
  for (const std::int32_t d : dims) {
    n *= static_cast<std::size_t>(d);
  }
  return n;
}

// Bytes one value takes in the basket. The tests for the two packed types mirror those in
// decode_number() and must change together with them, or the decoder would read across value
// boundaries.
std::size_t tree_entries::value_size(const tree_column& c) const {
  switch (c.type) {
  case value_type::i8:
  case value_type::u8:
  case value_type::boolean:
    return 1;
  case value_type::i16:
  case value_type::u16:
    return 2;
  case value_type::i64:
  case value_type::u64:
  case value_type::f64:
    return 8;
  case value_type::f16:
    return c.range_max > c.range_min ? 4 : 3;
  case value_type::d32:
    // A Double32_t with a true range is a four-byte integer. With equal limits and a bit count, as
    // in "[0,0,16]", it takes an exponent byte and two mantissa bytes; with neither it is a plain
    // four-byte float.
    return c.range_max > c.range_min ? 4 : c.range_bits > 0 && c.range_bits < 32 ? 3 : 4;
  default:
    return 4;
  }
}

// Decodes one big-endian value at p, which must have value_size(c) readable bytes. The signed
// integer cases fill i and leave kind at its default, the others set kind to say whether u or d
// holds the value. c matters only for the two packed types.
tree_number decode_number(value_type t, const std::uint8_t* p, const tree_column& c) {
  tree_number n;
  switch (t) {
  case value_type::i8:
    n.i = static_cast<std::int8_t>(p[0]);
    break;
  case value_type::u8:
    n.kind = tree_number::unsigned_int;
    n.u = p[0];
    break;
  case value_type::boolean:
    n.kind = tree_number::unsigned_int;
    n.u = p[0] != 0 ? 1 : 0;
    break;
  case value_type::i16:
    // The cast to 16 bits restores the sign: the bytes 0xFF 0xFE make 65534, which becomes -2.
    n.i = static_cast<std::int16_t>((p[0] << 8) | p[1]);
    break;
  case value_type::u16:
    n.kind = tree_number::unsigned_int;
    n.u = static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    break;
  case value_type::i32:
    n.i = static_cast<std::int32_t>(be32(p));
    break;
  case value_type::u32:
    n.kind = tree_number::unsigned_int;
    n.u = be32(p);
    break;
  case value_type::i64:
    n.i = static_cast<std::int64_t>(be64(p));
    break;
  case value_type::u64:
    n.kind = tree_number::unsigned_int;
    n.u = be64(p);
    break;
  case value_type::f32: {
    n.kind = tree_number::real32;
    const std::uint32_t bits = be32(p);
    float f = 0.0F;
    // Copying the bits gives the float without breaking the aliasing rules that a pointer cast
    // would.
    std::memcpy(&f, &bits, 4);
    n.d = static_cast<double>(f);
    break;
  }
  case value_type::f64: {
    n.kind = tree_number::real64;
    const std::uint64_t bits = be64(p);
    std::memcpy(&n.d, &bits, 8);
    break;
  }
  case value_type::f16:
  case value_type::d32: {
    n.kind = t == value_type::f16 ? tree_number::real32 : tree_number::real64;
    if (c.range_max > c.range_min) {
      // scaled into [min, max] with range_bits bits (TBufferFile::ReadWithFactor)
      const double factor = std::ldexp(1.0, c.range_bits) / (c.range_max - c.range_min);
      // For "[0,10,12]" the factor is 4096 / 10 = 409.6, so a stored 2048 comes back as 5.
      n.d = static_cast<double>(be32(p)) / factor + c.range_min;
    } else if (t == value_type::f16 || (c.range_bits > 0 && c.range_bits < 32)) {
      // an exponent byte and a mantissa of range_bits bits with the sign above it
      // (TBufferFile::ReadWithNbits); Float16_t without a range keeps 12 bits
      const int bits = t == value_type::f16 && c.range_bits == 0 ? 12 : c.range_bits;
      const std::uint32_t exponent = p[0];
      const std::uint32_t mantissa = (std::uint32_t{p[1]} << 8) | p[2];
      std::uint32_t word = exponent << 23;
      // With 12 bits the bytes 127, 0x28, 0x00 give the mantissa 0x2800. Its low 13 bits, 0x0800,
      // move up by 11 to 0x400000, which with the exponent makes 1.5; bit 13 is set, so the result
      // is -1.5.
      word |= (mantissa & ((1U << (bits + 1)) - 1U)) << (23 - bits);
      float f = 0.0F;
      std::memcpy(&f, &word, 4);
      if (((1U << (bits + 1)) & mantissa) != 0) {
        f = -f;
      }
      n.d = static_cast<double>(f);
    } else {
      const std::uint32_t bits = be32(p);
      float f = 0.0F;
      std::memcpy(&f, &bits, 4);
      n.d = static_cast<double>(f);
    }
    break;
  }
  }
  return n;
}

// One of these goes with each branch, created in make_columns() and filled by load(). The basket
// list is built on first use and stays; the members for the held basket are replaced with each
// load and emptied by release().
struct tree_entries::branch_state {
  struct basket_ref {
    std::int64_t first = 0;
    std::int64_t count = 0;
    std::int32_t index = 0; ///< in the branch's tables
    int embedded = -1;      ///< into branch_layout::embedded, or -1: in the file
  };
  std::vector<basket_ref> baskets;
  bool prepared = false;
  std::size_t entry_size = 0; ///< bytes of one entry when its leaves are all of fixed size
  bool variable = false;      ///< entries of different sizes: the baskets' offsets say where
  bool texts_only = false;    ///< one char* column: entries can be found without offsets
  // the basket held now
  int held = -1;
  // Owns the bytes of a basket read from the file; it stays empty for one embedded in the tree's
  // record, as data then points into _layout.
  std::vector<std::uint8_t> buffer;
  const std::uint8_t* data = nullptr;
  // Number of value bytes from data on. In a basket from the file, entry offsets may follow after
  // it.
  std::size_t border = 0;
  std::vector<std::int32_t> offsets; ///< count + 1 entry starts into data, when variable
  std::size_t bytes = 0;             ///< what it holds, for the cap
};

// Without limits of its own a caller gets the reader's object cap twice: for a single basket and
// for all baskets held together.
tree_entries::tree_entries(const reader& file, const key_info& k)
    : tree_entries(file, k,
                   entry_limits{file.limits().max_object, file.limits().max_object,
                                file.limits().raise_object_cap}) {}

// Reads the record and the layout, no basket yet. Columns are made only after the checks, so a
// tree that fails them has none.
tree_entries::tree_entries(const reader& file, const key_info& k, entry_limits limits)
    : _file(file), _limits(std::move(limits)) {
  _label = shown(file.path()) + ": tree '" + shown(k.name) + "'";
  std::string error;
  if (!read_tree_record(
          file, k, _label, [&](rbuffer& in) { read_tree_layout(in, k.class_name, _layout); },
          error)) {
    fail(error);
    return;
  }
  if (_layout.entries < 0) {
    fail(_label + ": negative fEntries " + std::to_string(_layout.entries));
    return;
  }
  make_columns();
}

// Defined here because destroying the unique_ptrs in _state needs the complete branch_state.
tree_entries::~tree_entries() = default;

// A linear search where the first match wins, in line with make_columns(), which marks later
// columns of the same name as unread. Gives -1 when no column has the name.
int tree_entries::find(const std::string& name) const {
  for (std::size_t i = 0; i < _columns.size(); ++i) {
    if (_columns[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void tree_entries::make_columns() {
  for (const branch_layout& b : _layout.branches) {
    const std::size_t index = _branches.size();
    // Stored before any of the tests below can skip the branch, so index fits _branches and _state
    // alike. The pointer refers into _layout, whose branches must therefore stay in place for as
    // long as the object lives.
    _branches.push_back(&b);
    _state.push_back(std::make_unique<branch_state>());
    // A branch that cannot be read still gets a column with its name and the reason, and the tree
    // as a whole stays usable; the error is raised in entry_bytes() when somebody asks for its
    // values.
    const auto unread = [&](const std::string& type, const std::string& why) {
      tree_column c;
      c.name = b.name;
      c.type_name = type;
      c.unread = why;
      c.branch = index;
      _columns.push_back(std::move(c));
    };
    const std::string cls = b.element_class.empty() ? b.class_name : b.element_class;
    if (!b.unread.empty()) {
      unread(cls, b.unread + ", which is not read");
      continue;
    }
    if (!b.file_name.empty()) {
      unread(cls, "its baskets are in another file, " + shown(b.file_name));
      continue;
    }
    if (b.class_name == "TBranchObject") {
      unread(cls, "an object of class " + shown(cls) + " (TBranchObject), which is not read");
      continue;
    }
    if (!b.branches.empty()) {
      unread(cls, "a split object of class " + shown(cls) + " (" +
                      std::to_string(b.branches.size()) + " sub-branches), which is not read");
      continue;
    }
    if (b.class_name == "TBranchElement") {
      tree_column c;
      c.name = b.name;
      c.branch = index;
      std::string element;
      const char* basic_name = nullptr;
      if (b.has_branch_count) {
        unread(cls, "a member of a collection of objects, which is not read");
        continue;
      }
      // A member's stored form follows from its streamer type, so this is decided before the class
      // names are looked at. A type that is neither basic nor a text ends as unread and does not
      // fall through to the vector tests.
      if (b.element_id >= 0 && b.streamer_type > 0) {
        // a member of an object, one branch of its own
        if (streamer_basic(b.streamer_type, c.type, basic_name)) {
          c.type_name = basic_name;
        } else if (b.streamer_type == 61 || b.streamer_type == 365) {
          c.shape = column_shape::text;
          c.type_name = b.streamer_type == 61 ? "TString" : "string";
        } else {
          unread(cls, "a member of streamer type " + std::to_string(b.streamer_type) +
                          ", which is not read");
          continue;
        }
      } else if (vector_element(b.element_class, element) && basic_type(element, c.type)) {
        c.shape = column_shape::vector;
        c.type_name = b.element_class;
      } else if (vector_element(b.element_class, element) &&
                 (element == "string" || element == "std::string" || element == "TString")) {
        c.shape = column_shape::texts;
        c.type_name = b.element_class;
      } else if (b.element_class == "string" || b.element_class == "std::string" ||
                 b.element_class == "TString") {
        c.shape = column_shape::text;
        c.type_name = b.element_class;
      } else {
        unread(cls, "an object of class " + shown(cls) + ", which is not read");
        continue;
      }
      _columns.push_back(std::move(c));
      continue;
    }
    if (b.class_name != "TBranch") {
      unread(cls, "a branch of class " + shown(cls) + ", which is not read");
      continue;
    }
    if (b.leaves.empty()) {
      unread(cls, "a branch without leaves");
      continue;
    }
    // one column per leaf; a leaf list's fixed leaves follow each other in the entry
    std::vector<tree_column> made;
    std::size_t offset = 0;
    bool fixed_so_far = true;
    std::string why;
    for (const leaf_layout& l : b.leaves) {
      tree_column c;
      c.branch = index;
      // A branch with one leaf goes by its own name. In a leaf list "evt" with the leaf x gives
      // "evt.x", and "evt." gives the same, without a doubled dot.
      c.name = b.leaves.size() == 1                      ? b.name
               : !b.name.empty() && b.name.back() == '.' ? b.name + l.name
                                                         : b.name + "." + l.name;
      const type_row* row = nullptr;
      for (const type_row& r : leaf_types) {
        if (l.class_name == r.leaf_class) {
          row = &r;
        }
      }
      std::string range;
      const std::vector<std::string> groups = brackets(l.title, range);
      std::string base_name;
      if (l.class_name == "TLeafC") {
        c.shape = column_shape::text;
        c.type_name = "char*";
        c.most = std::max<std::int32_t>(l.len, 1); // ROOT keeps at most fLen - 1 characters
      } else if (row == nullptr) {
        // Ends the leaf loop with why set; the branch then becomes one unread column, even if
        // earlier leaves were fine.
        why = "a leaf of class " + shown(l.class_name.empty() ? "?" : l.class_name) +
              ", which is not read";
        break;
      } else {
        c.type = l.is_unsigned ? row->unsigned_type : row->signed_type;
        base_name = l.is_unsigned ? row->unsigned_name : row->signed_name;
        take_range(range, c);
        std::size_t first_dim = 0;
        // The array is counted when the leaf names its count leaf or when the first bracket is not
        // a number. "px[n][3]" yields the count "n" and, because first_dim skips that bracket, the
        // dims {3}.
        if (!l.count.empty() || (!groups.empty() && !all_digits(groups[0]))) {
          c.shape = column_shape::counted;
          c.count = l.count.empty() ? groups[0] : l.count;
          first_dim = 1;
        }
        for (std::size_t g = first_dim; g < groups.size(); ++g) {
          if (!all_digits(groups[g])) {
            why = "leaf " + shown(l.name) + " has the dimensions " + shown(l.title) +
                  ", which are not read";
            break;
          }
          c.dims.push_back(std::stoi(groups[g]));
          // the values of an element, multiplied as they come: never past 2^20, never 0
          std::int64_t product = 1;
          for (const std::int32_t d : c.dims) {
            // Neither factor can overflow the 64 bits: the product so far is at most 2^20 and
            // all_digits() has kept a dimension below 10^8.
            product = d < 1 ? 0 : product * d;
            if (product < 1 || product > (1 << 20)) {
              why = "leaf " + shown(l.name) + " has the dimensions " + shown(l.title) +
                    ", more values than are read";
              break;
            }
          }
          // The break above left only the multiplying loop; this one leaves the brackets and the
          // next test leaves the leaves.
          if (!why.empty()) {
            break;
          }
        }
        if (!why.empty()) {
          break;
        }
        // A title without brackets may still belong to an array; the leaf's own length then serves
        // as its single dimension.
        if (c.dims.empty() && l.len > 1) {
          c.dims.push_back(l.len);
        }
        if (c.shape == column_shape::scalar && !c.dims.empty()) {
          c.shape = column_shape::fixed;
        }
        // The title and the leaf's length must agree, since the title decides how many bytes are
        // decoded. "px[n][3]" needs a length of 3; a length of 0 is taken as 1.
        if (static_cast<std::int64_t>(c.per_element()) != std::max(l.len, 1) ||
            c.per_element() > (1U << 20)) {
          why = "leaf " + shown(l.name) + " says " + std::to_string(l.len) + " values, its title " +
                shown(l.title);
          break;
        }
        c.type_name = base_name + (c.shape == column_shape::counted ? "[" + c.count + "]" : "") +
                      join_dims(c.dims);
      }
      const bool variable = c.shape == column_shape::counted || c.shape == column_shape::text;
      if (b.leaves.size() > 1 && (variable || !fixed_so_far)) {
        why =
            "a leaf list with a leaf of variable length (" + shown(l.name) + "), which is not read";
        break;
      }
      // Leaves are packed without padding. For a Float_t followed by a Double_t the offsets are 0
      // and 4, and an entry takes 12 bytes.
      c.offset = offset;
      if (!variable) {
        offset += value_size(c) * c.per_element();
      } else {
        fixed_so_far = false;
      }
      made.push_back(std::move(c));
    }
    // The columns in made are dropped with the branch, because an unknown leaf leaves the place of
    // those after it unknown.
    if (!why.empty()) {
      unread(b.leaves.size() == 1 ? cls : "leaf list", why);
      continue;
    }
    for (tree_column& c : made) {
      _columns.push_back(std::move(c));
    }
  }
  // a counted array's most elements: its count leaf's fMaximum
  for (tree_column& c : _columns) {
    if (c.shape != column_shape::counted) {
      continue;
    }
    for (const branch_layout& b : _layout.branches) {
      for (const leaf_layout& l : b.leaves) {
        if (l.name == c.count && !l.class_name.empty()) {
          c.most = l.maximum;
        }
      }
    }
  }
  // a name given twice: the first is the branch ROOT's GetBranch finds, the others stay unread
  for (std::size_t i = 0; i < _columns.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // A column that is already unread keeps its own reason, which says more than the repeated
      // name.
      if (_columns[j].name == _columns[i].name && _columns[i].unread.empty()) {
        _columns[i].unread = "a second branch of this name (its values are not told apart "
                             "from the first's by name)";
        break;
      }
    }
  }
}

// The baskets of a branch, in the file and in the record, each with the entries it holds;
// checked to follow each other from entry 0.
bool tree_entries::load(std::size_t bi, std::int64_t entry) {
  const branch_layout& b = *_branches[bi];
  branch_state& s = *_state[bi];
  const std::string where = _label + ", branch '" + shown(b.name) + "'";
  // The basket list and the entry's shape depend on the branch alone, so they are worked out at
  // the first load and reused by later ones.
  if (!s.prepared) {
    s.prepared = true;
    const auto written = static_cast<std::size_t>(std::max(b.write_basket, 0));
    if (b.write_basket < 0 || b.basket_bytes.size() < written || b.basket_entry.size() < written ||
        b.basket_seek.size() < written) {
      fail(where + ": fWriteBasket " + std::to_string(b.write_basket) +
           " exceeds its basket tables (fMaxBaskets " + std::to_string(b.basket_bytes.size()) +
           ")");
      return false;
    }
    std::int64_t expect = 0;
    for (std::size_t i = 0; i < written; ++i) {
      // Past the end of the table the branch's entry count closes the last basket. Starts {0, 100,
      // 250} with two baskets written give [0, 100) and [100, 250).
      const std::int64_t end = i + 1 < b.basket_entry.size() ? b.basket_entry[i + 1] : b.entries;
      if (b.basket_entry[i] != expect || end < expect) {
        fail(where + ": basket " + std::to_string(i) + " holds the entries [" +
             std::to_string(b.basket_entry[i]) + ", " + std::to_string(end) +
             "), but the baskets before end at entry " + std::to_string(expect));
        return false;
      }
      s.baskets.push_back({expect, end - expect, static_cast<std::int32_t>(i), -1});
      expect = end;
    }
    // Baskets kept in the tree's record hold the entries after those in the file. If the file's
    // baskets end at 250 and an embedded one has 30 entries, it covers [250, 280).
    for (std::size_t e = 0; e < b.embedded.size(); ++e) {
      s.baskets.push_back({expect, b.embedded[e].nevbuf, b.embedded[e].slot, static_cast<int>(e)});
      expect += b.embedded[e].nevbuf;
    }
    // the entry's size when every column of the branch has a fixed size
    s.variable = false;
    s.entry_size = 0;
    s.texts_only = true;
    // The entry ends where its furthest leaf ends, hence the maximum over the columns. A leaf
    // marked unread because of its name is still counted here: its bytes lie in the entry all the
    // same.
    for (const tree_column& c : _columns) {
      if (c.branch != bi) {
        continue;
      }
      s.texts_only = s.texts_only && c.shape == column_shape::text && c.type_name == "char*";
      if (c.shape == column_shape::scalar || c.shape == column_shape::fixed) {
        s.entry_size = std::max(s.entry_size, c.offset + value_size(c) * c.per_element());
      } else {
        s.variable = true;
      }
    }
  }
  // the basket holding the entry
  const auto it = std::upper_bound(
      s.baskets.begin(), s.baskets.end(), entry,
      [](std::int64_t e, const branch_state::basket_ref& r) { return e < r.first; });
  // upper_bound finds the first basket that starts after the entry, so the candidate is the one
  // before it. With [0,5), [5,5), [5,9) entry 5 lands in the third, past the empty one. The begin
  // test must come first, as there is no basket before begin.
  if (it == s.baskets.begin() || entry >= (it - 1)->first + (it - 1)->count) {
    fail(where + ": no basket holds entry " + std::to_string(entry));
    return false;
  }
  const int which = static_cast<int>(it - s.baskets.begin()) - 1;
  const branch_state::basket_ref& ref = s.baskets[static_cast<std::size_t>(which)];
  const std::string where_basket =
      where + ", basket " + std::to_string(ref.index) +
      (ref.embedded >= 0
           ? " (in the tree's record)"
           : " at " + std::to_string(b.basket_seek[static_cast<std::size_t>(ref.index)]));
  // The old basket goes before the new one is read. That keeps it out of the cap below and its
  // memory free for the new one, and if the load fails the branch holds nothing. Pointers from an
  // earlier entry_bytes() on this branch end here.
  _held -= s.bytes;
  s.bytes = 0;
  s.held = -1;
  s.buffer.clear();
  s.buffer.shrink_to_fit();
  s.offsets.clear();
  std::int32_t keylen = 0;
  std::size_t objlen = 0;
  if (ref.embedded >= 0) {
    const embedded_basket& e = b.embedded[static_cast<std::size_t>(ref.embedded)];
    // The values are used where they lie in _layout, without a copy.
    s.data = e.data.data();
    s.border = e.data.size();
    objlen = s.border;
    if (s.variable) {
      if (e.offsets.size() < static_cast<std::size_t>(ref.count)) {
        fail(where_basket + ": " + std::to_string(e.offsets.size()) + " entry offsets for its " +
             std::to_string(ref.count) + " entries");
        return false;
      }
      s.offsets.assign(e.offsets.begin(), e.offsets.begin() + ref.count);
      // The end of the values closes the last entry, so that entry i spans offsets[i] to offsets[i
      // + 1] without a special case.
      s.offsets.push_back(static_cast<std::int32_t>(s.border));
    }
  } else {
    const auto i = static_cast<std::size_t>(ref.index);
    const std::int64_t seek = b.basket_seek[i];
    if (seek <= 0 || seek >= _file.size() || b.basket_bytes[i] <= 0) {
      fail(where_basket + ": no basket there (fBasketBytes " + std::to_string(b.basket_bytes[i]) +
           ", the file has " + std::to_string(_file.size()) + " bytes)");
      return false;
    }
    std::vector<std::uint8_t> head;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
        {b.basket_bytes[i], _file.size() - seek, static_cast<std::int64_t>(basket_header_read)}));
    if (!_file.read_at(seek, n, head)) {
      fail(where_basket + ": cannot read its header");
      return false;
    }
    rbuffer in(head);
    key_info k;
    read_key_header(in, k);
    if (in.ok() && k.class_name != "TBasket") {
      fail(where_basket + ": the record there is a " + shown(k.class_name) + ", not a TBasket");
      return false;
    }
    tbasket_header h;
    read_tbasket_fields(in, h);
    if (!in.ok()) {
      fail(where_basket + ": " + in.error());
      return false;
    }
    keylen = k.keylen;
    // Both caps are tested on the stated size, before read_object() is asked for the values.
    if (k.objlen < 0 || static_cast<std::size_t>(k.objlen) > _limits.max_basket) {
      fail(where_basket + ": it states " + std::to_string(k.objlen) +
           " bytes of values, more than one basket may take; " + _limits.raise);
      return false;
    }
    objlen = static_cast<std::size_t>(k.objlen);
    if (_held + objlen > _limits.max_held) {
      fail(where_basket + ": its " + std::to_string(objlen) +
           " bytes would make the baskets held at once " + std::to_string(_held + objlen) +
           " bytes, more than the " + std::to_string(_limits.max_held) +
           " all branches together may take; " + _limits.raise);
      return false;
    }
    // The basket fields after the key have been read as well, so the whole fKeylen counts as
    // parsed. The position is the branch's seek, not the one stored in the key.
    k.parsed_length = static_cast<std::size_t>(k.keylen);
    k.seek_key = seek;
    object_data obj;
    std::string error;
    if (!_file.read_object(k, obj, error)) {
      fail(error);
      return false;
    }
    s.buffer = std::move(obj.buffer);
    // Has to hold before data is set: everything after this indexes up to objlen bytes from there.
    if (s.buffer.size() < obj.payload_begin + objlen) {
      fail(where_basket + ": its values are cut short");
      return false;
    }
    s.data = s.buffer.data() + obj.payload_begin;
    // fLast counts from the first byte of the key, and data starts after the key. With an fKeylen
    // of 70 and an fLast of 1070 the values take 1000 bytes; what is left of objlen after them is
    // the offset table.
    const std::int64_t border = std::int64_t{h.last} - keylen;
    if (border < 0 || border > static_cast<std::int64_t>(objlen)) {
      fail(where_basket + ": fLast " + std::to_string(h.last) + " is outside its " +
           std::to_string(objlen) + " bytes of values");
      return false;
    }
    s.border = static_cast<std::size_t>(border);
    // A border equal to objlen leaves no room for offsets. Walking the entries works only for
    // char*, where a length stands in front of the characters; other variable shapes go to the
    // branch below and fail there if they have entries.
    if (s.variable && s.border == objlen && s.texts_only) {
      // char* values without entry offsets (as some writers leave them): each entry is its
      // length and its characters, one after the other
      std::size_t at = 0;
      for (std::int64_t e = 0; e < ref.count; ++e) {
        std::size_t lead = 0;
        std::size_t len = 0;
        if (!text_length(s.data + at, s.border - at, lead, len)) {
          fail(where_basket + ": entry " + std::to_string(ref.first + e) + " runs past its values");
          return false;
        }
        s.offsets.push_back(static_cast<std::int32_t>(at));
        at += lead + len;
      }
      s.offsets.push_back(static_cast<std::int32_t>(at));
    } else if (s.variable) {
      // after the values: the number of entries, then each entry's start counted from the
      // key's first byte (uproot and ROOT read them so)
      const std::size_t words = (objlen - s.border) / 4;
      // One word for the number and one per entry: 20 entries need 21 words, 84 bytes.
      if (words < static_cast<std::size_t>(ref.count) + 1) {
        fail(where_basket + ": " + (words == 0 ? std::string("no") : std::to_string(words - 1)) +
             " entry offsets for its " + std::to_string(ref.count) + " entries");
        return false;
      }
      for (std::size_t w = 1; w <= static_cast<std::size_t>(ref.count); ++w) {
        // Starts at word 1 to pass over the number of entries. With an fKeylen of 70 a stored 78
        // becomes 8, the entry's place in data.
        s.offsets.push_back(static_cast<std::int32_t>(be32(s.data + s.border + 4 * w)) - keylen);
      }
      s.offsets.push_back(static_cast<std::int32_t>(s.border));
    }
  }
  if (s.variable) {
    std::int32_t previous = 0;
    for (const std::int32_t o : s.offsets) {
      // Offsets that do not fall and stay within the values are what entry_bytes() relies on when
      // it subtracts neighbours. previous starts at 0, so a negative offset is caught before the
      // cast could turn it into a large number.
      if (o < previous || static_cast<std::size_t>(o) > s.border) {
        fail(where_basket + ": entry offset " + std::to_string(o) + " out of order or past its " +
             std::to_string(s.border) + " bytes of values");
        return false;
      }
      previous = o;
    }
  } else if (s.entry_size > 0 && static_cast<std::uint64_t>(ref.count) > s.border / s.entry_size) {
    fail(where_basket + ": holds " + std::to_string(s.border) + " bytes, too few for its " +
         std::to_string(ref.count) + " entries of " + std::to_string(s.entry_size) + " bytes");
    return false;
  }
  // Set only now that all checks have passed: held is what tells entry_bytes() that the data may
  // be used, and bytes is what a later load() or release() takes off _held.
  s.bytes = objlen;
  _held += s.bytes;
  s.held = which;
  return true;
}

// Finds the bytes of one column in one entry, loading the basket if needed. The pointer refers to
// the held basket and is good until this branch loads another or is released. For variable shapes
// size is the whole entry, for fixed ones exactly the column's values.
bool tree_entries::entry_bytes(std::size_t column, std::int64_t entry, const std::uint8_t*& data,
                               std::size_t& size) {
  if (!ok() || column >= _columns.size()) {
    return false;
  }
  const tree_column& c = _columns[column];
  if (!c.unread.empty()) {
    fail(_label + ", branch '" + shown(c.name) + "': " + c.unread);
    return false;
  }
  if (entry < 0 || entry >= _layout.entries) {
    fail(_label + ": no entry " + std::to_string(entry) + " (it has " +
         std::to_string(_layout.entries) + ")");
    return false;
  }
  branch_state& s = *_state[c.branch];
  // Staying within the held basket costs no reading, so going through the entries in order loads a
  // basket once, while jumping between baskets reads them anew.
  const bool here = s.held >= 0 && entry >= s.baskets[static_cast<std::size_t>(s.held)].first &&
                    entry < s.baskets[static_cast<std::size_t>(s.held)].first +
                                s.baskets[static_cast<std::size_t>(s.held)].count;
  if (!here && !load(c.branch, entry)) {
    return false;
  }
  const auto i =
      static_cast<std::size_t>(entry - s.baskets[static_cast<std::size_t>(s.held)].first);
  if (s.variable) {
    data = s.data + s.offsets[i];
    size = static_cast<std::size_t>(s.offsets[i + 1] - s.offsets[i]);
  } else {
    // In entries of 12 bytes with the column at offset 4, the third entry of the basket (i is 2)
    // starts at 2 * 12 + 4 = 28.
    data = s.data + i * s.entry_size + c.offset;
    size = value_size(c) * c.per_element();
  }
  return true;
}

// What n counts depends on the shape: values for scalars and fixed arrays, elements of the counted
// dimension for counted arrays, items for vectors, and stored bytes for a text. It also checks
// that the entry's bytes can hold that many, on which read() builds.
bool tree_entries::count(std::size_t column, std::int64_t entry, std::size_t& n) {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  if (!entry_bytes(column, entry, data, size)) {
    return false;
  }
  const tree_column& c = _columns[column];
  const std::string where =
      _label + ", branch '" + shown(c.name) + "', entry " + std::to_string(entry);
  switch (c.shape) {
  case column_shape::scalar:
  case column_shape::fixed:
    n = c.per_element();
    return true;
  case column_shape::counted: {
    // The number is taken from the entry's size, not from the count leaf. For "px[n][3]" of floats
    // an element takes 12 bytes, so an entry of 36 gives 3.
    const std::size_t each = value_size(c) * c.per_element();
    if (size % each != 0) {
      fail(where + ": " + std::to_string(size) + " bytes are not whole values of " +
           std::to_string(each));
      return false;
    }
    n = size / each;
    return true;
  }
  case column_shape::vector: {
    const std::size_t head = object_head(data, size);
    // The head may be missing, and then the number of values stands first. Its four bytes have to
    // be there in either case, which also keeps the subtraction below from wrapping.
    if (size < head + 4) {
      fail(where + ": a vector of " + std::to_string(size) + " bytes");
      return false;
    }
    // This bit of the version marks member-wise storage, where the bytes after the head are laid
    // out differently and must not be taken for a length.
    if (head == 6 && (((data[4] << 8) | data[5]) & 0x4000) != 0) {
      fail(where + ": a vector stored member-wise, which is not read");
      return false;
    }
    n = be32(data + head);
    // Four floats in 26 bytes leave 26 - 6 - 4 = 16, enough for exactly 4. Dividing the room
    // avoids an overflow that n times the size could cause.
    if (n > (size - head - 4) / value_size(c)) {
      fail(where + ": a vector of " + std::to_string(n) + " values in " + std::to_string(size) +
           " bytes");
      return false;
    }
    return true;
  }
  case column_shape::texts: {
    const std::size_t head = object_head(data, size);
    if (size < head + 4) {
      fail(where + ": a vector of " + std::to_string(size) + " bytes");
      return false;
    }
    n = be32(data + head);
    if (n > size - head - 4) { // each text takes one byte at least
      fail(where + ": a vector of " + std::to_string(n) + " texts in " + std::to_string(size) +
           " bytes");
      return false;
    }
    return true;
  }
  case column_shape::text: {
    // A char* leaf is not an object, so its first byte is the length and must not be tested as a
    // head.
    const std::size_t head = c.type_name == "char*" ? 0 : object_head(data, size);
    std::size_t lead = 0;
    if (!text_length(data + head, size - head, lead, n)) {
      fail(where + ": a text longer than its " + std::to_string(size) + " bytes");
      return false;
    }
    return true;
  }
  }
  return false;
}

// Fills out with one column's values for an entry: numbers, text or texts by its shape. On failure
// the contents of out are not to be used, since a vector of texts may be filled in part. The cell
// can be passed again, which spares allocations.
bool tree_entries::read(std::size_t column, std::int64_t entry, tree_cell& out) {
  if (column < _columns.size() && _columns[column].shape == column_shape::scalar) {
    // one value: its bytes, decoded, without the general path's counting
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!entry_bytes(column, entry, data, size)) {
      return false;
    }
    out.numbers.resize(1);
    out.numbers[0] = decode_number(_columns[column].type, data, _columns[column]);
    return true;
  }
  // Cleared here because a reused cell may hold another shape's values; the scalar path above sets
  // numbers and leaves the two text members alone.
  out.numbers.clear();
  out.text.clear();
  out.texts.clear();
  std::size_t n = 0;
  if (!count(column, entry, n)) {
    return false;
  }
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  // Needs no test: count() has just succeeded for the same entry, so the basket is held and this
  // finds the same bytes again.
  entry_bytes(column, entry, data, size);
  const tree_column& c = _columns[column];
  if (c.shape == column_shape::texts) {
    // Passes over the head, if there is one, and the four bytes with the number of texts.
    std::size_t at = object_head(data, size) + 4;
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t lead = 0;
      std::size_t len = 0;
      // count() has only made sure of one byte per text, so the lengths are tested one by one.
      // This also keeps at within size, on which the next subtraction depends.
      if (!text_length(data + at, size - at, lead, len)) {
        fail(_label + ", branch '" + shown(c.name) + "', entry " + std::to_string(entry) +
             ": text " + std::to_string(i) + " of " + std::to_string(n) + " runs past the entry");
        return false;
      }
      out.texts.emplace_back(reinterpret_cast<const char*>(data + at + lead), len);
      at += lead + len;
    }
    return true;
  }
  if (c.shape == column_shape::text) {
    const std::size_t head = c.type_name == "char*" ? 0 : object_head(data, size);
    std::size_t lead = 0;
    std::size_t len = 0;
    text_length(data + head, size - head, lead, len);
    out.text.assign(reinterpret_cast<const char*>(data + head + lead), len);
    // a char* leaf keeps its terminating NUL in some writers' baskets
    const std::size_t nul = out.text.find('\0');
    if (nul != std::string::npos) {
      out.text.resize(nul);
    }
    return true;
  }
  // A fixed array's n covers all its dimensions already. A counted one has to be multiplied: 3
  // elements of "px[n][3]" are 9 values, stored one after the other.
  std::size_t total = n;
  if (c.shape == column_shape::vector) {
    data += object_head(data, size) + 4;
  } else if (c.shape == column_shape::counted) {
    total = n * c.per_element();
  }
  const std::size_t each = value_size(c);
  out.numbers.reserve(total);
  for (std::size_t i = 0; i < total; ++i) {
    out.numbers.push_back(decode_number(c.type, data + i * each, c));
  }
  return true;
}

// Frees the basket behind a column, and with it that of all columns of the same branch; their next
// read loads it again. The basket list stays, so only the data has to be fetched. Calling it twice
// is harmless, as bytes is 0 the second time.
void tree_entries::release(std::size_t column) {
  if (column >= _columns.size()) {
    return;
  }
  branch_state& s = *_state[_columns[column].branch];
  _held -= s.bytes;
  s.bytes = 0;
  // Must go with the buffer: data still has its old address, and a held of -1 is what keeps
  // entry_bytes() from using it.
  s.held = -1;
  s.buffer.clear();
  s.buffer.shrink_to_fit();
  s.offsets.clear();
}

} // namespace rootio
