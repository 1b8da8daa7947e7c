// TProfile2D and TProfile3D read through the file's description.
#include "tprofile2d.h"

#include <cmath>

namespace rootio {

// Reads two- and three-dimensional profiles by way of the file's own description. The description
// decoder collects the members by name and fills the common histogram part; the sums, limits and
// per-cell arrays are then copied out of that collection. A last check compares the axes with the
// cells and the arrays. Errors are recorded in the buffer, and out may be partly filled when that
// happens.
bool is_profile_nd_class(const std::string& class_name) {
  return class_name == "TProfile2D" || class_name == "TProfile3D";
}

namespace {

// A double, like the running product it bounds: three axes of this size would multiply to 1e24,
// far beyond a 64-bit integer.
constexpr double max_cells = 100000000.0;

// The bins of the axes against the cells, and the per-cell arrays against the cells.
void check_profile_nd(rbuffer& in, const histogram& h) {
  if (!in.ok()) {
    return;
  }
  const axis_model* axes[] = {&h.xaxis, &h.yaxis, &h.zaxis};
  const int n = h.dimension();
  double cells = 1.0;
  std::string bins;
  for (int a = 0; a < n; ++a) {
    const axis_model& x = *axes[a];
    // Variable bins need one edge more than there are bins, 5 edges for 4 bins. Without edges the
    // axis is uniform and needs finite limits in increasing order.
    if (x.nbins < 1 || x.nbins > max_cells ||
        (!x.edges.empty() && x.edges.size() != static_cast<std::size_t>(x.nbins) + 1) ||
        (x.edges.empty() && !(x.xmin < x.xmax && std::isfinite(x.xmin) && std::isfinite(x.xmax)))) {
      in.fail("profile " + shown(h.name) + " has an impossible axis " + x.name + " (" +
              std::to_string(x.nbins) + " bins)");
      return;
    }
    for (std::size_t i = 1; i < x.edges.size(); ++i) {
      // Written as a negated comparison so that a NaN edge is refused along with equal or falling
      // ones.
      if (!(x.edges[i] > x.edges[i - 1])) {
        in.fail("profile " + shown(h.name) + " has bin edges that do not increase (axis " + x.name +
                ", edge " + std::to_string(i) + ")");
        return;
      }
    }
    // Underflow and overflow add two per axis, so 10 x 20 bins give 12 * 22 = 264 cells.
    cells *= static_cast<double>(x.nbins) + 2.0;
    bins += (a == 0 ? "" : " x ") + std::to_string(x.nbins);
  }
  // Counts up to the limit are exact in a double, so comparing for equality is sound here.
  if (cells > max_cells || static_cast<double>(h.ncells) != cells ||
      static_cast<double>(h.contents.size()) != cells) {
    in.fail("profile " + shown(h.name) + " has " + std::to_string(h.contents.size()) +
            " cells (fNcells " + std::to_string(h.ncells) + ") for " + bins + " bins");
    return;
  }
  const std::size_t c = h.contents.size();
  // The entries are required for each cell, while either array of squares may be absent
  // altogether; a partial array is refused in all three cases.
  const struct {
    const char* what;
    const std::vector<double>& values;
    bool may_be_empty;
  } per_cell[] = {{"bin entries", h.bin_entries, false},
                  {"sums of squared values", h.sumw2, true},
                  {"sums of squared weights per bin", h.bin_sumw2, true}};
  for (const auto& p : per_cell) {
    if (p.values.size() != c && !(p.may_be_empty && p.values.empty())) {
      in.fail("profile " + shown(h.name) + " has " + std::to_string(p.values.size()) + " " +
              p.what + " for " + std::to_string(c) + " cells");
      return;
    }
  }
}

} // namespace

// 2-D: TH2D (TH2: TH1, fScalefactor, fTsumwy, fTsumwy2, fTsumwxy; TArrayD), fBinEntries,
// fErrorMode, fZmin, fZmax, fTsumwz, fTsumwz2, fBinSumw2. 3-D: TH3D (TH3: TH1, TAtt3D, fTsumwy,
// fTsumwy2, fTsumwxy, fTsumwz, fTsumwz2, fTsumwxz, fTsumwyz; TArrayD), fBinEntries, fErrorMode,
// fTmin, fTmax, fTsumwt, fTsumwt2, fBinSumw2.
void read_tprofile_nd_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                             histogram& out) {
  // Clears whatever an earlier read left in the model before anything can fail.
  out = {};
  out.class_name = class_name;
  if (!is_profile_nd_class(class_name)) {
    in.fail(shown(class_name) + " is not a 2-D or 3-D profile class");
    return;
  }
  const bool three = class_name == "TProfile3D";
  const rframe f = read_frame(in, class_name.c_str());
  values v;
  read_histogram_by_info(in, class_name, f, infos, v, out);
  if (!in.ok()) {
    return;
  }
  // Base class versions are looked up under the class name with a leading @; a base that was not
  // recorded counts as version 1.
  const auto version_of = [&v](const char* base) {
    const auto it = v.find(base);
    return it == v.end() ? std::int16_t{1} : short_of(it->second.number);
  };
  // For a TProfile3D this field receives the version of TH3, not of TH2, and th3_version is then a
  // copy of it.
  out.th2_version = version_of(three ? "@TH3" : "@TH2");
  if (three) {
    out.th3_version = out.th2_version;
  }
  // TH3 has no fScalefactor member, so a TProfile3D gets the neutral factor 1.
  out.scalefactor = number(v, "fScalefactor", 1.0);
  out.tsumwy = number(v, "fTsumwy");
  out.tsumwy2 = number(v, "fTsumwy2");
  out.tsumwxy = number(v, "fTsumwxy");
  // In a TProfile2D, z is the profiled value, so fTsumwz and fTsumwz2 are its value sums. In a
  // TProfile3D they belong to the z axis, and the value sums are fTsumwt and fTsumwt2.
  out.tsumwz = number(v, "fTsumwz");
  out.tsumwz2 = number(v, "fTsumwz2");
  out.tsumwxz = number(v, "fTsumwxz");
  out.tsumwyz = number(v, "fTsumwyz");
  out.tsumwt = number(v, "fTsumwt");
  out.tsumwt2 = number(v, "fTsumwt2");
  out.bin_entries = array(v, "fBinEntries");
  out.error_mode = int_of(number(v, "fErrorMode"));
  // ymin and ymax hold the limits of the profiled value, as they do for a TProfile, and not those
  // of the y axis.
  out.ymin = number(v, three ? "fTmin" : "fZmin");
  out.ymax = number(v, three ? "fTmax" : "fZmax");
  out.bin_sumw2 = array(v, "fBinSumw2");
  check_profile_nd(in, out);
}

} // namespace rootio
