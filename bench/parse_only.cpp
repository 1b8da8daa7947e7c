// parse_only: the bound for the reader's speed. Answers the same dialogue as q7ana, then converts
// every number of the data file with std::from_chars and fills the two histograms in memory;
// no record, no dumps, no checks beyond what the numbers need. Built with Q7_PARSE_WINDOW
// (parse_only_window), it reads short numbers with the fast source's window first.
#include "analysis.h"
#ifdef Q7_PARSE_WINDOW
#include "short_number.h"
#endif

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct histogram {
  int nbins;
  double lo;
  double hi;
  std::vector<double> bins; // 0 underflow, nbins + 1 overflow
  histogram(int n, double l, double h)
      : nbins(n), lo(l), hi(h), bins(static_cast<std::size_t>(n) + 2) {}
  void fill(double x) {
    int b = 0;
    if (x >= hi) {
      b = nbins + 1;
    } else if (x >= lo) {
      b = 1 + static_cast<int>(static_cast<double>(nbins) * (x - lo) / (hi - lo));
    }
    bins[static_cast<std::size_t>(b)] += 1.0;
  }
};

inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whole numbers from a file read in pieces of 64 KiB; a number cut by the end of a piece is moved
// to the front before the next piece is read.
class tokens {
public:
  explicit tokens(int fd) : _fd(fd) {}
  // The next number as [b, e); false at the end of the data.
  bool next(const char*& b, const char*& e) {
    for (;;) {
      while (_pos < _len && is_space(_buf[_pos])) {
        ++_pos;
      }
      std::size_t end = _pos;
      while (end < _len && !is_space(_buf[end])) {
        ++end;
      }
      if (end < _len || (_drained && end > _pos)) {
        b = _buf + _pos;
        e = _buf + end;
        _pos = end;
        return true;
      }
      if (_drained) {
        return false;
      }
      std::memmove(_buf, _buf + _pos, _len - _pos);
      _len -= _pos;
      _pos = 0;
      const ssize_t n = ::read(_fd, _buf + _len, (1 << 16) - _len);
      if (n <= 0) {
        _drained = true;
      } else {
        _len += static_cast<std::size_t>(n);
      }
    }
  }

#ifdef Q7_PARSE_WINDOW
  // A short number read straight from the buffer, well inside the data.
  template <class T> bool window(T& v) {
    if (_len - _pos < 32) {
      return false;
    }
    const char* q = nullptr;
    if constexpr (std::is_same_v<T, float>) {
      q = short_number::window_float(_buf + _pos, v);
    } else {
      q = short_number::window_int(_buf + _pos, v);
    }
    if (q == nullptr) {
      return false;
    }
    _pos = static_cast<std::size_t>(q - _buf);
    return true;
  }
#endif

private:
  int _fd;
  char _buf[(1 << 16) + 16] = {}; // and 16 bytes that a window may read past the data
  std::size_t _pos = 0;
  std::size_t _len = 0;
  bool _drained = false;
};

template <class T> bool number(tokens& in, T& v) {
#ifdef Q7_PARSE_WINDOW
  if (in.window(v)) {
    return true;
  }
#endif
  const char* b = nullptr;
  const char* e = nullptr;
  if (!in.next(b, e)) {
    return false;
  }
  if (*b == '+') { // from_chars takes no plus sign
    ++b;
  }
  return std::from_chars(b, e, v).ec == std::errc{};
}

} // namespace

int main() {
  std::string datfile;
  std::string histfile;
  long long nevents = 0;
  std::cin >> datfile >> histfile >> nevents;
  const int fd = ::open(datfile.c_str(), O_RDONLY);
  if (fd < 0) {
    std::cout << "ERROR parse_only: " << datfile << " cannot be read !" << std::endl;
    return 255;
  }
  static tokens in(fd);
  histogram ncls(100, 0., 100.);
  histogram mupx(100, -50., 50.);
  long long ngood = 0;
  for (long long i = 1; i <= nevents; ++i) {
    int n = -1;
    if (!number(in, n) || n < 0) {
      break;
    }
    if (n == 0) {
      continue;
    }
    ++ngood;
    ncls.fill(n);
    for (int j = 0; j < n; ++j) {
      int k = 0;
      float p[4] = {};
      number(in, k);
      for (float& x : p) {
        number(in, x);
      }
      if (analysis::is_muon(p[3])) {
        mupx.fill(static_cast<double>(p[0]));
      }
    }
  }
  double sum = 0;
  for (const double b : mupx.bins) {
    sum += b;
  }
  std::cout << "Zahl der analysierten Ereignisse = " << ngood << " (mu_px entries " << sum << ")"
            << std::endl;
  return ngood > 0 ? 0 : 247;
}
