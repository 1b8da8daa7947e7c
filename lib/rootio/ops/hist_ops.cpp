// The operations on the histogram model: booking, filling, statistics and arithmetic as ROOT
// computes them.
#include "hist_ops.h"

#include "tprofile.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <iterator>
#include <utility>
#include <variant>

namespace rootio {

namespace {

// Splits "t;x;y;z" at the semicolons that are not written "#;", and turns "#;" into ';'.
std::vector<std::string> split_title(const std::string& title) {
  // Starting with one empty part means parts[0] exists even for an empty title, which set_title
  // relies on.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == '#' && i + 1 < title.size() && title[i + 1] == ';') {
      parts.back() += ';';
      ++i;
    } else if (title[i] == ';' && parts.size() < 4) {
      // Three splits at most, so a fourth plain semicolon stays in the last part: "t;x;y;z;w"
      // gives "t", "x", "y" and "z;w".
      parts.emplace_back();
    } else {
      parts.back() += title[i];
    }
  }
  return parts;
}

// The cells assigned n zeros in their own type.
void zero_cells(histogram& h, std::size_t n) {
  // The visitor runs on the vector the variant holds now, so the class, and with it the cell type,
  // has to be set before this call.
  std::visit([n](auto& c) { c.assign(n, 0); }, h.contents.cells());
}

// Both flow bins of an axis count as cells: 10 bins in x take 12 cells, and 10 by 5 bins take 12 *
// 7 = 84.
std::size_t cell_count(const histogram& h) {
  const auto nx = static_cast<std::size_t>(h.xaxis.nbins) + 2;
  return h.dimension() == 2 ? nx * (static_cast<std::size_t>(h.yaxis.nbins) + 2) : nx;
}

// The sign is tested before the cast, since a negative g would turn into a huge unsigned number.
bool is_cell(const histogram& h, int g) {
  return g >= 0 && static_cast<std::size_t>(g) < h.contents.size();
}

// w added to cell g in the cell's type.
void add_to(histogram& h, std::size_t g, double w) {
  // There is no range check here: g must be below the number of cells.
  std::visit([g, w](auto& c) { add_to_cell(c[g], w); }, h.contents.cells());
}

} // namespace

// -- booking ----------------------------------------------------------------------------------

void set_title(histogram& h, const std::string& title) {
  // Axes without a part in the title keep the title they had: "t;x" changes the histogram's and
  // the x axis's title and leaves y and z alone. The limit of four parts in split_title keeps the
  // index into axes in range.
  const auto parts = split_title(title);
  h.title = parts[0];
  axis_model* axes[] = {&h.xaxis, &h.yaxis, &h.zaxis};
  for (std::size_t i = 1; i < parts.size(); ++i) {
    axes[i - 1]->title = parts[i];
  }
}

namespace {

// The axis taken over with its name, keeping the title that came with the histogram's.
void put_axis(axis_model& to, axis_model made) {
  // The name and title move from the old axis to the new one before the old one is overwritten.
  // This is why book calls set_title first: the axis titles are already in place when the binning
  // arrives.
  made.name = to.name;
  made.title = to.title;
  to = std::move(made);
}

} // namespace

// The order matters: the class comes before the cells, and the axis before cell_count, which reads
// its number of bins.
histogram book(const hist_class& row, const std::string& name, const std::string& title,
               axis_model x) {
  histogram h;
  h.set_class(row);
  h.name = name;
  set_title(h, title);
  put_axis(h.xaxis, std::move(x));
  zero_cells(h, cell_count(h));
  if (row.profile) {
    // fill_profile and add_profile index these two arrays by cell without a check, so they must be
    // as long as the contents. bin_sumw2 stays empty until a weight other than 1 arrives.
    h.sumw2.assign(h.contents.size(), 0.0); // a profile always keeps the sums of w*y*y
    h.bin_entries.assign(h.contents.size(), 0.0);
  }
  return h;
}

histogram book(const std::string& class_name, const std::string& name, const std::string& title,
               int nbins, double low, double up) {
  // The class must be in the table, because the result of the lookup is dereferenced on the next
  // line.
  assert(find_hist_class(class_name) != nullptr && "not a class of the histogram table");
  return book(*find_hist_class(class_name), name, title,
              axis_model::equal("xaxis", nbins, low, up));
}

histogram book(const std::string& class_name, const std::string& name, const std::string& title,
               int nx, double xlow, double xup, int ny, double ylow, double yup) {
  assert(find_hist_class(class_name) != nullptr && "not a class of the histogram table");
  return book(*find_hist_class(class_name), name, title, axis_model::equal("xaxis", nx, xlow, xup),
              axis_model::equal("yaxis", ny, ylow, yup));
}

histogram book(const hist_class& row, const std::string& name, const std::string& title,
               axis_model x, axis_model y) {
  histogram h;
  h.set_class(row);
  h.name = name;
  set_title(h, title);
  put_axis(h.xaxis, std::move(x));
  put_axis(h.yaxis, std::move(y));
  zero_cells(h, cell_count(h));
  return h;
}

