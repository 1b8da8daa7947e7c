// A plain model of the data file's reading, over std::istringstream: what each call of the reader
// must return and which fills it must make. The fuzz targets hold the real reader against it.
#pragma once

#include "read_result.h"

#include <sstream>
#include <string>
#include <vector>

namespace q7fuzz {

struct fill_call {
  int k;
  float px, py, pz, mq;
};

struct reference_event {
  int result = read_result::end; ///< a read_result
  int n = 0;                     ///< the count passed to setnce for an event
  std::vector<fill_call> fills;
};

/// Numbers exactly as operator>> reads them; a failed reading leaves its variable unchanged and
/// every later reading fails too. An event's fills stop at its first failed reading.
class reference_reader {
public:
  explicit reference_reader(const std::string& data) : _in(data) {}

  reference_event next() {
    reference_event ev;
    if (_ended || _in.eof()) {
      _ended = true;
      return ev;
    }
    int n = -1;
    int t = 0;
    if (_in >> t) {
      n = t;
    }
    if (n == 0) {
      ev.result = read_result::empty;
      return ev;
    }
    if (n < 0) {
      _ended = true;
      return ev;
    }
    ev.result = read_result::event;
    ev.n = n;
    fill_call f{0, 0.0F, 0.0F, 0.0F, 0.0F};
    for (int i = 0; i < n; ++i) {
      if (!(_in >> t)) {
        break;
      }
      f.k = t;
      float* fields[] = {&f.px, &f.py, &f.pz, &f.mq};
      for (float* v : fields) {
        float x = 0.0F;
        if (_in >> x) {
          *v = x;
        }
      }
      ev.fills.push_back(f);
      if (_in.fail()) {
        break;
      }
    }
    return ev;
  }

private:
  std::istringstream _in;
  bool _ended = false;
};

} // namespace q7fuzz
