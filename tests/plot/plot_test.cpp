// q7plot on histogram files of the tests' own writer (fixture_file.h), shaped like q7ana's so
// that they stay as they are whatever q7ana fills, run with the node on the PATH: what the SVG
// shows (title, axis titles, axis range, statistics with under- and overflow, one bar per filled
// bin at its height), that its texts fit the picture and never touch each other, the PNG, PDF and
// HTML outputs, the names of what is written, and one plain line for every bad file or option;
// and that the README's pictures are those of q7ana's own file of the bundled sample.
// Skips where node, the tool's node modules or (for PNG and PDF) rsvg-convert are missing.
#include "fixture_file.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

using q7test::exists;
using q7test::read_file;

bool have_command(const char* name) { return !q7test::on_path(name).empty(); }

class Plot : public ::testing::Test {
protected:
  void SetUp() override {
    if (!have_command("node")) {
      GTEST_SKIP() << "node is not installed";
    }
    if (!exists(std::string(Q7_SOURCE_DIR) + "/tools/q7plot/node_modules/jsroot")) {
      GTEST_SKIP() << "JSROOT is missing: run 'npm ci --ignore-scripts' in tools/q7plot";
    }
    ASSERT_FALSE(_folder.path().empty()) << "no scratch folder";
  }

  std::string path(const std::string& name) const { return _folder / name; }

  void spit(const std::string& name, const std::string& text) const {
    EXPECT_TRUE(_folder.write(name, text)) << "cannot write " << path(name);
  }

  /// Runs q7plot in the folder with the words of args as its arguments.
  q7test::run_result plot(const std::string& args,
                          std::vector<std::pair<std::string, std::string>> env = {}) const {
    return plot_args(q7test::words(args), std::move(env));
  }
  q7test::run_result plot_args(std::vector<std::string> args,
                               std::vector<std::pair<std::string, std::string>> env = {},
                               int timeout_seconds = 120) const {
    q7test::run_options o;
    o.program = Q7PLOT;
    o.args = std::move(args);
    // the build's own q7root, wherever the build folder is, unless the test names another
    if (std::none_of(env.begin(), env.end(), [](const auto& e) { return e.first == "Q7ROOT"; })) {
      env.emplace_back("Q7ROOT", Q7ROOT);
    }
    o.env = std::move(env);
    o.timeout_seconds = timeout_seconds;
    return q7test::run_program(_folder, o);
  }

  /// Writes name.root, the tests' own file of N_cls and mu_px filled as f says; its path, or
  /// empty when it could not be written (a failure: every test here needs the file).
  std::string write(const q7plot_test::fills& f, const std::string& name) const {
    const std::string root = path(name + ".root");
    if (!q7plot_test::write_fixture(root, f)) {
      ADD_FAILURE() << "cannot write " << root;
      return "";
    }
    return root;
  }

  q7test::scratch_folder _folder{"q7plot_test"};
};

#define WRITE(var, f, name)                                                                        \
  const std::string var = write(f, name);                                                          \
  ASSERT_FALSE(var.empty()) << "no ROOT file " << name << ".root"

using q7plot_test::fills;

/// px for events without a muon.
const double no_muon = std::nan("");

/// What n events of k particles each fill, the first particle a muon with the given px (when px
/// is not no_muon): k into N_cls and px into mu_px, once per event.
fills events(int n, int k, double px) {
  const auto times = static_cast<std::size_t>(n);
  return {std::vector<double>(times, static_cast<double>(k)),
          std::isnan(px) ? std::vector<double>{} : std::vector<double>(times, px)};
}

/// One fill below N_cls's range, into its underflow bin.
const fills underflow{{-1.0}, {}};

// --- reading the picture back ---------------------------------------------------------------

constexpr double picture_width = 800;
constexpr double picture_height = 600;
// The font's glyphs rise at most ascent and reach at most descent from the baseline, as
// fractions of the size (Liberation Sans, Arial, Helvetica).
constexpr double ascent = 0.905;
constexpr double descent = 0.212;

/// The value of attribute name in the tag that starts at from, or empty.
std::string attribute(const std::string& svg, std::size_t from, const std::string& name) {
  const std::size_t close = svg.find('>', from);
  const std::size_t at = svg.find(" " + name + "=\"", from);
  if (at == std::string::npos || at > close) {
    return "";
  }
  const std::size_t begin = at + name.size() + 3;
  return svg.substr(begin, svg.find('"', begin) - begin);
}

double number_attribute(const std::string& svg, std::size_t from, const std::string& name) {
  const std::string v = attribute(svg, from, name);
  return v.empty() ? std::nan("") : std::stod(v);
}

struct box {
  double left, top, right, bottom;
  bool overlaps(const box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool inside(const box& o) const {
    return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
  }
};

/// A text of the picture: where its baseline starts, its size, its measured width.
struct svg_text {
  std::string cls;
  std::string s;
  double x, y, size, width;
  bool up; ///< turned by -90 degrees about its start

