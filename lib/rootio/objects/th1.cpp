// TH1 and TH1C/S/I/F/D: booking and filling, written, and read back with their statistics.
#include "th1.h"

#include "streamed.h"
#include "tarray.h"
#include "tgraph.h"
#include "tlist.h"
#include "tprofile.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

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

// -- axes -----------------------------------------------------------------------------------

double bin_axis::low_edge(int bin) const {
  if (!edges.empty() && bin > 0 && bin <= nbins) {
    return edges[static_cast<std::size_t>(bin - 1)];
  }
  const double w = (xmax - xmin) / static_cast<double>(nbins);
  return xmin + static_cast<double>(bin - 1) * w;
}

double bin_axis::up_edge(int bin) const {
  if (edges.empty() || bin < 1 || bin > nbins) {
    const double w = (xmax - xmin) / static_cast<double>(nbins);
    return xmin + static_cast<double>(bin) * w;
  }
  return edges[static_cast<std::size_t>(bin)];
}

double bin_axis::center(int bin) const {
  if (edges.empty() || bin < 1 || bin > nbins) {
    const double w = (xmax - xmin) / static_cast<double>(nbins);
    return xmin + static_cast<double>(bin - 1) * w + 0.5 * w;
  }
  const auto i = static_cast<std::size_t>(bin);
  const double w = edges[i] - edges[i - 1];
  return edges[i - 1] + 0.5 * w;
}

double bin_axis::width(int bin) const {
  if (edges.empty()) {
    return (xmax - xmin) / static_cast<double>(nbins);
  }
  const int b = bin > nbins ? nbins : (bin < 1 ? 1 : bin);
  return edges[static_cast<std::size_t>(b)] - edges[static_cast<std::size_t>(b - 1)];
}

bool bin_axis::same_bins(const bin_axis& o) const {
  return nbins == o.nbins && xmin == o.xmin && xmax == o.xmax && edges == o.edges;
}

axis_layout bin_axis::layout(const char* axis_name) const {
  axis_layout a;
  a.name = axis_name;
  a.title = title;
  a.nbins = nbins;
  a.xmin = xmin;
  a.xmax = xmax;
  a.edges = edges;
  return a;
}

// -- what every histogram being filled shares ------------------------------------------------

hist_core::hist_core(const std::string& name, const std::string& title, int dimension)
    : _name(name), _dimension(dimension) {
  set_title(title);
}

void hist_core::set_title(const std::string& title) {
  const auto parts = split_title(title);
  _title = parts[0];
  bin_axis* axes[] = {&_x, &_y, &_z};
  for (std::size_t i = 1; i < parts.size(); ++i) {
    axes[i - 1]->title = parts[i];
  }
}

void hist_core::set_axis(int a, bin_axis made) {
  made.title = axis(a).title;
  axis(a) = std::move(made);
}

bin_axis hist_core::make_axis(int nbins, double low, double up) {
  bin_axis a;
  a.nbins = nbins < 1 ? 1 : nbins;
  a.xmin = low;
  a.xmax = up;
  return a;
}

bin_axis hist_core::make_axis(int nbins, const double* edges) {
  bin_axis a;
  a.nbins = nbins < 1 ? 1 : nbins;
  if (edges == nullptr) {
    return a;
  }
  a.edges.assign(edges, edges + a.nbins + 1);
  a.xmin = a.edges.front();
  a.xmax = a.edges.back();
  return a;
}

bin_axis hist_core::make_axis(int nbins, const float* edges) {
  std::vector<double> wide;
  if (edges != nullptr) {
    for (int i = 0; i <= (nbins < 1 ? 1 : nbins); ++i) {
      wide.push_back(static_cast<double>(edges[i]));
    }
  }
  return make_axis(nbins, edges == nullptr ? nullptr : wide.data());
}

std::size_t hist_core::ncells() const {
  const auto nx = static_cast<std::size_t>(_x.nbins) + 2;
  return _dimension == 2 ? nx * (static_cast<std::size_t>(_y.nbins) + 2) : nx;
}