// Equal limits, such as 0 and 0, mean no cut on y; fill_profile tests for that.
histogram book_profile(const std::string& name, const std::string& title, axis_model x, double ylow,
                       double yup, const std::string& option) {
  histogram h = book(*find_hist_class(tprofile_class.name), name, title, std::move(x));
  h.ymin = ylow;
  h.ymax = yup;
  h.error_mode = error_mode_of(option);
  return h;
}

std::int32_t error_mode_of(const std::string& option) { return profile_error_mode(option); }

// -- bins -------------------------------------------------------------------------------------

const axis_model& axis_of(const histogram& h, int axis) {
  // Numbers other than 1 and 2 give the z axis, so there is no failure for an unknown axis.
  return axis == 1 ? h.xaxis : (axis == 2 ? h.yaxis : h.zaxis);
}

axis_model& axis_of(histogram& h, int axis) {
  return axis == 1 ? h.xaxis : (axis == 2 ? h.yaxis : h.zaxis);
}

// Maps bin numbers per axis to the cell index, x running fastest. Numbers out of range are clamped
// to the flow bins. With 10 bins in x, (3, 2) gives 3 + 12 * 2 = 27, and ix = 15 is taken as the
// overflow bin 11. In one dimension iy is ignored.
int global_bin(const histogram& h, int ix, int iy) {
  const int ofx = h.xaxis.nbins + 1;
  ix = ix < 0 ? 0 : (ix > ofx ? ofx : ix);
  if (h.dimension() < 2) {
    return ix;
  }
  const int ofy = h.yaxis.nbins + 1;
  iy = iy < 0 ? 0 : (iy > ofy ? ofy : iy);
  return ix + (h.xaxis.nbins + 2) * iy;
}

int find_bin(const histogram& h, double x, double y) {
  return h.dimension() == 2 ? global_bin(h, h.xaxis.find_bin(x), h.yaxis.find_bin(y))
                            : h.xaxis.find_bin(x);
}

void set_bin_content(histogram& h, int g, double v) {
  // The call counts as an entry even when g is no cell. For a plain histogram, entries above 0
  // together with tsumw at 0 is what tells get_stats to recompute from the bins.
  h.entries += 1.0;
  h.tsumw = 0.0; // the sums come from the bins from now on
  if (is_cell(h, g)) {
    h.contents[static_cast<std::size_t>(g)] = v;
  }
}

void set_bin_error(histogram& h, int g, double e) {
  if (!is_cell(h, g)) {
    return;
  }
  // Switching the squares on also gives the other cells a value, |content| if there are entries,
  // so setting one error does not leave the rest at 0.
  if (h.sumw2.empty()) {
    set_sumw2(h);
  }
  h.sumw2[static_cast<std::size_t>(g)] = e * e;
}

// The squared weights live in different arrays: a profile keeps them in bin_sumw2, as its sumw2
// holds the sums of w*y*y, while other histograms keep them in sumw2.
void set_sumw2(histogram& h, bool on) {
  if (h.is_profile()) {
    if (!on) {
      h.bin_sumw2.clear();
    } else if (h.bin_sumw2.size() != h.contents.size()) {
      h.bin_sumw2 = h.bin_entries; // weights so far were 1: their squares are the entries
    }
    return;
  }
  if (!on) {
    h.sumw2.clear();
    return;
  }
  // Squares already kept are left as they are; rebuilding them from the contents would lose the
  // weights of earlier fills.
  if (h.sumw2.size() == h.contents.size()) {
    return;
  }
  h.sumw2.assign(h.contents.size(), 0.0);
  // Past fills are taken as having weight 1, whose squares add up to the content: a cell of 9 gets
  // 9, an error of 3. Without entries the squares stay 0.
  if (h.entries > 0.0) {
    for (std::size_t g = 0; g < h.sumw2.size(); ++g) {
      h.sumw2[g] = std::fabs(h.contents[g]);
    }
  }
}

double bin_entries(const histogram& h, int g) {
  // Histograms that keep no entries per bin have an empty array here and so give 0.
  if (g < 0 || static_cast<std::size_t>(g) >= h.bin_entries.size()) {
    return 0.0;
  }
  return h.bin_entries[static_cast<std::size_t>(g)];
}

// -- filling ----------------------------------------------------------------------------------

int fill(histogram& h, double x, double w) {
  // The lambda is compiled for each cell type of the variant, and std::visit needs the same return
  // type from all of them, so the fill_1d overloads must agree on it.
  return std::visit(
      [&h, x, w](auto& c) { return w == 1.0 ? fill_1d(h, c, x) : fill_1d(h, c, x, w); },
      h.contents.cells());
}

