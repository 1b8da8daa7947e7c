// print and draw for 2-D histograms (TH2C/S/I/F/D) and profiles (TProfile): their statistics per
// axis, their cell tables as text and CSV, the 2-D histogram as a shaded map and the profile as
// points with error bars, both at most 80 columns wide.
#include "shapes.h"
#include "format.h"
#include "hist_ops.h"
#include "reading.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace q7root {

namespace {

// Turns a histogram already read into statistics, a text table, CSV or a character chart. cells_2d
// and cells_profile walk the cells from underflow to overflow and return rows of strings; the text
// tables and the CSV writers differ in the exact flag they pass and in how they lay those rows
// out. The two charts instead fit the bins into the screen's width, scale the values and print
// from the highest y down. Flow cells get an infinite outer edge in the tables and stay out of the
// chart area. Nothing is kept between calls.
constexpr double inf = std::numeric_limits<double>::infinity();

// Bin 0 is the underflow cell, open to the left, so its low edge is -inf rather than anything the
// axis would compute.
double cell_low(const rootio::axis_model& a, int i) { return i == 0 ? -inf : a.low_edge(i); }
// The mirror of cell_low: bin nbins + 1 is the overflow cell, open to the right.
double cell_high(const rootio::axis_model& a, int i) {
  return i == a.nbins + 1 ? inf : a.high_edge(i);
}

// Reads as "40 bins from 0 to 4": the edges come from bins 1 and nbins, so the flow cells do not
// widen the range.
std::string range_text(const rootio::axis_model& a) {
  return std::to_string(a.nbins) + (a.nbins == 1 ? " bin" : " bins") +
         (a.variable() ? " of variable width" : "") + " from " + edge_text(a.low_edge(1)) + " to " +
         edge_text(a.high_edge(a.nbins));
}

void row(std::ostream& out, const char* label, const std::string& value) {
  out << "  " << pad(label, 11) << value << "\n";
}

/// The sum of the flow cells of a 2-D histogram: every cell with ix or iy outside 1..n.
double outside(const rootio::histogram& h) {
  // Walks the full grid with its border: 2 x 2 bins make 4 x 4 cells, of which the 12 around the
  // edge are summed. Contents are added as they are, so a nan in a flow cell shows in the result.
  double sum = 0.0;
  for (int iy = 0; iy <= h.yaxis.nbins + 1; ++iy) {
    for (int ix = 0; ix <= h.nbins() + 1; ++ix) {
      const bool inner = ix >= 1 && ix <= h.nbins() && iy >= 1 && iy <= h.yaxis.nbins;
      sum += inner ? 0.0 : h.content(h.bin(ix, iy));
    }
  }
  return sum;
}

/// The x axis under a chart: its low edge at the left, its high edge at the right end.
std::string x_scale(std::size_t indent, std::size_t span, double low, double high) {
  const std::string l = short_number(low);
  const std::string r = short_number(high);
  // At least as long as the left label, even when the chart is narrower, so that the replace below
  // writes within the string.
  std::string scale(indent + std::max(span, l.size()), ' ');
  scale.replace(indent, l.size(), l);
  // The right label is left out unless a space can stand between the two. With a span of 10, "0"
  // and "100" need 5 columns, so "100" goes at indent + 7 and ends flush with the chart.
  if (span >= l.size() + r.size() + 1) {
    scale.replace(indent + span - r.size(), r.size(), r);
  }
  return rstrip(scale);
}

/// "x: <title>, y: <title>" under a chart, "" when neither axis has a title.
std::string axis_titles(const rootio::histogram& h) {
  if (h.xaxis.title.empty() && h.yaxis.title.empty()) {
    return "";
  }
  // With one title missing, "-" holds its place, so the reader still sees which axis the other
  // belongs to.
  return "x: " + (h.xaxis.title.empty() ? "-" : h.xaxis.title) +
         ", y: " + (h.yaxis.title.empty() ? "-" : h.yaxis.title);
}

} // namespace

// ---------------------------------------------------------------------------------- 2-D