int hist_core::bin(int ix, int iy) const {
  const int ofx = _x.nbins + 1;
  ix = ix < 0 ? 0 : (ix > ofx ? ofx : ix);
  if (_dimension < 2) {
    return ix;
  }
  const int ofy = _y.nbins + 1;
  iy = iy < 0 ? 0 : (iy > ofy ? ofy : iy);
  return ix + (_x.nbins + 2) * iy;
}

int hist_core::find_bin(double x, double y) const {
  return _dimension == 2 ? bin(_x.find_bin(x), _y.find_bin(y)) : _x.find_bin(x);
}

void hist_core::set_sumw2(bool on) {
  if (!on) {
    _sumw2.clear();
    return;
  }
  if (_sumw2.size() == ncells()) {
    return;
  }
  _sumw2.assign(ncells(), 0.0);
  if (_entries > 0.0) {
    for (std::size_t g = 0; g < _sumw2.size(); ++g) {
      _sumw2[g] = std::fabs(cell(g));
    }
  }
}

namespace {

// ROOT's GetBinContent and GetBinError take a bin outside as the nearest end.
std::size_t clamped(int g, std::size_t ncells) {
  if (g < 0) {
    return 0;
  }
  return static_cast<std::size_t>(g) >= ncells ? ncells - 1 : static_cast<std::size_t>(g);
}

} // namespace

double hist_core::bin_content(int g) const { return cell(clamped(g, ncells())); }

void hist_core::set_bin_content(int g, double v) {
  _entries += 1.0;
  _tsumw = 0.0; // the sums come from the bins from now on
  if (!is_cell(g)) {
    return;
  }
  store_cell(static_cast<std::size_t>(g), v);
}

double hist_core::bin_error(int g) const {
  const std::size_t c = clamped(g, ncells());
  if (!_sumw2.empty()) {
    return std::sqrt(_sumw2[c]);
  }
  return std::sqrt(std::fabs(cell(c)));
}

void hist_core::set_bin_error(int g, double e) {
  if (!is_cell(g)) {
    return;
  }
  if (_sumw2.empty()) {
    set_sumw2();
  }
  _sumw2[static_cast<std::size_t>(g)] = e * e;
}

void hist_core::stats(double s[13]) const {
  for (int i = 0; i < 13; ++i) {
    s[i] = 0.0;
  }
  if (!(_tsumw == 0.0 && _entries > 0.0)) {
    s[0] = _tsumw;
    s[1] = _tsumw2;
    s[2] = _tsumwx;
    s[3] = _tsumwx2;
    return;
  }
  for (int ix = 1; ix <= _x.nbins; ++ix) {
    const double x = _x.center(ix);
    const double w = cell(static_cast<std::size_t>(ix));
    const double err = std::fabs(bin_error(ix));
    s[0] += w;
    s[1] += err * err;
    s[2] += w * x;
    s[3] += w * x * x;
  }
}

void hist_core::put_stats(const double s[13]) {
  _tsumw = s[0];
  _tsumw2 = s[1];
  _tsumwx = s[2];
  _tsumwx2 = s[3];
}

namespace {

// The index of an axis's sum of w*x in the statistics: x 2, y 4, z 7.
int stat_index(int axis) {
  const int a = axis % 10;
  return a == 2 ? 4 : (a == 3 ? 7 : 2);
}

} // namespace

double hist_core::mean(int axis) const {
  if (axis < 1 || (axis > 3 && axis < 11) || axis > 13) {
    return 0.0;
  }
  if (axis > 10) {
    return mean_error(axis - 10);
  }
  double s[13];
  stats(s);
  return s[0] == 0.0 ? 0.0 : s[stat_index(axis)] / s[0];
}

double hist_core::std_dev(int axis) const {
  if (axis < 1 || (axis > 3 && axis < 11) || axis > 13) {
    return 0.0;
  }
  double s[13];
  stats(s);
  if (s[0] == 0.0) {
    return 0.0;
  }
  const int k = stat_index(axis);
  const double m = s[k] / s[0];
  const double v = std::max(s[k + 1] / s[0] - m * m, 0.0);
  if (axis > 10) {
    const double neff = effective_entries();
    return neff > 0.0 ? std::sqrt(v / (2.0 * neff)) : 0.0;
  }
  return std::sqrt(v);
}