int fill_2d(histogram& h, double x, double y, double w) {
  return std::visit([&h, x, y, w](auto& c) { return fill_2d(h, c, x, y, w); }, h.contents.cells());
}

int fill_profile(histogram& h, double x, double y, double w) {
  // NaN needs its own test because both comparisons are false for it. Without limits a NaN is not
  // rejected and enters the sums.
  if (h.ymin != h.ymax && (y < h.ymin || y > h.ymax || std::isnan(y))) {
    return -1; // outside the limits: not counted at all
  }
  h.entries += 1.0;
  const int bin = h.xaxis.find_bin(x);
  const auto g = static_cast<std::size_t>(bin);
  // A cell's content is the sum of w*y, not the mean; the mean is content over bin_entries.
  // Filling y = 3 with w = 2 adds 6 to the content, 18 to sumw2 and 2 to bin_entries.
  add_to(h, g, w * y);
  h.sumw2[g] += w * y * y;
  // This has to come before bin_entries changes, because set_sumw2 copies the entries as the
  // squares so far. After three fills of weight 1, a fill of weight 2 gives 3 + 4 = 7; copying
  // after the update would give 5 + 4 = 9.
  if (h.bin_sumw2.empty() && w != 1.0) {
    set_sumw2(h);
  }
  if (!h.bin_sumw2.empty()) {
    h.bin_sumw2[g] += w * w;
  }
  h.bin_entries[g] += w;
  // Flow bins keep their content and count as entries, but stay out of the sums for mean and
  // deviation. The caller gets -1, as for a rejected y.
  if (bin == 0 || bin > h.xaxis.nbins) {
    return -1;
  }
  h.tsumw += w;
  h.tsumw2 += w * w;
  h.tsumwx += w * x;
  h.tsumwx2 += w * x * x;
  h.tsumwy += w * y;
  h.tsumwy2 += w * y * y;
  return bin;
}

// -- statistics -------------------------------------------------------------------------------

namespace {

// The bins of an axis the statistics run over: its user range when set, else 1..nbins, with
// the flow bins for kConsider.
void stats_range(const histogram& h, const axis_model& a, int& first, int& last) {
  first = 1;
  last = a.nbins;
  // A user range wins over the overflow setting and is cut to the inner bins: a range of 0..12 on
  // 10 bins becomes 1..10.
  if (a.range_set()) {
    first = a.first < 1 ? 1 : a.first;
    last = a.last > a.nbins ? a.nbins : a.last;
  } else if (h.stat_overflows == 1) {
    first = 0;
    last = a.nbins + 1;
  }
}

// An alphanumeric axis that can extend has no meaningful centres.
bool labelled(const axis_model& a) { return a.nlabels > 0 && (a.bits2 & 0x2) != 0; }

// What a bin of content w at (x, y) adds to the sums of GetStats from the bins, but for the
// squared error (s[1]), which the caller adds: the one place get_stats and merging_taker share.
void add_bin_to_stats(double s[13], double w, double x, double y, bool two, bool xlabels,
                      bool ylabels) {
  // The places in s are 0 sum of w, 1 w*w, 2 w*x, 3 w*x*x, 4 w*y, 5 w*y*y, 6 w*x*y. A labelled
  // axis leaves its position sums alone, but the weight still counts.
  s[0] += w;
  if (!xlabels) {
    s[2] += w * x;
    s[3] += w * x * x;
  }
  if (two) {
    if (!ylabels) {
      s[4] += w * y;
      s[5] += w * y * y;
    }
    if (!xlabels && !ylabels) {
      s[6] += w * x * y;
    }
  }
}

} // namespace

// How many leading places of s are in use: up to w*x*x for a plain 1-D histogram, up to w*y*y for
// a 1-D profile, and w*x*y as well in two dimensions. get_stats and put_stats both depend on it.
int stats_count(const histogram& h) { return h.dimension() >= 2 ? 7 : (h.is_profile() ? 6 : 4); }

