// The histogram classes: the class table, the model's cells and views, and TH1C/S/I/F/D
// written, read back and described; the TH2 and TProfile parts are th2.cpp's and tprofile.cpp's.
#include "th1.h"

#include "streamed.h"
#include "tarray.h"
#include "tgraph.h"
#include "tlist.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace rootio {

// -- the class table ------------------------------------------------------------------------

const std::vector<hist_class>& hist_classes() {
  // name, dimension, cell type, TArray base, profile, base class
  static const std::vector<hist_class> rows = {
      {th1c_class, 1, cell::c8, tarrayc_class, false, th1_class},
      {th1s_class, 1, cell::s16, tarrays_class, false, th1_class},
      {th1i_class, 1, cell::i32, tarrayi_class, false, th1_class},
      {th1f_class, 1, cell::f32, tarrayf_class, false, th1_class},
      {th1d_class, 1, cell::f64, tarrayd_class, false, th1_class},
      {th2c_class, 2, cell::c8, tarrayc_class, false, th2_class},
      {th2s_class, 2, cell::s16, tarrays_class, false, th2_class},
      {th2i_class, 2, cell::i32, tarrayi_class, false, th2_class},
      {th2f_class, 2, cell::f32, tarrayf_class, false, th2_class},
      {th2d_class, 2, cell::f64, tarrayd_class, false, th2_class},
      {tprofile_class, 1, cell::f64, tarrayd_class, true, th1d_class},
  };
  // The table is built once and never changes, so pointers to its rows stay valid. histogram::kind
  // is such a pointer.
  return rows;
}

// Compares by name and returns a row of the shared table, or null for a class that is not in it;
// the caller must test for that.
const hist_class* find_hist_class(const std::string& name) {
  for (const hist_class& row : hist_classes()) {
    if (name == row.cls.name) {
      return &row;
    }
  }
  return nullptr;
}

// Profiles are left out because TProfile has the same dimension and cell type as TH1D; a request
// for 1 and f64 therefore gives TH1D whatever the order of the rows. Returns null when no row
// fits, as for dimension 3.
const hist_class* hist_class_of(int dimension, cell c) {
  for (const hist_class& row : hist_classes()) {
    if (row.dimension == dimension && row.cells == c && !row.profile) {
      return &row;
    }
  }
  return nullptr;
}

// Numbers the cell types in one fixed order. empty_cells, cells_of and the array titles in
// describe_th1x depend on these numbers, so a new type has to be added in each of them. Anything
// not listed counts as double.
std::size_t cells_index(cell c) {
  switch (c) {
  case cell::c8:
    return 0;
  case cell::s16:
    return 1;
  case cell::i32:
    return 2;
  case cell::f32:
    return 3;
  default:
    return 4;
  }
}

namespace {

// The vector is empty but typed: the alternative held by the result records the cell type, and
// write_th1x later picks the array to write from it.
th1_cells empty_cells(cell c) {
  switch (cells_index(c)) {
  case 0:
    return std::vector<std::int8_t>{};
  case 1:
    return std::vector<std::int16_t>{};
  case 2:
    return std::vector<std::int32_t>{};
  case 3:
    return std::vector<float>{};
  default:
    return std::vector<double>{};
  }
}

// Converts element by element through to_cell, the same conversion that assignment to a single
// cell uses, so both ways of filling cells agree.
template <typename T> std::vector<T> narrowed(const std::vector<double>& v) {
  std::vector<T> out;
  out.reserve(v.size());
  for (const double x : v) {
    out.push_back(to_cell<T>(x));
  }
  return out;
}

// Doubles need no conversion and are copied as they are; the other types go through narrowed.
th1_cells cells_of(cell c, const std::vector<double>& v) {
  switch (cells_index(c)) {
  case 0:
    return narrowed<std::int8_t>(v);
  case 1:
    return narrowed<std::int16_t>(v);
  case 2:
    return narrowed<std::int32_t>(v);
  case 3:
    return narrowed<float>(v);
  default:
    return v;
  }
}

} // namespace

// Sets the class row, its name and the cell type together so that they cannot disagree. The old
// cells are dropped, so call this before filling contents.
void histogram::set_class(const hist_class& row) {
  kind = &row;
  class_name = row.cls.name;
  contents = empty_cells(row.cells);
}

// -- the cells and what they show -------------------------------------------------------------