double hist_core::mean_error(int axis) const {
  const double neff = effective_entries();
  return neff > 0.0 ? std_dev(axis) / std::sqrt(neff) : 0.0;
}

double hist_core::std_dev_error(int axis) const { return std_dev(axis + 10); }

double hist_core::effective_entries() const {
  double s[13];
  stats(s);
  return s[1] != 0.0 ? s[0] * s[0] / s[1] : std::fabs(s[0]);
}

double hist_core::sum_of_weights() const {
  const int ny = _dimension == 2 ? _y.nbins : 0;
  double sum = 0.0;
  for (int iy = (ny > 0 ? 1 : 0); iy <= ny; ++iy) {
    for (int ix = 1; ix <= _x.nbins; ++ix) {
      sum += bin_content(bin(ix, iy));
    }
  }
  return sum;
}

namespace {

void clamp_range(int& first, int& last, int n) {
  if (first < 0) {
    first = 0;
  }
  if (last >= n + 2 || last < first) {
    last = n + 1;
  }
}

} // namespace

double hist_core::integral(int first, int last, bool width) const {
  if (_dimension == 2) {
    return integral(first, last, 1, _y.nbins, width);
  }
  clamp_range(first, last, _x.nbins);
  double sum = 0.0;
  for (int ix = first; ix <= last; ++ix) {
    sum += width ? bin_content(ix) * _x.width(ix) : bin_content(ix);
  }
  return sum;
}

double hist_core::integral(int x1, int x2, int y1, int y2, bool width) const {
  if (_dimension < 2) {
    return integral(x1, x2, width);
  }
  clamp_range(x1, x2, _x.nbins);
  clamp_range(y1, y2, _y.nbins);
  double sum = 0.0;
  for (int iy = y1; iy <= y2; ++iy) {
    for (int ix = x1; ix <= x2; ++ix) {
      const double v = bin_content(bin(ix, iy));
      sum += width ? v * _x.width(ix) * _y.width(iy) : v;
    }
  }
  return sum;
}

double hist_core::maximum(double maxval) const {
  if (_maximum != -1111.0) {
    return _maximum;
  }
  const int ny = _dimension == 2 ? _y.nbins : 0;
  double best = -static_cast<double>(std::numeric_limits<float>::max());
  for (int iy = (ny > 0 ? 1 : 0); iy <= ny; ++iy) {
    for (int ix = 1; ix <= _x.nbins; ++ix) {
      const double v = bin_content(bin(ix, iy));
      if (v > best && v < maxval) {
        best = v;
      }
    }
  }
  return best;
}

double hist_core::minimum(double minval) const {
  if (_minimum != -1111.0) {
    return _minimum;
  }
  const int ny = _dimension == 2 ? _y.nbins : 0;
  double best = static_cast<double>(std::numeric_limits<float>::max());
  for (int iy = (ny > 0 ? 1 : 0); iy <= ny; ++iy) {
    for (int ix = 1; ix <= _x.nbins; ++ix) {
      const double v = bin_content(bin(ix, iy));
      if (v < best && v > minval) {
        best = v;
      }
    }
  }
  return best;
}

int hist_core::maximum_bin() const {
  const int ny = _dimension == 2 ? _y.nbins : 0;
  double best = -static_cast<double>(std::numeric_limits<float>::max());
  int where = bin(1, ny > 0 ? 1 : 0);
  for (int iy = (ny > 0 ? 1 : 0); iy <= ny; ++iy) {
    for (int ix = 1; ix <= _x.nbins; ++ix) {
      const double v = bin_content(bin(ix, iy));
      if (v > best) {
        best = v;
        where = bin(ix, iy);
      }
    }
  }
  return where;
}

