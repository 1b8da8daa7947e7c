// The stop line: the data file read again after the run, up to the byte where the reader stopped,
// for the line number and the word there; the reading itself keeps no count of lines.
#include "reading_stop.h"

#include "read_at.h"
#include "short_number.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t shown_length = 40;

/// The data file opened again for reading; only a regular file can be read a second time.
class file_again {
public:
  explicit file_again(const char* name) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer
    _fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (_fd >= 0 && ::fstat(_fd, &st) == 0 && S_ISREG(st.st_mode)) {
      _size = static_cast<unsigned long long>(st.st_size);
      _regular = true;
    }
  }
  ~file_again() {
    if (_fd >= 0) {
      ::close(_fd);
    }
  }
  file_again(const file_again&) = delete;
  file_again& operator=(const file_again&) = delete;

  bool regular() const { return _regular; }
  unsigned long long size() const { return _size; }

  /// Up to n bytes from at; fewer at the end of the file or on a read error.
  std::size_t read(unsigned long long at, char* buf, std::size_t n) const {
    return read_at(_fd, at, buf, n);
  }

  /// One past the last byte before end that is white space (space) or is not (!space); 0 when
  /// there is none. Looking for white space, a read error stops the scan there, at end.
  unsigned long long after_last(unsigned long long end, bool space) const {
    char buf[4096];
    while (end > 0) {
      const unsigned long long from = end > sizeof buf ? end - sizeof buf : 0;
      const std::size_t n = read(from, buf, static_cast<std::size_t>(end - from));
      for (std::size_t i = n; i > 0; --i) {
        if (short_number::is_space(static_cast<unsigned char>(buf[i - 1])) == space) {
          return from + i;
        }
      }
      if (space && n < end - from) {
        return end; // a read error: the word from here
      }
      end = from;
    }
    return 0;
  }

  /// The first byte of the word that ends just before end: the byte after the last white space
  /// before it.
  unsigned long long word_start(unsigned long long end) const { return after_last(end, true); }

  /// One past the last byte before end that is not white space; 0 when there is none.
  unsigned long long trimmed_end(unsigned long long end) const { return after_last(end, false); }

  /// 1 + the line ends before the byte at.
  unsigned long long line_of(unsigned long long at) const {
    unsigned long long line = 1;
    char buf[65536];
    for (unsigned long long pos = 0; pos < at;) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<unsigned long long>(sizeof buf, at - pos));
      const std::size_t n = read(pos, buf, want);
      line += static_cast<unsigned long long>(std::count(buf, buf + n, '\n'));
      if (n < want) {
        break;
      }
      pos += n;
    }
    return line;
  }

  /// The word from at, up to the next white space; bytes beyond what shown_word shows are cut,
  /// but one more is kept so that the cut shows.
  std::string word_from(unsigned long long at) const {
    char buf[4 * shown_length + 1];
    const std::size_t n = read(at, buf, sizeof buf);
    std::size_t len = 0;
    while (len < n && !short_number::is_space(static_cast<unsigned char>(buf[len]))) {
      ++len;
    }
    return std::string(buf, len);
  }

private:
  int _fd = -1;
  unsigned long long _size = 0;
  bool _regular = false;
};

const char* why(const reading_stop& s) {
  switch (s.reason) {
  case stop_reason::event_cut_short:
    return "the last event is incomplete";
  case stop_reason::not_a_number:
    return "not a number";
  case stop_reason::out_of_range:
    return "number out of range";
  case stop_reason::negative_count:
    return "a negative particle count ends the data";
  case stop_reason::read_error:
    return std::strerror(s.error);
  case stop_reason::none:
    break;
  }
  return "";
}

} // namespace

std::string shown_word(const std::string& bytes) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "'";
  std::size_t shown = 0;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = u > ' ' && u < 0x7f && c != '\\' && c != '\'';
    const std::size_t width = plain ? 1 : (c == '\\' || c == '\'' ? 2 : 4);
    if (shown + width > shown_length) {
      out += "...";
      break;
    }
    if (plain) {
      out += c;
    } else if (c == '\\' || c == '\'') {
      out += '\\';
      out += c;
    } else {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 0xf];
    }
    shown += width;
  }
  return out + "'";
}

std::string stop_message(const char* file, const reading_stop& s) {
  if (s.reason == stop_reason::none) {
    return "";
  }
  const std::string head = std::string("q7ana: ") + file;
  const file_again f(file);
  const std::string tail = std::string(": ") + why(s) + "\n";
  if (!f.regular() || s.reason == stop_reason::read_error || s.offset > f.size()) {
    return head + ": reading stopped after " + std::to_string(s.offset) + " bytes" + tail;
  }
  if (s.reason == stop_reason::event_cut_short) {
    const unsigned long long last = f.trimmed_end(s.offset);
    return head + ":" + std::to_string(f.line_of(last == 0 ? 0 : last - 1)) +
           ": reading stopped at the end of the file" + tail;
  }
  // The word the stop lies in, or the one just before it when the stop is on white space (the
  // reading took the whole word and failed at its end) or at the end of the file.
  char at = ' ';
  f.read(s.offset, &at, s.offset < f.size() ? 1 : 0);
  const unsigned long long end =
      short_number::is_space(static_cast<unsigned char>(at)) ? s.offset : s.offset + 1;
  const unsigned long long start = f.word_start(end);
  return head + ":" + std::to_string(f.line_of(start)) + ": reading stopped at " +
         shown_word(f.word_from(start)) + tail;
}
