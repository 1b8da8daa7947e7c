// q7root print: per histogram its entries, mean, std dev, integral, underflow and overflow
// (ROOT's GetEntries, GetMean, GetStdDev, Integral), and on request the bin table, as text or
// CSV, or everything a script needs to redraw them as JSON (json.h).
#include "commands.h"
#include "fit_print.h"
#include "format.h"
#include "json.h"
#include "reading.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>

namespace q7root {

// Contents as stored: a TH1F's and a TH2F's cells are floats, shown as short as the float allows.
std::string content_text(const rootio::histogram& h, double v) {
  return number(v, h.class_name == "TH1F" || h.class_name == "TH2F");
}

std::string edge_text(double v) {
  if (std::isinf(v)) {
    return number(v);
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

std::string csv_field(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) {
    return s;
  }
  std::string q = "\"";
  for (const char c : s) {
    q += c == '"' ? "\"\"" : std::string(1, c);
  }
  return q + "\"";
}

void print_columns(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  std::vector<std::size_t> width;
  for (const auto& r : rows) {
    width.resize(std::max(width.size(), r.size()));
    for (std::size_t c = 0; c < r.size(); ++c) {
      width[c] = std::max(width[c], display_width(r[c]));
    }
  }
  for (const auto& r : rows) {
    std::string line = " ";
    for (std::size_t c = 0; c < r.size(); ++c) {
      line += " " + pad_left(r[c], width[c] + (c == 0 ? 0 : 2));
    }
    out << line << "\n";
  }
}

namespace {

void print_stats(const std::string& path, const rootio::histogram& h, std::ostream& out) {
  const auto& ax = h.xaxis;
  out << shown_name(path) << ": " << shown_name(h.class_name) << " \"" << shown_name(h.title)
      << "\", " << ax.nbins << (ax.nbins == 1 ? " bin" : " bins")
      << (ax.variable() ? " of variable width" : "") << " from " << edge_text(ax.low_edge(1))
      << " to " << edge_text(ax.high_edge(ax.nbins)) << "\n";
  const auto row = [&out](const char* label, const std::string& value) {
    out << "  " << pad(label, 11) << value << "\n";
  };
  row("entries", number(h.entries));
  row("mean", short_number(rootio::mean(h)));
  row("std dev", short_number(rootio::std_dev(h)));
  row("integral", number(rootio::integral(h)));
  row("underflow", content_text(h, h.underflow()));
  row("overflow", content_text(h, h.overflow()));
  if (h.buffered_entries() > 0) {
    row("note", std::to_string(h.buffered_entries()) +
                    " entries are still in the fill buffer, not in the bins");
  }
}

struct bin_row {
  std::string cells[5]; ///< bin, low, high, content, error
};

// One row of the bin table; made as it is printed, so that a histogram of any size takes no
// table in memory.
bin_row row_of(const rootio::histogram& h, int bin, bool exact) {
  const int n = h.nbins();
  const double inf = std::numeric_limits<double>::infinity();
  const double low = bin == 0 ? -inf : h.xaxis.low_edge(bin);
  const double high = bin == n + 1 ? inf : h.xaxis.high_edge(bin);
  return {{std::to_string(bin), exact ? number(low) : edge_text(low),
           exact ? number(high) : edge_text(high), content_text(h, h.content(bin)),
           exact ? number(h.error(bin)) : short_number(h.error(bin))}};
}

void print_table(const rootio::histogram& h, std::ostream& out) {
  const bin_row head = {{"bin", "low edge", "high edge", "content", "error"}};
  const int n = h.nbins();
  // the widths first, then the rows: each row is made twice rather than kept
  std::size_t width[5];
  for (int c = 0; c < 5; ++c) {
    width[c] = head.cells[c].size();
  }
  for (int bin = 0; bin <= n + 1; ++bin) {
    const bin_row r = row_of(h, bin, false);
    for (int c = 0; c < 5; ++c) {
      width[c] = std::max(width[c], r.cells[c].size());
    }
  }
  const auto print_row = [&](const bin_row& r) {
    std::string line = " ";
    for (int c = 0; c < 5; ++c) {
      line += " " + pad_left(r.cells[c], width[c] + (c == 0 ? 0 : 2));
    }
    out << line << "\n";
  };
  print_row(head);
  for (int bin = 0; bin <= n + 1; ++bin) {
    print_row(row_of(h, bin, false));
  }
}

void print_csv(const std::string& path, const rootio::histogram& h, std::ostream& out) {
  const std::string name = csv_field(path);
  for (int bin = 0; bin <= h.nbins() + 1; ++bin) {
    const bin_row r = row_of(h, bin, true);
    out << name;
    for (const std::string& cell : r.cells) {
      out << ',' << cell;
    }
    out << "\n";
  }
}

/// "dir/name;2" as "dir/name".
std::string without_cycle(const std::string& name) {
  const std::size_t semicolon = name.rfind(';');
  if (semicolon == std::string::npos || semicolon + 1 == name.size() ||
      name.find_first_not_of("0123456789", semicolon + 1) != std::string::npos) {
    return name;
  }
  return name.substr(0, semicolon);
}

// 3-D (TProfile3D): the head line and the entries, a table of every cell (x, y and z bins, the
// content and the error), and no chart.
std::string axis_range(const rootio::axis_model& a, int i) {
  const double inf = std::numeric_limits<double>::infinity();
  return edge_text(i == 0 ? -inf : a.low_edge(i)) + "," +
         edge_text(i == a.nbins + 1 ? inf : a.high_edge(i));
}

template <typename cell_fn> void each_cell_3d(const rootio::histogram& h, cell_fn fn) {
  std::size_t g = 0;
  for (int iz = 0; iz <= h.zaxis.nbins + 1; ++iz) {
    for (int iy = 0; iy <= h.yaxis.nbins + 1; ++iy) {
      for (int ix = 0; ix <= h.xaxis.nbins + 1; ++ix, ++g) {
        fn(ix, iy, iz, static_cast<std::int32_t>(g));
      }
    }
  }
}

void print_stats_3d(const std::string& path, const rootio::histogram& h, std::ostream& out) {
  out << shown_name(path) << ": " << shown_name(h.class_name) << " \"" << shown_name(h.title)
      << "\", " << h.xaxis.nbins << " x " << h.yaxis.nbins << " x " << h.zaxis.nbins << " bins\n";
  out << "  " << pad("entries", 11) << number(h.entries) << "\n";
}

void print_table_3d(const rootio::histogram& h, std::ostream& out) {
  std::vector<std::vector<std::string>> rows = {{"x bin", "y bin", "z bin", "content", "error"}};
  each_cell_3d(h, [&](int ix, int iy, int iz, std::int32_t g) {
    rows.push_back({std::to_string(ix), std::to_string(iy), std::to_string(iz),
                    number(h.content(g)), short_number(h.error(g))});
  });
  print_columns(rows, out);
}

void print_csv_3d(const std::string& path, const rootio::histogram& h, std::ostream& out) {
  const std::string name = csv_field(path);
  each_cell_3d(h, [&](int ix, int iy, int iz, std::int32_t g) {
    out << name << ',' << axis_range(h.xaxis, ix) << ',' << axis_range(h.yaxis, iy) << ','
        << axis_range(h.zaxis, iz) << ',' << number(h.content(g)) << ',' << number(h.error(g))
        << "\n";
  });
}

void draw_3d(const rootio::histogram& h, bool, std::ostream& out) {
  out << shown_name(h.name) << ": " << shown_name(h.class_name)
      << " has three axes, which a terminal chart cannot show; print --bins lists its cells\n";
}

} // namespace

const shape_view& shape_of(const rootio::histogram& h) {
  static const shape_view one_d = {"1-D histogram", print_stats,
                                   print_table,     "histogram,bin,low,high,content,error",
                                   print_csv,       draw_histogram};
  static const shape_view two_d = {
      "2-D histogram", print_stats_2d,
      print_table_2d,  "histogram,x low,x high,y low,y high,content,error",
      print_csv_2d,    draw_map};
  static const shape_view profile = {
      "profile",           print_stats_profile,
      print_table_profile, "histogram,bin,low,high,entries,mean,error",
      print_csv_profile,   draw_profile};
  static const shape_view three_d = {
      "3-D histogram", print_stats_3d,
      print_table_3d,  "histogram,x low,x high,y low,y high,z low,z high,content,error",
      print_csv_3d,    draw_3d};
  // a 2-D profile shows as a map of its means
  return h.dimension() == 3   ? three_d
         : h.dimension() == 2 ? two_d
         : h.is_profile()     ? profile
                              : one_d;
}

int print_command(const std::string& path, const std::vector<std::string>& names, table_form form,
                  std::ostream& out, std::ostream& err) {
  const auto file = open_file(path, err);
  if (!file) {
    return status_trouble;
  }
  std::vector<std::string> wanted = names;
  // a histogram of the file's listing that cannot be read is a part skipped; one asked for by
  // name is trouble
  const int unreadable = names.empty() ? status_skipped : status_trouble;
  // the graphs and functions (fit_print.h): those named, or all of them
  fit_objects fits;
  fits.take(*file, wanted, names.empty());
  int status = fits.read(*file, unreadable, err);
  if (wanted.empty() && names.empty()) {
    for (const histogram_key& k : histogram_keys(*file)) {
      wanted.push_back(k.path);
    }
    if (wanted.empty() && fits.empty() && form != table_form::csv && form != table_form::json) {
      out << path << ": no histograms\n";
    }
  }
  bool first = true;
  const char* csv_head = nullptr; // the CSV header written last: one before each change of shape

  // {"file": path, "histograms": [...]}: what could not be read is left out (and said on err)
  json_writer json(out);
  if (form == table_form::json) {
    json.begin_object();
    json.key("file");
    json.value(path);
    json.key("histograms");
    json.begin_array();
  }
  for (const std::string& name : wanted) {
    rootio::histogram h;
    if (!read_named(*file, name, h, err)) {
      status = std::max(status, unreadable);
      continue;
    }
    fits.add_histogram_functions(without_cycle(name), h.functions);
    if (form == table_form::json) {
      write_histogram(json, histogram_view(without_cycle(name), h));
      continue;
    }
    const shape_view& shape = shape_of(h);
    if (form == table_form::csv) {
      if (csv_head != shape.csv_head) {
        csv_head = shape.csv_head;
        out << csv_head << "\n";
      }
      shape.csv(name, h, out);
      continue;
    }
    out << (first ? "" : "\n");
    first = false;
    shape.stats(name, h, out);
    if (form == table_form::text) {
      shape.table(h, out);
    }
  }
  if (form == table_form::csv && csv_head == nullptr && fits.empty() && status != status_trouble) {
    // a table of no rows: its header; none where a histogram asked for could not be read, so
    // that a failure leaves nothing a script could take for a table
    out << shape_of(rootio::histogram{}).csv_head << "\n";
  }
  if (form == table_form::csv) {
    fits.write_csv(out);
  } else if (form != table_form::json) {
    fits.write_text(out, first);
  }
  if (form == table_form::json) {
    json.end_array();
    fits.write_json(json);
    if (names.empty()) {
      write_canvases(json, *file); // the layouts of the canvases saved into the file
    }
    json.end_object();
    out << "\n";
  }
  return std::max(status, report_skipped(*file, err));
}

} // namespace q7root
