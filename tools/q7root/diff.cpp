// q7root diff: the histograms of two files compared bin by bin, with their entries and sums;
// quiet when they agree, as diff is. The second file's cells are compared as they are read, into
// the first one's storage, so that diff holds one histogram's cells at a time.
#include "commands.h"
#include "format.h"
#include "reading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <type_traits>
#include <variant>

namespace q7root {

namespace {

// Equal within a relative tolerance; two NaNs count as equal.
bool same(double a, double b, double tolerance) {
  // Tested first because a NaN makes each comparison below false, so two NaNs would otherwise be
  // reported as a difference.
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b);
  }
  // The test a == b settles equal infinities, whose difference is NaN. The tolerance scales with
  // the larger magnitude: at 0.01, 100 and 101 agree (1 <= 1.01), while 0 and 1e-9 differ, as they
  // do at any tolerance below 1.
  return a == b || std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

std::string axis_binning(const rootio::axis_model& ax) {
  std::string s = std::to_string(ax.nbins) + " bins from " + number(ax.low_edge(1)) + " to " +
                  number(ax.high_edge(ax.nbins));
  // The inner edges are listed only for variable bins; for equal bins the count and the two ends
  // already determine them.
  if (ax.variable()) {
    s += ", edges";
    for (const double e : ax.edges) {
      s += " " + number(e);
    }
  }
  return s;
}

std::string binning(const rootio::histogram& h) {
  if (h.dimension() == 1) {
    return axis_binning(h.xaxis);
  }
  return "x " + axis_binning(h.xaxis) + ", y " + axis_binning(h.yaxis) +
         (h.dimension() == 3 ? ", z " + axis_binning(h.zaxis) : "");
}

// Exact, without the tolerance: the same cell number must mean the same range on both sides. The
// edges are compared too, since axes with equal ends and counts can still be divided differently.
bool same_axis(const rootio::axis_model& a, const rootio::axis_model& b) {
  return a.nbins == b.nbins && a.xmin == b.xmin && a.xmax == b.xmax && a.edges == b.edges;
}

bool same_binning(const rootio::histogram& a, const rootio::histogram& b) {
  // The dimensions are compared first, so that a's alone can then decide which axes count; a y or
  // z axis the histogram does not use cannot make the binnings differ.
  return a.dimension() == b.dimension() && same_axis(a.xaxis, b.xaxis) &&
         (a.dimension() < 2 || same_axis(a.yaxis, b.yaxis)) &&
         (a.dimension() < 3 || same_axis(a.zaxis, b.zaxis));
}

/// The cells compared: the flows included, (nx + 2) * (ny + 2) for 2-D.
int cell_count(const rootio::histogram& h) {
  // With 10 x 5 x 4 bins this is 12 * 7 * 6 = 504; a 1-D histogram of 100 bins has 102 cells.
  return (h.nbins() + 2) * (h.dimension() >= 2 ? h.yaxis.nbins + 2 : 1) *
         (h.dimension() == 3 ? h.zaxis.nbins + 2 : 1);
}

std::string axis_cell(const rootio::axis_model& a, int i) {
  if (i == 0) {
    return "underflow";
  }
  if (i == a.nbins + 1) {
    return "overflow";
  }
  // Half-open, as a value on an inner edge belongs to the bin above it.
  return "[" + number(a.low_edge(i)) + ", " + number(a.high_edge(i)) + ")";
}

std::string cell_name(const rootio::histogram& h, int bin) {
  if (h.dimension() == 3) {
    // Undoes bin = ix + nx * (iy + ny * iz), where nx and ny include the two flow cells. With 10 x
    // 5 bins in x and y, nx is 12 and ny is 7, so bin 100 gives ix = 4, iy = 8 % 7 = 1 and iz = 8
    // / 7 = 1.
    const int nx = h.nbins() + 2;
    const int ny = h.yaxis.nbins + 2;
    const int ix = bin % nx;
    const int iy = bin / nx % ny;
    const int iz = bin / nx / ny;
    return "cell (" + std::to_string(ix) + ", " + std::to_string(iy) + ", " + std::to_string(iz) +
           ") x " + axis_cell(h.xaxis, ix) + " y " + axis_cell(h.yaxis, iy) + " z " +
           axis_cell(h.zaxis, iz);
  }
  if (h.dimension() == 2) {
    const int ix = bin % (h.nbins() + 2);
    const int iy = bin / (h.nbins() + 2);
    return "cell (" + std::to_string(ix) + ", " + std::to_string(iy) + ") x " +
           axis_cell(h.xaxis, ix) + " y " + axis_cell(h.yaxis, iy);
  }
  if (bin == 0 || bin == h.nbins() + 1) {
    return axis_cell(h.xaxis, bin);
  }
  return "bin " + std::to_string(bin) + " " + axis_cell(h.xaxis, bin);
}

std::string value_text(const rootio::histogram& h, double v) {
  return number(v, h.class_name == "TH1F" || h.class_name == "TH2F");
}

// Used both while the second file is read and by compare_histograms, so a difference reads the
// same whichever of them finds it. The cell is named from a's axes, which is sound only once the
// binnings are known to match.
std::string cell_line(const rootio::histogram& a, const rootio::histogram& b, std::size_t bin,
                      double va, double vb) {
  return cell_name(a, static_cast<int>(bin)) + (a.is_profile() ? " mean" : "") + ": " +
         value_text(a, va) + " vs " + value_text(b, vb);
}

std::string sumw2_line(const rootio::histogram& a, std::size_t bin, double va, double vb) {
  return cell_name(a, static_cast<int>(bin)) + " fSumw2: " + number(va) + " vs " + number(vb);
}

template <typename T> T read_one(rootio::rbuffer& in) {
  if constexpr (std::is_same_v<T, std::int8_t>) {
    // The byte is read unsigned and then reinterpreted, so 0xFF becomes -1.
    return static_cast<std::int8_t>(in.u8());
  } else if constexpr (std::is_same_v<T, std::int16_t>) {
    return in.i16();
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return in.i32();
  } else if constexpr (std::is_same_v<T, float>) {
    return in.f32();
  } else {
    return in.f64();
  }
}

// Reads the second histogram's bin contents and fSumw2 into the first one's storage, each value
// compared with the one it replaces, so that diff holds the arrays of one histogram, not of two.
// It takes them only where the two compare cell for cell (same class, not a profile, whose
// contents are means; same binning, the second's axes being read before its arrays); the rest
// is left to the reader and to compare_histograms.
class cell_comparer : public rootio::array_taker {
public:
  // Holds references only: a must already be read in full, while b is still being filled when take
  // is called. Both must outlive the comparer.
  cell_comparer(rootio::histogram& a, const rootio::histogram& b, double tolerance)
      : _a(a), _b(b), _tolerance(tolerance) {}