  /// The area its glyphs can cover.
  box area() const {
    if (up) {
      return {x - ascent * size, y - width, x + descent * size, y};
    }
    return {x, y - ascent * size, x + width, y + descent * size};
  }
  double centre_x() const { return x + width / 2; }
};

std::string unescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) {
      s.replace(at, std::string(from).size(), to);
    }
  }
  return s;
}

std::vector<svg_text> texts(const std::string& svg) {
  std::vector<svg_text> out;
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    const std::size_t begin = svg.find('>', at) + 1;
    out.push_back({attribute(svg, at, "class"),
                   unescape(svg.substr(begin, svg.find("</text>", begin) - begin)),
                   number_attribute(svg, at, "x"), number_attribute(svg, at, "y"),
                   number_attribute(svg, at, "font-size"), number_attribute(svg, at, "data-width"),
                   !attribute(svg, at, "transform").empty()});
  }
  return out;
}

std::vector<svg_text> of_class(const std::vector<svg_text>& all, const std::string& cls) {
  std::vector<svg_text> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out),
               [&](const svg_text& t) { return t.cls == cls; });
  return out;
}

/// The rectangle <rect class="NAME" ...> (or the first rect after <g class="NAME">).
box find_rect(const std::string& svg, const std::string& cls) {
  std::size_t at = svg.find("<rect class=\"" + cls + "\"");
  if (at == std::string::npos) {
    const std::size_t group = svg.find("<g class=\"" + cls + "\"");
    at = group == std::string::npos ? group : svg.find("<rect ", group);
  }
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << cls << " rectangle";
    return {0, 0, 0, 0};
  }
  const double x = number_attribute(svg, at, "x");
  const double y = number_attribute(svg, at, "y");
  return {x, y, x + number_attribute(svg, at, "width"), y + number_attribute(svg, at, "height")};
}

/// The statistics box's rows: label -> value.
std::map<std::string, std::string> statistics(const std::vector<svg_text>& all) {
  const auto stats = of_class(all, "stats");
  std::map<std::string, std::string> rows;
  for (std::size_t i = 1; i + 1 < stats.size(); i += 2) {
    rows[stats[i].s] = stats[i + 1].s;
  }
  return rows;
}

/// Horizontal segments (x0, x1, y) of an SVG path made of M, H, V commands.
struct segment {
  double x0, x1, y;
};

std::vector<segment> horizontal_segments(const std::string& d) {
  std::vector<segment> out;
  double x = 0;
  double y = 0;
  std::size_t i = 0;
  auto number = [&]() {
    while (i < d.size() && (d[i] == ',' || d[i] == ' ')) {
      ++i;
    }
    std::size_t used = 0;
    const double v = std::stod(d.substr(i), &used);
    i += used;
    return v;
  };
  while (i < d.size()) {
    const char cmd = d[i++];
    const double x_before = x;
    switch (cmd) {
    case 'M':
      x = number();
      y = number();
      break;
    case 'H':
      x = number();
      out.push_back({std::min(x_before, x), std::max(x_before, x), y});
      break;
    case 'V':
      y = number();
      break;
    default:
      ADD_FAILURE() << "unexpected path command '" << cmd << "' in " << d;
      return out;
    }
  }
  return out;
}

/// Height in px above the frame's bottom of the histogram line at the middle of each bin.
std::vector<double> bar_heights(const std::string& svg, int bins) {
  const box frame = find_rect(svg, "frame");
  const auto segs = horizontal_segments(attribute(svg, svg.find("<path class=\"histogram\""), "d"));
  std::vector<double> h(static_cast<std::size_t>(bins), -1.0);
  const double width = frame.right - frame.left;
  for (int b = 0; b < bins; ++b) {
    const double xc = frame.left + (b + 0.5) * width / bins;
    for (const auto& s : segs) {
      if (s.x0 <= xc && xc <= s.x1) {
        h[static_cast<std::size_t>(b)] = frame.bottom - s.y;
      }
    }
  }
  return h;
}

/// The x axis's range, from the frame and the positions and values of the first and last label.
std::pair<double, double> x_range(const std::string& svg) {
  const box frame = find_rect(svg, "frame");
  const auto labels = of_class(texts(svg), "xlabel");
  if (labels.size() < 2) {
    ADD_FAILURE() << "no x axis labels found";
    return {0, 0};
  }
  const auto& a = labels.front();
  const auto& b = labels.back();
  const double px_per_unit = (b.centre_x() - a.centre_x()) / (std::stod(b.s) - std::stod(a.s));
  const double lo = std::stod(a.s) - (a.centre_x() - frame.left) / px_per_unit;
  return {lo, lo + (frame.right - frame.left) / px_per_unit};
}

std::uint32_t be32(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

struct image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t dark = 0; ///< pixels with every colour channel below 128
};

