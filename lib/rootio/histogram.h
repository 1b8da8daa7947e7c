// The histogram model of the reader: one 1-D histogram as read from any TH1C/S/I/F/D key, bin
// contents widened to double, and the statistics ROOT derives from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

/// One TAxis.
struct axis_model {
  std::string name; ///< "xaxis", "yaxis", "zaxis"
  std::string title;
  std::int32_t nbins = 1;
  double xmin = 0.0;
  double xmax = 1.0;
  std::vector<double> edges; ///< nbins + 1 edges for variable bins, else empty
  std::int32_t first = 0;    ///< displayed range, meaningful when range_set()
  std::int32_t last = 0;
  std::uint32_t bits = 0; ///< the axis TObject's fBits
  std::uint16_t bits2 = 0;
  std::int16_t version = 0; ///< TAxis class version read
  std::int32_t nlabels = 0; ///< entries of fLabels (alphanumeric bins), 0 when null

  bool variable() const { return !edges.empty(); }
  /// kAxisRange: a user range [first, last] is set.
  bool range_set() const { return (bits & 0x800) != 0; }
  /// Edges of bin i (1..nbins); under- and overflow use the equal-width formula, as ROOT does.
  double low_edge(std::int32_t bin) const;
  double high_edge(std::int32_t bin) const { return low_edge(bin + 1); }
  double center(std::int32_t bin) const;
};

struct histogram {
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
  std::vector<double> sumw2;    ///< ncells sums of squared weights, or empty
  double entries = 0.0;
  double tsumw = 0.0;
  double tsumw2 = 0.0;
  double tsumwx = 0.0;
  double tsumwx2 = 0.0;
  double maximum = -1111.0;
  double minimum = -1111.0;
  double norm_factor = 0.0;
  std::vector<double> contour;
  std::string option;
  std::int32_t nfunctions = 0;       ///< entries of fFunctions (fits, statistics boxes)
  std::vector<double> buffer;        ///< fBuffer: [0] = entries still buffered, then (w, x) pairs
  std::int32_t bin_stat_err_opt = 0; ///< 0 kNormal, 1 kPoisson, 2 kPoisson2
  std::int32_t stat_overflows = 2;   ///< 0 kIgnore, 1 kConsider, 2 kNeutral (v7 and older)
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

} // namespace rootio
