// fast_source: the scanners for integers and floats, with libstdc++'s rules for what a number
// consumes, and the rounding to float (short exact paths, then from_chars on the digits kept).
#include "fast_source.h"

#include "short_number.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

using short_number::is_digit;
using short_number::is_space;
using short_number::pow10_d;
using short_number::round_short;

/// Reads the bytes in the buffer only. The stop byte behind them is accepted by no number, so a
/// scan that reaches the end of the buffer stops there, and the caller decides what it means.
struct buffer_cursor {
  const char* p;
  int peek() const { return static_cast<unsigned char>(*p); }
  void next() { ++p; }
};

// An integer, as num_get reads one in base 10: an optional sign, then every digit that follows.
// Overflow does not stop the digits; it only fails the reading in the end.
struct int_scan {
  bool neg = false;
  bool digits = false;
  std::uint64_t mag = 0; ///< exact while it is at most 2^32, above that only "too large"
};

template <class Cursor> void scan_int(Cursor& c, int_scan& s) {
  int ch = c.peek();
  if (ch == '-' || ch == '+') {
    s.neg = ch == '-';
    c.next();
    ch = c.peek();
  }
  while (is_digit(ch)) {
    s.digits = true;
    if (s.mag <= (std::uint64_t{1} << 32)) {
      s.mag = s.mag * 10 + static_cast<unsigned>(ch - '0');
    }
    c.next();
    ch = c.peek();
  }
}

constexpr std::int64_t fast_digits = 19;  ///< significant digits that fit w exactly
constexpr std::int64_t kept_digits = 128; ///< more than any halfway point between floats has
constexpr std::int64_t exponent_cap = 100000000000000000; ///< 10^17: far outside any result

// A float, as num_get collects one: an optional sign; digits with at most one point; after at
// least one digit, an e or E, an optional sign and the exponent's digits. The first character
// that does not fit ends it; the e and its sign stay consumed even when no digit follows.
struct float_scan {
  bool neg = false;
  bool mantissa = false; ///< a digit before the e
  bool sci = false;      ///< an e was taken
  bool exp_neg = false;
  bool exp_digits = false;
  bool sticky = false;   ///< a nonzero digit beyond the kept ones
  std::int64_t nd = 0;   ///< significant digits, from the first nonzero one
  std::uint64_t w = 0;   ///< the first fast_digits of them
  std::int64_t frac = 0; ///< digits after the point, leading zeros included
  std::int64_t ex = 0;   ///< the exponent's digits, capped
  char dig[kept_digits]; ///< digits fast_digits.. kept_digits-1 (the first ones are in w)
};

template <class Cursor> void scan_float(Cursor& c, float_scan& s) {
  int ch = c.peek();
  if (ch == '-' || ch == '+') {
    s.neg = ch == '-';
    c.next();
    ch = c.peek();
  }
  bool dec = false;
  for (;;) {
    if (is_digit(ch)) {
      const int d = ch - '0';
      if (s.sci) {
        s.exp_digits = true;
        if (s.ex < exponent_cap) {
          s.ex = s.ex * 10 + d;
        }
      } else {
        s.mantissa = true;
        s.frac += dec ? 1 : 0;
        if (s.nd != 0 || d != 0) {
          if (s.nd < fast_digits) {
            s.w = s.w * 10 + static_cast<unsigned>(d);
          } else if (s.nd < kept_digits) {
            s.dig[s.nd] = static_cast<char>(ch);
          } else if (d != 0) {
            s.sticky = true;
          }
          ++s.nd;
        }
      }
    } else if (ch == '.' && !dec && !s.sci) {
      dec = true;
    } else if ((ch == 'e' || ch == 'E') && !s.sci && s.mantissa) {
      s.sci = true;
      c.next();
      ch = c.peek();
      if (ch == '-' || ch == '+') {
        s.exp_neg = ch == '-';
      } else {
        continue;
      }
    } else {
      break;
    }
    c.next();
    ch = c.peek();
  }
}

/// The digits kept, as "0.DDD[1]e<E>" (-50 <= E <= 40), read back by std::from_chars: correctly
/// rounded like the strtof of the "C" locale that num_get hands its characters to, whatever
/// the C locale of the process. false for a value beyond the float range; one below it gives 0.
bool round_by_text(const float_scan& s, std::int64_t e, float& out) {
  char text[kept_digits + 48];
  int len = std::snprintf(text, sizeof text, "0.%llu", static_cast<unsigned long long>(s.w));
  for (std::int64_t i = fast_digits; i < s.nd && i < kept_digits; ++i) {
    text[len++] = s.dig[i];
  }
  if (s.sticky) {
    text[len++] = '1';
  }
  len += std::snprintf(text + len, sizeof text - static_cast<std::size_t>(len), "e%lld",
                       static_cast<long long>(e));
  float f = 0.0F;
  const std::from_chars_result r = std::from_chars(text, text + len, f);
  if (r.ec == std::errc::result_out_of_range) {
    f = 0.0F; // out of range below (e < 0) rounds to 0; above, the reading fails
    if (e > 0) {
      return false;
    }
  }
  out = f;
  return true;
}

