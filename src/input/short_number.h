// Short numbers read straight from the data in a buffer: a window of sixteen bytes that shows
// where a number starts and ends, and the exact rounding of short decimals to float.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace short_number {

inline constexpr double pow10_d[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^-k as the nearest double: within 2^-53 of the true value relative to it.
inline constexpr double pow10_neg_d[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                         1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                         1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

inline constexpr std::uint64_t below_float =
    (std::uint64_t{1} << 29) - 1; ///< double bits a float drops
inline constexpr std::uint64_t halfway = std::uint64_t{1}
                                         << 28; ///< those bits halfway between floats

/// The float nearest to w * 10^e10 when double arithmetic tells it; false when it cannot.
inline bool round_short(std::uint64_t w, std::int64_t e10, float& out) {
  if (w == 0) {
    out = 0.0F;
    return true;
  }
  if (w > (std::uint64_t{1} << 53) || e10 < -22 || e10 > 22) {
    return false;
  }
  // w and 10^e10 (e10 >= 0) are exact in double, 10^e10 (e10 < 0) within 2^-53: d lies within
  // two units of its last place of the number, so its float is the number's float unless a
  // point halfway between two floats lies that close.
  const auto m = static_cast<double>(static_cast<std::int64_t>(w)); // w < 2^63
  double d = e10 < 0 ? m * pow10_neg_d[-e10] : m * pow10_d[e10];
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  if ((bits & below_float) - (halfway - 4) > 8) {
    out = static_cast<float>(d);
    return true;
  }
  // Near halfway: the correctly rounded quotient tells, unless it is halfway itself.
  if (e10 < 0) {
    d = m / pow10_d[-e10];
    std::memcpy(&bits, &d, sizeof bits);
  }
  if ((bits & below_float) != halfway) {
    out = static_cast<float>(d);
    return true;
  }
  return false;
}

/// The six white-space characters of the "C" locale: blank, \t \n \v \f \r.
inline bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(int c) { return static_cast<unsigned>(c - '0') < 10U; }

/// Eight bytes from p, the first one lowest on any byte order; the buffer has readable bytes
/// behind its stop byte.
inline std::uint64_t load8(const char* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  v = __builtin_bswap64(v);
#endif
  return v;
}

/// The value of the n digits (1 <= n <= 8) that start the word v, its first byte lowest:
/// shifted so that they end the word, with zeros before them, then summed in pairs, fours, eights.
inline std::uint64_t word_value(std::uint64_t v, unsigned n) {
  v = (v - 0x3030303030303030U) << (8 * (8 - n));
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000FF000000FFU) * 0x000F424000000064U) +
       (((v >> 16) & 0x000000FF000000FFU) * 0x0000271000000001U)) >>
      32;
  return v & 0xFFFFFFFFU;
}

// Bytes of a word tested side by side: each answer is the high bit of its byte, and no sum
// carries into the next byte (the low seven bits plus at most 128 stay below 256).
inline constexpr std::uint64_t byte_ones = 0x0101010101010101U;
inline constexpr std::uint64_t byte_highs = 0x8080808080808080U;

/// The bytes of v that are at least c (1 <= c <= 128).
inline std::uint64_t bytes_at_least(std::uint64_t v, unsigned c) {
  return (((v & ~byte_highs) + (128 - c) * byte_ones) | v) & byte_highs;
}
/// The bytes of v equal to c.
inline std::uint64_t bytes_equal(std::uint64_t v, unsigned char c) {
  const std::uint64_t x = v ^ (std::uint64_t{c} * byte_ones); // a zero byte where they are equal
  return ~(((x & ~byte_highs) + ~byte_highs) | x) & byte_highs;
}
/// The high bits of the eight bytes as bits 0..7, byte i as bit i.
inline unsigned byte_mask(std::uint64_t highs) {
  return static_cast<unsigned>(((highs >> 7) * 0x0102040810204080U) >> 56);
}

/// Sixteen bytes from p, seen as masks: bit i stands for byte i. Read as two words, on any
/// machine.
struct word_window {
  unsigned space = 0; ///< white space
  unsigned digit = 0;
  unsigned point = 0;
  explicit word_window(const char* p) {
    for (unsigned half = 0; half < 2; ++half) {
      const std::uint64_t v = load8(p + 8 * half);
      const unsigned shift = 8 * half;
      const std::uint64_t tab_to_cr = bytes_at_least(v, '\t') & ~bytes_at_least(v, '\r' + 1);
      space |= byte_mask(bytes_equal(v, ' ') | tab_to_cr) << shift;
      digit |= byte_mask(bytes_at_least(v, '0') & ~bytes_at_least(v, '9' + 1)) << shift;
      point |= byte_mask(bytes_equal(v, '.')) << shift;
    }
  }
};