int hist_core::minimum_bin() const {
  const int ny = _dimension == 2 ? _y.nbins : 0;
  double best = static_cast<double>(std::numeric_limits<float>::max());
  int where = bin(1, ny > 0 ? 1 : 0);
  for (int iy = (ny > 0 ? 1 : 0); iy <= ny; ++iy) {
    for (int ix = 1; ix <= _x.nbins; ++ix) {
      const double v = bin_content(bin(ix, iy));
      if (v < best) {
        best = v;
        where = bin(ix, iy);
      }
    }
  }
  return where;
}

void hist_core::scale(double c, bool nosw2) {
  if (_sumw2.empty() && !nosw2) {
    set_sumw2(); // scaling always keeps errors, as in ROOT
  }
  double s[13];
  stats(s);
  for (std::size_t g = 0; g < ncells(); ++g) {
    store_cell(g, c * cell(g));
  }
  for (double& e : _sumw2) {
    e *= c * c;
  }
  for (int i = 0; i < 13; ++i) {
    s[i] *= i == 1 ? c * c : c;
  }
  const double entries = _entries;
  put_stats(s);
  _entries = entries;
  _maximum = _minimum = -1111.0;
}

bool hist_core::add(const hist_core& h, double c) {
  if (h._dimension != _dimension || !_x.same_bins(h._x) ||
      (_dimension == 2 && !_y.same_bins(h._y))) {
    return false;
  }
  if (!h._sumw2.empty() && _sumw2.empty()) {
    set_sumw2();
  }
  const double entries = std::fabs(_entries + c * h._entries);
  const bool reset = c < 0.0; // a subtraction could make the variances negative
  double s1[13] = {0};
  double s2[13] = {0};
  if (!reset) {
    stats(s1);
    h.stats(s2);
  }
  for (std::size_t g = 0; g < ncells(); ++g) {
    const double y = h.cell(g);
    add_to_cell(g, c * y);
    if (!_sumw2.empty()) {
      const double e2 = h._sumw2.empty() ? std::fabs(y) : h._sumw2[g];
      _sumw2[g] += c * c * e2;
    }
  }
  if (reset) {
    reset_stats();
  } else {
    for (int i = 0; i < 13; ++i) {
      s1[i] += i == 1 ? c * c * s2[i] : c * s2[i];
    }
    put_stats(s1);
    _entries = entries;
  }
  _maximum = _minimum = -1111.0;
  return true;
}

void hist_core::reset() {
  clear_cells();
  std::fill(_sumw2.begin(), _sumw2.end(), 0.0);
  _entries = _tsumw = _tsumw2 = _tsumwx = _tsumwx2 = 0.0;
  _tsumwy = _tsumwy2 = _tsumwxy = 0.0;
}

void hist_core::load(const histogram& h) {
  const auto axis_of = [](const axis_model& a) {
    bin_axis b;
    b.nbins = a.nbins;
    b.xmin = a.xmin;
    b.xmax = a.xmax;
    b.edges = a.edges;
    b.title = a.title;
    return b;
  };
  _name = h.name;
  _title = h.title;
  _x = axis_of(h.xaxis);
  if (_dimension == 2) {
    _y = axis_of(h.yaxis);
  } else {
    _y.title = h.yaxis.title;
  }
  _z.title = h.zaxis.title;
  const std::size_t n = std::min(ncells(), h.contents.size());
  for (std::size_t g = 0; g < n; ++g) {
    store_cell(g, h.contents[g]);
  }
  _sumw2.clear();
  if (h.sumw2.size() == ncells()) {
    _sumw2 = h.sumw2;
  }
  _entries = h.entries;
  _tsumw = h.tsumw;
  _tsumw2 = h.tsumw2;
  _tsumwx = h.tsumwx;
  _tsumwx2 = h.tsumwx2;
  _tsumwy = h.tsumwy;
  _tsumwy2 = h.tsumwy2;
  _tsumwxy = h.tsumwxy;
  _maximum = h.maximum;
  _minimum = h.minimum;
  // how it is drawn
  _drawing.line = {h.line_color, h.line_style, h.line_width};
  _drawing.fill = {h.fill_color, h.fill_style};
  _drawing.marker = {h.marker_color, h.marker_style, h.marker_size};
  _drawing.no_stats = (h.bits & bit_no_stats) != 0;
  _drawing.option = h.option;
}

