// q7plot on histogram files written by q7ana: what the SVG shows (title, axis range, statistics,
// one bar per filled bin at the bin's height), the PNG, and the errors for bad files.
// Skips where node, the tool's node modules or (for PNG) rsvg-convert are missing, and where
// this build of q7ana writes no ROOT file.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

bool have_command(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

struct run_result {
  int status;
  std::string out;
  std::string err;
};

class Plot : public ::testing::Test {
protected:
  void SetUp() override {
    if (!have_command("node")) {
      GTEST_SKIP() << "node is not installed";
    }
    if (!exists(std::string(Q7_SOURCE_DIR) + "/tools/q7plot/node_modules/jsroot")) {
      GTEST_SKIP() << "JSROOT is missing: run 'npm ci --ignore-scripts' in tools/q7plot";
    }
    char tmpl[] = "/tmp/q7plot_test_XXXXXX";
    const char* d = mkdtemp(tmpl);
    ASSERT_NE(d, nullptr);
    _dir = d;
  }
  void TearDown() override {
    if (!_dir.empty()) {
      std::system(("rm -rf '" + _dir + "'").c_str());
    }
  }

  std::string path(const std::string& name) const { return _dir + "/" + name; }

  run_result run(const std::string& cmd) const {
    const std::string full =
        "cd '" + _dir + "' && " + cmd + " >'" + path(".stdout") + "' 2>'" + path(".stderr") + "'";
    const int raw = std::system(full.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(path(".stdout")), slurp(path(".stderr"))};
  }

  run_result plot(const std::string& args) const { return run(std::string(Q7PLOT) + " " + args); }

  /// Runs q7ana on the data text; the name of the ROOT file, or empty when this build of q7ana
  /// writes none.
  std::string analyse(const std::string& data, const std::string& name) const {
    spit(path(name + ".dat"), data);
    run("printf '" + name + ".dat " + name + ".root 100000\\n' | " + Q7ANA);
    const std::string root = path(name + ".root");
    return slurp(root).compare(0, 4, "root") == 0 ? root : "";
  }

  std::string _dir;
};

#define ANALYSE_OR_SKIP(var, data, name)                                                           \
  const std::string var = analyse(data, name);                                                     \
  if (var.empty()) {                                                                               \
    GTEST_SKIP() << "q7ana wrote no ROOT file (the histogram writer is not in this build)";        \
  }

/// px for events without a muon.
const double no_muon = std::nan("");

/// n events of k particles each; particle 1 a muon with the given px (when px is not no_muon),
/// the others pions at rest along z.
std::string events(int n, int k, double px) {
  std::ostringstream s;
  for (int e = 0; e < n; ++e) {
    s << k << "\n";
    for (int i = 1; i <= k; ++i) {
      if (i == 1 && !std::isnan(px)) {
        s << i << " " << px << " 1.0 2.0 " << (e % 2 == 0 ? "0.106" : "-0.106") << "\n";
      } else {
        s << i << " 0.1 0.2 " << i << " 0.1396\n";
      }
    }
  }
  return s.str();
}

// --- reading the picture back ---------------------------------------------------------------

/// The drawing frame: its size in px and the histogram's path inside it.
struct frame {
  double width = 0;
  double height = 0;
  std::string path;
};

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

frame find_frame(const std::string& svg) {
  frame f;
  const std::size_t at = svg.find("<svg x=\"0\" y=\"0\" overflow=\"hidden\"");
  if (at == std::string::npos || svg.compare(svg.find('>', at), 12, "><g><path d=") != 0) {
    return f;
  }
  f.width = std::stod(attribute(svg, at, "width"));
  f.height = std::stod(attribute(svg, at, "height"));
  f.path = attribute(svg, svg.find("<path ", at), "d");
  return f;
}

/// Horizontal segments (x0, x1, y) of an SVG path made of M, H, V, L, h, v, l commands.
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
  char cmd = 0;
  while (i < d.size()) {
    if (std::isalpha(static_cast<unsigned char>(d[i]))) {
      cmd = d[i++];
    }
    const double x_before = x;
    switch (cmd) {
    case 'M':
    case 'L':
      x = number();
      y = number();
      break;
    case 'm':
    case 'l':
      x += number();
      y += number();
      break;
    case 'H':
      x = number();
      break;
    case 'h':
      x += number();
      break;
    case 'V':
      y = number();
      break;
    case 'v':
      y += number();
      break;
    default:
      ADD_FAILURE() << "unexpected path command '" << cmd << "' in " << d;
      return out;
    }
    if ((cmd == 'H' || cmd == 'h') && x != x_before) {
      out.push_back({std::min(x_before, x), std::max(x_before, x), y});
    }
  }
  return out;
}

