// q7root draw: a histogram as a bar chart of at most 80 columns, in Unicode block characters
// (eighths of a row) or, where the terminal is not UTF-8, in ASCII. Bins of variable width are
// drawn over the x axis as it runs, each as its content per unit of x, so that a wide bin is
// as wide as its range and no taller for being wide.
#include "commands.h"
#include "format.h"
#include "reading.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace q7root {

namespace {

constexpr int chart_rows = 16;
constexpr int widest_column = 8; ///< characters per bin when there are few bins

struct glyphs {
  const char* eighths[9]; ///< a row filled from below by 0..8 eighths
  const char* upper_half;
  const char* full;
  const char* axis;   ///< the y axis
  const char* tick;   ///< the y axis at a labelled row
  const char* origin; ///< where the x axis meets the y axis
  const char* rule;   ///< the x axis
};

const glyphs unicode = {
    {" ", "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"}, "▀", "█", "│", "┤", "┼", "─"};
const glyphs ascii = {{" ", ".", ".", ".", "#", "#", "#", "#", "#"}, "'", "#", "|", "+", "+", "-"};

} // namespace

void draw_histogram(const rootio::histogram& h, bool utf8, std::ostream& out) {
  const glyphs& g = utf8 ? unicode : ascii;
  const int n = std::max(1, h.nbins());

  // The columns: k bins summed in each, when the bins do not fit one per character.
  std::vector<double> values;
  double top = 0.0;
  double bottom = 0.0;
  const auto label_of = [](double v) { return short_number(v); };
  // The labels decide the room left for the bars; the bars decide the labels: two passes.
  std::size_t label_width = 1;
  int per_column = 1;
  int column_width = 1;
  const auto& xa = h.xaxis;
  const bool variable = xa.variable();
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t room = screen_width - label_width - 2;
    if (variable) {
      // the columns split [low, high] evenly; each shows the mean content per unit of x there
      const double low = xa.low_edge(1);
      const double span = xa.high_edge(n) - low;
      values.assign(room, 0.0);
      const double step = span / static_cast<double>(room);
      for (int bin = 1; bin <= n; ++bin) {
        const double v = h.content(bin);
        const double b0 = xa.low_edge(bin);
        const double b1 = xa.high_edge(bin);
        if (!std::isfinite(v) || !(b1 > b0)) {
          continue;
        }
        const double density = v / (b1 - b0);
        const auto first = static_cast<std::size_t>(std::max(0.0, std::floor((b0 - low) / step)));
        for (std::size_t c = first; c < room; ++c) {
          const double c0 = low + step * static_cast<double>(c);
          const double overlap = std::min(b1, c0 + step) - std::max(b0, c0);
          if (c0 >= b1) {
            break;
          }
          if (overlap > 0) {
            values[c] += density * overlap / step;
          }
        }
      }
      per_column = 1;
      column_width = 1;
      top = std::max(0.0, *std::max_element(values.begin(), values.end()));
      bottom = std::min(0.0, *std::min_element(values.begin(), values.end()));
      if (top == 0.0 && bottom == 0.0) {
        top = 1.0;
      }
      label_width = std::max(label_of(top).size(), bottom < 0 ? label_of(bottom).size() : 1);
      continue;
    }
    per_column = static_cast<int>((static_cast<std::size_t>(n) + room - 1) / room);
    const int columns = (n + per_column - 1) / per_column;
    column_width =
        std::clamp(static_cast<int>(room / static_cast<std::size_t>(columns)), 1, widest_column);
    values.assign(static_cast<std::size_t>(columns), 0.0);
    for (int bin = 1; bin <= n; ++bin) {
      const double v = h.content(bin);
      values[static_cast<std::size_t>((bin - 1) / per_column)] += std::isfinite(v) ? v : 0.0;
    }
    top = std::max(0.0, *std::max_element(values.begin(), values.end()));
    bottom = std::min(0.0, *std::min_element(values.begin(), values.end()));
    if (top == 0.0 && bottom == 0.0) {
      top = 1.0;
    }
    label_width = std::max(label_of(top).size(), bottom < 0 ? label_of(bottom).size() : 1);
  }

  // Rows above and below the x axis, in one unit per row.
  const double unit = (top - bottom) / chart_rows;
  const int rows_up = bottom < 0 ? static_cast<int>(std::lround(top / unit)) : chart_rows;
  const int rows_down = chart_rows - rows_up;

  const auto& ax = h.xaxis;
  std::string head =
      shown_name(h.name) + ": " + shown_name(h.class_name) + " \"" + shown_name(h.title) + "\"";
  out << fit(head) << "\n";
  std::string about = std::to_string(h.nbins()) + (h.nbins() == 1 ? " bin" : " bins");
  if (variable) {
    about += " of variable width, each as content / width";
  } else if (per_column > 1) {
    about += ", " + std::to_string(per_column) + " per column";
    if (n % per_column != 0) {
      about += " (" + std::to_string(n % per_column) + " in the last)";
    }
  }
  out << fit(about + ", one row = " + short_number(unit)) << "\n";

  const auto line = [&](const std::string& label, const char* axis, const std::string& bars) {
    out << rstrip(pad_left(label, label_width) + " " + axis + bars) << "\n";
  };
  const auto repeat = [&](const char* glyph) {
    std::string s;
    for (int i = 0; i < column_width; ++i) {
      s += glyph;
    }
    return s;
  };
  for (int r = rows_up - 1; r >= 0; --r) {
    std::string bars;
    for (const double v : values) {
      long eighths = v > 0 ? std::lround(v / unit * 8) - 8L * r : 0;
      if (r == 0 && v > 0 && eighths <= 0) {
        eighths = 1; // a bin that is not empty shows
      }
      bars += repeat(g.eighths[std::clamp(eighths, 0L, 8L)]);
    }
    line(r == rows_up - 1 ? label_of(top) : "", r == rows_up - 1 ? g.tick : g.axis, bars);
  }
  line("0", g.origin, [&] {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
      s += repeat(g.rule);
    }
    return s;
  }());
  for (int r = 0; r < rows_down; ++r) {
    std::string bars;
    for (const double v : values) {
      const long halves = v < 0 ? std::lround(-v / unit * 2) - 2L * r : 0;
      bars += repeat(halves >= 2 ? g.full : halves == 1 ? g.upper_half : " ");
    }
    line(r == rows_down - 1 ? label_of(bottom) : "", r == rows_down - 1 ? g.tick : g.axis, bars);
  }

  // The x axis: its ends and its middle under the bars.
  const std::size_t span = values.size() * static_cast<std::size_t>(column_width);
  const std::string low = short_number(ax.low_edge(1));
  const std::string high = short_number(ax.high_edge(n));
  std::string scale(label_width + 2 + span, ' ');
  scale.replace(label_width + 2, low.size(), low);
  if (span + label_width + 2 >= low.size() + high.size() + label_width + 3) {
    scale.replace(label_width + 2 + span - high.size(), high.size(), high);
  }
  out << rstrip(scale) << "\n";
  out << "entries " << number(h.entries) << ", underflow " << number(h.underflow()) << ", overflow "
      << number(h.overflow()) << "\n";
}

int draw_command(const std::string& path, const std::string& name, bool utf8, std::ostream& out,
                 std::ostream& err) {
  const auto file = open_file(path, err);
  if (!file) {
    return status_trouble;
  }
  rootio::histogram h;
  if (!read_named(*file, name, h, err)) {
    report_skipped(*file, err);
    return status_trouble;
  }
  shape_of(h).draw(h, utf8, out);
  return report_skipped(*file, err);
}

} // namespace q7root