/// Decodes an 8-bit RGB or RGBA PNG (the forms rsvg-convert writes) far enough to count its
/// dark pixels.
image decode_png(const std::string& png) {
  image img;
  if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    ADD_FAILURE() << "no PNG signature";
    return img;
  }
  std::string idat;
  int channels = 0;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t len = be32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") {
      img.width = be32(png, at + 8);
      img.height = be32(png, at + 12);
      const int depth = png[at + 16];
      const int colour = png[at + 17];
      EXPECT_EQ(depth, 8);
      channels = colour == 6 ? 4 : (colour == 2 ? 3 : 0);
      EXPECT_NE(channels, 0) << "colour type " << colour;
    } else if (type == "IDAT") {
      idat += png.substr(at + 8, len);
    }
    at += 12 + len;
  }
  if (channels == 0) {
    return img;
  }
  const std::size_t stride = img.width * static_cast<std::size_t>(channels);
  std::vector<unsigned char> raw((stride + 1) * img.height);
  uLongf raw_len = raw.size();
  const int z =
      uncompress(raw.data(), &raw_len, reinterpret_cast<const Bytef*>(idat.data()), idat.size());
  EXPECT_EQ(z, Z_OK);
  EXPECT_EQ(raw_len, raw.size());
  std::vector<unsigned char> prev(stride, 0);
  std::vector<unsigned char> row(stride);
  const auto bpp = static_cast<std::size_t>(channels);
  for (std::uint32_t y = 0; y < img.height; ++y) {
    const unsigned char* src = &raw[y * (stride + 1)];
    const int filter = src[0];
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = prev[i];
      const int c = i >= bpp ? prev[i - bpp] : 0;
      int pred = 0;
      switch (filter) {
      case 1:
        pred = a;
        break;
      case 2:
        pred = b;
        break;
      case 3:
        pred = (a + b) / 2;
        break;
      case 4: {
        const int p = a + b - c;
        const int pa = std::abs(p - a);
        const int pb = std::abs(p - b);
        const int pc = std::abs(p - c);
        pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        break;
      }
      default:
        break;
      }
      row[i] = static_cast<unsigned char>(src[1 + i] + pred);
    }
    for (std::size_t x = 0; x < img.width; ++x) {
      const unsigned char* px = &row[x * bpp];
      img.dark += (px[0] < 128 && px[1] < 128 && px[2] < 128) ? 1 : 0;
    }
    prev.swap(row);
  }
  return img;
}

// --- the SVG --------------------------------------------------------------------------------

TEST_F(Plot, SvgShowsTitlesAxisRangeAndStatistics) {
  // N_cls: 3 fills at 2, 6 at 5, one at 120 (overflow) and one below 0 (underflow): entries 11.
  // mu_px: 3 x 10.5, 6 x 20.3 and one at 80 (overflow); mean and std dev of the 9 in the axis.
  WRITE(root, events(3, 2, 10.5) + events(6, 5, 20.3) + events(1, 120, 80) + underflow, "run");
  const auto r = plot(root + " --out pics");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "wrote pics/run_N_cls.svg\nwrote pics/run_mu_px.svg\n");

  struct picture_case {
    const char* name;
    const char* title;
    const char* x_title;
    const char* y_title;
    double lo, hi;
    std::map<std::string, std::string> stats;
  };
  const picture_case cases[] = {
      {"N_cls",
       "Anzahl Teilchen im Calo",
       "particles per event",
       "entries",
       0,
       100,
       {{"Entries", "11"},
        {"Mean", "4"},
        {"Std Dev", "1.414"},
        {"Underflow", "1"},
        {"Overflow", "1"}}},
      {"mu_px",
       "x-Komponente des Muon-Impulses",
       "px [GeV]",
       "entries / 1 GeV",
       -50,
       50,
       {{"Entries", "10"},
        {"Mean", "17.03"},
        {"Std Dev", "4.62"},
        {"Underflow", "0"},
        {"Overflow", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = read_file(path(std::string("pics/run_") + c.name + ".svg"));
    ASSERT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\"", 0), 0U)
        << svg.substr(0, 200);
    const auto t = texts(svg);
    const auto one = [&](const char* cls) {
      const auto found = of_class(t, cls);
      return found.size() == 1 ? found[0].s : "<" + std::to_string(found.size()) + " texts>";
    };
    EXPECT_EQ(one("title"), c.title);
    EXPECT_EQ(one("xtitle"), c.x_title);
    EXPECT_EQ(one("ytitle"), c.y_title);
    EXPECT_EQ(of_class(t, "stats").at(0).s, c.name) << "the statistics box's head";
    EXPECT_EQ(statistics(t), c.stats);
    const auto [lo, hi] = x_range(svg);
    EXPECT_NEAR(lo, c.lo, 0.2);
    EXPECT_NEAR(hi, c.hi, 0.2);
  }
}