void hist_core::reset_stats() {
  _tsumw = 0.0;
  _entries = 1.0; // so that stats() recomputes the sums from the bins
  double s[13];
  stats(s);
  put_stats(s);
  _entries = std::fabs(_tsumw);
  if (!_sumw2.empty() && _tsumw > 0.0 && s[1] > 0.0) {
    _entries = s[0] * s[0] / s[1];
  }
}

th1_layout hist_core::base_layout() const {
  th1_layout h;
  h.name = _name;
  h.title = _title;
  h.xaxis = _x.layout("xaxis");
  if (_dimension == 2) {
    h.yaxis = _y.layout("yaxis");
  } else {
    h.yaxis.title = _y.title;
  }
  h.zaxis.title = _z.title;
  h.entries = _entries;
  h.tsumw = _tsumw;
  h.tsumw2 = _tsumw2;
  h.tsumwx = _tsumwx;
  h.tsumwx2 = _tsumwx2;
  h.maximum = _maximum;
  h.minimum = _minimum;
  h.sumw2 = _sumw2;
  // how it is drawn
  h.line = _drawing.line;
  h.fill = _drawing.fill;
  h.marker = _drawing.marker;
  if (_drawing.no_stats) {
    h.bits |= bit_no_stats;
  }
  h.option = _drawing.option;
  return h;
}

// -- cells --------------------------------------------------------------------------------

template <typename Cell> void hist_cells<Cell>::store_cell(std::size_t g, double v) {
  _contents[g] = static_cast<Cell>(v); // truncated toward zero for integer cells, as in ROOT
}

template <typename Cell> void hist_cells<Cell>::add_to_cell(std::size_t g, double w) {
  Cell& c = _contents[g];
  if constexpr (std::is_integral_v<Cell>) {
    // the weight truncated toward zero, the sum held within +-largest
    constexpr long long top = std::numeric_limits<Cell>::max();
    const long long v = static_cast<long long>(c) + static_cast<long long>(w);
    c = static_cast<Cell>(v > top ? top : (v < -top ? -top : v));
  } else {
    c += static_cast<Cell>(w); // in the cell's own precision
  }
}

template <typename Cell> void hist_cells<Cell>::clear_cells() {
  std::fill(_contents.begin(), _contents.end(), Cell{0});
}

template class hist_cells<std::int8_t>;
template class hist_cells<std::int16_t>;
template class hist_cells<std::int32_t>;
template class hist_cells<float>;
template class hist_cells<double>;

// -- 1-D ----------------------------------------------------------------------------------

template <typename Cell>
th1<Cell>::th1(const std::string& name, const std::string& title, bin_axis x)
    : hist_cells<Cell>(name, title, 1) {
  this->set_axis(1, std::move(x));
  this->_contents.assign(this->ncells(), Cell{0});
}

template <typename Cell>
th1<Cell>::th1(const std::string& name, const std::string& title, int nbins, double xlow,
               double xup)
    : th1(name, title, hist_core::make_axis(nbins, xlow, xup)) {}

template <typename Cell>
th1<Cell>::th1(const std::string& name, const std::string& title, int nbins, const double* edges)
    : th1(name, title, hist_core::make_axis(nbins, edges)) {}

template <typename Cell>
th1<Cell>::th1(const std::string& name, const std::string& title, int nbins, const float* edges)
    : th1(name, title, hist_core::make_axis(nbins, edges)) {}

template <typename Cell> th1_layout th1<Cell>::layout() const {
  th1_layout h = this->base_layout();
  h.contents = this->_contents;
  return h;
}

template <typename Cell> const root_class& th1<Cell>::cls() const {
  th1_layout probe;
  probe.contents = std::vector<Cell>{};
  return th1_class_of(probe);
}

template class th1<std::int8_t>;
template class th1<std::int16_t>;
template class th1<std::int32_t>;
template class th1<float>;
template class th1<double>;

// -- as read ------------------------------------------------------------------------------