// Returns the sums kept while filling if they can be used, else recomputes them from the bins.
// Places of s that the class does not use are 0.
void get_stats(const histogram& h, double s[13]) {
  std::fill(s, s + 13, 0.0);
  const bool two = h.dimension() == 2;
  // The kept sums cover the fills over the whole axis, so a user range forces the way through the
  // bins.
  const bool range = h.xaxis.range_set() || (two && h.yaxis.range_set());
  // Weights that cancel, such as +1 and -1, also leave tsumw at 0 with entries above 0 and lead to
  // the bins. A plain histogram without entries returns its kept sums.
  const bool void_sums = h.is_profile() ? h.tsumw == 0.0 : (h.tsumw == 0.0 && h.entries > 0.0);
  if (!range && !void_sums) {
    const double kept[7] = {h.tsumw, h.tsumw2, h.tsumwx, h.tsumwx2, h.tsumwy, h.tsumwy2, h.tsumwxy};
    std::copy(kept, kept + stats_count(h), s);
    return;
  }
  // In one dimension y1 and y2 stay 0, so the outer loop runs once.
  int x1 = 0;
  int x2 = 0;
  int y1 = 0;
  int y2 = 0;
  stats_range(h, h.xaxis, x1, x2);
  if (two) {
    stats_range(h, h.yaxis, y1, y2);
  }
  const bool xlabels = labelled(h.xaxis);
  const bool ylabels = two && labelled(h.yaxis);
  for (int iy = y1; iy <= y2; ++iy) {
    const double y = two ? h.yaxis.center(iy) : 0.0;
    for (int ix = x1; ix <= x2; ++ix) {
      const int g = two ? h.bin(ix, iy) : ix;
      const double x = h.xaxis.center(ix);
      if (h.is_profile() && !two) {
        const auto c = static_cast<std::size_t>(g);
        const double w = h.bin_entries[c];
        const double w2 = h.bin_sumw2.empty() ? w : h.bin_sumw2[c];
        s[0] += w;
        s[1] += w2;
        s[2] += w * x;
        s[3] += w * x * x;
        // For a 1-D profile the y sums are not bin positions: the cell already holds the sum of
        // w*y, and sumw2 the sum of w*y*y.
        s[4] += h.contents[c];
        s[5] += h.sumw2[c];
        continue;
      }
      // a 2-D profile's entries are its weights per bin, as TProfile2D counts them
      const auto c = static_cast<std::size_t>(g);
      const bool prof = h.is_profile() && c < h.bin_entries.size();
      const double w = prof ? h.bin_entries[c] : h.content(g);
      const double e = h.error(g);
      // Without kept squares a profile's weights were 1, so the sum of weights stands for the sum
      // of squares.
      s[1] += prof ? (c < h.bin_sumw2.size() ? h.bin_sumw2[c] : w) : e * e;
      add_bin_to_stats(s, w, x, y, two, xlabels, ylabels);
    }
  }
}

namespace {

// The index of an axis's sum of w*x in the statistics: x 2, y 4, z 7.
int stat_index(int axis) {
  // The tens digit selects an error, not another axis: 1 and 11 both give 2. The sum of the
  // squares lies one place further, which std_dev uses as k + 1.
  const int a = axis % 10;
  return a == 2 ? 4 : (a == 3 ? 7 : 2);
}

// Accepts 1 to 3 for the value and 11 to 13 for its error.
bool valid_axis(int axis) { return !(axis < 1 || (axis > 3 && axis < 11) || axis > 13); }

} // namespace

double mean(const histogram& h, int axis) {
  if (!valid_axis(axis)) {
    return 0.0;
  }
  // mean(h, 11) is the error of the mean in x, and so ends in mean_error(h, 1).
  if (axis > 10) {
    return mean_error(h, axis - 10);
  }
  double s[13];
  get_stats(h, s);
  return s[0] == 0.0 ? 0.0 : s[stat_index(axis)] / s[0];
}

double std_dev(const histogram& h, int axis) {
  if (!valid_axis(axis)) {
    return 0.0;
  }
  double s[13];
  get_stats(h, s);
  if (s[0] == 0.0) {
    return 0.0;
  }
  const int k = stat_index(axis);
  const double m = s[k] / s[0];
  // With sums w = 4, w*x = 8 and w*x*x = 20 the mean is 2 and the variance 20/4 - 2*2 = 1.
  // Rounding or negative weights can push it below 0, where the square root would give NaN.
  const double v = std::max(s[k + 1] / s[0] - m * m, 0.0);
  if (axis > 10) {
    // The error of the deviation: a variance of 1 with 4 effective entries gives sqrt(1/8), about
    // 0.35.
    const double neff = effective_entries(h);
    return neff > 0.0 ? std::sqrt(v / (2.0 * neff)) : 0.0;
  }
  return std::sqrt(v);
}

double mean_error(const histogram& h, int axis) {
  const double neff = effective_entries(h);
  // A deviation of 1 with 4 effective entries gives 1/2; without effective entries the error is 0
  // instead of a division by zero.
  return neff > 0.0 ? std_dev(h, axis) / std::sqrt(neff) : 0.0;
}

double std_dev_error(const histogram& h, int axis) { return std_dev(h, axis + 10); }

double effective_entries(const histogram& h) {
  double s[13];
  get_stats(h, s);
  // Three fills of weight 2 have sums 6 and 12, so 36/12 = 3 effective entries. If the sum of
  // squares is 0, the absolute sum of weights is used.
  return s[1] != 0.0 ? s[0] * s[0] / s[1] : std::fabs(s[0]);
}

double sum_of_weights(const histogram& h) {
  const int ny = h.dimension() == 2 ? h.yaxis.nbins : 0;
  double sum = 0.0;
  // In one dimension ny is 0 and the loop runs once with iy = 0, which global_bin ignores. Flow
  // bins are left out.
  for (int iy = (ny > 0 ? 1 : 0); iy <= ny; ++iy) {
    for (int ix = 1; ix <= h.xaxis.nbins; ++ix) {
      sum += h.content(global_bin(h, ix, iy));
    }
  }
  return sum;
}