void print_stats_2d(const std::string& path, const rootio::histogram& h, std::ostream& out) {
  out << shown_name(path) << ": " << shown_name(h.class_name) << " \"" << shown_name(h.title)
      << "\", x: " << range_text(h.xaxis) << ", y: " << range_text(h.yaxis) << "\n";
  row(out, "entries", number(h.entries));
  row(out, "mean x", short_number(rootio::mean(h, 1)));
  row(out, "std dev x", short_number(rootio::std_dev(h, 1)));
  row(out, "mean y", short_number(rootio::mean(h, 2)));
  row(out, "std dev y", short_number(rootio::std_dev(h, 2)));
  // Summed over the inner cells here, so that "integral" and "outside" split the contents between
  // them with no cell counted twice.
  double inner = 0.0;
  for (int iy = 1; iy <= h.yaxis.nbins; ++iy) {
    for (int ix = 1; ix <= h.nbins(); ++ix) {
      inner += h.content(h.bin(ix, iy));
    }
  }
  row(out, "integral", number(inner));
  row(out, "outside", content_text(h, outside(h)));
}

namespace {

/// The cells of a 2-D histogram, x fastest as ROOT numbers them, flows included.
std::vector<std::vector<std::string>> cells_2d(const rootio::histogram& h, bool exact) {
  // The whole table is built before anything is printed: 100 x 100 bins give 102 x 102 = 10404
  // rows of six strings.
  std::vector<std::vector<std::string>> rows;
  // exact is for CSV, where number() formats the edges and errors; the text table takes the
  // shorter forms. Contents go through content_text either way.
  const auto edge = [exact](double v) { return exact ? number(v) : edge_text(v); };
  for (int iy = 0; iy <= h.yaxis.nbins + 1; ++iy) {
    for (int ix = 0; ix <= h.nbins() + 1; ++ix) {
      const int g = h.bin(ix, iy);
      rows.push_back({edge(cell_low(h.xaxis, ix)), edge(cell_high(h.xaxis, ix)),
                      edge(cell_low(h.yaxis, iy)), edge(cell_high(h.yaxis, iy)),
                      content_text(h, h.content(g)),
                      exact ? number(h.error(g)) : short_number(h.error(g))});
    }
  }
  return rows;
}

} // namespace

void print_table_2d(const rootio::histogram& h, std::ostream& out) {
  // The header goes in as the first row, so print_columns counts its words when it measures the
  // column widths.
  std::vector<std::vector<std::string>> rows = {
      {"x low", "x high", "y low", "y high", "content", "error"}};
  for (auto& r : cells_2d(h, false)) {
    rows.push_back(std::move(r));
  }
  print_columns(rows, out);
}

void print_csv_2d(const std::string& path, const rootio::histogram& h, std::ostream& out) {
  for (const auto& r : cells_2d(h, true)) {
    out << csv_field(path);
    for (const std::string& cell : r) {
      out << ',' << cell;
    }
    out << "\n";
  }
}

