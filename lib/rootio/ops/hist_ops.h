// The operations on the histogram model, as ROOT computes them, one implementation each for every
// class of the table: booking, filling, the bins' contents and errors set, the statistics
// (GetStats and what derives from it), integrals, extremes, Scale, Add, Merge and Reset. The
// facade's TH1/TH2/TProfile calls, q7root's print and add, and the tests all come here.
#pragma once

#include "hist_io.h"
#include "th1.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace rootio {

// -- booking --------------------------------------------------------------------------------

/// A fresh histogram of a 1-D class (a profile too) on the axis x, cells 0; a title "t;x;y;z"
/// names the histogram t and its axes x, y, z ("#;" stands for ';').
histogram book(const hist_class& row, const std::string& name, const std::string& title,
               axis_model x);
/// A fresh 2-D histogram on the axes x and y.
histogram book(const hist_class& row, const std::string& name, const std::string& title,
               axis_model x, axis_model y);
/// The same by class name (which must be of the table) with nbins equal bins on [low, up), and
/// nx x ny of them.
histogram book(const std::string& class_name, const std::string& name, const std::string& title,
               int nbins, double low, double up);
histogram book(const std::string& class_name, const std::string& name, const std::string& title,
               int nx, double xlow, double xup, int ny, double ylow, double yup);
/// A profile: only y within [ylow, yup] counts (equal limits: any y); option the error mode.
histogram book_profile(const std::string& name, const std::string& title, axis_model x, double ylow,
                       double yup, const std::string& option);
/// The title and the axis titles, from "t;x;y;z".
void set_title(histogram& h, const std::string& title);

// -- bins -------------------------------------------------------------------------------------

/// The axis 1 x, 2 y, 3 z.
const axis_model& axis_of(const histogram& h, int axis);
axis_model& axis_of(histogram& h, int axis);
/// The global bin of (ix, iy): ix + (nx + 2) * iy, each clamped to its flow bins.
int global_bin(const histogram& h, int ix, int iy = 0);
/// The bin of x (1-D), of (x, y) (2-D).
int find_bin(const histogram& h, double x, double y = 0.0);
/// SetBinContent as ROOT does it: the cell stored in its own type, one more entry, and the sums
/// recomputed from the bins from then on.
void set_bin_content(histogram& h, int g, double v);
/// Keeps squared weights from then on and sets the cell's to e*e.
void set_bin_error(histogram& h, int g, double e);
/// Starts keeping the squared weights per cell (|content| of each cell when there are entries
/// already; a profile: its sums of squared weights per bin), or stops when on is false.
void set_sumw2(histogram& h, bool on = true);
/// A profile's sum of weights in a bin (0 outside).
double bin_entries(const histogram& h, int g);
/// The error modes by option letter: "" 0, "s" 1, "i" 2, "g" 3 (any case).
std::int32_t error_mode_of(const std::string& option);

// -- filling ----------------------------------------------------------------------------------

/// w added to a cell as the class's AddBinContent adds it: float cells in float, integer cells
/// by the whole part of w, held within +-largest rather than wrapped round.
template <typename Cell> inline void add_to_cell(Cell& c, double w) {
  if constexpr (std::is_integral_v<Cell>) {
    constexpr long long top = std::numeric_limits<Cell>::max();
    const double t = !(w == w) ? 0.0 : (w > 9.0e18 ? 9.0e18 : (w < -9.0e18 ? -9.0e18 : w));
    const long long v = static_cast<long long>(c) + static_cast<long long>(t);
    c = static_cast<Cell>(v > top ? top : (v < -top ? -top : v));
  } else {
    c += static_cast<Cell>(w); // in the cell's own precision
  }
}

/// AddBinContent(bin): one more, a full integer cell stays full rather than wrap round.
template <typename Cell> inline void add_one(Cell& c) {
  if constexpr (std::is_integral_v<Cell>) {
    if (c < std::numeric_limits<Cell>::max()) {
      ++c;
    }
  } else {
    c += Cell{1};
  }
}