namespace {

void clamp_range(int& first, int& last, int n) {
  if (first < 0) {
    first = 0;
  }
  // A last bin below the first means up to and including the overflow: with 10 bins, (1, -1)
  // becomes 1..11 and (0, -1) all cells 0..11.
  if (last >= n + 2 || last < first) {
    last = n + 1;
  }
}

} // namespace

double integral(const histogram& h, int first, int last, bool width) {
  if (h.dimension() == 2) {
    // A 2-D histogram asked for an x range is summed over the inner y bins, without the flow bins
    // in y.
    return integral(h, first, last, 1, h.yaxis.nbins, width);
  }
  clamp_range(first, last, h.xaxis.nbins);
  double sum = 0.0;
  for (int ix = first; ix <= last; ++ix) {
    sum += width ? h.content(ix) * h.xaxis.width(ix) : h.content(ix);
  }
  return sum;
}

double integral(const histogram& h, int x1, int x2, int y1, int y2, bool width) {
  if (h.dimension() < 2) {
    return integral(h, x1, x2, width);
  }
  clamp_range(x1, x2, h.xaxis.nbins);
  clamp_range(y1, y2, h.yaxis.nbins);
  double sum = 0.0;
  for (int iy = y1; iy <= y2; ++iy) {
    for (int ix = x1; ix <= x2; ++ix) {
      const double v = h.content(global_bin(h, ix, iy));
      // With width the content is multiplied by the bin's area, in 1-D by its width.
      sum += width ? v * h.xaxis.width(ix) * h.yaxis.width(iy) : v;
    }
  }
  return sum;
}

double integral(const histogram& h, bool width) {
  int first = 1;
  int last = h.nbins();
  if (h.xaxis.range_set()) {
    first = h.xaxis.first < 1 ? 1 : h.xaxis.first;
    last = h.xaxis.last > h.nbins() ? h.nbins() : h.xaxis.last;
  }
  // An inverted range has to stop here, because clamp_range would read it as running up to the
  // overflow bin.
  if (last < first) {
    return 0.0;
  }
  return integral(h, first, last, width);
}

namespace {

// The inner bins, (ix, iy) in global bins, in ROOT's order.
template <typename F> void each_inner_bin(const histogram& h, F f) {
  const int ny = h.dimension() == 2 ? h.yaxis.nbins : 0;
  for (int iy = (ny > 0 ? 1 : 0); iy <= ny; ++iy) {
    for (int ix = 1; ix <= h.xaxis.nbins; ++ix) {
      f(global_bin(h, ix, iy));
    }
  }
}

} // namespace

double maximum(const histogram& h, double maxval) {
  // -1111 marks a maximum that is not set; another value was fixed by the user and is returned
  // without a look at the bins or at maxval.
  if (h.maximum != -1111.0) {
    return h.maximum;
  }
  double best = -static_cast<double>(std::numeric_limits<float>::max());
  each_inner_bin(h, [&](int g) {
    const double v = h.content(g);
    // The limit is exclusive, so passing the largest content finds the next lower one. If no bin
    // qualifies, the result is the negative of the largest float.
    if (v > best && v < maxval) {
      best = v;
    }
  });
  return best;
}

double minimum(const histogram& h, double minval) {
  if (h.minimum != -1111.0) {
    return h.minimum;
  }
  double best = static_cast<double>(std::numeric_limits<float>::max());
  each_inner_bin(h, [&](int g) {
    const double v = h.content(g);
    // The limit is exclusive here too: a minval of 0 finds the smallest positive content.
    if (v < best && v > minval) {
      best = v;
    }
  });
  return best;
}

// Looks at the contents alone, not at a fixed h.maximum. The strict comparison makes the first of
// several equal bins win, and the first inner bin is the answer if none compares greater than the
// start value.
int maximum_bin(const histogram& h) {
  double best = -static_cast<double>(std::numeric_limits<float>::max());
  int where = global_bin(h, 1, h.dimension() == 2 ? 1 : 0);
  each_inner_bin(h, [&](int g) {
    const double v = h.content(g);
    if (v > best) {
      best = v;
      where = g;
    }
  });
  return where;
}

// Works as maximum_bin does, so the first of equal bins wins here as well.
int minimum_bin(const histogram& h) {
  double best = static_cast<double>(std::numeric_limits<float>::max());
  int where = global_bin(h, 1, h.dimension() == 2 ? 1 : 0);
  each_inner_bin(h, [&](int g) {
    const double v = h.content(g);
    if (v < best) {
      best = v;
      where = g;
    }
  });
  return where;
}

// -- arithmetic -------------------------------------------------------------------------------

