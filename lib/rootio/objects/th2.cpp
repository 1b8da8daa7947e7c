// TH2 and TH2F/TH2D: booking and filling, written, and read back at every version real files
// carry.
#include "th2.h"

#include "tarray.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

namespace rootio {

// -- filling ------------------------------------------------------------------------------

template <typename Cell>
th2<Cell>::th2(const std::string& name, const std::string& title, bin_axis x, bin_axis y)
    : hist_cells<Cell>(name, title, 2) {
  this->set_axis(1, std::move(x));
  this->set_axis(2, std::move(y));
  this->_contents.assign(this->ncells(), Cell{0});
}

template <typename Cell>
th2<Cell>::th2(const std::string& name, const std::string& title, int nx, double xlow, double xup,
               int ny, double ylow, double yup)
    : th2(name, title, hist_core::make_axis(nx, xlow, xup), hist_core::make_axis(ny, ylow, yup)) {}

template <typename Cell>
th2<Cell>::th2(const std::string& name, const std::string& title, int nx, const double* xedges,
               int ny, double ylow, double yup)
    : th2(name, title, hist_core::make_axis(nx, xedges), hist_core::make_axis(ny, ylow, yup)) {}

template <typename Cell>
th2<Cell>::th2(const std::string& name, const std::string& title, int nx, double xlow, double xup,
               int ny, const double* yedges)
    : th2(name, title, hist_core::make_axis(nx, xlow, xup), hist_core::make_axis(ny, yedges)) {}

template <typename Cell>
th2<Cell>::th2(const std::string& name, const std::string& title, int nx, const double* xedges,
               int ny, const double* yedges)
    : th2(name, title, hist_core::make_axis(nx, xedges), hist_core::make_axis(ny, yedges)) {}

template <typename Cell>
th2<Cell>::th2(const std::string& name, const std::string& title, int nx, const float* xedges,
               int ny, const float* yedges)
    : th2(name, title, hist_core::make_axis(nx, xedges), hist_core::make_axis(ny, yedges)) {}

template <typename Cell> int th2<Cell>::fill(double x, double y) {
  this->_entries += 1.0;
  const int ix = this->_x.find_bin(x);
  const int iy = this->_y.find_bin(y);
  const int g = ix + (this->_x.nbins + 2) * iy;
  const auto c = static_cast<std::size_t>(g);
  this->add_one(c);
  if (!this->_sumw2.empty()) {
    this->_sumw2[c] += 1.0;
  }
  if ((ix == 0 || ix > this->_x.nbins || iy == 0 || iy > this->_y.nbins) &&
      !this->stats_with_overflows()) {
    return -1;
  }
  this->_tsumw += 1.0;
  this->_tsumw2 += 1.0;
  this->_tsumwx += x;
  this->_tsumwx2 += x * x;
  this->_tsumwy += y;
  this->_tsumwy2 += y * y;
  this->_tsumwxy += x * y;
  return g;
}

template <typename Cell> int th2<Cell>::fill(double x, double y, double w) {
  this->_entries += 1.0;
  const int ix = this->_x.find_bin(x);
  const int iy = this->_y.find_bin(y);
  const int g = ix + (this->_x.nbins + 2) * iy;
  const auto c = static_cast<std::size_t>(g);
  if (this->_sumw2.empty() && w != 1.0) {
    this->set_sumw2(); // before the cell changes: it copies the cells as they were
  }
  if (!this->_sumw2.empty()) {
    this->_sumw2[c] += w * w;
  }
  this->add_to_cell(c, w);
  if ((ix == 0 || ix > this->_x.nbins || iy == 0 || iy > this->_y.nbins) &&
      !this->stats_with_overflows()) {
    return -1;
  }
  this->_tsumw += w;
  this->_tsumw2 += w * w;
  this->_tsumwx += w * x;
  this->_tsumwx2 += w * x * x;
  this->_tsumwy += w * y;
  this->_tsumwy2 += w * y * y;
  this->_tsumwxy += w * x * y;
  return g;
}

template <typename Cell> void th2<Cell>::stats(double s[13]) const {
  for (int i = 0; i < 13; ++i) {
    s[i] = 0.0;
  }
  if (!(this->_tsumw == 0.0 && this->_entries > 0.0) && !this->_x.range && !this->_y.range) {
    s[0] = this->_tsumw;
    s[1] = this->_tsumw2;
    s[2] = this->_tsumwx;
    s[3] = this->_tsumwx2;
    s[4] = this->_tsumwy;
    s[5] = this->_tsumwy2;
    s[6] = this->_tsumwxy;
    return;
  }
  const bool ranged = this->_x.range || this->_y.range;
  const int flows = this->stats_with_overflows() && !ranged ? 1 : 0;
  for (int iy = this->_y.first_bin() - flows; iy <= this->_y.last_bin() + flows; ++iy) {
    const double y = this->_y.center(iy);
    for (int ix = this->_x.first_bin() - flows; ix <= this->_x.last_bin() + flows; ++ix) {
      const int g = this->bin(ix, iy);
      const double x = this->_x.center(ix);
      const double w = this->cell(static_cast<std::size_t>(g));
      const double err = std::fabs(this->bin_error(g));
      s[0] += w;
      s[1] += err * err;
      s[2] += w * x;
      s[3] += w * x * x;
      s[4] += w * y;
      s[5] += w * y * y;
      s[6] += w * x * y;
    }
  }
}

template <typename Cell> void th2<Cell>::put_stats(const double s[13]) {
  hist_core::put_stats(s);
  this->_tsumwy = s[4];
  this->_tsumwy2 = s[5];
  this->_tsumwxy = s[6];
}

template <typename Cell> th2_layout th2<Cell>::layout() const {
  th2_layout h;
  static_cast<th1_layout&>(h) = this->base_layout();
  h.contents = this->_contents;
  h.tsumwy = this->_tsumwy;
  h.tsumwy2 = this->_tsumwy2;
  h.tsumwxy = this->_tsumwxy;
  return h;
}

template <typename Cell> const root_class& th2<Cell>::cls() const {
  return std::is_same_v<Cell, float> ? th2f_class : th2d_class;
}

template class th2<float>;
template class th2<double>;

// -- writing ------------------------------------------------------------------------------

const root_class& th2_class_of(const th2_layout& h) {
  return std::holds_alternative<std::vector<float>>(h.contents) ? th2f_class : th2d_class;
}

// TH2F/TH2D (v4) | TH2 (v5): TH1 block, fScalefactor, fTsumwy, fTsumwy2, fTsumwxy | TArray
void write_th2x(wbuffer& out, const th2_layout& h) {
  assert(std::holds_alternative<std::vector<float>>(h.contents) ||
         std::holds_alternative<std::vector<double>>(h.contents));
  const auto frame = out.begin_object(th2_class_of(h).version);
  const auto th2_frame = out.begin_object(th2_class.version);
  write_th1_block(out, h);
  out.f64(h.scalefactor);
  out.f64(h.tsumwy);
  out.f64(h.tsumwy2);
  out.f64(h.tsumwxy);
  out.end_object(th2_frame);
  std::visit([&out](const auto& cells) { write_array(out, cells); }, h.contents);
  out.end_object(frame);
}

std::vector<std::string> th2x_classes(const root_class& histogram) {
  std::vector<std::string> c = th1x_classes(histogram);
  c.insert(c.begin() + 1, th2_class.name);
  return c;
}

keyed_object th2x_object(th2_layout h) {
  const root_class& cls = th2_class_of(h);
  keyed_object o{cls.name, h.name, h.title, nullptr, th2x_classes(cls)};
  add_label_classes(o, h);
  o.write = [layout = std::move(h)](wbuffer& out) { write_th2x(out, layout); };
  return o;
}

// -- reading ------------------------------------------------------------------------------

bool is_th2_class(const std::string& c) {
  return c == "TH2C" || c == "TH2S" || c == "TH2I" || c == "TH2F" || c == "TH2D";
}

namespace {

// What TH2 adds to TH1, as the file's description gave it.
void th2_sums_from(const values& v, histogram& out) {
  out.scalefactor = number(v, "fScalefactor", 1.0);
  out.tsumwy = number(v, "fTsumwy");
  out.tsumwy2 = number(v, "fTsumwy2");
  out.tsumwxy = number(v, "fTsumwxy");
}

} // namespace

void read_th2_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out) {
  cell c{};
  if (!start_histogram_object(in, class_name, is_th2_class, "2-D", out, c)) {
    return;
  }
  // TH2x v3 and v4 (ROOT 5 and 6): the TH2 base, then the TArray base with the cells
  const rframe f = read_frame(in, class_name.c_str());
  out.class_version = f.version;
  if (in.ok() && (f.version < 3 || f.version > 4)) {
    values v;
    read_histogram_by_info(in, class_name, f, infos, v, out);
    const auto base = v.find("@TH2");
    out.th2_version = base == v.end() ? 1 : short_of(base->second.number);
    th2_sums_from(v, out);
  } else {
    // TH2 v3 to v5 have the same members; they differ in the TH1 they hold
    const rframe base = read_frame(in, "TH2");
    out.th2_version = base.version;
    if (in.ok() && (base.version < 3 || base.version > 5)) {
      values v;
      read_by_info(in, "TH2", base, infos, v);
      histogram_from(v, out);
      th2_sums_from(v, out);
    } else {
      read_th1(in, infos, out);
      out.scalefactor = in.f64();
      out.tsumwy = in.f64();
      out.tsumwy2 = in.f64();
      out.tsumwxy = in.f64();
      check_frame_end(in, base, "TH2");
    }
    out.contents = read_cells(in, c, "the bin contents");
    check_frame_end(in, f, class_name.c_str());
  }
  if (out.th2_version == 0) {
    out.th2_version = 1;
  }
  check_histogram_2d(in, out);
}

// -- descriptions -------------------------------------------------------------------------

class_desc describe_th2() {
  using namespace desc;
  return describe(th2_class, {base(th1_class, "1-Dim histogram base class"),
                              basic("fScalefactor", "Scale factor", t_double, 8, "double"),
                              basic("fTsumwy", "Total Sum of weight*Y", t_double, 8, "double"),
                              basic("fTsumwy2", "Total Sum of weight*Y*Y", t_double, 8, "double"),
                              basic("fTsumwxy", "Total Sum of weight*X*Y", t_double, 8, "double")});
}

class_desc describe_th2x(const root_class& histogram) {
  using namespace desc;
  const bool floats = std::strcmp(histogram.name, th2f_class.name) == 0;
  return describe(histogram, {base(th2_class, "2-Dim histogram base class"),
                              floats ? base(tarrayf_class, "Array of floats")
                                     : base(tarrayd_class, "Array of doubles")});
}

} // namespace rootio