  // The overloads differ only in the element type, which picks the T of take_cells. Returning
  // false means that nothing was read from in and out is untouched.
  bool take(rootio::rbuffer& in, const char* what, std::size_t n,
            std::vector<std::int8_t>& out) override {
    return take_cells(in, what, n, out);
  }
  bool take(rootio::rbuffer& in, const char* what, std::size_t n,
            std::vector<std::int16_t>& out) override {
    return take_cells(in, what, n, out);
  }
  bool take(rootio::rbuffer& in, const char* what, std::size_t n,
            std::vector<std::int32_t>& out) override {
    return take_cells(in, what, n, out);
  }
  bool take(rootio::rbuffer& in, const char* what, std::size_t n,
            std::vector<float>& out) override {
    return take_cells(in, what, n, out);
  }
  bool take(rootio::rbuffer& in, const char* what, std::size_t n,
            std::vector<double>& out) override {
    // Doubles arrive both as bin contents and as fSumw2, so here the array's name decides which of
    // the first histogram's arrays it is held against.
    if (std::strcmp(what, "fSumw2") != 0) {
      return take_cells(in, what, n, out);
    }
    // Checked before anything is read, so that a refusal leaves the buffer where it was. The equal
    // size keeps the index below in range, and an empty array is left to compare_histograms, which
    // reports present against none.
    if (_done.sumw2 || !comparable() || _a.sumw2.size() != n || n == 0) {
      return false;
    }
    for (std::size_t i = 0; i < n && in.ok(); ++i) {
      const double v = in.f64();
      if (!same(_a.sumw2[i], v, _tolerance)) {
        _done.sumw2_lines.push_back(sumw2_line(_a, i, _a.sumw2[i], v));
      }
      // Overwritten only after the comparison and its line, which both need the old value.
      _a.sumw2[i] = v;
    }
    // The first histogram's storage, now holding the second's values, passes to out. From here on
    // _a.sumw2 is empty, and only _done.sumw2 tells that from a histogram that never had the
    // array.
    out = std::move(_a.sumw2);
    _a.sumw2.clear();
    _done.sumw2 = true;
    return true;
  }