/// Adds one entry of weight 1 at x to a 1-D histogram whose cells are cells (h's own, in their
/// type). Returns its bin, or -1 when it lands in a flow bin (NaN lands in the overflow): those
/// count in the entries but not in the sums.
template <typename Cell> inline int fill_1d(histogram& h, std::vector<Cell>& cells, double x) {
  h.entries += 1.0;
  const int bin = h.xaxis.find_bin(x);
  const auto g = static_cast<std::size_t>(bin);
  add_one(cells[g]);
  if (!h.sumw2.empty()) {
    h.sumw2[g] += 1.0;
  }
  if (bin == 0 || bin > h.xaxis.nbins) {
    return -1;
  }
  h.tsumw += 1.0;
  h.tsumw2 += 1.0;
  h.tsumwx += x;
  h.tsumwx2 += x * x;
  return bin;
}

/// An entry of weight w; a weight other than 1 starts the squared weights.
template <typename Cell>
inline int fill_1d(histogram& h, std::vector<Cell>& cells, double x, double w) {
  h.entries += 1.0;
  const int bin = h.xaxis.find_bin(x);
  const auto g = static_cast<std::size_t>(bin);
  if (h.sumw2.empty() && w != 1.0) {
    set_sumw2(h); // before the cell changes: it copies the cells as they were
  }
  if (!h.sumw2.empty()) {
    h.sumw2[g] += w * w;
  }
  add_to_cell(cells[g], w);
  if (bin == 0 || bin > h.xaxis.nbins) {
    return -1;
  }
  h.tsumw += w;
  h.tsumw2 += w * w;
  h.tsumwx += w * x;
  h.tsumwx2 += w * x * x;
  return bin;
}

/// An entry of weight w at (x, y) of a 2-D histogram; returns the global bin, -1 when either is
/// a flow bin.
template <typename Cell>
inline int fill_2d(histogram& h, std::vector<Cell>& cells, double x, double y, double w) {
  h.entries += 1.0;
  const int ix = h.xaxis.find_bin(x);
  const int iy = h.yaxis.find_bin(y);
  const int g = ix + (h.xaxis.nbins + 2) * iy;
  const auto c = static_cast<std::size_t>(g);
  if (h.sumw2.empty() && w != 1.0) {
    set_sumw2(h);
  }
  if (!h.sumw2.empty()) {
    h.sumw2[c] += w * w;
  }
  if (w == 1.0) {
    add_one(cells[c]);
  } else {
    add_to_cell(cells[c], w);
  }
  if (ix == 0 || ix > h.xaxis.nbins || iy == 0 || iy > h.yaxis.nbins) {
    return -1;
  }
  h.tsumw += w;
  h.tsumw2 += w * w;
  h.tsumwx += w * x;
  h.tsumwx2 += w * x * x;
  h.tsumwy += w * y;
  h.tsumwy2 += w * y * y;
  h.tsumwxy += w * x * y;
  return g;
}

/// The fills over the model alone, whatever its cells: 1-D (x, w), 2-D (x, y, w), and a
/// profile's y at x with weight w (y outside the limits, when set, is not counted at all;
/// returns -1 then, and for the flow bins).
int fill(histogram& h, double x, double w = 1.0);
int fill_2d(histogram& h, double x, double y, double w = 1.0);
int fill_profile(histogram& h, double x, double y, double w = 1.0);

// -- statistics -------------------------------------------------------------------------------

/// ROOT's GetStats: s[0..3] sums of w, w*w, w*x, w*x*x; 2-D s[4..6] w*y, w*y*y, w*x*y; a
/// profile s[4..5] w*y, w*y*y. From the fill-time sums, or recomputed from the bins (their
/// centres; under- and overflow too for kConsider) when those are void (fTsumw 0 with entries; a
/// profile: fTsumw 0) or an axis has a user range, over that range. s holds 13 values; those a
/// class does not use are 0.
void get_stats(const histogram& h, double s[13]);
/// How many of get_stats' sums the class has: 4, 7 for 2-D (a 2-D profile too: of its axes), 6
/// for a profile.
int stats_count(const histogram& h);
/// Axis 1 x, 2 y, 3 z; 11 to 13 the errors of those.
double mean(const histogram& h, int axis = 1);
double std_dev(const histogram& h, int axis = 1);
double mean_error(const histogram& h, int axis = 1);
double std_dev_error(const histogram& h, int axis = 1);
/// s0 * s0 / s1; |s0| when s1 is 0.
double effective_entries(const histogram& h);
/// Sum of the contents of the inner bins.
double sum_of_weights(const histogram& h);
/// Sum of bin contents over bins first..last (clamped to 0..nbins+1; last < first: to the end);
/// with width, each content times its bin's width (and height). 2-D: over all y bins.
double integral(const histogram& h, int first, int last, bool width = false);
double integral(const histogram& h, int x1, int x2, int y1, int y2, bool width = false);
/// TH1::Integral(): over the x axis's user range when one is set, else bins 1..nbins.
double integral(const histogram& h, bool width = false);
/// Largest bin content below maxval over the inner bins (the value set, when one is), the
/// smallest above minval, and the (global) bin of the first largest and smallest.
double maximum(const histogram& h,
               double maxval = static_cast<double>(std::numeric_limits<float>::max()));
