// The data file read through std::ifstream: numbers exactly as operator>> reads them.
#pragma once

#include <fstream>

class istream_source {
public:
  bool open(const char* name) {
    _in.open(name, std::ios::in | std::ios::binary);
    return _in.is_open();
  }
  void close() { _in.close(); }

  /// The end-of-file state: set once a reading has run into the end of the data.
  bool eof() const { return _in.eof(); }
  /// Sticky: once a reading has failed, every later one fails too.
  bool failed() const { return _in.fail(); }

  // A failed reading leaves the variable as it was (operator>> would store 0 or a limit).
  bool read_int(int& v) {
    int t = 0;
    if (_in >> t) {
      v = t;
      return true;
    }
    return false;
  }
  bool read_float(float& v) {
    float t = 0.0F;
    if (_in >> t) {
      v = t;
      return true;
    }
    return false;
  }

private:
  std::ifstream _in;
};