/// Height in px above the frame's bottom of the histogram line at the middle of each bin.
std::vector<double> bar_heights(const frame& f, int bins) {
  const auto segs = horizontal_segments(f.path);
  std::vector<double> h(static_cast<std::size_t>(bins), -1.0);
  for (int b = 0; b < bins; ++b) {
    const double xc = (b + 0.5) * f.width / bins;
    for (const auto& s : segs) {
      if (s.x0 <= xc && xc <= s.x1) {
        h[static_cast<std::size_t>(b)] = f.height - s.y;
      }
    }
  }
  return h;
}

/// The x axis's range, from the positions and values of its labels (they sit at
/// translate(x, ...) in the frame's coordinates, in the group that follows the frame's own svg).
std::pair<double, double> x_range(const std::string& svg, double width) {
  const std::size_t axis = svg.find("<g transform=\"translate(0,", svg.find("overflow=\"hidden\""));
  const std::size_t end = svg.find("</g></g>", axis);
  const std::string part = svg.substr(axis, end - axis);
  std::vector<std::pair<double, double>> marks; // position, value
  const std::string key = "transform=\"translate(";
  for (std::size_t at = part.find(key); at != std::string::npos; at = part.find(key, at + 1)) {
    const std::size_t x = at + key.size();
    const std::size_t gt = part.find(")\">", x);
    if (gt == std::string::npos) {
      break;
    }
    // only labels: a number right between the tag and the next one
    const std::string text = part.substr(gt + 3, part.find('<', gt) - gt - 3);
    char* stop = nullptr;
    const double value = std::strtod(text.c_str(), &stop);
    if (!text.empty() && *stop == '\0') {
      marks.emplace_back(std::stod(part.substr(x)), value);
    }
  }
  if (marks.size() < 2) {
    ADD_FAILURE() << "no x axis labels found";
    return {0, 0};
  }
  const auto& a = marks.front();
  const auto& b = marks.back();
  const double px_per_unit = (b.first - a.first) / (b.second - a.second);
  const double lo = a.second - a.first / px_per_unit;
  return {lo, lo + width / px_per_unit};
}

/// The texts of the statistics box, in order.
std::vector<std::string> texts(const std::string& svg) {
  std::vector<std::string> out;
  for (std::size_t at = svg.find("<text"); at != std::string::npos;
       at = svg.find("<text", at + 1)) {
    const std::size_t begin = svg.find('>', at) + 1;
    out.push_back(svg.substr(begin, svg.find("</text>", begin) - begin));
  }
  return out;
}

/// The text right after the given one (a value after its label in the statistics box).
std::string after(const std::vector<std::string>& t, const std::string& label) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] == label) {
      return t[i + 1];
    }
  }
  return "<no " + label + ">";
}

// --- the SVG --------------------------------------------------------------------------------

