// The generator's layout of the data file (eventtext): the count on a line, then one line per
// record with four decimals in fixed columns, formatted by hand into a large buffer.
#pragma once

#include "channels.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace q7gen {

/// Writes v rounded to four decimals, right-aligned in 9 characters (wider when it does not
/// fit); returns the end of the text.
/// |v| must stay below 1e14.
char* put_fixed4(char* p, double v);

/// Writes the non-negative integer n right-aligned in width characters (wider if needed).
char* put_int(char* p, unsigned long long n, int width);

class event_writer {
public:
  /// Writes to file, which stays owned by the caller; name is for error messages.
  event_writer(std::FILE* file, std::string name, std::size_t capacity = std::size_t{1} << 22);

  /// Appends one event. At most max_particles records.
  void write_event(const std::vector<record>& parts);

  /// Hands the buffer to the file and flushes it; false (with error() set) on failure.
  bool flush();

  /// The first failure's message, empty while all is well.
  const std::string& error() const { return _error; }

private:
  void drain();

  std::FILE* _file;
  std::string _name;
  std::vector<char> _buf;
  std::size_t _used = 0;
  std::string _error;
};

} // namespace q7gen
