// The TArray classes written and read.
#include "tarray.h"

#include <map>
#include <type_traits>

namespace rootio {

// The count is a signed 32-bit number, so the vector may hold at most 2147483647 values; this goes
// for all the overloads. The vector's element type picks the overload, and with it the width of
// the values in the file.
void write_array(wbuffer& out, const std::vector<std::int8_t>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const std::int8_t v : values) {
    out.u8(static_cast<std::uint8_t>(v));
  }
}

void write_array(wbuffer& out, const std::vector<std::int16_t>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const std::int16_t v : values) {
    out.i16(v);
  }
}

void write_array(wbuffer& out, const std::vector<std::int32_t>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const std::int32_t v : values) {
    out.i32(v);
  }
}

void write_array(wbuffer& out, const std::vector<float>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const float v : values) {
    out.f32(v);
  }
}

void write_array(wbuffer& out, const std::vector<double>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const double v : values) {
    out.f64(v);
  }
}

namespace {

// Bytes one value takes in the file, not in memory; i64 and f64 share the default.
std::size_t cell_size(cell c) {
  switch (c) {
  case cell::c8:
    return 1;
  case cell::s16:
    return 2;
  case cell::i32:
  case cell::f32:
    return 4;
  default:
    return 8;
  }
}

double read_cell(rbuffer& in, cell c) {
  switch (c) {
  case cell::c8:
    return static_cast<double>(static_cast<std::int8_t>(in.u8()));
  case cell::s16:
    return static_cast<double>(in.i16());
  case cell::i32:
    return static_cast<double>(in.i32());
  case cell::i64:
    return static_cast<double>(in.i64());
  case cell::f32:
    return static_cast<double>(in.f32());
  default:
    return in.f64();
  }
}

} // namespace

std::vector<double> read_values(rbuffer& in, std::size_t n, cell c, const char* what) {
  std::vector<double> out;
  if (!in.ok()) {
    return out;
  }
  // Dividing the bytes left avoids the overflow that n times the size could have. With 20 bytes
  // left, doubles allow 20 / 8 = 2 values, so n = 3 fails.
  if (n > in.remaining() / cell_size(c)) {
    in.fail(std::string(what) + " of " + std::to_string(n) + " values cannot fit");
    return out;
  }
  // A taker set on the buffer may deliver the values itself, and is asked only for doubles here.
  // When it accepts, it has to supply exactly n; when it declines, the loop below reads them.
  if (c == cell::f64 && in.taker() != nullptr && in.taker()->take(in, what, n, out)) {
    if (in.ok() && out.size() != n) {
      in.fail(std::string(what) + ": " + std::to_string(out.size()) + " values taken of " +
              std::to_string(n));
    }
    return out;
  }
  // Safe to reserve only after the check above: n is bounded by the bytes present, not by what the
  // file claims.
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(read_cell(in, c));
  }
  return out;
}

std::vector<double> read_tarray(rbuffer& in, cell c, const char* what) {
  const std::int32_t n = in.i32();
  // When reading the count itself failed, n means nothing; read_values looks at the buffer's state
  // before it uses n, and returns empty.
  if (in.ok() && n < 0) {
    in.fail(std::string(what) + " of negative length " + std::to_string(n));
    return {};
  }
  return read_values(in, static_cast<std::size_t>(n), c, what);
}

// Keeps the values in their stored type instead of widening them. The size check relies on
// sizeof(T) being the width in the file, which holds for the five types instantiated below.
template <typename T> std::vector<T> read_tarray_as(rbuffer& in, const char* what) {
  std::vector<T> out;
  const std::int32_t n = in.i32();
  if (!in.ok()) {
    return out;
  }
  if (n < 0) {
    in.fail(std::string(what) + " of negative length " + std::to_string(n));
    return out;
  }
  const auto count = static_cast<std::size_t>(n);
  if (count > in.remaining() / sizeof(T)) {
    in.fail(std::string(what) + " of " + std::to_string(count) + " values cannot fit");
    return out;
  }
  // Unlike in read_values, the taker is offered every element type here.
  if (in.taker() != nullptr && in.taker()->take(in, what, count, out)) {
    if (in.ok() && out.size() != count) {
      in.fail(std::string(what) + ": " + std::to_string(out.size()) + " values taken of " +
              std::to_string(count));
    }
    return out;
  }
  out.resize(count);
  for (T& v : out) {
    // Chosen at compile time; a type without a branch of its own would be read as a double.
    if constexpr (std::is_same_v<T, std::int8_t>) {
      v = static_cast<std::int8_t>(in.u8());
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
      v = in.i16();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      v = in.i32();
    } else if constexpr (std::is_same_v<T, float>) {
      v = in.f32();
    } else {
      v = in.f64();
    }
  }
  return out;
}

// The template's body is in this source file, so other files can link only to the types listed
// here. A new element type needs its line, and a branch above.
template std::vector<std::int8_t> read_tarray_as(rbuffer&, const char*);
template std::vector<std::int16_t> read_tarray_as(rbuffer&, const char*);
template std::vector<std::int32_t> read_tarray_as(rbuffer&, const char*);
template std::vector<float> read_tarray_as(rbuffer&, const char*);
template std::vector<double> read_tarray_as(rbuffer&, const char*);

// c is set only on a match and is otherwise left as it was, so callers must test the result first.
// TArrayL and TArrayL64 both map to 64-bit cells.
bool array_class(const std::string& name, cell& c) {
  static const std::map<std::string, cell> arrays = {
      {"TArrayC", cell::c8},  {"TArrayS", cell::s16},   {"TArrayI", cell::i32},
      {"TArrayL", cell::i64}, {"TArrayL64", cell::i64}, {"TArrayF", cell::f32},
      {"TArrayD", cell::f64}};
  const auto it = arrays.find(name);
  if (it == arrays.end()) {
    return false;
  }
  c = it->second;
  return true;
}

} // namespace rootio