  const compared_arrays& compared() const { return _done; }

private:
  // Evaluated at each take, since _b fills up as it is read: the answer depends on its class and
  // axes being there before the array.
  bool comparable() const {
    return _a.class_name == _b.class_name && !_a.is_profile() && same_binning(_a, _b);
  }

  template <typename T>
  bool take_cells(rootio::rbuffer& in, const char* what, std::size_t n, std::vector<T>& out) {
    // Null when the first histogram's cells have another element type; the values are then not
    // converted but left to the reader.
    auto* mine = std::get_if<std::vector<T>>(&_a.contents.cells());
    if (_done.cells || std::strcmp(what, "the bin contents") != 0 || !comparable() ||
        mine == nullptr || mine->size() != n) {
      return false;
    }
    for (std::size_t i = 0; i < n && in.ok(); ++i) {
      const T v = read_one<T>(in);
      const auto va = static_cast<double>((*mine)[i]);
      const auto vb = static_cast<double>(v);
      // Both values are compared as double, which represents each of the element types exactly, so
      // the conversion adds no difference of its own.
      if (!same(va, vb, _tolerance)) {
        _done.cell_lines.push_back(cell_line(_a, _b, i, va, vb));
      }
      (*mine)[i] = v;
    }
    out = std::move(*mine);
    // Leaves a fresh, empty cell array in place of the moved-from one; the first histogram's
    // contents must not be asked for after this.
    _a.contents = rootio::cell_array{};
    _done.cells = true;
    return true;
  }

  rootio::histogram& _a;
  const rootio::histogram& _b;
  double _tolerance;
  compared_arrays _done;
};

} // namespace

std::vector<std::string> compare_histograms(const rootio::histogram& a, const rootio::histogram& b,
                                            double tolerance, const compared_arrays* compared) {
  // Stands in for a null compared: with both flags false, each array is compared below.
  const compared_arrays none;
  const compared_arrays& done = compared != nullptr ? *compared : none;
  std::vector<std::string> out;
  if (a.class_name != b.class_name) {
    out.push_back("class " + a.class_name + " vs " + b.class_name);
  }
  if (a.title != b.title) {
    out.push_back("title \"" + shown_name(a.title) + "\" vs \"" + shown_name(b.title) + "\"");
  }
  // With different binnings a cell number means different ranges, so the per-cell comparisons are
  // skipped altogether; the sums further down are still compared.
  if (!same_binning(a, b)) {
    out.push_back("binning " + binning(a) + " vs " + binning(b));
  } else {
    if (done.cells) {
      out.insert(out.end(), done.cell_lines.begin(), done.cell_lines.end());
    }
    // Must not run once the cells were taken: a's have then been moved into b, and their
    // differences are already in cell_lines.
    for (int bin = 0; !done.cells && bin < cell_count(a); ++bin) {
      if (!same(a.content(bin), b.content(bin), tolerance)) {
        out.push_back(
            cell_line(a, b, static_cast<std::size_t>(bin), a.content(bin), b.content(bin)));
      }
    }
    const struct {
      const char* what;
      const std::vector<double>& a;
      const std::vector<double>& b;
    } per_bin[] = {{"entries (fBinEntries)", a.bin_entries, b.bin_entries},
                   {"sum of squared weights (fBinSumw2)", a.bin_sumw2, b.bin_sumw2}};
    for (const auto& p : per_bin) {
      // Runs to the longer array and takes a missing value as 0, so an absent array agrees with
      // one of zeros and only its nonzero values give lines.
      for (std::size_t i = 0; i < std::max(p.a.size(), p.b.size()); ++i) {
        const double va = i < p.a.size() ? p.a[i] : 0.0;
        const double vb = i < p.b.size() ? p.b[i] : 0.0;
        if (!same(va, vb, tolerance)) {
          out.push_back(cell_name(a, static_cast<int>(i)) + " " + p.what + ": " + number(va) +
                        " vs " + number(vb));
        }
      }
    }
    // Has to come before the test for empty arrays: after a take a.sumw2 is empty and b.sumw2 is
    // not, which would read as none against present.
    if (done.sumw2) {
      out.insert(out.end(), done.sumw2_lines.begin(), done.sumw2_lines.end());
    } else if (a.sumw2.empty() != b.sumw2.empty()) {
      out.push_back(std::string("sums of squared weights per bin (fSumw2): ") +
                    (a.sumw2.empty() ? "none" : "present") + " vs " +
                    (b.sumw2.empty() ? "none" : "present"));
    } else {
      for (std::size_t i = 0; i < a.sumw2.size() && i < b.sumw2.size(); ++i) {
        if (!same(a.sumw2[i], b.sumw2[i], tolerance)) {
          out.push_back(sumw2_line(a, i, a.sumw2[i], b.sumw2[i]));
        }
      }
    }
  }
  // Pointers to members, so that one loop serves each sum. They do not depend on the cells and are
  // compared even when class or binning differ.
  const struct {
    const char* what;
    double rootio::histogram::*member;
  } sums[] = {{"entries", &rootio::histogram::entries},
              {"sum of weights (fTsumw)", &rootio::histogram::tsumw},
              {"sum of squared weights (fTsumw2)", &rootio::histogram::tsumw2},
              {"sum of w*x (fTsumwx)", &rootio::histogram::tsumwx},
              {"sum of w*x*x (fTsumwx2)", &rootio::histogram::tsumwx2},
              {"sum of w*y (fTsumwy)", &rootio::histogram::tsumwy},
              {"sum of w*y*y (fTsumwy2)", &rootio::histogram::tsumwy2},
              {"sum of w*x*y (fTsumwxy)", &rootio::histogram::tsumwxy}};
  for (const auto& s : sums) {
    if (!same(a.*s.member, b.*s.member, tolerance)) {
      out.push_back(std::string(s.what) + ": " + number(a.*s.member) + " vs " +
                    number(b.*s.member));
    }
  }
  return out;
}

