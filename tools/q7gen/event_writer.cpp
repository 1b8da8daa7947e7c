// The data file's text, formatted by hand into a large buffer.
#include "event_writer.h"

#include "eventtext.h"

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace q7gen {

namespace {

// Longest line: "999" and a cell of at most 1 + 20 characters per column, and the line end.
constexpr std::size_t max_line = 3 + eventtext::fields * 21 + 1;

// The count alone on its line; each record's index right-aligned in 3 characters, and each of
// its fields after a blank, in fixed columns with four decimals.
struct fixed_columns {
  void count(char*& p, long long n) { p = put_int(p, static_cast<unsigned long long>(n), 1); }
  void index(char*& p, long long k) { p = put_int(p, static_cast<unsigned long long>(k), 3); }
  void separator(char*& p, eventtext::field) { *p++ = ' '; }
  void number(char*& p, double v, eventtext::field) { p = put_fixed4(p, v); }
  void line_end(char*& p) { *p++ = '\n'; }
};

} // namespace

char* put_int(char* p, unsigned long long n, int width) {
  char tmp[24];
  int len = 0;
  do {
    tmp[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (int i = len; i < width; ++i) {
    *p++ = ' ';
  }
  while (len > 0) {
    *p++ = tmp[--len];
  }
  return p;
}

char* put_fixed4(char* p, double v) {
  assert(std::fabs(v) < 1e14);
  // Round half away from zero on the scaled value.
  const double scaled = v * 10000.0;
  const long long q = static_cast<long long>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
  const bool negative = q < 0;
  unsigned long long u =
      negative ? static_cast<unsigned long long>(-q) : static_cast<unsigned long long>(q);
  char tmp[24];
  int len = 0;
  for (int i = 0; i < 4; ++i) {
    tmp[len++] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  tmp[len++] = '.';
  do {
    tmp[len++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) {
    tmp[len++] = '-';
  }
  for (int i = len; i < 9; ++i) {
    *p++ = ' ';
  }
  while (len > 0) {
    *p++ = tmp[--len];
  }
  return p;
}

event_writer::event_writer(std::FILE* file, std::string name, std::size_t capacity)
    : _file(file), _name(std::move(name)), _buf(capacity) {
  assert(capacity >= 2 * max_line * max_particles);
}

void event_writer::write_event(const std::vector<record>& parts) {
  assert(parts.size() <= max_particles);
  if (_buf.size() - _used < max_line * (parts.size() + 1)) {
    drain();
  }
  char* p = _buf.data() + _used;
  fixed_columns layout;
  eventtext::write_event(p, layout, parts);
  _used = static_cast<std::size_t>(p - _buf.data());
}

void event_writer::drain() {
  if (_used != 0 && _error.empty() && std::fwrite(_buf.data(), 1, _used, _file) != _used) {
    _error = "cannot write '" + _name + "': " + std::strerror(errno);
  }
  _used = 0;
}

bool event_writer::flush() {
  drain();
  if (_error.empty() && std::fflush(_file) != 0) {
    _error = "cannot write '" + _name + "': " + std::strerror(errno);
  }
  return _error.empty();
}

} // namespace q7gen