TEST_F(Plot, SvgHoldsTitleAxisRangeAndStatistics) {
  // N_cls: 3 events of 2 particles, 6 of 5: entries 9, mean 4, std dev sqrt(2).
  // mu_px: the first particle of each event is a muon: 3 x 10.5 and 6 x 20.3, entries 9,
  // mean 17.03, std dev 4.62.
  ANALYSE_OR_SKIP(root, events(3, 2, 10.5) + events(6, 5, 20.3), "run");
  const auto r = plot(root + " --out pics");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "wrote pics/N_cls.svg\nwrote pics/mu_px.svg\n");

  struct picture_case {
    const char* name;
    const char* title;
    double lo, hi;
    const char* entries;
    const char* mean;
    const char* std_dev;
  };
  const picture_case cases[] = {
      {"N_cls", "Anzahl Teilchen im Calo", 0, 100, "9", "4", "1.414"},
      {"mu_px", "x-Komponente des Muon-Impulses", -50, 50, "9", "17.03", "4.62"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = slurp(path(std::string("pics/") + c.name + ".svg"));
    ASSERT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U) << svg.substr(0, 200);
    const auto t = texts(svg);
    EXPECT_NE(std::find(t.begin(), t.end(), c.title), t.end()) << "title missing";
    EXPECT_NE(std::find(t.begin(), t.end(), c.name), t.end()) << "statistics box head missing";
    EXPECT_EQ(after(t, "Entries"), c.entries);
    EXPECT_EQ(after(t, "Mean"), c.mean);
    EXPECT_EQ(after(t, "Std Dev"), c.std_dev);
    const frame f = find_frame(svg);
    ASSERT_GT(f.width, 0) << "no drawing frame";
    const auto [lo, hi] = x_range(svg, f.width);
    EXPECT_NEAR(lo, c.lo, 0.2);
    EXPECT_NEAR(hi, c.hi, 0.2);
  }
}

TEST_F(Plot, BarsFollowBinContents) {
  struct bars_case {
    const char* name;
    std::string data;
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
    ANALYSE_OR_SKIP(root, c.data, c.name);
    const auto r = plot(root + " --out " + c.name);
    ASSERT_EQ(r.status, 0) << r.err;
    const frame f = find_frame(slurp(path(std::string(c.name) + "/N_cls.svg")));
    ASSERT_FALSE(f.path.empty()) << "no histogram path";
    const auto h = bar_heights(f, 100);
    double top = 0;
    for (const auto& [bin, content] : c.n_cls) {
      top = std::max(top, content);
    }
    const double px_per_entry =
        h[static_cast<std::size_t>(c.n_cls.rbegin()->first)] / c.n_cls.rbegin()->second;
    ASSERT_GT(px_per_entry, 0);
    EXPECT_GT(px_per_entry * top, 0.8 * f.height) << "the highest bar fills most of the frame";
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

TEST_F(Plot, ReadmeFiguresAreCurrent) {
  // docs/N_cls.svg and docs/mu_px.svg are the bundled sample's histograms drawn by the tool.
  const std::string data = slurp(std::string(Q7_SOURCE_DIR) + "/data/sample.dat");
  ANALYSE_OR_SKIP(root, data, "sample");
  const auto r = plot(root + " --out pics");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"N_cls", "mu_px"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(slurp(path(std::string("pics/") + name + ".svg")) ==
                slurp(std::string(Q7_SOURCE_DIR) + "/docs/" + name + ".svg"))
        << "docs/" << name << ".svg is out of date: make it again with\n"
        << "  printf 'data/sample.dat build/sample.root 3000\\n' | build/q7ana\n"
        << "  tools/q7plot/q7plot build/sample.root --out docs";
  }
}

// --- the PNG --------------------------------------------------------------------------------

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

TEST_F(Plot, PngRenders) {
  if (!have_command("rsvg-convert")) {
    GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
  }
  ANALYSE_OR_SKIP(root, events(3, 2, 10.5) + events(6, 5, 20.3), "run");
  const auto r = plot(root + " --png --out pics");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrote pics/N_cls.svg\nwrote pics/N_cls.png\n"
                   "wrote pics/mu_px.svg\nwrote pics/mu_px.png\n");
  for (const char* name : {"N_cls", "mu_px"}) {
    SCOPED_TRACE(name);
    const image img = decode_png(slurp(path(std::string("pics/") + name + ".png")));
    EXPECT_EQ(img.width, 800U);
    EXPECT_EQ(img.height, 600U);
    // Axes, labels, title and statistics box make a few thousand dark pixels on white.
    EXPECT_GT(img.dark, 2000U);
    EXPECT_LT(img.dark, 800U * 600U / 4);
  }
}