constexpr std::uint64_t pow10_u[] = {1, 10, 100, 1000, 10000};

/// The value of a scanned float; false when num_get fails it: no digit, an e without exponent
/// digits, or a value beyond the float range. A value below it gives 0 and does not fail.
bool to_float(const float_scan& s, float& out) {
  if (!s.mantissa || (s.sci && !s.exp_digits)) {
    return false;
  }
  const std::int64_t e10 = (s.exp_neg ? -s.ex : s.ex) - s.frac; // value = digits * 10^e10
  float f = 0.0F;
  bool done = s.nd == 0 || (s.nd <= fast_digits && round_short(s.w, e10, f));
  if (!done && s.nd > 15) {
    // The number lies between its first 15 digits and the next 15-digit number: when both
    // round to the same float, so does it.
    const std::int64_t held = s.nd < fast_digits ? s.nd : fast_digits;
    const std::uint64_t w15 = s.w / pow10_u[held - 15];
    const std::int64_t e15 = e10 + s.nd - 15;
    float hi = 0.0F;
    done = round_short(w15, e15, f) && round_short(w15 + 1, e15, hi) && f == hi;
  }
  if (!done) {
    const std::int64_t e = s.nd + e10; // value = 0.DDD * 10^e
    if (e > 40) {
      return false; // at least 10^39
    }
    f = 0.0F;
    if (e >= -50 && !round_by_text(s, e, f)) { // below 10^-50 it rounds to 0
      return false;
    }
  }
  out = s.neg ? -f : f;
  return true;
}

// The common number read in one go from the buffer: [sign] digits [. digits] [e [sign] digits]
// with at most 19 digits before the e and 4 after it, ending inside the buffer, and a value that
// round_short can tell. Returns its end, or nullptr when the general scan must decide.
inline const char* quick_float(const char* p, const char* end, float& out) {
  const bool neg = *p == '-';
  p += neg || *p == '+' ? 1 : 0;
  const char* const digits = p;
  std::uint64_t w = 0;
  while (is_digit(*p)) {
    w = w * 10 + static_cast<unsigned char>(*p - '0');
    ++p;
  }
  std::int64_t nd = p - digits;
  std::int64_t e10 = 0;
  if (*p == '.') {
    const char* const fraction = ++p;
    while (is_digit(*p)) {
      w = w * 10 + static_cast<unsigned char>(*p - '0');
      ++p;
    }
    e10 = -(p - fraction);
    nd -= e10;
  }
  if (nd == 0 || nd > fast_digits) {
    return nullptr;
  }
  if ((*p | 0x20) == 'e') {
    ++p;
    const bool exp_neg = *p == '-';
    p += exp_neg || *p == '+' ? 1 : 0;
    const char* const x = p;
    std::int64_t ex = 0;
    while (is_digit(*p) && p - x < 4) {
      ex = ex * 10 + (*p - '0');
      ++p;
    }
    if (p == x || is_digit(*p)) {
      return nullptr;
    }
    e10 += exp_neg ? -ex : ex;
  }
  float f = 0.0F;
  if (p == end || !round_short(w, e10, f)) {
    return nullptr;
  }
  out = neg ? -f : f;
  return p;
}

// The common integer: [sign] 1 to 10 digits within 32 bits, ending inside the buffer.
inline const char* quick_int(const char* p, const char* end, int& out) {
  const bool neg = *p == '-';
  p += neg || *p == '+' ? 1 : 0;
  const char* const digits = p;
  std::int64_t m = 0;
  while (is_digit(*p) && p - digits < 11) {
    m = m * 10 + (*p - '0');
    ++p;
  }
  if (p == digits || p - digits > 10 || p == end || m > (std::int64_t{1} << 31) - (neg ? 0 : 1)) {
    return nullptr;
  }
  out = static_cast<int>(neg ? -m : m);
  return p;
}

} // namespace

