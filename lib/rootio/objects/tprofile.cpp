// TProfile: filled, its bin means and errors, written, and read back at every version real files
// carry.
#include "tprofile.h"

#include <cctype>
#include <cmath>

namespace rootio {

double profile_bin_error(double h, double e, double w, double w2, std::int32_t mode) {
  if (w == 0.0) {
    return 0.0;
  }
  const double mean = h / w;
  const double spread = std::sqrt(std::fabs(e / w - mean * mean));
  // the effective entries: the weights, or (sum w)^2 / sum w^2 when those are kept
  const double neff = w2 < 0.0 ? w : (w2 > 0.0 ? w * w / w2 : 0.0);
  switch (mode) {
  case 1:
    return spread;
  case 2:
    return spread != 0.0 ? spread / std::sqrt(neff) : 1.0 / std::sqrt(12.0 * neff);
  case 3:
    return 1.0 / std::sqrt(w);
  default:
    return spread / std::sqrt(neff);
  }
}

std::int32_t profile_error_mode(const std::string& option) {
  std::string o;
  for (const char c : option) {
    o += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (o == "s") {
    return 1;
  }
  if (o == "i") {
    return 2;
  }
  if (o == "g") {
    return 3;
  }
  return 0;
}

// -- filling ------------------------------------------------------------------------------

tprofile::tprofile(const std::string& name, const std::string& title, int nbins, double xlow,
                   double xup, double ylow, double yup, const std::string& option)
    : hist_cells<double>(name, title, 1) {
  set_axis(1, make_axis(nbins, xlow, xup));
  init(ylow, yup, option);
}

tprofile::tprofile(const std::string& name, const std::string& title, int nbins,
                   const double* edges, double ylow, double yup, const std::string& option)
    : hist_cells<double>(name, title, 1) {
  set_axis(1, make_axis(nbins, edges));
  init(ylow, yup, option);
}

tprofile::tprofile(const std::string& name, const std::string& title, int nbins, const float* edges,
                   double ylow, double yup, const std::string& option)
    : hist_cells<double>(name, title, 1) {
  set_axis(1, make_axis(nbins, edges));
  init(ylow, yup, option);
}

void tprofile::init(double ylow, double yup, const std::string& option) {
  _contents.assign(ncells(), 0.0);
  _sumw2.assign(ncells(), 0.0); // a profile always keeps the sums of w*y*y
  _bin_entries.assign(ncells(), 0.0);
  _ymin = ylow;
  _ymax = yup;
  _error_mode = profile_error_mode(option);
}

int tprofile::fill(double x, double y, double w) {
  if (_ymin != _ymax && (y < _ymin || y > _ymax || std::isnan(y))) {
    return -1; // outside the limits: not counted at all
  }
  _entries += 1.0;
  const int bin = _x.find_bin(x);
  const auto g = static_cast<std::size_t>(bin);
  _contents[g] += w * y;
  _sumw2[g] += w * y * y;
  if (_bin_sumw2.empty() && w != 1.0) {
    set_sumw2();
  }
  if (!_bin_sumw2.empty()) {
    _bin_sumw2[g] += w * w;
  }
  _bin_entries[g] += w;
  if ((bin == 0 || bin > _x.nbins) && !stats_with_overflows()) {
    return -1;
  }
  _tsumw += w;
  _tsumw2 += w * w;
  _tsumwx += w * x;
  _tsumwx2 += w * x * x;
  _tsumwy += w * y;
  _tsumwy2 += w * y * y;
  return bin;
}

double tprofile::bin_entries(int g) const {
  if (!is_cell(g)) {
    return 0.0;
  }
  return _bin_entries[static_cast<std::size_t>(g)];
}

void tprofile::set_sumw2(bool on) {
  if (!on) {
    _bin_sumw2.clear();
    return;
  }
  if (_bin_sumw2.size() != ncells()) {
    _bin_sumw2 = _bin_entries; // weights so far were 1: their squares are the entries
  }
}

double tprofile::bin_content(int g) const {
  if (!is_cell(g)) {
    return 0.0;
  }
  const auto c = static_cast<std::size_t>(g);
  return _bin_entries[c] == 0.0 ? 0.0 : _contents[c] / _bin_entries[c];
}

double tprofile::bin_error(int g) const {
  if (!is_cell(g)) {
    return 0.0;
  }
  const auto c = static_cast<std::size_t>(g);
  const double w2 = _bin_sumw2.size() == ncells() ? _bin_sumw2[c] : -1.0;
  return profile_bin_error(_contents[c], _sumw2[c], _bin_entries[c], w2, _error_mode);
}

void tprofile::stats(double s[13]) const {
  for (int i = 0; i < 13; ++i) {
    s[i] = 0.0;
  }
  if (_tsumw != 0.0 && !_x.range) {
    s[0] = _tsumw;
    s[1] = _tsumw2;
    s[2] = _tsumwx;
    s[3] = _tsumwx2;
    s[4] = _tsumwy;
    s[5] = _tsumwy2;
    return;
  }
  const int flows = stats_with_overflows() && !_x.range ? 1 : 0;
  for (int bin = _x.first_bin() - flows; bin <= _x.last_bin() + flows; ++bin) {
    const auto c = static_cast<std::size_t>(bin);
    const double w = _bin_entries[c];
    const double w2 = _bin_sumw2.empty() ? w : _bin_sumw2[c];
    const double x = _x.center(bin);
    s[0] += w;
    s[1] += w2;
    s[2] += w * x;
    s[3] += w * x * x;
    s[4] += _contents[c];
    s[5] += _sumw2[c];
  }
}

void tprofile::put_stats(const double s[13]) {
  hist_core::put_stats(s);
  _tsumwy = s[4];
  _tsumwy2 = s[5];
}

void tprofile::scale(double c, bool) {
  // the means scale by c, their errors by |c|; the entries per bin stay
  for (std::size_t g = 0; g < ncells(); ++g) {
    _contents[g] *= c;
    _sumw2[g] *= c * c;
  }
}

bool tprofile::add(const hist_core& other, double c) {
  const auto* h = dynamic_cast<const tprofile*>(&other);
  if (h == nullptr || !_x.same_bins(h->_x)) {
    return false;
  }
  const double ac = std::fabs(c);
  if (_bin_sumw2.empty() && !h->_bin_sumw2.empty()) {
    set_sumw2();
  }
  double s1[13];
  double s2[13];
  stats(s1);
  h->stats(s2);
  for (int i = 0; i < 13; ++i) {
    s1[i] += i == 1 ? c * c * s2[i] : ac * s2[i];
  }
  const double entries = _entries + ac * h->_entries;
  for (std::size_t g = 0; g < ncells(); ++g) {
    _contents[g] += c * h->_contents[g];
    _sumw2[g] += ac * h->_sumw2[g];
    _bin_entries[g] += ac * h->_bin_entries[g];
    if (!_bin_sumw2.empty()) {
      _bin_sumw2[g] += c * c * (h->_bin_sumw2.empty() ? h->_bin_entries[g] : h->_bin_sumw2[g]);
    }
  }
  put_stats(s1);
  _entries = entries;
  return true;
}

void tprofile::reset() {
  hist_core::reset();
  std::fill(_bin_entries.begin(), _bin_entries.end(), 0.0);
  std::fill(_bin_sumw2.begin(), _bin_sumw2.end(), 0.0);
}

tprofile_layout tprofile::layout() const {
  tprofile_layout p;
  static_cast<th1_layout&>(p) = base_layout();
  p.contents = _contents;
  p.bin_entries = _bin_entries;
  p.error_mode = _error_mode;
  p.ymin = _ymin;
  p.ymax = _ymax;
  p.tsumwy = _tsumwy;
  p.tsumwy2 = _tsumwy2;
  p.bin_sumw2 = _bin_sumw2;
  return p;
}

// -- writing ------------------------------------------------------------------------------

// TProfile (v7) | TH1D (v3): TH1 block, TArrayD Σw·y | fBinEntries | fErrorMode | fYmin | fYmax |
// fTsumwy | fTsumwy2 | fBinSumw2
void write_tprofile(wbuffer& out, const tprofile_layout& p) {
  const auto frame = out.begin_object(tprofile_class.version);
  write_th1x(out, p); // the TH1D base, cells Σw·y
  write_array(out, p.bin_entries);
  out.i32(p.error_mode);
  out.f64(p.ymin);
  out.f64(p.ymax);
  out.f64(p.tsumwy);
  out.f64(p.tsumwy2);
  write_array(out, p.bin_sumw2);
  out.end_object(frame);
}

std::vector<std::string> tprofile_classes() {
  std::vector<std::string> c = th1x_classes(th1d_class);
  c.insert(c.begin(), tprofile_class.name);
  return c;
}

keyed_object tprofile_object(tprofile_layout p) {
  keyed_object o{tprofile_class.name, p.name, p.title, nullptr, tprofile_classes()};
  add_label_classes(o, p);
  o.write = [layout = std::move(p)](wbuffer& out) { write_tprofile(out, layout); };
  return o;
}

// -- reading ------------------------------------------------------------------------------

namespace {

void profile_from(const values& v, histogram& h) {
  h.bin_entries = array(v, "fBinEntries");
  h.error_mode = int_of(number(v, "fErrorMode"));
  h.ymin = number(v, "fYmin");
  h.ymax = number(v, "fYmax");
  h.tsumwy = number(v, "fTsumwy");
  h.tsumwy2 = number(v, "fTsumwy2");
  h.bin_sumw2 = array(v, "fBinSumw2");
}

// The TH1D base: by hand for v1 to v3, else from the file's description.
void read_th1d_base(rbuffer& in, const streamer_list* infos, histogram& h) {
  const rframe f = read_frame(in, "TH1D");
  if (in.ok() && (f.version < 1 || f.version > 3)) {
    values v;
    read_by_info(in, "TH1D", f, infos, v);
    histogram_from(v, h);
    return;
  }
  read_th1(in, infos, h);
  h.contents = read_cells(in, cell::f64, "the bin contents");
  check_frame_end(in, f, "TH1D");
}

} // namespace

void read_tprofile_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                          histogram& out) {
  out = {};
  out.class_name = class_name;
  if (class_name != tprofile_class.name) {
    in.fail(shown(class_name) + " is not a profile class");
    return;
  }
  const rframe f = read_frame(in, "TProfile");
  out.class_version = f.version;
  const bool described = infos != nullptr && infos->find("TProfile", f.version) != nullptr;
  if (in.ok() && (f.version < 4 || f.version > 7 || (f.version < 6 && described))) {
    values v;
    read_histogram_by_info(in, "TProfile", f, infos, v, out);
    profile_from(v, out);
  } else {
    // v4 and v5 end before fBinSumw2
    read_th1d_base(in, infos, out);
    out.bin_entries = read_tarray(in, cell::f64, "fBinEntries");
    out.error_mode = in.i32();
    out.ymin = in.f64();
    out.ymax = in.f64();
    out.tsumwy = in.f64();
    out.tsumwy2 = in.f64();
    if (f.version >= 6) {
      out.bin_sumw2 = read_tarray(in, cell::f64, "fBinSumw2");
    }
    check_frame_end(in, f, "TProfile");
  }
  check_histogram(in, out);
  if (!in.ok()) {
    return;
  }
  const std::size_t cells = out.contents.size();
  if (out.bin_entries.size() != cells) {
    in.fail("profile " + shown(out.name) + " has " + std::to_string(out.bin_entries.size()) +
            " bin entries for " + std::to_string(cells) + " cells");
  } else if (!out.bin_sumw2.empty() && out.bin_sumw2.size() != cells) {
    in.fail("profile " + shown(out.name) + " has " + std::to_string(out.bin_sumw2.size()) +
            " sums of squared weights per bin for " + std::to_string(cells) + " cells");
  } else if (out.error_mode < 0 || out.error_mode > 3) {
    in.fail("profile " + shown(out.name) + " has the unknown error mode " +
            std::to_string(out.error_mode));
  }
}

// -- description --------------------------------------------------------------------------

class_desc describe_tprofile() {
  using namespace desc;
  using k = element_kind;
  return describe(
      tprofile_class,
      {base(th1d_class, "1-Dim histograms (one double per channel)"),
       member(k::object_any, "fBinEntries", "number of entries per bin", t_any, 24, "TArrayD"),
       basic("fErrorMode", "Option to compute errors", t_int, 4, "EErrorType"),
       basic("fYmin", "Lower limit in Y (if set)", t_double, 8, "double"),
       basic("fYmax", "Upper limit in Y (if set)", t_double, 8, "double"),
       basic("fTsumwy", "Total Sum of weight*Y", t_double, 8, "double"),
       basic("fTsumwy2", "Total Sum of weight*Y*Y", t_double, 8, "double"),
       member(k::object_any, "fBinSumw2", "Array of sum of squares of weights per bin", t_any, 24,
              "TArrayD")});
}

} // namespace rootio
