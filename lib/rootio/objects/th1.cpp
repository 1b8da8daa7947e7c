// TH1 and TH1C/S/I/F/D: booking and filling, written, and read back with their statistics.
#include "th1.h"

#include "streamed.h"
#include "tarray.h"
#include "tlist.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>

namespace rootio {

namespace {

// Splits "t;x;y;z" at the semicolons that are not written "#;", and turns "#;" into ';'.
std::vector<std::string> split_title(const std::string& title) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == '#' && i + 1 < title.size() && title[i + 1] == ';') {
      parts.back() += ';';
      ++i;
    } else if (title[i] == ';' && parts.size() < 4) {
      parts.emplace_back();
    } else {
      parts.back() += title[i];
    }
  }
  return parts;
}

} // namespace

template <typename Cell>
th1<Cell>::th1(const std::string& name, const std::string& title, int nbins, double xlow,
               double xup)
    : _name(name), _nbins(nbins < 1 ? 1 : nbins), _xmin(xlow), _xmax(xup),
      _contents(static_cast<std::size_t>(_nbins) + 2, Cell{0}) {
  const auto parts = split_title(title);
  _title = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) {
    _axis_titles[i - 1] = parts[i];
  }
}

template <typename Cell> th1_layout th1<Cell>::layout() const {
  th1_layout h;
  h.name = _name;
  h.title = _title;
  h.xaxis.nbins = _nbins;
  h.xaxis.xmin = _xmin;
  h.xaxis.xmax = _xmax;
  h.xaxis.title = _axis_titles[0];
  h.yaxis.title = _axis_titles[1];
  h.zaxis.title = _axis_titles[2];
  h.entries = _entries;
  h.tsumw = _tsumw;
  h.tsumw2 = _tsumw2;
  h.tsumwx = _tsumwx;
  h.tsumwx2 = _tsumwx2;
  h.contents = _contents;
  return h;
}

template <typename Cell> th1<Cell> th1<Cell>::from(const histogram& h) {
  th1 out(h.name, "", h.xaxis.nbins, h.xaxis.xmin, h.xaxis.xmax);
  out._title = h.title;
  out._axis_titles[0] = h.xaxis.title;
  out._axis_titles[1] = h.yaxis.title;
  out._axis_titles[2] = h.zaxis.title;
  for (std::size_t i = 0; i < out._contents.size() && i < h.contents.size(); ++i) {
    out._contents[i] = static_cast<Cell>(h.contents[i]);
  }
  out._entries = h.entries;
  out._tsumw = h.tsumw;
  out._tsumw2 = h.tsumw2;
  out._tsumwx = h.tsumwx;
  out._tsumwx2 = h.tsumwx2;
  return out;
}

template class th1<std::int8_t>;
template class th1<std::int16_t>;
template class th1<std::int32_t>;
template class th1<float>;
template class th1<double>;

double histogram::content(std::int32_t bin) const {
  if (bin < 0 || static_cast<std::size_t>(bin) >= contents.size()) {
    return 0.0;
  }
  return contents[static_cast<std::size_t>(bin)];
}

double histogram::error(std::int32_t bin) const {
  if (bin < 0 || static_cast<std::size_t>(bin) >= contents.size()) {
    return 0.0;
  }
  if (!sumw2.empty()) {
    return std::sqrt(sumw2[static_cast<std::size_t>(bin)]);
  }
  return std::sqrt(std::fabs(contents[static_cast<std::size_t>(bin)]));
}

std::int32_t histogram::buffered_entries() const {
  if (buffer.empty() || !(buffer[0] > 0.0)) {
    return 0;
  }
  return buffer[0] < 2147483647.0 ? static_cast<std::int32_t>(buffer[0]) : 2147483647;
}