namespace {

// PutStats: the fill-time sums from s, as many as the class has.
void put_stats(histogram& h, const double s[13]) {
  h.tsumw = s[0];
  h.tsumw2 = s[1];
  h.tsumwx = s[2];
  h.tsumwx2 = s[3];
  // Sums a class does not have are left untouched rather than overwritten with the zeros of s.
  if (stats_count(h) > 4) {
    h.tsumwy = s[4];
    h.tsumwy2 = s[5];
  }
  if (stats_count(h) > 6) {
    h.tsumwxy = s[6];
  }
}

// Equal cell counts are part of the test because add and add_profile run over both histograms with
// one index.
bool same_binning(const histogram& a, const histogram& b) {
  return a.dimension() == b.dimension() && a.is_profile() == b.is_profile() &&
         a.xaxis.same_bins(b.xaxis) && (a.dimension() < 2 || a.yaxis.same_bins(b.yaxis)) &&
         a.contents.size() == b.contents.size();
}

bool add_profile(histogram& h, const histogram& o, double c) {
  const double ac = std::fabs(c);
  // Must come before the loop: set_sumw2 copies h's own entries, which the loop then changes.
  if (h.bin_sumw2.empty() && !o.bin_sumw2.empty()) {
    set_sumw2(h);
  }
  double s1[13];
  double s2[13];
  // Both are read before a cell changes, since get_stats may take its sums from the bins.
  get_stats(h, s1);
  get_stats(o, s2);
  for (int i = 0; i < 13; ++i) {
    // Weights are added with |c|, so they grow even in a subtraction; place 1 holds squared
    // weights and takes c * c.
    s1[i] += i == 1 ? c * c * s2[i] : ac * s2[i];
  }
  const double entries = h.entries + ac * o.entries;
  for (std::size_t g = 0; g < h.contents.size(); ++g) {
    // Only the sum of w*y carries the sign of c. With c = -1, a content of 6 from 2 entries and
    // one of 4 from 2 entries give 2 over 4 entries.
    h.contents[g] = h.contents[g] + c * o.contents[g];
    h.sumw2[g] += ac * o.sumw2[g];
    h.bin_entries[g] += ac * o.bin_entries[g];
    if (!h.bin_sumw2.empty()) {
      h.bin_sumw2[g] += c * c * (o.bin_sumw2.empty() ? o.bin_entries[g] : o.bin_sumw2[g]);
    }
  }
  put_stats(h, s1);
  h.entries = entries;
  return true;
}

} // namespace

void scale(histogram& h, double c, bool nosw2) {
  if (h.is_profile()) {
    // the means scale by c, their errors by |c|; the entries per bin stay
    for (std::size_t g = 0; g < h.contents.size(); ++g) {
      h.contents[g] = c * h.contents[g];
      h.sumw2[g] *= c * c;
    }
    return;
  }
  if (h.sumw2.empty() && !nosw2) {
    // Done before the contents change, so the squares start from the unscaled cells. With c = 3, a
    // cell of 4 becomes 12 and its square 4 becomes 36: the error goes from 2 to 6.
    set_sumw2(h); // scaling always keeps errors, as in ROOT
  }
  double s[13];
  get_stats(h, s);
  for (std::size_t g = 0; g < h.contents.size(); ++g) {
    h.contents[g] = c * h.contents[g];
  }
  for (double& e : h.sumw2) {
    e *= c * c;
  }
  for (int i = 0; i < 13; ++i) {
    s[i] *= i == 1 ? c * c : c;
  }
  put_stats(h, s);
  // A fixed maximum or minimum belonged to the old scale, so both go back to not set.
  h.maximum = h.minimum = -1111.0;
}

bool add(histogram& h, const histogram& o, double c) {
  // Refused before anything is changed, so h is intact when the result is false.
  if (!same_binning(h, o)) {
    return false;
  }
  if (h.is_profile()) {
    return add_profile(h, o, c);
  }
  if (!o.sumw2.empty() && h.sumw2.empty()) {
    // h's own squares must be taken from its contents before o is added, or o's share would be
    // counted twice.
    set_sumw2(h);
  }
  const double entries = std::fabs(h.entries + c * o.entries);
  const bool void_stats = c < 0.0; // a subtraction could make the variances negative
  double s1[13] = {0};
  double s2[13] = {0};
  if (!void_stats) {
    get_stats(h, s1);
    get_stats(o, s2);
  }
  for (std::size_t g = 0; g < h.contents.size(); ++g) {
    const double y = o.contents[g];
    add_to(h, g, c * y);
    if (!h.sumw2.empty()) {
      // Without kept squares, o's squared error is its |content|: with c = 2, a cell of 9 adds 18
      // to the content and 4 * 9 = 36 to the squares.
      const double e2 = o.sumw2.empty() ? std::fabs(y) : o.sumw2[g];
      h.sumw2[g] += c * c * e2;
    }
  }
  if (void_stats) {
    // Takes both the sums and the entries from the combined bins, so the entries computed above
    // are not used here.
    reset_stats(h);
  } else {
    for (int i = 0; i < 13; ++i) {
      s1[i] += i == 1 ? c * c * s2[i] : c * s2[i];
    }
    put_stats(h, s1);
    h.entries = entries;
  }
  h.maximum = h.minimum = -1111.0;
  return true;
}