double profile_bin_error(double h, double e, double w, double w2, std::int32_t mode) {
  // A bin without weight has no mean, and this return keeps the divisions by w below from dividing
  // by zero.
  if (w == 0.0) {
    return 0.0;
  }
  const double mean = h / w;
  // e / w - mean * mean is the variance of y. Rounding can take it slightly below zero when the
  // values are nearly equal, hence the absolute value before the root. With y values 2 and 4 at
  // weight 1, h is 6, e is 20 and w is 2: the mean is 3 and the spread is sqrt(10 - 9) = 1.
  const double spread = std::sqrt(std::fabs(e / w - mean * mean));
  // the effective entries: the weights, or (sum w)^2 / sum w^2 when those are kept
  const double neff = w2 < 0.0 ? w : (w2 > 0.0 ? w * w / w2 : 0.0);
  switch (mode) {
  case 1:
    return spread;
  case 2:
    // When all values in the bin are equal the spread is zero, and the error becomes that of a
    // uniform spread over one unit: three entries of weight 1 give 1 / sqrt(36), about 0.17.
    return spread != 0.0 ? spread / std::sqrt(neff) : 1.0 / std::sqrt(12.0 * neff);
  case 3:
    return 1.0 / std::sqrt(w);
  default:
    // The default is the error of the mean: a spread of 1 with 2 effective entries gives about
    // 0.71.
    return spread / std::sqrt(neff);
  }
}