/// Reads on across the end of the buffer, refilling it; for a number the buffer holds only in
/// part. Consumes what it reads.
class fast_source::stream_cursor {
public:
  explicit stream_cursor(fast_source& s) : _s(s) {}
  int peek() {
    if (_s._pos == _s._end && !_s.refill()) {
      return -1;
    }
    return static_cast<unsigned char>(*_s._pos);
  }
  void next() { ++_s._pos; }

private:
  fast_source& _s;
};

fast_source::fast_source(std::size_t buffer_size)
    : _size(buffer_size == 0                    ? 1
            : buffer_size < default_buffer_size ? buffer_size
                                                : default_buffer_size),
      _pos(_buf), _end(_buf) {}

fast_source::~fast_source() { close(); }

bool fast_source::open(const char* name) {
  close();
  _fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (_fd < 0) {
    return false;
  }
  ::posix_fadvise(_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  start_at(0);
  return true;
}

void fast_source::close() {
  if (_fd >= 0) {
    ::close(_fd);
    _fd = -1;
  }
  _pos = _end = _buf;
  _buf[0] = '\0';
}

bool fast_source::seek(unsigned long long offset) {
  if (_fd < 0 || ::lseek(_fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    return false;
  }
  start_at(offset);
  return true;
}

void fast_source::start_at(unsigned long long offset) {
  _pos = _end = _buf;
  _buf[0] = '\0';
  _offset = offset;
  _drained = false;
  _eof = false;
  _fail = false;
  _failure = read_failure::none;
  _read_error = 0;
}

bool fast_source::refill() {
  char* b = _buf;
  _pos = _end = b;
  *b = '\0';
  while (!_drained && _fd >= 0) {
    const ssize_t n = ::read(_fd, b, _size);
    if (n > 0) {
      _offset += static_cast<unsigned long long>(n);
      _end = b + n;
      b[n] = '\0';
      return true;
    }
    if (n == 0 || errno != EINTR) {
      _drained = true; // the end of the file; a read error ends the data as well
      _read_error = n < 0 ? errno : 0;
    }
  }
  return false;
}

// Skips white space; running into the end of the data fails the reading and sets the end state.
bool fast_source::skip_space() {
  for (;;) {
    const char* p = _pos;
    while (is_space(*p)) { // the stop byte is no space
      ++p;
    }
    if (p != _end) {
      _pos = p;
      return true;
    }
    if (!refill()) {
      _eof = true;
      fail_with(end_of_data());
      return false;
    }
  }
}

// The readings after the window: the quick scan, then the general one with every rule.

bool fast_source::read_int_in_full(int& v) {
  if (!_fail && !_eof) {
    const char* p = _pos;
    while (is_space(*p)) { // the stop byte is no space
      ++p;
    }
    if (p != _end) {
      if (const char* q = quick_int(p, _end, v)) {
        _pos = q;
        return true;
      }
    }
  }
  if (_fail || _eof || !skip_space()) {
    fail_with(end_of_data()); // a stream at its end fails every reading
    return false;
  }
  int_scan s;
  buffer_cursor bc{_pos};
  scan_int(bc, s);
  if (bc.p != _end) {
    _pos = bc.p;
  } else { // it may go on in the next piece of the file: read it again across the boundary
    s = int_scan{};
    stream_cursor sc(*this);
    scan_int(sc, s);
    _eof = sc.peek() < 0;
  }
  const std::uint64_t limit = s.neg ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (!s.digits || s.mag > limit) {
    fail_with(s.digits ? read_failure::out_of_range : read_failure::not_a_number);
    return false;
  }
  v = static_cast<int>(s.neg ? -static_cast<std::int64_t>(s.mag)
                             : static_cast<std::int64_t>(s.mag));
  return true;
}

bool fast_source::read_float_in_full(float& v) {
  if (!_fail && !_eof) {
    const char* p = _pos;
    while (is_space(*p)) {
      ++p;
    }
    if (p != _end) {
      if (const char* q = quick_float(p, _end, v)) {
        _pos = q;
        return true;
      }
    }
  }
  if (_fail || _eof || !skip_space()) {
    fail_with(end_of_data());
    return false;
  }
  float_scan s;
  buffer_cursor bc{_pos};
  scan_float(bc, s);
  if (bc.p != _end) {
    _pos = bc.p;
  } else {
    s = float_scan{};
    stream_cursor sc(*this);
    scan_float(sc, s);
    _eof = sc.peek() < 0;
  }
  float f = 0.0F;
  if (!to_float(s, f)) {
    const bool number = s.mantissa && (!s.sci || s.exp_digits);
    fail_with(number ? read_failure::out_of_range : read_failure::not_a_number);
    return false;
  }
  v = f;
  return true;
}