#if defined(__SSE2__)
/// The same masks from one SSE2 load.
struct sse2_window {
  unsigned space; ///< white space
  unsigned digit;
  unsigned point;
  explicit sse2_window(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i c = _mm_sub_epi8(v, _mm_set1_epi8('\t')); // \t..\r become 0..4
    const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    space = mask(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                              _mm_cmpeq_epi8(_mm_min_epu8(c, _mm_set1_epi8(4)), c)));
    digit = mask(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d));
    point = mask(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
  }
  static unsigned mask(__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }
};
#endif

// The window the reader uses: SSE2 where the machine has it, unless a build asks for the words
// with -DQ7_WORD_WINDOW (the tests do, to read through that form on this machine too).
#if defined(__SSE2__) && !defined(Q7_WORD_WINDOW)
using window = sse2_window;
#else
using window = word_window;
#endif

/// The window's first item: where it starts (after white space), where its digits start (after
/// an optional sign) and where it ends (at white space; above 15 when the window does not hold the
/// white space behind it). body marks the bytes from first to end.
struct item {
  unsigned start;
  unsigned end;
  bool neg;
  unsigned first;
  unsigned body;
  item(const window& w, const char* p)
      : start(static_cast<unsigned>(__builtin_ctz(~w.space | 0x10000U))),
        end(static_cast<unsigned>(__builtin_ctz((w.space & (~0U << start)) | 0x10000U))),
        neg(p[start] == '-'), first(start + (neg || p[start] == '+' ? 1 : 0)),
        body(((1U << end) - 1) & (~0U << first)) {}
};

// The window functions read the 17 bytes at p and, for a number they take, 8 bytes behind its
// end: the caller's buffer must hold that many, and a byte that is neither white space nor part
// of a number (a stop byte) where its data end.

// The number the 16 bytes at p hold whole, after white space and before white space:
// [sign] digits [. digits], at most 8 digits. One load gives where it starts and ends, so the
// next reading need not wait for the digits' value. Returns its end, or nullptr. Also tells
// whether it is an integer (no point) and then its value as window_int reads it.
inline const char* window_float(const char* p, float& out, bool& integral, int& as_int) {
  const window w(p);
  const item it(w, p);
  const unsigned first = it.first;
  const unsigned other = it.body & ~w.digit; // no more than one point
  if (it.end > 15 || (other & ~w.point) != 0 || (other & (other - 1)) != 0) {
    return nullptr;
  }
  const unsigned nd = it.end - first - (other != 0 ? 1 : 0);
  if (nd - 1 > 7) {
    return nullptr; // no digit, or more than 8
  }
  // The digits side by side: those after the point move down over it.
  std::uint64_t v = load8(p + first);
  unsigned nf = 0;
  if (other != 0) {
    const unsigned ni = static_cast<unsigned>(__builtin_ctz(other)) - first;
    const std::uint64_t low = ni >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * ni)) - 1;
    v = (v & low) | (load8(p + first + 1) & ~low);
    nf = nd - ni;
  }
  // Exact below 10^8; times 10^-nf within two units of the last place (see round_short).
  const auto m = static_cast<double>(static_cast<std::int64_t>(word_value(v, nd)));
  double d = m * pow10_neg_d[nf];
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  if ((bits & below_float) - (halfway - 4) <= 8) {
    d = m / pow10_d[nf];
    std::memcpy(&bits, &d, sizeof bits);
    if ((bits & below_float) == halfway) {
      return nullptr;
    }
  }
  const auto f = static_cast<float>(d);
  out = it.neg ? -f : f;
  integral = other == 0;
  const auto whole = static_cast<int>(m); // below 10^8
  as_int = it.neg ? -whole : whole;
  return p + it.end;
}

inline const char* window_float(const char* p, float& out) {
  bool integral = false;
  int as_int = 0;
  return window_float(p, out, integral, as_int);
}

// The same for an integer: [sign] 1 to 8 digits.
inline const char* window_int(const char* p, int& out) {
  const window w(p);
  const item it(w, p);
  const unsigned first = it.first;
  if (it.end > 15 || (it.body & ~w.digit) != 0 || it.end - first - 1 > 7) {
    return nullptr;
  }
  const auto m = static_cast<int>(word_value(load8(p + first), it.end - first));
  out = it.neg ? -m : m;
  return p + it.end;
}

} // namespace short_number