int diff_command(const std::string& a, const std::string& b, double tolerance, std::ostream& out,
                 std::ostream& err) {
  // Both files are opened before either result is tested, so that two unreadable files give two
  // messages.
  const auto fa = open_file(a, err);
  const auto fb = open_file(b, err);
  if (!fa || !fb) {
    return status_trouble;
  }
  const std::vector<histogram_key> ka = histogram_keys(*fa);
  const std::vector<histogram_key> kb = histogram_keys(*fb);
  // The second file's histograms still unmatched: each path is erased once its partner has been
  // handled, and what remains at the end is only in b.
  std::map<std::string, const rootio::key_info*> in_b;
  for (const histogram_key& k : kb) {
    in_b[k.path] = k.key;
  }
  bool differ = false;
  bool trouble = false;
  for (const histogram_key& k : ka) {
    const auto other = in_b.find(k.path);
    if (other == in_b.end()) {
      out << shown_name(k.path) << ": only in " << shown_name(a) << "\n";
      differ = true;
      continue;
    }
    // the second histogram's arrays are read into the first one's, compared as they come
    rootio::histogram ha;
    // Fresh histograms and a fresh comparer for each pair, as the comparer's flags and lines are
    // never reset.
    rootio::histogram hb;
    std::string error;
    cell_comparer comparer(ha, hb, tolerance);
    // The order matters: ha must be complete before hb is read against it, and || skips the second
    // read when the first fails.
    if (!fa->read_histogram(*k.key, ha, error) ||
        !fb->read_histogram(*other->second, hb, error, &comparer)) {
      err << "q7root: " << error << "\n";
      trouble = true;
      // Erased here as well, or a histogram that could not be read would also be listed as only in
      // the second file.
      in_b.erase(other);
      continue;
    }
    in_b.erase(other);
    for (const std::string& line : compare_histograms(ha, hb, tolerance, &comparer.compared())) {
      out << shown_name(k.path) << ": " << line << "\n";
      differ = true;
    }
  }
  // Walks kb rather than the map, so that the lines come in the file's key order and not sorted by
  // path.
  for (const histogram_key& k : kb) {
    if (in_b.count(k.path) != 0) {
      out << shown_name(k.path) << ": only in " << shown_name(b) << "\n";
      differ = true;
    }
  }
  // what either file skipped is named, and cannot be compared: the files may differ there
  const bool skipped = report_skipped(*fa, err) + report_skipped(*fb, err) != 0;
  // Trouble outranks a difference: one unreadable pair gives 2 even when other histograms differ.
  return trouble ? status_trouble : differ || skipped ? status_differ : status_ok;
}

} // namespace q7root