TEST_F(Plot, PngWithoutRsvgConvertFailsBeforeWritingAnything) {
  ANALYSE_OR_SKIP(root, events(2, 3, 1.0), "run");
  // A PATH that holds node and nothing else.
  ASSERT_EQ(run("mkdir bin && ln -s \"$(command -v node)\" bin/node").status, 0);
  const auto r = run("PATH='" + path("bin") + "' " + Q7PLOT + " " + root + " --png --out pics");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "q7plot: --png needs rsvg-convert (Debian package librsvg2-bin)\n");
  EXPECT_FALSE(exists(path("pics")));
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
      {"a.root b.root", "q7plot: only one file, please (got 'a.root' and 'b.root')\n"},
      {"a.root --out", "q7plot: --out: missing folder name\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = plot(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(c.message) + "Try 'q7plot --help'.\n");
  }
  const auto help = plot("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: q7plot FILE.root [--png] [--out DIR]\n", 0), 0U);
}

TEST_F(Plot, BadFilesFailWithAMessageAndWriteNothing) {
  spit(path("text.root"), "2\n1 1.5 -2.25 0.5 0.106\n2 -1.5 2.25 -0.5 -0.106\n");
  spit(path("empty.root"), "");
  spit(path("short.root"), "roo");
  mkdir(path("folder.root").c_str(), 0755);
  struct bad_case {
    std::string file;
    std::string message;
  };
  std::vector<bad_case> cases = {
      {path("missing.root"), "cannot read '" + path("missing.root") + "': no such file"},
      {path("text.root"), "'" + path("text.root") + "' is not a ROOT file"},
      {path("empty.root"), "'" + path("empty.root") + "' is not a ROOT file"},
      {path("short.root"), "'" + path("short.root") + "' is not a ROOT file"},
      {path("folder.root"), "cannot read '" + path("folder.root") + "': is a folder"},
  };
  const std::string root = analyse(events(2, 3, 1.0), "good");
  if (root.empty()) {
    std::cout << "q7ana wrote no ROOT file: only the files that are not ROOT files are tried\n";
  } else {
    // A ROOT file cut short after its header, and one whose key N_cls is renamed (key names
    // are stored uncompressed, in the key list and in the key's own header).
    const std::string good = slurp(root);
    spit(path("cut.root"), good.substr(0, 120));
    cases.push_back({path("cut.root"), "'" + path("cut.root") + "' cannot be read as a ROOT file"});
    std::string renamed = good;
    for (std::size_t at = renamed.find("N_cls"); at != std::string::npos;
         at = renamed.find("N_cls", at)) {
      renamed[at + 4] = 'X';
    }
    spit(path("renamed.root"), renamed);
    // Scrambled bytes near the end of N_cls's compressed payload, just before the next key.
    std::string scrambled = good;
    const std::size_t next_key = good.find("TH1F", good.find("Anzahl Teilchen im Calo"));
    ASSERT_NE(next_key, std::string::npos);
    for (std::size_t at = next_key - 80; at < next_key - 40; ++at) {
      scrambled[at] = static_cast<char>(scrambled[at] ^ 0x5a);
    }
    spit(path("scrambled.root"), scrambled);
    cases.push_back({path("scrambled.root"),
                     "'" + path("scrambled.root") + "' holds a damaged histogram N_cls"});
    cases.push_back(
        {path("renamed.root"), "'" + path("renamed.root") + "' holds no histogram N_cls"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto r = plot(c.file + " --png --out pics");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("q7plot: " + c.message, 0), 0U) << r.err;
    EXPECT_FALSE(exists(path("pics"))) << "nothing is written for a bad file";
  }
}

} // namespace