TEST_F(Plot, TextsStayInsideThePictureAndApart) {
  // Long statistics values (a small negative mean, many digits), big counts and a long title
  // are where values used to run into their labels and texts out of the picture.
  struct layout_case {
    const char* name;
    fills data;
  };
  const layout_case cases[] = {
      {"small_mean", events(3, 2, -0.012345) + events(5, 2, 0.0031)},
      {"many", events(2000, 1, 49.9) + events(1500, 3, -49.9) + events(1, 100, 0.0)},
      {"empty", fills{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WRITE(root, c.data, c.name);
    const auto r = plot(root);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* h : {"N_cls", "mu_px"}) {
      SCOPED_TRACE(h);
      const std::string svg = read_file(path(std::string(c.name) + "_" + h + ".svg"));
      const auto all = texts(svg);
      ASSERT_GT(all.size(), 20U);
      const box picture{0, 0, picture_width, picture_height};
      const box stats_box = find_rect(svg, "statsbox");
      for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].s);
        EXPECT_GT(all[i].width, 0.0);
        EXPECT_TRUE(all[i].area().inside(picture));
        const bool in_stats = all[i].cls == "stats";
        EXPECT_EQ(all[i].area().overlaps(stats_box), in_stats);
        if (in_stats) {
          EXPECT_TRUE(all[i].area().inside(stats_box));
        }
        for (std::size_t j = i + 1; j < all.size(); ++j) {
          EXPECT_FALSE(all[i].area().overlaps(all[j].area())) << "touches '" << all[j].s << "'";
        }
      }
      // each value at least 8 px right of its label
      const auto stats = of_class(all, "stats");
      ASSERT_EQ(stats.size(), 11U);
      for (std::size_t i = 1; i + 1 < stats.size(); i += 2) {
        EXPECT_GE(stats[i + 1].x, stats[i].x + stats[i].width + 8) << stats[i].s;
      }
      // labels centred on their ticks: "0" of the y axis on the frame's bottom, the first x
      // label on the frame's left
      const box frame = find_rect(svg, "frame");
      const auto y_labels = of_class(all, "ylabel");
      ASSERT_FALSE(y_labels.empty());
      EXPECT_EQ(std::stod(y_labels.front().s), 0.0) << y_labels.front().s;
      EXPECT_NEAR(y_labels.front().y - 0.71 * y_labels.front().size / 2, frame.bottom, 0.5);
      EXPECT_NEAR(of_class(all, "xlabel").front().centre_x(), frame.left, 0.5);
    }
  }
  const auto small = statistics(texts(read_file(path("small_mean_mu_px.svg"))));
  EXPECT_EQ(small.at("Mean"), "-0.002692");
  EXPECT_EQ(small.at("Std Dev"), "0.007477");
  EXPECT_EQ(statistics(texts(read_file(path("many_N_cls.svg")))).at("Entries"), "3501");
}

