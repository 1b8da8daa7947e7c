// The data file read through std::ifstream: numbers exactly as operator>> reads them.
#pragma once

#include "reading_stop.h"
#include "short_number.h"

#include <fstream>

class istream_source {
public:
  bool open(const char* name) {
    _in.open(name, std::ios::in | std::ios::binary);
    _failure = read_failure::none;
    return _in.is_open();
  }
  void close() { _in.close(); }

  /// The end-of-file state: set once a reading has run into the end of the data.
  bool eof() const { return _in.eof(); }
  /// Sticky: once a reading has failed, every later one fails too.
  bool failed() const { return _in.fail(); }

  // A failed reading leaves the variable as it was (operator>> would store 0 or a limit).
  bool read_int(int& v) {
    const bool at_end = _in.eof();
    int t = 0;
    if (_in >> t) {
      v = t;
      return true;
    }
    note_failure(at_end, t != 0);
    return false;
  }
  bool read_float(float& v) {
    const bool at_end = _in.eof();
    float t = 0.0F;
    if (_in >> t) {
      v = t;
      return true;
    }
    note_failure(at_end, t != 0.0F);
    return false;
  }

  /// Bytes of the file that the readings so far have consumed.
  unsigned long long consumed() {
    const std::streamoff pos = tell();
    return pos < 0 ? 0 : static_cast<unsigned long long>(pos);
  }
  /// Why the first failed reading failed; none while no reading has failed.
  read_failure failure() const { return _failure; }
  int read_error() const { return 0; } ///< the stream does not tell

private:
  // operator>> stores a limit for a number out of range and 0 otherwise. A reading that ran into
  // the end of the file consumed a word (and failed on it) unless it started at the end or the
  // file ends in white space.
  void note_failure(bool started_at_end, bool limit) {
    if (_failure != read_failure::none) {
      return;
    }
    if (limit) {
      _failure = read_failure::out_of_range;
      return;
    }
    _failure = started_at_end || (_in.eof() && ends_in_space()) ? read_failure::end_of_data
                                                                : read_failure::not_a_number;
  }
  /// The stream's position, whatever its state (tellg alone gives -1 once a reading failed).
  std::streamoff tell() {
    const std::ios::iostate st = _in.rdstate();
    _in.clear();
    const std::streamoff pos = _in.tellg();
    _in.setstate(st);
    return pos;
  }
  bool ends_in_space() {
    const std::ios::iostate st = _in.rdstate();
    const std::streamoff pos = tell();
    _in.clear();
    bool space = true;
    if (pos > 0 && _in.seekg(pos - 1)) {
      space = short_number::is_space(_in.get());
    }
    _in.clear();
    _in.seekg(pos);
    _in.setstate(st);
    return space;
  }

  std::ifstream _in;
  read_failure _failure = read_failure::none;
};
