// The JSON form of print: the writer's tokens and the document's histogram member.
#include "json.h"

#include "tobjstring.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace q7root {

// Turns numbers, strings and histograms into JSON text on a stream. json_writer puts commas and
// colons between the tokens made by json_number and json_string, and the functions after it drive
// the writer to build members of the document. histogram_view fills a view with pointers and
// callbacks into the histogram, which therefore has to outlive it; write_histogram then fetches
// each cell through them while writing. The writer does not check nesting: every begin needs its
// end, and a key must be followed by exactly one value, array or object.
std::string json_number(double v) {
  if (!std::isfinite(v)) {
    return "null";
  }
  // The longest such text of a double, as in -2.2250738585072014e-308, has 24 characters, so the
  // buffer suffices and the error code is not examined. to_chars adds no terminating null, hence
  // the string is built from r.ptr.
  char buf[32];
  // to_chars without a format gives the shortest text that reads back to v exactly
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string json_string(const std::string& s) {
  std::string out = "\"";
  char buf[8];
  // The header has no step: i goes up by one at the end of the body, except after a multi-byte
  // sequence, which advances i by its own length and continues.
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      // c is unsigned and at most 0xFF, so the escape is six characters and fits buf with its
      // null. From a signed char a high byte would come out as a long negative number.
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const std::size_t n = rootio::utf8_sequence(s, i); n > 0) {
      out.append(s, i, n);
      i += n;
      continue;
    } else {
      std::snprintf(buf, sizeof buf, "\\u%04x", c); // a stray byte, read as Latin-1
      out += buf;
    }
    ++i;
  }
  return out + "\"";
}

// Runs before every token and decides on the comma. A value right after a key takes none and uses
// up the flag; otherwise one is written unless the token is the first in the innermost open
// container. In [1,2] the 1 clears the mark that open pushed, so the 2 gets a comma. Outside any
// container nothing is written.
void json_writer::separate() {
  if (_after_key) {
    _after_key = false;
    return;
  }
  if (!_first.empty()) {
    if (!_first.back()) {
      _out << ',';
    }
    _first.back() = false;
  }
}

void json_writer::open(char c) {
  // Has to come before the push: the comma depends on the enclosing container, and afterwards
  // back() would be the new one's mark.
  separate();
  _out << c;
  _first.push_back(true);
}

void json_writer::close(char c) {
  // Needs a matching open, since popping an empty vector is undefined. The enclosing container's
  // mark was already cleared by open, so the next sibling gets its comma.
  _first.pop_back();
  _out << c;
}

void json_writer::key(const std::string& name) {
  separate();
  _out << json_string(name) << ':';
  _after_key = true;
}

void json_writer::value(double v) {
  separate();
  _out << json_number(v);
}

void json_writer::value(const std::string& s) {
  separate();
  _out << json_string(s);
}

void json_writer::boolean(bool b) {
  separate();
  _out << (b ? "true" : "false");
}

namespace {

// What the drawing of a histogram takes from the file beyond its cells: the title of the axis
// the contents go along, the range set, whether errors are kept, the attributes, the box.
void write_drawing(json_writer& w, const rootio::histogram& h) {
  w.key("value_title");
  w.value(h.dimension() == 2 ? h.zaxis.title : h.yaxis.title);
  w.key("minimum");
  w.value(h.minimum);
  w.key("maximum");
  w.value(h.maximum);
  w.key("sumw2");
  w.boolean(!h.sumw2.empty());
  w.key("line");
  w.begin_object();
  w.key("color");
  w.value(h.line_color);
  w.key("style");
  w.value(h.line_style);
  w.key("width");
  w.value(h.line_width);
  w.end_object();
  w.key("fill");
  w.begin_object();
  w.key("color");
  w.value(h.fill_color);
  w.key("style");
  w.value(h.fill_style);
  w.end_object();
  w.key("marker");
  w.begin_object();
  w.key("color");
  w.value(h.marker_color);
  w.key("style");
  w.value(h.marker_style);
  w.key("size");
  w.value(static_cast<double>(h.marker_size));
  w.end_object();
  w.key("stats_box");
  w.boolean((h.bits & rootio::bit_no_stats) == 0);
  w.key("option");
  w.value(h.option);
}

} // namespace

