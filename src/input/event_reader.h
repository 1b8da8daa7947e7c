// The event loop's reader: one event per call from an open data file, -2 at the end.
#pragma once

#include "cevent.h"

#include <sys/stat.h>

/// Source reads the numbers: istream_source (std::ifstream's operator>>) or fast_source, which
/// gives the same readings, states and values, item by item (see the differential test).
template <class Source> class basic_event_reader {
public:
  /// Opens the data file; a directory counts as unreadable.
  bool open(const char* name) {
    struct stat st {};
    if (::stat(name, &st) == 0 && S_ISDIR(st.st_mode)) {
      return false;
    }
    return _in.open(name);
  }

  /// 0: an event was handed to ev (maybe incomplete); -1: an event of zero particles;
  /// -2: the data have ended, and every later call says so again.
  int next(cevent& ev) {
    if (_ended || _in.eof()) {
      return end();
    }
    int n = -1;
    _in.read_int(n); // n stays -1 when no integer can be read
    if (n > 0) {
      ev.setnce(n);
      // When a reading fails, its variable keeps the value of the record before (the event's
      // first record starts from 0): a record cut short after its index fills that particle
      // with the fields read and those values. Once a reading has failed every later one
      // fails, so the records after it are missing altogether and fill nothing: stop there.
      int k = 0;
      float px = 0.0F;
      float py = 0.0F;
      float pz = 0.0F;
      float mq = 0.0F;
      for (int i = 0; i < n; ++i) {
        if (!_in.read_int(k)) {
          break;
        }
        _in.read_float(px);
        _in.read_float(py);
        _in.read_float(pz);
        _in.read_float(mq);
        ev.setce(k, px, py, pz, mq);
        if (_in.failed()) {
          break;
        }
      }
      return 0;
    }
    if (n == 0) {
      return -1;
    }
    return end();
  }

  Source& source() { return _in; }

private:
  int end() {
    if (!_ended) {
      _in.close();
      _ended = true;
    }
    return -2;
  }

  Source _in;
  bool _ended = false;
};