// One test is not enough: weights that cancel leave tsumw at 0 but not entries, and cells can hold
// values whatever the sums say.
bool is_empty(const histogram& h) {
  return h.tsumw == 0 && h.entries == 0 &&
         std::all_of(h.contents.begin(), h.contents.end(), [](double c) { return c == 0; });
}

bool merge(histogram& sum, const histogram& h) {
  if (!same_binning(sum, h)) {
    return false;
  }
  // The binning is checked first, so an empty histogram with other bins still fails. Skipping an
  // empty one also keeps add from switching on the squares of the sum because of it.
  if (is_empty(h)) {
    return true;
  }
  const double maximum = sum.maximum;
  const double minimum = sum.minimum;
  // add sets the maximum and minimum back to -1111, hence the copies taken before.
  add(sum, h, 1.0);
  sum.maximum = maximum; // Merge keeps what the first one says
  sum.minimum = minimum;
  return true;
}

bool merging_taker::takeable(std::size_t n) {
  // Decided once, at the first array offered, while the sum is still unchanged; later calls reuse
  // the answer and compare n alone.
  if (_decided == 0) {
    const histogram& r = _read; // its TH1 block is read up to the arrays; no cells yet
    const bool ranged = r.xaxis.range_set() || r.yaxis.range_set() || _sum.xaxis.range_set() ||
                        _sum.yaxis.range_set();
    // merge skips an empty histogram, which only its cells can tell when its sums are 0
    const bool maybe_empty = r.tsumw == 0.0 && r.entries == 0.0;
    const bool ok = r.class_name == _sum.class_name && r.kind != nullptr && !r.is_profile() &&
                    r.dimension() == _sum.dimension() && r.xaxis.same_bins(_sum.xaxis) &&
                    (r.dimension() < 2 || r.yaxis.same_bins(_sum.yaxis)) && !maybe_empty &&
                    !ranged && _sum.contents.size() == cell_count(r);
    _decided = ok ? 1 : -1;
    if (ok) {
      get_stats(_sum, _before); // before any cell of it changes
      // The same condition as in get_stats: such an input's sums must be gathered from its cells
      // as they pass, because they are not kept in it afterwards.
      _void = r.tsumw == 0.0 && r.entries > 0.0;
      stats_range(r, r.xaxis, _x1, _x2);
      if (r.dimension() == 2) {
        stats_range(r, r.yaxis, _y1, _y2);
        _ylabels = labelled(r.yaxis);
      }
      _xlabels = labelled(r.xaxis);
    }
  }
  return _decided == 1 && n == _sum.contents.size();
}

// Undoes the cell index of global_bin: with 10 bins in x, nx is 12 and cell 27 is ix = 3, iy = 2.
bool merging_taker::counted(std::size_t i) const {
  const auto nx = static_cast<std::size_t>(_read.xaxis.nbins) + 2;
  const auto ix = static_cast<int>(i % nx);
  const auto iy = static_cast<int>(i / nx);
  return ix >= _x1 && ix <= _x2 && iy >= _y1 && iy <= _y2;
}

template <typename T>
bool merging_taker::take_cells(rbuffer& in, const char* what, std::size_t n, std::vector<T>& out) {
  // Null if the sum holds cells of another type. The last condition below refuses cells whose
  // squared weights were read without being added to the sum.
  auto* cells = std::get_if<std::vector<T>>(&_sum.contents.cells());
  if (_took_cells || std::string(what) != "the bin contents" || !takeable(n) || cells == nullptr ||
      (!_took_sumw2 && !_read.sumw2.empty())) {
    return false;
  }
  // Set before the first addition, so a read that breaks off half-way still counts as having
  // changed the sum.
  _took_cells = true;
  for (std::size_t i = 0; i < n && in.ok(); ++i) {
    T v{};
    if constexpr (std::is_same_v<T, std::int8_t>) {
      v = static_cast<std::int8_t>(in.u8());
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
      v = in.i16();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      v = in.i32();
    } else if constexpr (std::is_same_v<T, float>) {
      v = in.f32();
    } else {
      v = in.f64();
    }
    const auto w = static_cast<double>(v);
    add_to_cell((*cells)[i], w);
    if (!_took_sumw2 && !_sum.sumw2.empty()) {
      _sum.sumw2[i] += std::fabs(w); // an input without squared weights
    }
    if (_void && counted(i)) {
      // get_stats from the bins, in its order: the error as GetBinError gives it, squared back
      const bool two = _read.dimension() == 2;
      const auto nx = static_cast<std::size_t>(_read.xaxis.nbins) + 2;
      const double x = _read.xaxis.center(static_cast<int>(i % nx));
      const double y = two ? _read.yaxis.center(static_cast<int>(i / nx)) : 0.0;
      // If the squares were taken, take has already gathered this sum from them, and adding it
      // here would count it twice.
      if (!_took_sumw2) {
        const double e = std::sqrt(std::fabs(w));
        _from_bins[1] += e * e;
      }
      add_bin_to_stats(_from_bins, w, x, y, two, _xlabels, _ylabels);
    }
  }
  out = std::move(*cells); // the reader holds the sum's cells until finish gives them back
  return true;
}