cell_array::reference& cell_array::reference::operator=(double v) {
  std::visit(
      [this, v](auto& c) {
        using T = typename std::decay_t<decltype(c)>::value_type;
        c[_i] = static_cast<T>(v);
      },
      _a._cells);
  return *this;
}

std::vector<double> cell_array::to_doubles() const {
  std::vector<double> out;
  out.reserve(size());
  for (const double v : *this) {
    out.push_back(v);
  }
  return out;
}

bool operator==(const cell_array& a, const std::vector<double>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (!(a[i] == b[i])) {
      return false;
    }
  }
  return true;
}

double histogram::content(std::int32_t bin) const {
  if (bin < 0 || static_cast<std::size_t>(bin) >= contents.size()) {
    return 0.0;
  }
  const auto b = static_cast<std::size_t>(bin);
  if (is_profile()) {
    const double w = b < bin_entries.size() ? bin_entries[b] : 0.0;
    return w == 0.0 ? 0.0 : contents[b] / w;
  }
  return contents[b];
}

double histogram::error(std::int32_t bin) const {
  if (bin < 0 || static_cast<std::size_t>(bin) >= contents.size()) {
    return 0.0;
  }
  const auto b = static_cast<std::size_t>(bin);
  if (is_profile()) {
    const double w = b < bin_entries.size() ? bin_entries[b] : 0.0;
    const double e = b < sumw2.size() ? sumw2[b] : 0.0;
    const double w2 = bin_sumw2.size() == contents.size() ? bin_sumw2[b] : -1.0;
    return profile_bin_error(contents[b], e, w, w2, error_mode);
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

void write_th1_block(wbuffer& out, const th1_layout& h) {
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
  out.string(h.option);                    // fOption
  // fFunctions is a never-null pointer member: the list is written in place, without a tag
  if (h.functions.empty()) {
    write_empty_tlist(out, h.functions_bits);
  } else {
    write_function_list(out, h.functions_bits, h.functions);
  }
  out.i32(0); // fBufferSize
  out.u8(0);  // fBuffer: no entry buffer
  out.i32(h.bin_stat_err_opt);
  out.i32(h.stat_overflows);
  out.end_object(frame);
}

// The histogram classes, in the order of the th1_cells alternatives.
constexpr root_class th1x_classes_by_cells[] = {th1c_class, th1s_class, th1i_class, th1f_class,
                                                th1d_class};
static_assert(std::variant_size_v<th1_cells> == std::size(th1x_classes_by_cells));

const root_class& th1_class_of(const th1_layout& h) {
  return th1x_classes_by_cells[h.contents.index()];
}

void write_th1x(wbuffer& out, const th1_layout& h) {
  const auto frame = out.begin_object(th1_class_of(h).version);
  write_th1_block(out, h);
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
  if (!h.functions.empty()) {
    o.classes.push_back(tf1_class.name);
    o.classes.push_back(tf1parameters_class.name);
  }
  o.write = [layout = std::move(h)](wbuffer& out) { write_th1x(out, layout); };
  return o;
}

th1_cells read_cells(rbuffer& in, cell c, const char* what) {
  switch (c) {
  case cell::c8:
    return read_tarray_as<std::int8_t>(in, what);
  case cell::s16:
    return read_tarray_as<std::int16_t>(in, what);
  case cell::i32:
    return read_tarray_as<std::int32_t>(in, what);
  case cell::f32:
    return read_tarray_as<float>(in, what);
  default:
    return read_tarray_as<double>(in, what);
  }
}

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

namespace {

constexpr std::int32_t max_bins = 100000000;

} // namespace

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
  // the fitted functions: the list read once more for its TF1 entries, apart, so that a list
  // whose entries this reader cannot decode costs only the functions
  rbuffer functions_at = in;
  h.nfunctions = read_tlist(in);
  if (h.nfunctions > 0) {
    h.functions = read_function_list(functions_at);
    if (!functions_at.ok()) {
      h.functions.clear();
    }
  }
  const std::int32_t buffer_size = in.i32();
  if (in.u8() != 0 && buffer_size > 0) {
    h.buffer = read_values(in, static_cast<std::size_t>(buffer_size), cell::f64, "fBuffer");
  }
  h.bin_stat_err_opt = f.version >= 7 ? in.i32() : 0;
  h.stat_overflows = f.version >= 8 ? in.i32() : 2;
  check_frame_end(in, f, "TH1");
}

namespace {

// An axis's bins and range, before anyone indexes by them.
void check_axis(rbuffer& in, const histogram& h, const axis_model& x) {
  if (!in.ok()) {
    return;
  }
  if (!x.edges.empty() && x.edges.size() != static_cast<std::size_t>(x.nbins) + 1) {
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

// The cells and the squared weights against the bins: cells of them in all; bins names the bins
// and the rule in the message.
void check_cells(rbuffer& in, const histogram& h, std::size_t cells, const std::string& bins) {
  if (static_cast<std::size_t>(h.ncells) != cells || h.contents.size() != cells) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(h.contents.size()) +
            " cells (fNcells " + std::to_string(h.ncells) + ") for " + bins);
  } else if (!h.sumw2.empty() && h.sumw2.size() != cells) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(h.sumw2.size()) +
            " sums of squared weights for " + std::to_string(cells) + " cells");
  }
}

} // namespace

