// The data file's text, formatted by hand into a large buffer.
#include "event_writer.h"

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace q7gen {

namespace {

// Longest line: "999" and four cells of at most 1 + 20 characters, and the line end.
constexpr std::size_t max_line = 3 + 4 * 21 + 1;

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
  *p++ = ' ';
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
  p = put_int(p, parts.size(), 1);
  *p++ = '\n';
  unsigned long long k = 0;
  for (const auto& r : parts) {
    p = put_int(p, ++k, 3);
    p = put_fixed4(p, r.px);
    p = put_fixed4(p, r.py);
    p = put_fixed4(p, r.pz);
    p = put_fixed4(p, r.mq);
    *p++ = '\n';
  }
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