void histogram::stats(double s[4]) const {
  const bool range = xaxis.range_set();
  if (!range && !(tsumw == 0.0 && entries > 0.0)) {
    s[0] = tsumw;
    s[1] = tsumw2;
    s[2] = tsumwx;
    s[3] = tsumwx2;
    return;
  }
  s[0] = s[1] = s[2] = s[3] = 0.0;
  std::int32_t first = 1;
  std::int32_t last = nbins();
  if (range) {
    first = xaxis.first < 1 ? 1 : xaxis.first;
    last = xaxis.last > nbins() ? nbins() : xaxis.last;
  } else if (stat_overflows == 1) {
    // kConsider: the under- and overflow cells count too
    first = 0;
    last = nbins() + 1;
  }
  // an alphanumeric axis that can extend has no meaningful x
  const bool labels = xaxis.nlabels > 0 && (xaxis.bits2 & 0x2) != 0;
  for (std::int32_t bin = first; bin <= last; ++bin) {
    const double w = content(bin);
    const double e = error(bin);
    const double x = xaxis.center(bin);
    s[0] += w;
    s[1] += e * e;
    if (!labels) {
      s[2] += w * x;
      s[3] += w * x * x;
    }
  }
}

double histogram::mean() const {
  double s[4];
  stats(s);
  return s[0] == 0.0 ? 0.0 : s[2] / s[0];
}

double histogram::std_dev() const {
  double s[4];
  stats(s);
  if (s[0] == 0.0) {
    return 0.0;
  }
  const double m = s[2] / s[0];
  const double v = s[3] / s[0] - m * m;
  return v > 0.0 ? std::sqrt(v) : 0.0;
}

double histogram::integral() const {
  std::int32_t first = 1;
  std::int32_t last = nbins();
  if (xaxis.range_set()) {
    first = xaxis.first < 1 ? 1 : xaxis.first;
    last = xaxis.last > nbins() ? nbins() : xaxis.last;
  }
  double sum = 0.0;
  for (std::int32_t bin = first; bin <= last; ++bin) {
    sum += content(bin);
  }
  return sum;
}

namespace {

void write_th1(wbuffer& out, const th1_layout& h) {
  const auto frame = out.begin_object(th1_class.version);
  write_tnamed(out, h.name, h.title, h.bits);
  write_att_line(out, h.line);
  write_att_fill(out, h.fill);
  write_att_marker(out, h.marker);
  const auto ncells = std::visit([](const auto& c) { return c.size(); }, h.contents);
  out.i32(static_cast<std::int32_t>(ncells)); // fNcells
  write_taxis(out, h.xaxis);
  write_taxis(out, h.yaxis);
  write_taxis(out, h.zaxis);
  out.i16(h.bar_offset);
  out.i16(h.bar_width);
  out.f64(h.entries);
  out.f64(h.tsumw);
  out.f64(h.tsumw2);
  out.f64(h.tsumwx);
  out.f64(h.tsumwx2);
  out.f64(h.maximum);
  out.f64(h.minimum);
  out.f64(h.norm_factor);
  write_array(out, std::vector<double>{}); // fContour
  write_array(out, h.sumw2);               // fSumw2
  out.string("");                          // fOption
  // fFunctions is a never-null pointer member: the list is written in place, without a tag
  write_empty_tlist(out, h.functions_bits);
  out.i32(0); // fBufferSize
  out.u8(0);  // fBuffer: no entry buffer
  out.i32(h.bin_stat_err_opt);
  out.i32(h.stat_overflows);
  out.end_object(frame);
}

} // namespace

// The histogram classes, in the order of the th1_cells alternatives.
constexpr root_class th1x_classes_by_cells[] = {th1c_class, th1s_class, th1i_class, th1f_class,
                                                th1d_class};
static_assert(std::variant_size_v<th1_cells> == std::size(th1x_classes_by_cells));

const root_class& th1_class_of(const th1_layout& h) {
  return th1x_classes_by_cells[h.contents.index()];
}

void write_th1x(wbuffer& out, const th1_layout& h) {
  const auto frame = out.begin_object(th1_class_of(h).version);
  write_th1(out, h);
  // the TArray base, inside the histogram's count
  std::visit([&out](const auto& cells) { write_array(out, cells); }, h.contents);
  out.end_object(frame);
}