// Sums the bins into a grid of at most 24 rows, as many columns as the screen holds, and picks a
// shade for each grid cell by its share of the largest sum.
void draw_map(const rootio::histogram& h, bool /*utf8*/, std::ostream& out) {
  static const char shades[] = " .:-=+*#%@"; // empty, then nine steps up to the largest cell
  constexpr int steps = 9;
  constexpr int most_rows = 24;
  // At least one bin each way, so that the divisions below have a divisor above zero and the grid
  // is not empty when its maximum is taken.
  const int nx = std::max(1, h.nbins());
  const int ny = std::max(1, h.yaxis.nbins);
  const std::string top_label = short_number(h.yaxis.high_edge(ny));
  const std::string bottom_label = short_number(h.yaxis.low_edge(1));
  const std::size_t label_width = std::max(top_label.size(), bottom_label.size());
  // Bins summed into one character when they do not fit; wide characters when there is room.
  const std::size_t room = screen_width - label_width - 3;
  // Rounded up, so the last column may stand for fewer bins. With a room of 74, 200 bins give 3
  // per column and 67 columns of width 1; 10 bins give 10 columns, whose width of 7 is held to 4.
  const int per_column = static_cast<int>((static_cast<std::size_t>(nx) + room - 1) / room);
  const int columns = (nx + per_column - 1) / per_column;
  const int column_width =
      std::clamp(static_cast<int>(room / static_cast<std::size_t>(columns)), 1, 4);
  // The same rounding for y: 50 bins give 3 per row and 17 rows, while 24 bins still get a row
  // each.
  const int per_row = (ny + most_rows - 1) / most_rows;
  const int rows = (ny + per_row - 1) / per_row;
  std::vector<double> grid(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  // Row 0 of the grid holds the lowest y bins; the printing loop turns the order round.
  const auto at = [&](int c, int r) -> double& {
    return grid[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                static_cast<std::size_t>(c)];
  };
  for (int iy = 1; iy <= ny; ++iy) {
    for (int ix = 1; ix <= nx; ++ix) {
      const double v = h.content(h.bin(ix, iy));
      // A nan or infinite cell counts as 0, else it would spoil its whole group and the scale
      // taken from the largest sum.
      at((ix - 1) / per_column, (iy - 1) / per_row) += std::isfinite(v) ? v : 0.0;
    }
  }
  // The largest sum of a group, not of a single bin. It is 0 when no group is positive, and the
  // map is then blank.
  const double top = std::max(0.0, *std::max_element(grid.begin(), grid.end()));
  const auto shade = [&](double v) {
    // Written as a negated comparison so that nan is blank too, along with zero and negative sums.
    if (!(v > 0.0) || top == 0.0) {
      return ' ';
    }
    // The largest sum gives 1 + 8 = 9, '@'; half of it gives 1 + 4 = 5, '+'; a tiny positive one
    // gives 1, '.', so it still differs from empty. The 1e-9 keeps a ratio that rounding left just
    // under a whole step from dropping to the shade below.
    const int step = 1 + static_cast<int>(std::floor(v / top * (steps - 1) + 1e-9));
    return shades[std::clamp(step, 1, steps)];
  };

  out << fit(shown_name(h.name) + ": " + shown_name(h.class_name) + " \"" + shown_name(h.title) +
             "\"")
      << "\n";
  std::string about = std::to_string(nx) + " x " + std::to_string(ny) + " bins";
  if (per_column > 1 || per_row > 1) {
    about += ", " + std::to_string(per_column) + " x " + std::to_string(per_row) + " per character";
  }
  out << fit(about + "; shades \" .:-=+*#%@\" from 0 to " + short_number(top)) << "\n";
  const std::string frame_line(static_cast<std::size_t>(columns * column_width), '-');
  out << std::string(label_width + 1, ' ') << '+' << frame_line << "+\n";
  // From the last row down, as y grows upwards on the chart. With a single row the top label wins
  // and the bottom one is not shown.
  for (int r = rows - 1; r >= 0; --r) {
    const std::string label = r == rows - 1 ? top_label : r == 0 ? bottom_label : "";
    std::string line = pad_left(label, label_width) + " |";
    for (int c = 0; c < columns; ++c) {
      line += std::string(static_cast<std::size_t>(column_width), shade(at(c, r)));
    }
    out << line << "|\n";
  }
  out << std::string(label_width + 1, ' ') << '+' << frame_line << "+\n";
  // The indent passes the label, the space and the corner, so the low edge starts under the first
  // cell.
  out << x_scale(label_width + 2, frame_line.size(), h.xaxis.low_edge(1), h.xaxis.high_edge(nx))
      << "\n";
  if (!axis_titles(h).empty()) {
    // Escaping comes before the cut, as an escaped byte takes more columns than the byte itself.
    out << fit(shown_name(axis_titles(h))) << "\n";
  }
  out << "entries " << number(h.entries) << ", outside the bins " << number(outside(h)) << "\n";
}

// ---------------------------------------------------------------------------------- profiles

void print_stats_profile(const std::string& path, const rootio::histogram& h, std::ostream& out) {
  out << shown_name(path) << ": " << shown_name(h.class_name) << " \"" << shown_name(h.title)
      << "\", " << range_text(h.xaxis) << "\n";
  row(out, "entries", number(h.entries));
  row(out, "mean x", short_number(rootio::mean(h, 1)));
  row(out, "std dev x", short_number(rootio::std_dev(h, 1)));
  // Axis 2 is the averaged quantity: a profile has no y bins, yet its y statistics can still be
  // asked for.
  row(out, "mean y", short_number(rootio::mean(h, 2)));
  row(out, "std dev y", short_number(rootio::std_dev(h, 2)));
  static const char* const modes[] = {"error of the mean", "spread (s)", "for integer values (i)",
                                      "from the weights (g)"};
  // The range test guards the array index; a mode outside 0 to 3 shows as "?".
  row(out, "errors", h.error_mode >= 0 && h.error_mode < 4 ? modes[h.error_mode] : "?");
}

namespace {

std::vector<std::vector<std::string>> cells_profile(const rootio::histogram& h, bool exact) {
  std::vector<std::vector<std::string>> rows;
  const auto edge = [exact](double v) { return exact ? number(v) : edge_text(v); };
  for (int bin = 0; bin <= h.nbins() + 1; ++bin) {
    const auto b = static_cast<std::size_t>(bin);
    // bin_entries may be shorter than the number of cells; a bin beyond its end counts as having
    // no entries.
    const double n = b < h.bin_entries.size() ? h.bin_entries[b] : 0.0;
    rows.push_back({std::to_string(bin), edge(cell_low(h.xaxis, bin)),
                    edge(cell_high(h.xaxis, bin)), number(n),
                    exact ? number(h.content(bin)) : short_number(h.content(bin)),
                    exact ? number(h.error(bin)) : short_number(h.error(bin))});
  }
  return rows;
}

} // namespace

void print_table_profile(const rootio::histogram& h, std::ostream& out) {
  std::vector<std::vector<std::string>> rows = {
      {"bin", "low edge", "high edge", "entries", "mean", "error"}};
  for (auto& r : cells_profile(h, false)) {
    rows.push_back(std::move(r));
  }
  print_columns(rows, out);
}

void print_csv_profile(const std::string& path, const rootio::histogram& h, std::ostream& out) {
  for (const auto& r : cells_profile(h, true)) {
    out << csv_field(path);
    for (const std::string& cell : r) {
      out << ',' << cell;
    }
    out << "\n";
  }
}

// Finds the y range first, then the chart rows of each column's point and bar, and only then
// prints, since a terminal line cuts across all columns.
void draw_profile(const rootio::histogram& h, bool utf8, std::ostream& out) {
  constexpr int chart_rows = 16;
  const char* const point = utf8 ? "●" : "o";
  const char* const bar = utf8 ? "│" : "|";
  const char* const axis = utf8 ? "│" : "|";
  const char* const rule = utf8 ? "─" : "-";
  const char* const origin = utf8 ? "└" : "+";
  const int n = std::max(1, h.nbins());
  // The y range: every bin with entries, its mean and error bar.
  double low = inf;
  // The range starts inside out, so the first usable bin sets both ends and an untouched range can
  // be told below.
  double high = -inf;
  for (int bin = 1; bin <= n; ++bin) {
    const auto b = static_cast<std::size_t>(bin);
    if (b < h.bin_entries.size() && h.bin_entries[b] != 0.0) {
      const double m = h.content(bin);
      const double e = h.error(bin);
      if (std::isfinite(m) && std::isfinite(e)) {
        low = std::min(low, m - e);
        high = std::max(high, m + e);
      }
    }
  }
  // True when no bin had entries with a finite mean and error; the empty chart then runs from 0 to
  // 1.
  if (!(low <= high)) {
    low = 0.0;
    high = 1.0;
  }
  // A single point without an error would give a range of no height, and row_of would divide by
  // zero.
  if (high == low) {
    high = low + 1.0;
  }
  const std::string top_label = short_number(high);
  const std::string bottom_label = short_number(low);
  const std::size_t label_width = std::max(top_label.size(), bottom_label.size());
  // Two columns are kept back for the space and the axis line; unlike the map, this chart has no
  // right frame.
  const std::size_t room = screen_width - label_width - 2;
  const int per_column = static_cast<int>((static_cast<std::size_t>(n) + room - 1) / room);
  const int columns = (n + per_column - 1) / per_column;
  const int column_width =
      std::clamp(static_cast<int>(room / static_cast<std::size_t>(columns)), 1, 6);
  const double unit = (high - low) / chart_rows;
  // Per column (its first bin): the rows of the bar and of the point, -1 for none.
  std::vector<int> point_row(static_cast<std::size_t>(columns), -1);
  std::vector<int> bar_low(static_cast<std::size_t>(columns), -1);
  std::vector<int> bar_high(static_cast<std::size_t>(columns), -1);
  // From 2 to 10 a row is 0.5 high, so 6 falls in row 8. The top value, 10, gives 16 and is
  // clamped to row 15; a point outside the range lands on the edge row.
  const auto row_of = [&](double v) {
    return std::clamp(static_cast<int>(std::floor((v - low) / unit)), 0, chart_rows - 1);
  };
  for (int c = 0; c < columns; ++c) {
    // Bins sharing a column are not averaged: at 2 per column, column 3 shows bin 7 and bin 8 is
    // left out, although bin 8 still counted towards the y range.
    const int bin = 1 + c * per_column;
    const auto b = static_cast<std::size_t>(bin);
    if (b >= h.bin_entries.size() || h.bin_entries[b] == 0.0 || !std::isfinite(h.content(bin))) {
      continue;
    }
    const double m = h.content(bin);
    // A mean whose error is not finite is still drawn, as a point without a bar.
    const double e = std::isfinite(h.error(bin)) ? h.error(bin) : 0.0;
    const auto i = static_cast<std::size_t>(c);
    point_row[i] = row_of(m);
    bar_low[i] = row_of(m - e);
    bar_high[i] = row_of(m + e);
  }

  out << fit(shown_name(h.name) + ": " + shown_name(h.class_name) + " \"" + shown_name(h.title) +
             "\"")
      << "\n";
  std::string about = std::to_string(h.nbins()) + (h.nbins() == 1 ? " bin" : " bins");
  if (per_column > 1) {
    about += ", the first of every " + std::to_string(per_column) + " shown";
  }
  out << fit(about + ", mean of y with its error per bin, one row = " + short_number(unit)) << "\n";
  // Point and bar stand in one character of the column: the third of six, or the only one of one.
  const std::size_t middle = static_cast<std::size_t>(column_width - 1) / 2;
  for (int r = chart_rows - 1; r >= 0; --r) {
    std::string line = pad_left(r == chart_rows - 1 ? top_label
                                : r == 0            ? bottom_label
                                                    : "",
                                label_width) +
                       " " + axis;
    for (int c = 0; c < columns; ++c) {
      const auto i = static_cast<std::size_t>(c);
      for (std::size_t k = 0; k < static_cast<std::size_t>(column_width); ++k) {
        const bool here = k == middle;
        // The point is tested first, so it shows on top of its own bar.
        line += here && point_row[i] == r                                        ? point
                : here && bar_low[i] <= r && r <= bar_high[i] && bar_low[i] >= 0 ? bar
                                                                                 : " ";
      }
    }
    out << rstrip(line) << "\n";
  }
  std::string base = std::string(label_width + 1, ' ') + origin;
  // Appended one by one because the UTF-8 rule is several bytes long; for the same reason the
  // scale below gets its span in columns, not as base.size().
  for (int i = 0; i < columns * column_width; ++i) {
    base += rule;
  }
  out << base << "\n";
  out << x_scale(label_width + 2, static_cast<std::size_t>(columns * column_width),
                 h.xaxis.low_edge(1), h.xaxis.high_edge(n))
      << "\n";
  if (!axis_titles(h).empty()) {
    out << fit(shown_name(axis_titles(h))) << "\n";
  }
  out << "entries " << number(h.entries) << "\n";
}

} // namespace q7root
