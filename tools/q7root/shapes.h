// What print and draw show for each shape of histogram: the 1-D classes (TH1C/S/I/F/D), the 2-D
// ones (TH2C/S/I/F/D) and profiles (TProfile). The commands look the shape up here by the
// histogram read, not by its class name.
#pragma once

#include "hist_ops.h" // the statistics of what was read
#include "reader.h"
#include "th1.h"

#include <ostream>
#include <string>

namespace q7root {

struct shape_view {
  const char* what; ///< "1-D histogram", "2-D histogram", "profile"
  /// The head line and the statistics of print.
  void (*stats)(const std::string& path, const rootio::histogram& h, std::ostream& out);
  /// print --bins: the cell table after the statistics.
  void (*table)(const rootio::histogram& h, std::ostream& out);
  const char* csv_head; ///< print --csv: the header line, before the first of this shape
  void (*csv)(const std::string& path, const rootio::histogram& h, std::ostream& out);
  /// draw: the chart for the terminal, at most 80 columns.
  void (*draw)(const rootio::histogram& h, bool utf8, std::ostream& out);
};
const shape_view& shape_of(const rootio::histogram& h);

// The 2-D and profile forms (shapes.cpp); the 1-D ones are print.cpp's and draw.cpp's.
void print_stats_2d(const std::string& path, const rootio::histogram& h, std::ostream& out);
void print_table_2d(const rootio::histogram& h, std::ostream& out);
void print_csv_2d(const std::string& path, const rootio::histogram& h, std::ostream& out);
void draw_map(const rootio::histogram& h, bool utf8, std::ostream& out);
void print_stats_profile(const std::string& path, const rootio::histogram& h, std::ostream& out);
void print_table_profile(const rootio::histogram& h, std::ostream& out);
void print_csv_profile(const std::string& path, const rootio::histogram& h, std::ostream& out);
void draw_profile(const rootio::histogram& h, bool utf8, std::ostream& out);

/// Shared with print.cpp: an edge as print shows it (10 significant digits), a content as
/// stored (a float cell as short as the float allows), a CSV field quoted when it must be.
std::string edge_text(double v);
std::string content_text(const rootio::histogram& h, double v);
std::string csv_field(const std::string& s);
/// Rows of cells under a header, each column right-aligned to its widest cell.
void print_columns(const std::vector<std::vector<std::string>>& rows, std::ostream& out);

} // namespace q7root