// Assigning to a cell goes through the variant to the vector it holds and converts the value to
// that vector's element type, so reading the cell back may give a different number from the one
// assigned.
cell_array::reference& cell_array::reference::operator=(double v) {
  std::visit(
      [this, v](auto& c) {
        using T = typename std::decay_t<decltype(c)>::value_type;
        c[_i] = to_cell<T>(v);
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

// The sizes must match before cells are compared. Values are compared exactly after conversion to
// double, and a NaN on either side makes the arrays unequal.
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

// Cell 0 is the underflow and the last cell the overflow. With 12 cells, bin 20 of a plain
// histogram reads cell 11, but a profile returns 0 for it.
double histogram::content(std::int32_t bin) const {
  const std::size_t n = contents.size();
  if (n == 0 || (is_profile() && (bin < 0 || static_cast<std::size_t>(bin) >= n))) {
    return 0.0;
  }
  // ROOT's GetBinContent takes a bin outside as the nearest end
  const std::size_t b =
      bin < 0 ? 0 : (static_cast<std::size_t>(bin) >= n ? n - 1 : static_cast<std::size_t>(bin));
  if (is_profile()) {
    // A profile's cells hold sums of weight times y, so the content shown is the sum divided by
    // the bin's weight. A missing or zero weight gives 0.
    const double w = b < bin_entries.size() ? bin_entries[b] : 0.0;
    return w == 0.0 ? 0.0 : contents[b] / w;
  }
  return contents[b];
}

// Chooses the bin as content does, so that a value and its error belong to the same cell.
double histogram::error(std::int32_t bin) const {
  const std::size_t n = contents.size();
  if (n == 0 || (is_profile() && (bin < 0 || static_cast<std::size_t>(bin) >= n))) {
    return 0.0;
  }
  const std::size_t b =
      bin < 0 ? 0 : (static_cast<std::size_t>(bin) >= n ? n - 1 : static_cast<std::size_t>(bin));
  if (is_profile()) {
    const double w = b < bin_entries.size() ? bin_entries[b] : 0.0;
    const double e = b < sumw2.size() ? sumw2[b] : 0.0;
    // The squared weights are used only when there is one for each cell; otherwise -1 tells
    // profile_bin_error to take the plain weight as the number of entries.
    const double w2 = bin_sumw2.size() == n ? bin_sumw2[b] : -1.0;
    return profile_bin_error(contents[b], e, w, w2, error_mode);
  }
  // Without a full set of squared weights the error is the square root of the content, as for
  // plain counts: 9 gives 3. The absolute value keeps a negative content from giving NaN.
  if (sumw2.size() == n) {
    return std::sqrt(sumw2[b]);
  }
  return std::sqrt(std::fabs(contents[b]));
}

// The first element of the buffer is the number of entries waiting in it. The negated comparison
// sends NaN to 0 along with zero and negative counts, and larger values stop at the int32 maximum
// because casting them would be undefined.
std::int32_t histogram::buffered_entries() const {
  if (buffer.empty() || !(buffer[0] > 0.0)) {
    return 0;
  }
  return buffer[0] < 2147483647.0 ? static_cast<std::int32_t>(buffer[0]) : 2147483647;
}

void write_th1_block(wbuffer& out, const histogram& h) {
  const auto frame = out.begin_object(th1_class.version);
  constexpr std::uint32_t referenced = 1U << 4; // kIsReferenced: its process id is not written
  // In ROOT's format a set kIsReferenced bit means that a process id follows the bits. The bit is
  // cleared in the written copy only, so a reader does not take the next bytes for an id; h keeps
  // its own bits.
  write_tnamed(out, h.name, h.title, h.bits & ~referenced);
  write_att_line(out, {h.line_color, h.line_style, h.line_width});
  write_att_fill(out, {h.fill_color, h.fill_style});
  write_att_marker(out, {h.marker_color, h.marker_style, h.marker_size});
  // The count comes from the cells themselves and not from h.ncells, so it agrees with the array
  // written after this block.
  out.i32(static_cast<std::int32_t>(h.contents.size())); // fNcells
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
  write_array(out, h.contour);
  write_array(out, h.sumw2);
  out.string(h.option);
  // fFunctions is a never-null pointer member: the list is written in place, without a tag
  if (h.functions.empty()) {
    write_empty_tlist(out, h.functions_bits);
  } else {
    write_function_list(out, h.functions_bits, h.functions); // the fitted functions
  }
  // h.buffer is not written, so entries still waiting in it must be in the cells before the
  // histogram is written.
  out.i32(0); // fBufferSize
  out.u8(0);  // fBuffer: no entry buffer
  out.i32(h.bin_stat_err_opt);
  out.i32(h.stat_overflows);
  out.end_object(frame);
}

// TH1C/S/I/F/D: the TH1 block, then the cells as the TArray base, inside the class's count.
void write_th1x(wbuffer& out, const histogram& h) {
  // h.kind must be set, as the frame's version comes from it. The array written follows the type
  // that contents holds, which set_class makes agree with the kind.
  const auto frame = out.begin_object(h.kind->cls.version);
  write_th1_block(out, h);
  std::visit([&out](const auto& cells) { write_array(out, cells); }, h.contents.cells());
  out.end_object(frame);
}

std::vector<std::string> histogram_classes(const hist_class& row) {
  if (row.profile) {
    // A profile needs all that its base class needs, so its name is put before the base's list:
    // TProfile, TH1D, TH1 and so on. The lookup finds a row because TH1D is in the table itself.
    std::vector<std::string> c = histogram_classes(*find_hist_class(row.base.name));
    c.insert(c.begin(), row.cls.name);
    return c;
  }
  std::vector<std::string> c = {
      row.cls.name,           th1_class.name,      tnamed_class.name,
      tobject_class.name,     tattline_class.name, tattfill_class.name,
      tattmarker_class.name,  taxis_class.name,    tattaxis_class.name,
      thashlist_class.name,   tlist_class.name,    tseqcollection_class.name,
      tcollection_class.name, tstring_class.name};
  if (row.dimension == 2) {
    // TH2 stands between the concrete class and TH1, which gives TH2F, TH2, TH1 and so on.
    c.insert(c.begin() + 1, th2_class.name);
  }
  return c;
}

// The type comes from the class and not from the data, so the caller must pass the cells of the
// class whose frame is being read.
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
    // An axis that the description did not give leaves the model's axis as it was.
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
  // -1111 is ROOT's mark for a limit that was not set, so a file without these members leaves the
  // range to be worked out from the cells.
  h.maximum = number(v, "fMaximum", -1111.0);
  h.minimum = number(v, "fMinimum", -1111.0);
  h.norm_factor = number(v, "fNormFactor");
  h.contour = array(v, "fContour");
  h.sumw2 = array(v, "fSumw2");
  h.option = text(v, "fOption");
  h.nfunctions = int_of(number(v, "fFunctions"));
  h.buffer = array(v, "fBuffer");
  h.bin_stat_err_opt = int_of(number(v, "fBinStatErrOpt"));
  // The default of 2 is ROOT's neutral setting, the same value read_th1 gives to versions without
  // the member.
  h.stat_overflows = int_of(number(v, "fStatOverflows", 2.0));
  for (const char* a :
       {"TArrayC", "TArrayS", "TArrayI", "TArrayL64", "TArrayL", "TArrayF", "TArrayD"}) {
    const auto it = v.find(a);
    if (it != v.end()) {
      // in the type of the class's cells, whatever array the description named
      h.contents = h.kind == nullptr ? it->second.array : cells_of(h.kind->cells, it->second.array);
    }
  }
}

namespace {

// Bounds each axis, and the total number of cells in 2-D. It is far enough below the int32 maximum
// that adding 2 to a bin count cannot overflow.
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
  // infos may be null for a file without descriptions; versions 5 and 6 are then read by the fixed
  // layout below.
  const bool described = infos != nullptr && infos->find("TH1", f.version) != nullptr;
  if (in.ok() && (f.version < 5 || f.version > 8 || (f.version < 7 && described))) {
    values v;
    read_by_info(in, "TH1", f, infos, v);
    histogram_from(v, h);
    // histogram_from has just set the version from the "@TH1" entry, so the one from the frame is
    // put back.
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
  // The axes have versions of their own, so the descriptions are passed on to their reader.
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
      // Functions decoded before the failure are dropped too, so the model has either the list's
      // TF1 entries or none; nfunctions keeps the count from the first pass.
      h.functions.clear();
    }
  }
  const std::int32_t buffer_size = in.i32();
  // The presence byte is in the file even when the size is 0, so it must be read first; with the
  // two tests swapped, the members after it would be read one byte early.
  if (in.u8() != 0 && buffer_size > 0) {
    h.buffer = read_values(in, static_cast<std::size_t>(buffer_size), cell::f64, "fBuffer");
  }
  // A version 7 block ends with this member, so it reads fBinStatErrOpt and takes 2 for
  // fStatOverflows. Reading a member the version lacks would run past the end of the block.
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
  // An axis has either no edges, with equal bins between xmin and xmax, or one more edge than
  // bins: 10 bins need 11. The callers check nbins first, so the sum here is positive.
  if (!x.edges.empty() && x.edges.size() != static_cast<std::size_t>(x.nbins) + 1) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(x.edges.size()) +
            " bin edges for " + std::to_string(x.nbins) + " bins");
  } else if (x.edges.empty() && !(x.xmin < x.xmax) && h.buffered_entries() == 0) {
    in.fail("histogram " + shown(h.name) + " has an empty or reversed axis range");
  } else if (x.edges.empty() && (!std::isfinite(x.xmin) || !std::isfinite(x.xmax))) {
    in.fail("histogram " + shown(h.name) + " has an axis range that is not finite");
  } else {
    for (std::size_t i = 0; i < x.edges.size(); ++i) {
      // Edges must rise strictly, as two equal ones would make a bin of no width. The first edge
      // has none before it and is only tested for being finite.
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
  // Three counts must agree: the stored fNcells, the cells read and the number the axes call for.
  // A negative fNcells becomes a huge unsigned number and so fails.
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
  // Each axis is bounded first, then the product is formed in double, where it cannot overflow:
  // 100000 x 100000 bins would not fit an int32 but are rejected here. The early return keeps such
  // counts from the arithmetic below.
  if (x.nbins < 1 || y.nbins < 1 || x.nbins > max_bins || y.nbins > max_bins ||
      (static_cast<double>(x.nbins) + 2) * (static_cast<double>(y.nbins) + 2) > max_bins) {
    in.fail("histogram " + shown(h.name) + " has " + std::to_string(x.nbins) + " x " +
            std::to_string(y.nbins) + " bins");
    return;
  }
  // Each axis adds an underflow and an overflow bin, so 40 x 30 bins need 42 * 32 = 1344 cells.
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
  // A 1-D histogram of 10 bins must have 12 cells. The bin count has been bounded above, so the
  // cast is of a positive number.
  check_cells(in, h, static_cast<std::size_t>(x.nbins) + 2,
              std::to_string(x.nbins) + " bins; a 1-D histogram has bins + 2");
  check_axis(in, h, x);
}

// The frame must already have been read, as its version selects the description. The class version
// is kept apart from the TH1 version, which histogram_from sets.
void read_histogram_by_info(rbuffer& in, const std::string& class_name, const rframe& f,
                            const streamer_list* infos, values& v, histogram& out) {
  read_by_info(in, class_name, f, infos, v);
  histogram_from(v, out);
  out.class_version = f.version;
}

void read_th1_object(rbuffer& in, const hist_class& row, const streamer_list* infos,
                     histogram& out) {
  const char* name = row.cls.name;
  // TH1x v1..v3: the TH1 base, then the TArray base with the cells
  const rframe f = read_frame(in, name);
  out.class_version = f.version;
  // Versions outside 1 to 3 are decoded by the file's description, and histogram_from then takes
  // the cell type from out.kind, so the caller must have set the class. On the other path the type
  // comes from row.
  if (in.ok() && (f.version < 1 || f.version > 3)) {
    values v;
    read_histogram_by_info(in, name, f, infos, v, out);
  } else {
    read_th1(in, infos, out);
    // The cells follow the TH1 block inside the outer frame, so they are read after read_th1 has
    // consumed that block and before the outer end is checked.
    out.contents = read_cells(in, row.cells, "the bin contents");
    check_frame_end(in, f, name);
  }
  // Both paths end in the same check, so a histogram whose counts do not agree fails the buffer
  // however it was decoded.
  check_histogram(in, out);
}

// Lists the members in the order write_th1_block writes them; the two must change together.
// fFunctions is described as a pointer that is never null, which matches the list being written in
// place, and fBuffer takes its length from fBufferSize.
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

// The histogram base comes before the array base, as write_th1x writes them. The titles are
// indexed by cells_index, so their order must stay that of the cell types.
class_desc describe_th1x(const hist_class& row) {
  using namespace desc;
  const char* arrays[] = {"Array of chars", "Array of shorts", "Array of ints", "Array of floats",
                          "Array of doubles"};
  return describe(row.cls, {base(row.base, row.dimension == 2 ? "2-Dim histogram base class"
                                                              : "1-Dim histogram base class"),
                            base(row.array, arrays[cells_index(row.cells)])});
}

} // namespace rootio
