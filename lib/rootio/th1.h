// A one-dimensional histogram: booking, filling and its statistics, in the cell types of ROOT's
// TH1C, TH1S, TH1I, TH1F and TH1D.
#pragma once

#include "objects.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace rootio {

/// Equal-width bins on [xmin, xmax), with an underflow cell 0 and an overflow cell nbins + 1.
/// Cell is the type of the bin contents: float cells add in float and stop growing at 2^24,
/// integer cells stop at their largest value, as in ROOT.
template <typename Cell> class th1 {
public:
  /// nbins below 1 is taken as 1. A title "t;x;y;z" names the histogram t and its axes x, y, z
  /// ("#;" stands for a literal ';').
  th1(const std::string& name, const std::string& title, int nbins, double xlow, double xup);

  /// Adds one entry at x. Returns its bin, or -1 when it lands in the underflow or overflow cell
  /// (NaN lands in the overflow); those count in the entries but not in the sums.
  int fill(double x);
  /// The bin x falls in: 0 below xmin, nbins + 1 at or above xmax and for NaN.
  int find_bin(double x) const;

  const std::string& name() const { return _name; }
  const std::string& title() const { return _title; }
  int nbins() const { return _nbins; }
  double xmin() const { return _xmin; }
  double xmax() const { return _xmax; }
  const std::vector<Cell>& contents() const { return _contents; }
  double entries() const { return _entries; }
  double tsumw() const { return _tsumw; }
  double tsumw2() const { return _tsumw2; }
  double tsumwx() const { return _tsumwx; }
  double tsumwx2() const { return _tsumwx2; }

  /// What is written to the file.
  th1_layout layout() const;

private:
  std::string _name;
  std::string _title;
  std::string _axis_titles[3];
  int _nbins;
  double _xmin;
  double _xmax;
  std::vector<Cell> _contents; ///< nbins + 2 cells
  double _entries = 0.0;
  double _tsumw = 0.0;   ///< sum of weights, in-range entries only
  double _tsumw2 = 0.0;  ///< sum of squared weights
  double _tsumwx = 0.0;  ///< sum of w*x
  double _tsumwx2 = 0.0; ///< sum of w*x*x
};

// Inline: the event loop fills for every event and particle.
template <typename Cell> inline int th1<Cell>::find_bin(double x) const {
  if (x < _xmin) {
    return 0;
  }
  if (!(x < _xmax)) {
    return _nbins + 1;
  }
  // nbins*(x-xmin) first, then the division, truncated: the same rounding as ROOT's
  return 1 + static_cast<int>(static_cast<double>(_nbins) * (x - _xmin) / (_xmax - _xmin));
}

template <typename Cell> inline int th1<Cell>::fill(double x) {
  _entries += 1.0;
  const int bin = find_bin(x);
  Cell& cell = _contents[static_cast<std::size_t>(bin)];
  if constexpr (std::is_integral_v<Cell>) {
    if (cell < std::numeric_limits<Cell>::max()) {
      ++cell; // a full integer cell stays full rather than wrap round
    }
  } else {
    cell += Cell{1}; // in the cell's own precision
  }
  if (bin == 0 || bin > _nbins) {
    return -1;
  }
  _tsumw += 1.0;
  _tsumw2 += 1.0;
  _tsumwx += x;
  _tsumwx2 += x * x;
  return bin;
}

using th1c = th1<std::int8_t>;
using th1s = th1<std::int16_t>;
using th1i = th1<std::int32_t>;
using th1f = th1<float>;
using th1d = th1<double>;

extern template class th1<std::int8_t>;
extern template class th1<std::int16_t>;
extern template class th1<std::int32_t>;
extern template class th1<float>;
extern template class th1<double>;

} // namespace rootio
