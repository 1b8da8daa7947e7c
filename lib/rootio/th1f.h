// A one-dimensional histogram of float bins: booking, filling and its statistics.
#pragma once

#include "objects.h"

#include <string>
#include <vector>

namespace rootio {

/// Equal-width bins on [xmin, xmax), with an underflow cell 0 and an overflow cell nbins + 1.
class th1f {
public:
  /// nbins below 1 is taken as 1. A title "t;x;y;z" names the histogram t and its axes x, y, z
  /// ("#;" stands for a literal ';').
  th1f(const std::string& name, const std::string& title, int nbins, double xlow, double xup);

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
  const std::vector<float>& contents() const { return _contents; }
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
  std::vector<float> _contents; ///< nbins + 2 cells
  double _entries = 0.0;
  double _tsumw = 0.0;   ///< sum of weights, in-range entries only
  double _tsumw2 = 0.0;  ///< sum of squared weights
  double _tsumwx = 0.0;  ///< sum of w*x
  double _tsumwx2 = 0.0; ///< sum of w*x*x
};

} // namespace rootio