std::vector<std::string> th1x_classes(const root_class& histogram) {
  return {histogram.name,         th1_class.name,      tnamed_class.name,
          tobject_class.name,     tattline_class.name, tattfill_class.name,
          tattmarker_class.name,  taxis_class.name,    tattaxis_class.name,
          thashlist_class.name,   tlist_class.name,    tseqcollection_class.name,
          tcollection_class.name, tstring_class.name};
}

keyed_object th1x_object(th1_layout h) {
  const root_class& cls = th1_class_of(h);
  keyed_object o{cls.name, h.name, h.title, nullptr, th1x_classes(cls)};
  o.write = [layout = std::move(h)](wbuffer& out) { write_th1x(out, layout); };
  return o;
}

namespace {

constexpr std::int32_t max_bins = 100000000;

void histogram_from(const values& v, histogram& h) {
  h.name = text(v, "fName");
  h.title = text(v, "fTitle");
  h.bits = static_cast<std::uint32_t>(number(v, "fBits"));
  h.th1_version = short_of(number(v, "@TH1"));
  h.line_color = short_of(number(v, "fLineColor"));
  h.line_style = short_of(number(v, "fLineStyle"));
  h.line_width = short_of(number(v, "fLineWidth"));
  h.fill_color = short_of(number(v, "fFillColor"));
  h.fill_style = short_of(number(v, "fFillStyle"));
  h.marker_color = short_of(number(v, "fMarkerColor"));
  h.marker_style = short_of(number(v, "fMarkerStyle"));
  h.marker_size = static_cast<float>(number(v, "fMarkerSize"));
  h.ncells = int_of(number(v, "fNcells"));
  const char* axes[] = {"fXaxis", "fYaxis", "fZaxis"};
  axis_model* models[] = {&h.xaxis, &h.yaxis, &h.zaxis};
  for (int i = 0; i < 3; ++i) {
    const auto it = v.find(axes[i]);
    if (it != v.end()) {
      axis_from(it->second.members, *models[i]);
    }
  }
  h.bar_offset = short_of(number(v, "fBarOffset"));
  h.bar_width = short_of(number(v, "fBarWidth"));
  h.entries = number(v, "fEntries");
  h.tsumw = number(v, "fTsumw");
  h.tsumw2 = number(v, "fTsumw2");
  h.tsumwx = number(v, "fTsumwx");
  h.tsumwx2 = number(v, "fTsumwx2");
  h.maximum = number(v, "fMaximum", -1111.0);
  h.minimum = number(v, "fMinimum", -1111.0);
  h.norm_factor = number(v, "fNormFactor");
  h.contour = array(v, "fContour");
  h.sumw2 = array(v, "fSumw2");
  h.option = text(v, "fOption");
  h.nfunctions = int_of(number(v, "fFunctions"));
  h.buffer = array(v, "fBuffer");
  h.bin_stat_err_opt = int_of(number(v, "fBinStatErrOpt"));
  h.stat_overflows = int_of(number(v, "fStatOverflows", 2.0));
  for (const char* a :
       {"TArrayC", "TArrayS", "TArrayI", "TArrayL64", "TArrayL", "TArrayF", "TArrayD"}) {
    const auto it = v.find(a);
    if (it != v.end()) {
      h.contents = it->second.array;
    }
  }
}

// Versions 5 to 8 by hand: TNamed, TAttLine, TAttFill, TAttMarker, fNcells, three TAxis,
// fBarOffset, fBarWidth, fEntries, fTsumw, fTsumw2, fTsumwx, fTsumwx2, fMaximum, fMinimum,
// fNormFactor, fContour, fSumw2, fOption, fFunctions (a TList in place), fBufferSize, fBuffer,
// fBinStatErrOpt from v7, fStatOverflows from v8. Versions 5 and 6 go by the file's description
// when it has one, as does any other version.
void read_th1(rbuffer& in, const streamer_list* infos, histogram& h) {
  const rframe f = read_frame(in, "TH1");
  h.th1_version = f.version;
  const bool described = infos != nullptr && infos->find("TH1", f.version) != nullptr;
  if (in.ok() && (f.version < 5 || f.version > 8 || (f.version < 7 && described))) {
    values v;
    read_by_info(in, "TH1", f, infos, v);
    histogram_from(v, h);
    h.th1_version = f.version;
    return;
  }
  read_tnamed(in, h.name, h.title, h.bits);
  att_line line;
  att_fill fill;
  att_marker marker;
  read_att_line(in, line);
  read_att_fill(in, fill);
  read_att_marker(in, marker);
  h.line_color = line.color;
  h.line_style = line.style;
  h.line_width = line.width;
  h.fill_color = fill.color;
  h.fill_style = fill.style;
  h.marker_color = marker.color;
  h.marker_style = marker.style;
  h.marker_size = marker.size;
  h.ncells = in.i32();
  read_taxis(in, infos, h.xaxis);
  read_taxis(in, infos, h.yaxis);
  read_taxis(in, infos, h.zaxis);
  h.bar_offset = in.i16();
  h.bar_width = in.i16();
  h.entries = in.f64();
  h.tsumw = in.f64();
  h.tsumw2 = in.f64();
  h.tsumwx = in.f64();
  h.tsumwx2 = in.f64();
  h.maximum = in.f64();
  h.minimum = in.f64();
  h.norm_factor = in.f64();
  h.contour = read_tarray(in, cell::f64, "fContour");
  h.sumw2 = read_tarray(in, cell::f64, "fSumw2");
  h.option = in.string();
  h.nfunctions = read_tlist(in);
  const std::int32_t buffer_size = in.i32();
  if (in.u8() != 0 && buffer_size > 0) {
    h.buffer = read_values(in, static_cast<std::size_t>(buffer_size), cell::f64, "fBuffer");
  }
  h.bin_stat_err_opt = f.version >= 7 ? in.i32() : 0;
  h.stat_overflows = f.version >= 8 ? in.i32() : 2;
  check_frame_end(in, f, "TH1");
}

// What every histogram must satisfy before anyone indexes its cells.
void check_histogram(rbuffer& in, histogram& h) {
  if (!in.ok()) {
    return;
  }
  const axis_model& x = h.xaxis;
  const auto cells = static_cast<std::size_t>(x.nbins) + 2;
  if (x.nbins < 1 || x.nbins > max_bins) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(x.nbins) + " bins");
  } else if (h.ncells != x.nbins + 2 || h.contents.size() != cells) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(h.contents.size()) +
            " cells (fNcells " + std::to_string(h.ncells) + ") for " + std::to_string(x.nbins) +
            " bins; a 1-D histogram has bins + 2");
  } else if (!h.sumw2.empty() && h.sumw2.size() != cells) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(h.sumw2.size()) +
            " sums of squared weights for " + std::to_string(cells) + " cells");
  } else if (!x.edges.empty() && x.edges.size() != cells - 1) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(x.edges.size()) +
            " bin edges for " + std::to_string(x.nbins) + " bins");
  } else if (x.edges.empty() && !(x.xmin < x.xmax) && h.buffered_entries() == 0) {
    in.fail("histogram " + shown(h.name) + " has an empty or reversed axis range");
  } else if (x.edges.empty() && (!std::isfinite(x.xmin) || !std::isfinite(x.xmax))) {
    in.fail("histogram " + shown(h.name) + " has an axis range that is not finite");
  } else {
    for (std::size_t i = 0; i < x.edges.size(); ++i) {
      if (!std::isfinite(x.edges[i]) || (i > 0 && !(x.edges[i] > x.edges[i - 1]))) {
        in.fail("histogram " + shown(h.name) + " has bin edges that do not increase (edge " +
                std::to_string(i) + ")");
        break;
      }
    }
  }
}

} // namespace

