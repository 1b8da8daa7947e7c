// The data file read through one fixed buffer: numbers exactly as std::istream's operator>>
// reads them in the "C" locale, at the speed of a hand-written scanner.
#pragma once

#include "reading_stop.h"
#include "short_number.h"

#include <cstddef>

// A build may turn the sixteen-byte window off with -DQ7_NO_WINDOW (the tests do, to read every
// number through the other scans).
#if !defined(Q7_NO_WINDOW)
#define Q7_READ_WINDOW 1
#else
#define Q7_READ_WINDOW 0
#endif

/// Same interface and same results as istream_source, item by item: the same values, the same
/// characters consumed by each item, the same sticky failure and the same end-of-file state.
/// The file is read in pieces of the buffer's size, whatever its size: a number that crosses
/// the end of the buffer, or is longer than the buffer, is read in the same way.
class fast_source {
public:
  static constexpr std::size_t default_buffer_size = 64 * 1024;

  /// Reads the file in pieces of buffer_size bytes, at most default_buffer_size (smaller ones are
  /// for tests). The buffer is part of the object: no memory is taken from the heap.
  explicit fast_source(std::size_t buffer_size = default_buffer_size);
  ~fast_source();
  fast_source(const fast_source&) = delete;
  fast_source& operator=(const fast_source&) = delete;

  bool open(const char* name);
  void close();
  /// Reads on from the given byte of the open file, in the state of a freshly opened one (for a
  /// reader that takes over in the middle of the data). false when the file cannot seek.
  bool seek(unsigned long long offset);

  /// The end-of-file state: set once a reading has run into the end of the data (no look-ahead).
  bool eof() const { return _eof; }
  /// Sticky: once a reading has failed, every later one fails too.
  bool failed() const { return _fail; }

  // A failed reading leaves the variable as it was. A number that the window holds whole is read
  // here; every other case, and every rule, is read_*_in_full's.
  bool read_int(int& v) {
#if Q7_READ_WINDOW
    if (!_fail && !_eof) {
      if (const char* q = short_number::window_int(_pos, v)) {
        _pos = q;
        return true;
      }
    }
#endif
    return read_int_in_full(v);
  }
  bool read_float(float& v) {
#if Q7_READ_WINDOW
    if (!_fail && !_eof) {
      if (const char* q = short_number::window_float(_pos, v)) {
        _pos = q;
        return true;
      }
    }
#endif
    return read_float_in_full(v);
  }

  /// Bytes of the file that the readings so far have consumed.
  unsigned long long consumed() const {
    return _offset - static_cast<unsigned long long>(_end - _pos);
  }
  /// Why the first failed reading failed; none while no reading has failed.
  read_failure failure() const { return _failure; }
  /// errno of the read error that ended the data, else 0.
  int read_error() const { return _read_error; }

private:
  class stream_cursor;

  // The general readings: every rule, across the end of the buffer.
  bool read_int_in_full(int& v);
  bool read_float_in_full(float& v);
  bool skip_space();
  bool refill();
  /// An empty buffer and a fresh state, the next byte read from offset.
  void start_at(unsigned long long offset);
  /// Fails this reading and every later one; the first failure's reason is kept.
  void fail_with(read_failure f) {
    if (!_fail) {
      _failure = f;
      _fail = true;
    }
  }
  read_failure end_of_data() const {
    return _read_error != 0 ? read_failure::read_error : read_failure::end_of_data;
  }

  static constexpr std::size_t slack = 16; ///< bytes behind the stop byte, read as whole words

  char _buf[default_buffer_size + 1 + slack] = {}; ///< data, a stop byte, then slack bytes
  std::size_t _size;                               ///< bytes a refill reads at most
  const char* _pos;                                ///< next unread byte
  const char* _end;               ///< end of the bytes in the buffer; *_end is a stop byte
  unsigned long long _offset = 0; ///< bytes read from the file into the buffer so far
  int _fd = -1;
  bool _drained = false; ///< the file has no more bytes to give
  bool _eof = false;
  bool _fail = false;
  read_failure _failure = read_failure::none;
  int _read_error = 0;
};
