// The one-dimensional histograms TH1C, TH1S, TH1I, TH1F and TH1D over their base TH1: the
// booking and filling of th1<Cell>, what a file stores for one (th1_layout, written in the
// versions of the class table), and the histogram as read back from any version ROOT 5.34 on
// writes (contents widened to double), with the statistics ROOT derives from it.
#pragma once

#include "buffer.h"
#include "classes.h"
#include "keyed_object.h"
#include "streamer_info.h"
#include "tatt.h"
#include "taxis.h"
#include "tobject.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace rootio {

/// fEntries, the fill-time sums, fMaximum, fMinimum, fNormFactor, fSumw2, fBinStatErrOpt and
/// fStatOverflows, with the values ROOT gives a fresh histogram.
struct th1_stats {
  double entries = 0.0; ///< fEntries
  double tsumw = 0.0;   ///< fTsumw: sum of weights
  double tsumw2 = 0.0;  ///< fTsumw2: sum of squared weights
  double tsumwx = 0.0;  ///< fTsumwx: sum of weight * x
  double tsumwx2 = 0.0; ///< fTsumwx2: sum of weight * x * x
  double maximum = -1111.0;
  double minimum = -1111.0;
  double norm_factor = 0.0;
  std::vector<double> sumw2;         ///< fSumw2: ncells sums of squared weights, or empty
  std::int32_t bin_stat_err_opt = 0; ///< 0 kNormal, 1 kPoisson, 2 kPoisson2
  std::int32_t stat_overflows = 2;   ///< 0 kIgnore, 1 kConsider, 2 kNeutral (v7 and older)
};

/// The cells of a one-dimensional histogram, underflow first. Their type decides the class:
/// TH1C, TH1S, TH1I, TH1F or TH1D, which differ only in their TArray base.
using th1_cells = std::variant<std::vector<std::int8_t>, std::vector<std::int16_t>,
                               std::vector<std::int32_t>, std::vector<float>, std::vector<double>>;

/// Everything a TH1C/S/I/F/D carries on disk, for a histogram made by new as the program makes
/// them: the statistics of th1_stats (fSumw2 empty unless weights are tracked), and the rest.
struct th1_layout : th1_stats {
  std::string name;
  std::string title;
  std::uint32_t bits = on_heap | bit_must_cleanup;
  att_line line;
  att_fill fill;
  att_marker marker;
  axis_layout xaxis{"xaxis", "", {}, 1, 0.0, 1.0, on_heap};
  axis_layout yaxis{"yaxis", "", {}, 1, 0.0, 1.0, on_heap};
  axis_layout zaxis{"zaxis", "", {}, 1, 0.0, 1.0, on_heap};
  std::int16_t bar_offset = 0;
  std::int16_t bar_width = 1000;
  std::uint32_t functions_bits = on_heap | bit_use_rwlock;
  th1_cells contents; ///< nbins + 2 cells
};
/// The histogram's class, by the type of its cells.
const root_class& th1_class_of(const th1_layout& h);
/// TH1C/S/I/F/D: the TH1 block, then the bin contents as the TArray base.
void write_th1x(wbuffer& out, const th1_layout& h);
/// The classes a reader needs described to decode a histogram of this class: the class, its
/// bases and members, and the list classes behind the axis label pointers, in the order they are
/// listed.
std::vector<std::string> th1x_classes(const root_class& histogram);
/// A histogram as a file stores it, under its name and title.
keyed_object th1x_object(th1_layout h);

/// TH1C, TH1S, TH1I, TH1F, TH1D: the 1-D histogram classes the reader decodes.
bool is_th1_class(const std::string& class_name);

/// The histogram; its TH1 statistics are those of th1_stats.
struct histogram : th1_stats {
  std::string class_name;         ///< TH1C, TH1S, TH1I, TH1F, TH1D
  std::int16_t class_version = 0; ///< version of that class
  std::int16_t th1_version = 0;
  std::string name;
  std::string title;
  std::uint32_t bits = 0; ///< the histogram's fBits
  axis_model xaxis;
  axis_model yaxis;
  axis_model zaxis;
  std::int32_t ncells = 0;
  std::vector<double> contents; ///< ncells cells: [0] underflow, [1..nbins], [nbins+1] overflow
  std::vector<double> contour;
  std::string option;
  std::int32_t nfunctions = 0; ///< entries of fFunctions (fits, statistics boxes)
  std::vector<double> buffer;  ///< fBuffer: [0] = entries still buffered, then (w, x) pairs
  std::int16_t line_color = 0, line_style = 0, line_width = 0;
  std::int16_t fill_color = 0, fill_style = 0;
  std::int16_t marker_color = 0, marker_style = 0;
  float marker_size = 0.0F;
  std::int16_t bar_offset = 0, bar_width = 0;

  std::int32_t nbins() const { return xaxis.nbins; }
  double content(std::int32_t bin) const;
  /// sqrt(fSumw2[bin]) when fSumw2 is filled, else sqrt(|content|).
  double error(std::int32_t bin) const;
  /// Entries still in fBuffer (not yet in the bins), 0 for ordinary histograms.
  std::int32_t buffered_entries() const;

  /// The four sums ROOT's GetStats gives: from the fill-time sums, or recomputed from the bins
  /// (bin centres; under- and overflow too for kConsider) when fTsumw is 0 with entries, or
  /// over the user range when the x axis has one.
  void stats(double s[4]) const;
  double mean() const;
  double std_dev() const;
  /// Sum of bins 1..nbins (of the user range, when one is set).
  double integral() const;
  double underflow() const { return content(0); }
  double overflow() const { return content(nbins() + 1); }
};

/// Decodes a histogram of the given key class at the buffer's position (the start of the key's
/// payload). infos may be nullptr (a file without StreamerInfo); it is needed only for class
/// versions the reader has no hand-written layout for. Fails the buffer on any inconsistency.
void read_th1_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out);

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
  /// A histogram read from a file, as this model holds it: the equal bins of its x axis, the
  /// contents (converted to Cell), the entries, the fill-time sums and the axis titles.
  static th1 from(const histogram& h);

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

/// A histogram of any cell type as a file stores it: TH1C, TH1S, TH1I, TH1F or TH1D, by its cells.
template <typename Cell> keyed_object th1x_object(const th1<Cell>& h) {
  return th1x_object(h.layout());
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

/// The StreamerInfo descriptions of TH1 and of one of TH1C/S/I/F/D.
class_desc describe_th1();
class_desc describe_th1x(const root_class& histogram);

} // namespace rootio