double minimum(const histogram& h,
               double minval = -static_cast<double>(std::numeric_limits<float>::max()));
int maximum_bin(const histogram& h);
int minimum_bin(const histogram& h);

// -- arithmetic -------------------------------------------------------------------------------

/// Contents times c, squared weights times c*c (kept from then on unless nosw2), the sums
/// likewise; the entries stay. A profile: its means times c, errors times |c|.
void scale(histogram& h, double c, bool nosw2 = false);
/// TH1::Add: h plus c times o, of the same class and binning (false, nothing changed, otherwise).
bool add(histogram& h, const histogram& o, double c = 1.0);
/// TH1::IsEmpty: no sum of weights, no entries, every cell 0.
bool is_empty(const histogram& h);
/// TH1::Merge of one more histogram of the same class and binning into sum (false otherwise): an
/// empty one is skipped, else the sums of GetStats, the entries, the cells and the squared
/// weights are added (a profile's sums per bin too).
bool merge(histogram& sum, const histogram& h);
/// TH1::Merge of a histogram into sum while the reader decodes it (an array_taker for
/// reader::read_histogram): its bin contents and fSumw2 are added into the sum's storage as they
/// are read, so that the two are never held at once. It takes them only where merge would add
/// them cell by cell (the same class, not a profile, the same binning, no user range, not empty
/// by its sums), and where its sums are void works out GetStats from its bins as they pass, in
/// get_stats' order; read is the histogram the reader fills. Then finish() completes the merge;
/// when it says the arrays were not taken, merge(sum, read) does it all.
class merging_taker : public array_taker {
public:
  merging_taker(histogram& sum, const histogram& read) : _sum(sum), _read(read) {}
  bool take(rbuffer& in, const char* what, std::size_t n, std::vector<std::int8_t>& out) override;
  bool take(rbuffer& in, const char* what, std::size_t n, std::vector<std::int16_t>& out) override;
  bool take(rbuffer& in, const char* what, std::size_t n, std::vector<std::int32_t>& out) override;
  bool take(rbuffer& in, const char* what, std::size_t n, std::vector<float>& out) override;
  bool take(rbuffer& in, const char* what, std::size_t n, std::vector<double>& out) override;
  /// After a read that succeeded: true, the sum holds the merge (its arrays given back from
  /// read, the statistics and entries added); false, nothing was taken and the sum is as it was.
  bool finish(histogram& read);
  /// Values were added to the sum: after a failed read it is neither the old sum nor the new.
  bool touched() const { return _took_sumw2 || _took_cells; }

private:
  bool takeable(std::size_t n);
  template <typename T>
  bool take_cells(rbuffer& in, const char* what, std::size_t n, std::vector<T>& out);
  /// Cell i counts in the read histogram's statistics from its bins.
  bool counted(std::size_t i) const;

  histogram& _sum;
  const histogram& _read;
  int _decided = 0; ///< 0 not yet, 1 takes, -1 leaves all to the reader
  double _before[13] = {0};
  bool _void = false; ///< the read histogram's sums are void: its statistics come from its bins
  int _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
  bool _xlabels = false, _ylabels = false;
  double _from_bins[13] = {0};
  bool _took_sumw2 = false;
  bool _took_cells = false;
};

/// Cells, squared weights and sums back to 0.
void reset(histogram& h);
/// The sums from the bins, and entries from them (as ROOT's ResetStats).
void reset_stats(histogram& h);

} // namespace rootio