void check_histogram_2d(rbuffer& in, histogram& h) {
  if (!in.ok()) {
    return;
  }
  const axis_model& x = h.xaxis;
  const axis_model& y = h.yaxis;
  if (x.nbins < 1 || y.nbins < 1 || x.nbins > max_bins || y.nbins > max_bins ||
      (static_cast<double>(x.nbins) + 2) * (static_cast<double>(y.nbins) + 2) > max_bins) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(x.nbins) + " x " +
            std::to_string(y.nbins) + " bins");
    return;
  }
  const auto cells = static_cast<std::size_t>(x.nbins + 2) * static_cast<std::size_t>(y.nbins + 2);
  check_cells(in, h, cells,
              std::to_string(x.nbins) + " x " + std::to_string(y.nbins) +
                  " bins; a 2-D histogram has (nx + 2) * (ny + 2)");
  check_axis(in, h, x);
  check_axis(in, h, y);
}

// What every histogram must satisfy before anyone indexes its cells.
void check_histogram(rbuffer& in, histogram& h) {
  if (!in.ok()) {
    return;
  }
  const axis_model& x = h.xaxis;
  if (x.nbins < 1 || x.nbins > max_bins) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(x.nbins) + " bins");
    return;
  }
  check_cells(in, h, static_cast<std::size_t>(x.nbins) + 2,
              std::to_string(x.nbins) + " bins; a 1-D histogram has bins + 2");
  check_axis(in, h, x);
}

bool is_th1_class(const std::string& c) {
  return c == "TH1C" || c == "TH1S" || c == "TH1I" || c == "TH1F" || c == "TH1D";
}

void read_histogram_by_info(rbuffer& in, const std::string& class_name, const rframe& f,
                            const streamer_list* infos, values& v, histogram& out) {
  read_by_info(in, class_name, f, infos, v);
  histogram_from(v, out);
  out.class_version = f.version;
}

bool start_histogram_object(rbuffer& in, const std::string& class_name,
                            bool (*is_class)(const std::string&), const char* kind, histogram& out,
                            cell& c) {
  out = {};
  out.class_name = class_name;
  c = {};
  if (!is_class(class_name) || !array_class("TArray" + class_name.substr(3), c)) {
    in.fail(shown(class_name) + " is not a " + kind + " histogram class");
    return false;
  }
  return true;
}

void read_th1_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out) {
  cell c{};
  if (!start_histogram_object(in, class_name, is_th1_class, "1-D", out, c)) {
    return;
  }
  // TH1x v1..v3: the TH1 base, then the TArray base with the cells
  const rframe f = read_frame(in, class_name.c_str());
  out.class_version = f.version;
  if (in.ok() && (f.version < 1 || f.version > 3)) {
    values v;
    read_histogram_by_info(in, class_name, f, infos, v, out);
  } else {
    read_th1(in, infos, out);
    out.contents = read_cells(in, c, "the bin contents");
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