bool is_th1_class(const std::string& c) {
  return c == "TH1C" || c == "TH1S" || c == "TH1I" || c == "TH1F" || c == "TH1D";
}

void read_th1_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out) {
  out = {};
  out.class_name = class_name;
  cell c{};
  if (!is_th1_class(class_name) || !array_class("TArray" + class_name.substr(3), c)) {
    in.fail(shown(class_name) + " is not a 1-D histogram class");
    return;
  }
  // TH1x v1..v3: the TH1 base, then the TArray base with the cells
  const rframe f = read_frame(in, class_name.c_str());
  out.class_version = f.version;
  if (in.ok() && (f.version < 1 || f.version > 3)) {
    values v;
    read_by_info(in, class_name, f, infos, v);
    histogram_from(v, out);
    out.class_version = f.version;
  } else {
    read_th1(in, infos, out);
    out.contents = read_tarray(in, c, "the bin contents");
    check_frame_end(in, f, class_name.c_str());
  }
  check_histogram(in, out);
}

class_desc describe_th1() {
  using namespace desc;
  using k = element_kind;
  return describe(
      th1_class,
      {base(tnamed_class, named_title, t_tnamed),
       base(tattline_class, "Line attributes"),
       base(tattfill_class, "Fill area attributes"),
       base(tattmarker_class, "Marker attributes"),
       basic("fNcells", "number of bins(1D), cells (2D) +U/Overflows", t_int, 4, "int"),
       member(k::object, "fXaxis", "X axis descriptor", t_object, 216, "TAxis"),
       member(k::object, "fYaxis", "Y axis descriptor", t_object, 216, "TAxis"),
       member(k::object, "fZaxis", "Z axis descriptor", t_object, 216, "TAxis"),
       basic("fBarOffset", "(1000*offset) for bar charts or legos", t_short, 2, "short"),
       basic("fBarWidth", "(1000*width) for bar charts or legos", t_short, 2, "short"),
       basic("fEntries", "Number of entries", t_double, 8, "double"),
       basic("fTsumw", "Total Sum of weights", t_double, 8, "double"),
       basic("fTsumw2", "Total Sum of squares of weights", t_double, 8, "double"),
       basic("fTsumwx", "Total Sum of weight*X", t_double, 8, "double"),
       basic("fTsumwx2", "Total Sum of weight*X*X", t_double, 8, "double"),
       basic("fMaximum", "Maximum value for plotting", t_double, 8, "double"),
       basic("fMinimum", "Minimum value for plotting", t_double, 8, "double"),
       basic("fNormFactor", "Normalization factor", t_double, 8, "double"),
       member(k::object_any, "fContour", "Array to display contour levels", t_any, 24, "TArrayD"),
       member(k::object_any, "fSumw2", "Array of sum of squares of weights", t_any, 24, "TArrayD"),
       tstring("fOption", "histogram options"),
       member(k::object_ptr, "fFunctions", "->Pointer to list of functions (fits and user)",
              t_objectp, 8, "TList*"),
       basic("fBufferSize", "fBuffer size", t_counter, 4, "int"),
       {k::basic_pointer, "fBuffer", "[fBufferSize] entry buffer", t_double_ptr, 8, "double*",
        th1_class.version, 0, "fBufferSize", th1_class.name},
       basic("fBinStatErrOpt", "option for bin statistical errors", t_int, 4, "TH1::EBinErrorOpt"),
       basic("fStatOverflows", "per object flag to use under/overflows in statistics", t_int, 4,
             "TH1::EStatOverflows")});
}

// TH1C/S/I/F/D: TH1 and the TArray of their cells.
class_desc describe_th1x(const root_class& histogram) {
  using namespace desc;
  struct cells {
    const root_class& histogram;
    const root_class& array;
    const char* title;
  };
  const cells arrays[] = {{th1c_class, tarrayc_class, "Array of chars"},
                          {th1s_class, tarrays_class, "Array of shorts"},
                          {th1i_class, tarrayi_class, "Array of ints"},
                          {th1f_class, tarrayf_class, "Array of floats"},
                          {th1d_class, tarrayd_class, "Array of doubles"}};
  for (const cells& c : arrays) {
    if (std::strcmp(c.histogram.name, histogram.name) == 0) {
      return describe(histogram,
                      {base(th1_class, "1-Dim histogram base class"), base(c.array, c.title)});
    }
  }
  assert(false && "not a 1-D histogram class");
  return {};
}

} // namespace rootio
