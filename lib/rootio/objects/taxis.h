// TAxis: equal-width bins as the writer lays them out, and an axis as read from any version
// ROOT 5.34 on writes (6 to 10 by hand, the others from the file's StreamerInfo).
#pragma once

#include "buffer.h"
#include "streamed.h"
#include "tatt.h"
#include "tobject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

/// A bin label: fLabels holds one TObjString per labelled bin, its text in fString and the bin
/// in the TObject's fUniqueID, in the order the labels were made.
struct axis_label {
  std::int32_t bin = 0;
  std::string text;
};
/// fBits2: the axis's bins are labels (alphanumeric), it may grow, it may not be alphanumeric.
constexpr std::uint16_t axis_alphanumeric = 0x1;
constexpr std::uint16_t axis_can_extend = 0x2;
constexpr std::uint16_t axis_not_alpha = 0x4;

/// TAxis as written: equal-width bins, or variable ones with their edges.
struct axis_layout {
  std::string name;
  std::string title;
  att_axis att;
  std::int32_t nbins = 1;
  double xmin = 0.0;
  double xmax = 1.0;
  std::uint32_t bits = on_heap; ///< the histogram's axes live where it does
  std::vector<double> edges;    ///< fXbins: nbins + 1 increasing edges, empty for equal bins
  std::int32_t first = 0;       ///< fFirst, fLast: a user range (with kAxisRange in bits)
  std::int32_t last = 0;
  std::uint16_t bits2 = 0;        ///< fBits2
  bool time_display = false;      ///< fTimeDisplay
  std::vector<axis_label> labels; ///< fLabels: a THashList of TObjString, null when empty
};
void write_taxis(wbuffer& out, const axis_layout& a);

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
  std::int16_t version = 0;       ///< TAxis class version read
  std::int32_t nlabels = 0;       ///< entries of fLabels (alphanumeric bins), 0 when null
  std::vector<axis_label> labels; ///< the labels of fLabels, when read by hand (v9 and later)
  bool time_display = false;      ///< fTimeDisplay, when read by hand

  bool variable() const { return !edges.empty(); }
  /// kAxisRange: a user range [first, last] is set.
  bool range_set() const { return (bits & 0x800) != 0; }
  /// Edges of bin i (1..nbins); under- and overflow use the equal-width formula, as ROOT does.
  double low_edge(std::int32_t bin) const;
  double high_edge(std::int32_t bin) const { return low_edge(bin + 1); }
  double center(std::int32_t bin) const;
};

/// Reads a TAxis at the buffer's position.
void read_taxis(rbuffer& in, const streamer_list* infos, axis_model& a);
/// The axis from the members the StreamerInfo decoder read.
void axis_from(const values& v, axis_model& a);

/// The StreamerInfo description of TAxis, and of TObjString (the labels).
class_desc describe_taxis();
class_desc describe_tobjstring();

} // namespace rootio