json_histogram histogram_view(const std::string& path, const rootio::histogram& h) {
  json_histogram v;
  v.path = path;
  v.class_name = h.class_name;
  v.title = h.title;
  v.axes = {&h.xaxis};
  // Each axis counts its bins plus underflow and overflow: 40 by 20 bins give 42 * 22 = 924 cells.
  // The casts come before the sums, so the product is formed in size_t and not in a narrower type.
  v.ncells = static_cast<std::size_t>(h.nbins()) + 2;
  if (h.dimension() >= 2) {
    v.axes.push_back(&h.yaxis);
    v.ncells *= static_cast<std::size_t>(h.yaxis.nbins) + 2;
  }
  if (h.dimension() == 3) {
    v.axes.push_back(&h.zaxis);
    v.ncells *= static_cast<std::size_t>(h.zaxis.nbins) + 2;
  }
  v.content = [&h](std::size_t bin) { return h.content(static_cast<std::int32_t>(bin)); };
  v.error = [&h](std::size_t bin) { return h.error(static_cast<std::int32_t>(bin)); };
  v.entries = h.entries;
  v.stats = {
      {"tsumw", h.tsumw}, {"tsumw2", h.tsumw2}, {"tsumwx", h.tsumwx}, {"tsumwx2", h.tsumwx2}};
  // The sums add up by class: a 1-D histogram has four, a 1-D profile six, a 2-D histogram seven
  // and a 2-D profile nine. They are written in the order appended.
  if (h.dimension() == 2 || h.is_profile()) {
    v.stats.emplace_back("tsumwy", h.tsumwy);
    v.stats.emplace_back("tsumwy2", h.tsumwy2);
  }
  if (h.dimension() >= 2) {
    v.stats.emplace_back("tsumwxy", h.tsumwxy);
  }
  // TProfile2D: the sums of its values; TProfile3D: those of its z axis and of its values
  if (h.is_profile() && h.dimension() >= 2) {
    v.stats.emplace_back("tsumwz", h.tsumwz);
    v.stats.emplace_back("tsumwz2", h.tsumwz2);
  }
  if (h.dimension() == 3) {
    v.stats.emplace_back("tsumwxz", h.tsumwxz);
    v.stats.emplace_back("tsumwyz", h.tsumwyz);
    v.stats.emplace_back("tsumwt", h.tsumwt);
    v.stats.emplace_back("tsumwt2", h.tsumwt2);
  }
  if (h.is_profile()) {
    v.bin_entries = &h.bin_entries;
  }
  v.drawn = &h;
  return v;
}

void write_histogram(json_writer& w, const json_histogram& h) {
  w.begin_object();
  w.key("path");
  w.value(h.path);
  w.key("class");
  w.value(h.class_name);
  w.key("title");
  w.value(h.title);
  w.key("axes");
  w.begin_array();
  for (const rootio::axis_model* a : h.axes) {
    w.begin_object();
    w.key("title");
    w.value(a->title);
    w.key("edges"); // nbins + 1 edges, without the flows
    // Bins count from 1, so i is shifted by one. With 3 bins the calls ask for bins 1 to 4, and
    // the low edge of bin 4, the overflow, is the upper end of the axis.
    w.numbers(static_cast<std::size_t>(a->nbins) + 1,
              [a](std::size_t i) { return a->low_edge(static_cast<std::int32_t>(i) + 1); });
    w.end_object();
  }
  w.end_array();
  w.key("contents");
  w.numbers(h.ncells, h.content);
  w.key("errors");
  w.numbers(h.ncells, h.error);
  w.key("entries");
  w.value(h.entries);
  w.key("stats");
  w.begin_object();
  for (const auto& [name, value] : h.stats) {
    w.key(name);
    w.value(value);
  }
  w.end_object();
  if (h.bin_entries != nullptr) {
    w.key("bin_entries");
    w.numbers(h.bin_entries->size(), [&h](std::size_t i) { return (*h.bin_entries)[i]; });
  }
  if (h.drawn != nullptr) {
    write_drawing(w, *h.drawn);
  }
  w.end_object();
}

// The member is written even when no canvas is found, as an empty array. Subdirectories are not
// searched.
void write_canvases(json_writer& w, const rootio::reader& file) {
  w.key("canvases");
  w.begin_array();
  for (const rootio::key_info& k : file.top().keys) {
    if (k.class_name != "TObjString" || file.top().find(k.name) != &k) {
      continue; // the highest cycle only
    }
    rootio::object_data obj;
    std::string error;
    if (!file.read_object(k, obj, error)) {
      continue; // not a canvas this can show: its key stays for ls and check to say
    }
    rootio::rbuffer in(obj.buffer.data() + obj.payload_begin, obj.buffer.size() - obj.payload_begin,
                       obj.payload_begin);
    const std::string text = rootio::read_tobjstring(in);
    // The record is known only by its opening characters, which must match exactly, without
    // spaces. Any other TObjString is passed over silently, as is one whose read failed.
    if (!in.ok() || text.rfind("{\"canvas\":", 0) != 0) {
      continue;
    }
    w.begin_object();
    w.key("path");
    w.value(k.name);
    w.key("layout");
    // The layout is JSON already but goes out as an escaped string, so whoever reads the document
    // has to parse this member a second time.
    w.value(text);
    w.end_object();
  }
  w.end_array();
}

} // namespace q7root