TEST_F(Plot, BarsFollowBinContents) {
  struct bars_case {
    const char* name;
    fills data;
    std::map<int, double> n_cls; // bin index from 0 -> content
  };
  const bars_case cases[] = {
      {"single", events(7, 42, no_muon), {{42, 7}}},
      {"two", events(3, 2, no_muon) + events(6, 5, no_muon), {{2, 3}, {5, 6}}},
      {"three",
       events(1, 10, no_muon) + events(4, 11, no_muon) + events(2, 99, no_muon),
       {{10, 1}, {11, 4}, {99, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WRITE(root, c.data, c.name);
    const auto r = plot(root);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = read_file(path(std::string(c.name) + "_N_cls.svg"));
    const box frame = find_rect(svg, "frame");
    const auto h = bar_heights(svg, 100);
    double top = 0;
    for (const auto& [bin, content] : c.n_cls) {
      top = std::max(top, content);
    }
    const double px_per_entry =
        h[static_cast<std::size_t>(c.n_cls.rbegin()->first)] / c.n_cls.rbegin()->second;
    ASSERT_GT(px_per_entry, 0);
    EXPECT_GT(px_per_entry * top, 0.9 * (frame.bottom - frame.top))
        << "the highest bar fills most of the frame";
    int bars = 0;
    for (int b = 0; b < 100; ++b) {
      SCOPED_TRACE(b);
      const auto it = c.n_cls.find(b);
      const double want = it == c.n_cls.end() ? 0.0 : it->second * px_per_entry;
      EXPECT_NEAR(h[static_cast<std::size_t>(b)], want, 1.0);
      bars += h[static_cast<std::size_t>(b)] > 0.5 ? 1 : 0;
    }
    EXPECT_EQ(bars, static_cast<int>(c.n_cls.size()));
  }
}

TEST_F(Plot, NamesFollowTheInputFile) {
  WRITE(run1, events(2, 3, 1.0), "run1");
  WRITE(run2, events(5, 4, 2.0), "run2");
  std::error_code ec;
  ASSERT_TRUE(std::filesystem::create_directory(path("sub"), ec)) << ec.message();
  std::filesystem::rename(run2, path("sub/run2.root"), ec);
  ASSERT_FALSE(ec) << "cannot move run2.root into sub/: " << ec.message();
  struct names_case {
    std::string args;
    std::string out;
  };
  const names_case cases[] = {
      {"run1.root", "wrote run1_N_cls.svg\nwrote run1_mu_px.svg\n"},
      {"sub/run2.root", "wrote sub/run2_N_cls.svg\nwrote sub/run2_mu_px.svg\n"},
      {"sub/run2.root --out pics", "wrote pics/run2_N_cls.svg\nwrote pics/run2_mu_px.svg\n"},
      {"run1.root --hist mu_px --out=pics", "wrote pics/run1_mu_px.svg\n"},
      {"run1.root --hist mu_px --hist N_cls", "wrote run1_mu_px.svg\nwrote run1_N_cls.svg\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = plot(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // the pictures of the two runs stay apart
  EXPECT_NE(read_file(path("run1_N_cls.svg")), read_file(path("sub/run2_N_cls.svg")));
}

TEST_F(Plot, OverlayDrawsOneHistogramOfEveryFileWithALegend) {
  // run2 has twice the muons of run1 at px 20.3, and one of its own at -30.5
  WRITE(run1, events(4, 2, 20.3), "run1");
  WRITE(run2, events(8, 2, 20.3) + events(1, 2, -30.5), "run2");
  const auto r = plot("run1.root run2.root --overlay mu_px --out pics");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrote pics/run1+run2_mu_px.svg\n");
  const std::string svg = read_file(path("pics/run1+run2_mu_px.svg"));
  const box frame = find_rect(svg, "frame");
  struct line {
    std::string colour;
    double top; ///< px above the frame's bottom of its highest bar
  };
  std::vector<line> lines;
  for (std::size_t at = svg.find("<path class=\"histogram\""); at != std::string::npos;
       at = svg.find("<path class=\"histogram\"", at + 1)) {
    double top = 0;
    for (const segment& s : horizontal_segments(attribute(svg, at, "d"))) {
      top = std::max(top, frame.bottom - s.y);
    }
    lines.push_back({attribute(svg, at, "stroke"), top});
  }
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].colour, "#000000") << "ROOT's colour 1";
  EXPECT_EQ(lines[1].colour, "#ff0000") << "ROOT's colour 2";
  // the y range covers both: the higher reaches the top less 5 %, the other half as high
  EXPECT_NEAR(lines[1].top, (frame.bottom - frame.top) / 1.05, 1.0);
  EXPECT_NEAR(lines[0].top, lines[1].top / 2, 1.0);
  const auto legend = of_class(texts(svg), "legend");
  ASSERT_EQ(legend.size(), 2U);
  EXPECT_EQ(legend[0].s, "run1.root");
  EXPECT_EQ(legend[1].s, "run2.root");
  EXPECT_TRUE(of_class(texts(svg), "stats").empty()) << "the legend in place of the statistics";

  // a file without the histogram: one line naming it
  const auto missing = plot("run1.root run2.root --overlay nothing --out pics2");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "q7plot: 'run1.root' holds no histogram nothing that q7plot draws (it "
                         "holds: N_cls, mu_px)\n");
  EXPECT_FALSE(exists(path("pics2")));
}

TEST_F(Plot, NamesInAnyBytesAreReadAndWrittenBeside) {
  // a name in Latin-1, not UTF-8: read through q7root and drawn beside it under the same bytes
  WRITE(root, events(2, 3, 1.0), "run");
  const std::string latin1 = "l\xe4uft";
  std::error_code ec;
  std::filesystem::rename(root, path(latin1 + ".root"), ec);
  ASSERT_FALSE(ec) << ec.message();
  const auto r = plot_args({latin1 + ".root", "--hist", "mu_px"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrote " + latin1 + "_mu_px.svg\n");
  EXPECT_TRUE(exists(path(latin1 + "_mu_px.svg")));
}

TEST_F(Plot, NoRegularFileIsRefusedBeforeItIsOpened) {
  ASSERT_EQ(mkfifo(path("pipe.root").c_str(), 0644), 0);
  struct special_case {
    std::string file;
    std::string message;
  };
  const special_case cases[] = {
      {path("pipe.root"), "q7plot: '" + path("pipe.root") +
                              "' is a FIFO, not a ROOT file: q7plot reads regular files only\n"},
      {"/dev/null", "q7plot: '/dev/null' is a device, not a ROOT file: q7plot reads regular files "
                    "only\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto r = plot_args({c.file}, {}, 20); // a FIFO opened would wait for a writer
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
  }
}

TEST_F(Plot, Q7rootIsFoundOrNamedWhereItWasLookedFor) {
  WRITE(root, events(2, 3, 1.0), "run");
  const auto bad = plot_args({root}, {{"Q7ROOT", path("nowhere/q7root")}});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "q7plot: Q7ROOT=" + path("nowhere/q7root") +
                         " is not an executable program (it should name q7root)\n");
  // a copy of q7plot without a q7root beside it or a build folder above it
  std::error_code ec;
  std::filesystem::create_directories(path("tools/alone/lib"), ec);
  ASSERT_FALSE(ec) << ec.message();
  const std::string tool = std::string(Q7_SOURCE_DIR) + "/tools/q7plot";
  std::filesystem::copy_file(tool + "/q7plot", path("tools/alone/q7plot"), ec);
  ASSERT_FALSE(ec) << ec.message();
  std::filesystem::copy(tool + "/lib", path("tools/alone/lib"), ec);
  ASSERT_FALSE(ec) << ec.message();
  // node 18 takes the script for an ES module only by its package.json
  std::filesystem::copy_file(tool + "/package.json", path("tools/alone/package.json"), ec);
  ASSERT_FALSE(ec) << ec.message();
  q7test::run_options o;
  o.program = path("tools/alone/q7plot");
  o.args = {root};
  o.unset_env = {"Q7ROOT"};
  const auto alone = q7test::run_program(_folder, o);
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.err.rfind("q7plot: cannot find q7root, which reads the ROOT files for q7plot "
                            "(tried " +
                                path("tools/alone/q7root") + ", " + path("build/q7root") + "): ",
                            0),
            0U)
      << alone.err;
  // beside q7plot, as installed in one bin folder
  std::filesystem::create_symlink(Q7ROOT, path("tools/alone/q7root"), ec);
  ASSERT_FALSE(ec) << ec.message();
  const auto beside = q7test::run_program(_folder, o);
  EXPECT_EQ(beside.status, 0) << beside.err;
}

TEST_F(Plot, ReadmeFiguresAreCurrent) {
  // docs/ holds the bundled sample's histograms, as q7ana writes them and the tool draws them,
  // as SVG and PNG: the one test here of q7ana's own file.
  const auto made = q7test::run_q7ana(_folder, std::string(Q7_SOURCE_DIR) +
                                                   "/data/sample.dat sample.root 3000\n");
  const std::string root = path("sample.root");
  ASSERT_EQ(read_file(root).compare(0, 4, "root"), 0)
      << "q7ana ended with status " << made.status << "; standard error:\n"
      << made.err;
  const auto r = plot(root + " --out pics");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"N_cls", "mu_px"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(read_file(path(std::string("pics/sample_") + name + ".svg")) ==
                read_file(std::string(Q7_SOURCE_DIR) + "/docs/sample_" + name + ".svg"))
        << "docs/sample_" << name << ".svg is out of date: make the pictures again with\n"
        << "  printf 'data/sample.dat build/sample.root 3000\\n' | build/q7ana\n"
        << "  tools/q7plot/q7plot build/sample.root --png --out docs";
    EXPECT_TRUE(exists(std::string(Q7_SOURCE_DIR) + "/docs/sample_" + name + ".png"));
  }
}

// --- PNG, PDF, HTML -------------------------------------------------------------------------

struct pdf_facts {
  bool header = false;
  bool end = false;
  std::string media_box;
  bool font = false;
  bool image = false;
};

/// What a PDF made by cairo says of itself in its uncompressed dictionaries.
pdf_facts read_pdf(const std::string& pdf) {
  pdf_facts f;
  f.header = pdf.rfind("%PDF-1.", 0) == 0;
  f.end = pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0) != std::string::npos;
  const std::size_t box = pdf.find("/MediaBox [");
  if (box != std::string::npos) {
    f.media_box = pdf.substr(box + 11, pdf.find(']', box) - box - 11);
  }
  f.font =
      pdf.find("/FontFile2") != std::string::npos || pdf.find("/FontFile3") != std::string::npos;
  f.image = pdf.find("/Subtype /Image") != std::string::npos;
  return f;
}

TEST_F(Plot, EveryOutputForm) {
  const bool rsvg = have_command("rsvg-convert");
  WRITE(root, events(3, 2, 10.5) + events(6, 5, 20.3), "run");
  struct output_case {
    const char* flags;
    std::vector<std::string> written; // in order, per histogram the pictures, then the page
    bool needs_rsvg;
  };
  const output_case cases[] = {
      {"", {"run_N_cls.svg", "run_mu_px.svg"}, false},
      {"--png", {"run_N_cls.svg", "run_N_cls.png", "run_mu_px.svg", "run_mu_px.png"}, true},
      {"--pdf", {"run_N_cls.svg", "run_N_cls.pdf", "run_mu_px.svg", "run_mu_px.pdf"}, true},
      {"--html", {"run_N_cls.svg", "run_mu_px.svg", "run.html"}, false},
      {"--html --pdf --png",
       {"run_N_cls.svg", "run_N_cls.png", "run_N_cls.pdf", "run_mu_px.svg", "run_mu_px.png",
        "run_mu_px.pdf", "run.html"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    if (c.needs_rsvg && !rsvg) {
      std::cout << "rsvg-convert is not installed (Debian package librsvg2-bin): skipping '"
                << c.flags << "'\n";
      continue;
    }
    std::error_code ec;
    std::filesystem::remove_all(path("out"), ec);
    ASSERT_FALSE(ec) << "cannot remove out/: " << ec.message();
    const auto r = plot(root + " " + c.flags + " --out out");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string want;
    for (const auto& w : c.written) {
      want += "wrote out/" + w + "\n";
    }
    EXPECT_EQ(r.out, want);
    std::vector<std::string> written = c.written;
    std::sort(written.begin(), written.end());
    EXPECT_EQ(_folder.names("out"), written) << "nothing else is written";
    for (const auto& w : c.written) {
      SCOPED_TRACE(w);
      const std::string bytes = read_file(path("out/" + w));
      const std::string kind = w.substr(w.rfind('.') + 1);
      if (kind == "png") {
        const image img = decode_png(bytes);
        EXPECT_EQ(img.width, 800U);
        EXPECT_EQ(img.height, 600U);
        // axes, labels, titles, statistics box: a few thousand dark pixels on white
        EXPECT_GT(img.dark, 2000U);
        EXPECT_LT(img.dark, 800U * 600U / 4);
      } else if (kind == "pdf") {
        const pdf_facts f = read_pdf(bytes);
        EXPECT_TRUE(f.header);
        EXPECT_TRUE(f.end);
        EXPECT_EQ(f.media_box, " 0 0 600 450 ") << "800 x 600 px at 96 px per inch, in points";
        EXPECT_TRUE(f.font) << "the text is set in an embedded font";
        EXPECT_FALSE(f.image) << "vector graphics, no picture inside";
      } else if (kind == "html") {
        EXPECT_EQ(bytes.rfind("<!DOCTYPE html>", 0), 0U);
        for (const char* away : {"<script src", "<link", "http://", "https://"}) {
          EXPECT_EQ(bytes.substr(0, bytes.find("<script>")).find(away), std::string::npos)
              << "the page's own markup refers to nothing outside it: " << away;
        }
        EXPECT_NE(bytes.find("JSROOT"), std::string::npos) << "JSROOT inside the page";
        for (const char* title : {"Anzahl Teilchen im Calo", "x-Komponente des Muon-Impulses"}) {
          EXPECT_NE(bytes.find(std::string("\"fTitle\":\"") + title + "\""), std::string::npos)
              << title;
        }
        EXPECT_NE(bytes.find("\"fTitle\":\"px [GeV]\""), std::string::npos) << "axis title";
      }
    }
  }
}

TEST_F(Plot, PngAndPdfWithoutRsvgConvertFailBeforeWritingAnything) {
  WRITE(root, events(2, 3, 1.0), "run");
  // A PATH that holds node and nothing else.
  std::error_code ec;
  ASSERT_TRUE(std::filesystem::create_directory(path("bin"), ec)) << ec.message();
  std::filesystem::create_symlink(q7test::on_path("node"), path("bin/node"), ec);
  ASSERT_FALSE(ec) << "cannot link node into bin/: " << ec.message();
  for (const char* flag : {"--png", "--pdf"}) {
    SCOPED_TRACE(flag);
    const auto r = plot(root + " " + flag + " --out pics", {{"PATH", path("bin")}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("q7plot: ") + flag +
                         " needs rsvg-convert (Debian package librsvg2-bin)\n");
    EXPECT_FALSE(exists(path("pics")));
  }
}

// --- errors ---------------------------------------------------------------------------------

TEST_F(Plot, UsageErrors) {
  struct usage_case {
    const char* args;
    const char* message;
  };
  const usage_case cases[] = {
      {"", "q7plot: no ROOT file given\n"},
      {"a.root --frob", "q7plot: unknown option '--frob'\n"},
      {"a.root b.root", "q7plot: only one file, please (got 'a.root' and 'b.root'; --overlay NAME "
                        "draws one histogram of several files)\n"},
      {"a.root b.root --overlay mu_px --hist N_cls",
       "q7plot: --overlay NAME names the one histogram to draw: no --hist with it\n"},
      {"a.root --overlay", "q7plot: --overlay: missing histogram name\n"},
      {"a.root --from-json x.json", "q7plot: --from-json draws from its document alone (got also "
                                    "'a.root')\n"},
      {"a.root --out", "q7plot: --out: missing folder name\n"},
      {"a.root --out=", "q7plot: --out: missing folder name\n"},
      {"a.root --hist", "q7plot: --hist: missing histogram name\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = plot(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(c.message) + "Try 'q7plot --help'.\n");
  }
  const auto help = plot("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: q7plot FILE.root [--hist NAME]... [--png] [--pdf] [--html] "
                           "[--out DIR]\n",
                           0),
            0U);
  for (const char* option :
       {"--png", "--pdf", "--html", "--out", "--hist", "--overlay", "--from-json", "--version"}) {
    EXPECT_NE(help.out.find(std::string("  ") + option + " "), std::string::npos) << option;
  }
  std::string version = read_file(std::string(Q7_SOURCE_DIR) + "/VERSION");
  version.erase(version.find_last_not_of(" \n") + 1);
  const auto v = plot("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "q7plot " + version + "\n");
  EXPECT_EQ(v.err, "");
}

/// The first compressed block after the text marker, as [start of the zlib stream, end).
std::pair<std::size_t, std::size_t> zlib_stream_after(const std::string& file,
                                                      const std::string& marker) {
  const std::size_t block = file.find("ZL\x08", file.find(marker));
  if (block == std::string::npos) {
    return {0, 0};
  }
  const auto byte = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(file[at]));
  };
  const std::size_t packed = byte(block + 3) | byte(block + 4) << 8 | byte(block + 5) << 16;
  return {block + 9, block + 9 + packed};
}

TEST_F(Plot, BadFilesFailWithOneLineAndWriteNothing) {
  spit("text.root", "2\n1 1.5 -2.25 0.5 0.106\n2 -1.5 2.25 -0.5 -0.106\n");
  spit("empty.root", "");
  spit("short.root", "roo");
  mkdir(path("folder.root").c_str(), 0755);
  WRITE(root, events(2, 3, 1.0), "good");
  const std::string good = read_file(root);
  const auto [z_begin, z_end] = zlib_stream_after(good, "Anzahl Teilchen im Calo");
  ASSERT_GT(z_end, z_begin + 20) << "N_cls's compressed payload";
  std::string flipped_data = good;
  flipped_data[(z_begin + z_end) / 2] = static_cast<char>(flipped_data[(z_begin + z_end) / 2] ^ 1);
  std::string flipped_check = good; // the last byte of the stream's Adler-32
  flipped_check[z_end - 1] = static_cast<char>(flipped_check[z_end - 1] ^ 0x10);
  spit("flipped_data.root", flipped_data);
  spit("flipped_check.root", flipped_check);
  spit("cut_header.root", good.substr(0, 40));
  spit("cut_middle.root", good.substr(0, good.size() / 2));
  spit("cut_last.root", good.substr(0, good.size() - 1));
  struct bad_case {
    std::string file;
    std::string args;
    std::string message; // after "q7plot: "
  };
  const auto name = [&](const char* f) { return path(f); };
  const auto quoted = [&](const char* f) { return "'" + path(f) + "'"; };
  const std::string size = std::to_string(good.size());
  // what q7root says of the file, which reads it for q7plot, under the file's own name
  const bad_case cases[] = {
      {name("missing.root"), "", "cannot read " + quoted("missing.root") + ": no such file"},
      {name("folder.root"), "", quoted("folder.root") + " is a folder, not a ROOT file"},
      {name("empty.root"), "", name("empty.root") + ": not a ROOT file"},
      {name("text.root"), "", name("text.root") + ": not a ROOT file"},
      {name("short.root"), "", name("short.root") + ": not a ROOT file"},
      {name("cut_header.root"), "",
       name("cut_header.root") + ": not a ROOT file (it ends inside the header, after 40 bytes)"},
      {name("cut_middle.root"), "",
       name("cut_middle.root") + ": the file is cut: its header says it is " + size +
           " bytes long, it has " + std::to_string(good.size() / 2)},
      {name("cut_last.root"), "",
       name("cut_last.root") + ": the file is cut: its header says it is " + size +
           " bytes long, it has " + std::to_string(good.size() - 1)},
      {name("flipped_data.root"), "",
       name("flipped_data.root") + ": key 'N_cls;1' (TH1F, record at byte "},
      {name("flipped_check.root"), "",
       name("flipped_check.root") + ": key 'N_cls;1' (TH1F, record at byte "},
      {root, "--hist N_clx",
       "'" + root + "' holds no histogram N_clx that q7plot draws (it holds: N_cls, mu_px)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto r = plot(c.file + " " + c.args + " --png --pdf --html --out pics");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("q7plot: " + c.message, 0), 0U) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    EXPECT_FALSE(exists(path("pics"))) << "nothing is written for a bad file";
  }
  // the checksum is what finds a flipped byte that still inflates
  EXPECT_NE(plot(name("flipped_check.root")).err.find("incorrect data check"), std::string::npos);
}

TEST_F(Plot, AnOutputFolderThatCannotBeMadeFailsWithOneLine) {
  WRITE(root, events(2, 3, 1.0), "run");
  spit("afile", "keep me");
  struct folder_case {
    const char* out;
    std::string message;
  };
  const folder_case cases[] = {
      {"afile", "q7plot: cannot make folder 'afile': a file of that name is in the way\n"},
      {"afile/sub", "q7plot: cannot make folder 'afile': a file of that name is in the way\n"},
      {"/proc/q7plot", "q7plot: cannot make folder '/proc/q7plot': no such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const auto r = plot(root + " --out " + c.out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
  }
  EXPECT_EQ(read_file(path("afile")), "keep me");
}

} // namespace