bool merging_taker::take(rbuffer& in, const char* what, std::size_t n,
                         std::vector<std::int8_t>& out) {
  return take_cells(in, what, n, out);
}
bool merging_taker::take(rbuffer& in, const char* what, std::size_t n,
                         std::vector<std::int16_t>& out) {
  return take_cells(in, what, n, out);
}
bool merging_taker::take(rbuffer& in, const char* what, std::size_t n,
                         std::vector<std::int32_t>& out) {
  return take_cells(in, what, n, out);
}
bool merging_taker::take(rbuffer& in, const char* what, std::size_t n, std::vector<float>& out) {
  return take_cells(in, what, n, out);
}
bool merging_taker::take(rbuffer& in, const char* what, std::size_t n, std::vector<double>& out) {
  // A double array can be the squares or the contents of a histogram of doubles, so the name
  // decides; take_cells refuses other names.
  if (std::string(what) != "fSumw2") {
    return take_cells(in, what, n, out);
  }
  // The squares have to come before the cells: set_sumw2 below needs the sum's contents as they
  // were.
  if (_took_sumw2 || _took_cells || n == 0 || !takeable(n)) {
    return false;
  }
  if (_sum.sumw2.empty()) {
    set_sumw2(_sum); // as add: from |content| of the sum's cells
  }
  _took_sumw2 = true;
  for (std::size_t i = 0; i < n && in.ok(); ++i) {
    const double v = in.f64();
    _sum.sumw2[i] += v;
    if (_void && counted(i)) {
      const double e = std::sqrt(v); // as GetBinError gives it, squared back
      _from_bins[1] += e * e;
    }
  }
  out = std::move(_sum.sumw2);
  // A moved-from vector has no specified contents, so it is made empty explicitly.
  _sum.sumw2.clear();
  return true;
}

bool merging_taker::finish(histogram& read) {
  if (!_took_cells) {
    if (_took_sumw2) {
      _sum.sumw2 = std::move(read.sumw2); // its storage back; touched(): the caller refuses
    }
    return false;
  }
  // Takes back the storage that take_cells lent to the reader; until then the sum has no usable
  // cells.
  _sum.contents = std::move(read.contents);
  if (_took_sumw2) {
    _sum.sumw2 = std::move(read.sumw2);
  }
  double s[13];
  if (_void) {
    std::copy(std::begin(_from_bins), std::end(_from_bins), s);
  } else {
    // This works although the cells are gone: takeable refused user ranges, and void sums take the
    // other branch, so get_stats returns the kept sums.
    get_stats(read, s); // from its fill-time sums: its cells are not needed
  }
  for (int i = 0; i < 13; ++i) {
    _before[i] += s[i];
  }
  put_stats(_sum, _before);
  // The same formula as add with c = 1. The maximum and minimum of the sum are not touched, as in
  // merge.
  _sum.entries = std::fabs(_sum.entries + read.entries);
  return true;
}

// The arrays keep their lengths, so a histogram that kept squared weights goes on keeping them.
// Binning, titles and a fixed maximum or minimum stay.
void reset(histogram& h) {
  zero_cells(h, h.contents.size());
  std::fill(h.sumw2.begin(), h.sumw2.end(), 0.0);
  std::fill(h.bin_entries.begin(), h.bin_entries.end(), 0.0);
  std::fill(h.bin_sumw2.begin(), h.bin_sumw2.end(), 0.0);
  h.entries = h.tsumw = h.tsumw2 = h.tsumwx = h.tsumwx2 = 0.0;
  h.tsumwy = h.tsumwy2 = h.tsumwxy = 0.0;
}

void reset_stats(histogram& h) {
  h.tsumw = 0.0;
  h.entries = 1.0; // so that get_stats recomputes the sums from the bins
  double s[13];
  get_stats(h, s);
  put_stats(h, s);
  // Without squares the entries become the absolute sum of weights. With them the effective number
  // is used: sums of 6 and 12 give 36/12 = 3.
  h.entries = std::fabs(h.tsumw);
  if (!h.sumw2.empty() && h.tsumw > 0.0 && s[1] > 0.0) {
    h.entries = s[0] * s[0] / s[1];
  }
}

} // namespace rootio
