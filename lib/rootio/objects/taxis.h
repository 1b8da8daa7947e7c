// TAxis: the one axis of every histogram, as booked, filled, written and read back from any
// version ROOT 5.34 on writes (6 to 10 by hand, the others from the file's StreamerInfo). Its
// edges, centres and FindBin are ROOT's TAxis arithmetic, to the last bit.
#pragma once

#include "buffer.h"
#include "streamed.h"
#include "tatt.h"
#include "tobject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

/// One TAxis: equal-width bins on [xmin, xmax), or variable ones between nbins + 1 increasing
/// edges; bin 0 is the underflow and nbins + 1 the overflow.
struct axis_model {
  std::string name = "xaxis"; ///< "xaxis", "yaxis", "zaxis"
  std::string title;
  att_axis att;
  std::int32_t nbins = 1;
  double xmin = 0.0;
  double xmax = 1.0;
  std::vector<double> edges; ///< fXbins: nbins + 1 edges for variable bins, else empty
  std::int32_t first = 0;    ///< displayed range, meaningful when range_set()
  std::int32_t last = 0;
  std::uint32_t bits = on_heap; ///< the axis TObject's fBits: it lives where its histogram does
  std::uint16_t bits2 = 0;
  std::int16_t version = 0; ///< TAxis class version read (0: made here)
  std::int32_t nlabels = 0; ///< entries of fLabels (alphanumeric bins), 0 when null

  /// nbins (at least 1) equal bins on [low, up).
  static axis_model equal(const char* name, std::int32_t nbins, double low, double up);
  /// nbins variable bins between nbins + 1 edges (nullptr: equal bins on [0, 1)).
  static axis_model variable_bins(const char* name, std::int32_t nbins, const double* edges);
  static axis_model variable_bins(const char* name, std::int32_t nbins, const float* edges);

  bool variable() const { return !edges.empty(); }
  /// kAxisRange: a user range [first, last] is set.
  bool range_set() const { return (bits & 0x800) != 0; }
  /// As TAxis::GetBinLowEdge, GetBinUpEdge, GetBinCenter and GetBinWidth: outside 1..nbins (and
  /// for equal bins) from the width (fXmax - fXmin) / fNbins, else from the edges.
  double low_edge(std::int32_t bin) const;
  double up_edge(std::int32_t bin) const;
  double high_edge(std::int32_t bin) const { return up_edge(bin); }
  double center(std::int32_t bin) const;
  double width(std::int32_t bin) const;
  /// TAxis::FindFixBin: 0 below xmin, nbins + 1 at or above xmax and for NaN; an inner edge
  /// starts its bin.
  std::int32_t find_bin(double x) const;
  bool same_bins(const axis_model& o) const {
    return nbins == o.nbins && xmin == o.xmin && xmax == o.xmax && edges == o.edges;
  }
};

inline std::int32_t axis_model::find_bin(double x) const {
  if (x < xmin) {
    return 0;
  }
  if (!(x < xmax)) {
    return nbins + 1;
  }
  if (edges.empty()) {
    // fNbins*(x-fXmin) first, then the division, truncated: ROOT's rounding
    return 1 + static_cast<std::int32_t>(static_cast<double>(nbins) * (x - xmin) / (xmax - xmin));
  }
  // the last edge <= x (TMath::BinarySearch): its index is the bin's, less one
  std::size_t lo = 0;
  std::size_t hi = edges.size();
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (edges[mid] <= x) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 1 + static_cast<std::int32_t>(lo);
}

void write_taxis(wbuffer& out, const axis_model& a);
/// Reads a TAxis at the buffer's position.
void read_taxis(rbuffer& in, const streamer_list* infos, axis_model& a);
/// The axis from the members the StreamerInfo decoder read.
void axis_from(const values& v, axis_model& a);

/// The StreamerInfo description of TAxis.
class_desc describe_taxis();

} // namespace rootio
