// The one-dimensional histograms TH1C, TH1S, TH1I, TH1F and TH1D over their base TH1: the
// booking and filling of th1<Cell> over hist_core (what every histogram being filled shares,
// with ROOT's arithmetic), what a file stores for one (th1_layout, written in the versions of
// the class table), and the histogram as read back from any version ROOT 5.34 on writes (cells
// in their own type), with the statistics ROOT derives from it.
#pragma once

#include "buffer.h"
#include "classes.h"
#include "keyed_object.h"
#include "streamed.h"
#include "streamer_info.h"
#include "tarray.h"
#include "tatt.h"
#include "taxis.h"
#include "tf1.h"
#include "tobject.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace rootio {

/// fEntries, the fill-time sums, fMaximum, fMinimum, fNormFactor, fSumw2, fBinStatErrOpt and
/// fStatOverflows, with the values ROOT gives a fresh histogram.
struct th1_stats {
  double entries = 0.0; ///< fEntries
  double tsumw = 0.0;   ///< fTsumw: sum of weights
  double tsumw2 = 0.0;  ///< fTsumw2: sum of squared weights
  double tsumwx = 0.0;  ///< fTsumwx: sum of weight * x
  double tsumwx2 = 0.0; ///< fTsumwx2: sum of weight * x * x
  double maximum = -1111.0;
  double minimum = -1111.0;
  double norm_factor = 0.0;
  std::vector<double> sumw2;         ///< fSumw2: ncells sums of squared weights, or empty
  std::int32_t bin_stat_err_opt = 0; ///< 0 kNormal, 1 kPoisson, 2 kPoisson2
  std::int32_t stat_overflows = 2;   ///< 0 kIgnore, 1 kConsider, 2 kNeutral (v7 and older)
};

/// The cells of a one-dimensional histogram, underflow first. Their type decides the class:
/// TH1C, TH1S, TH1I, TH1F or TH1D, which differ only in their TArray base.
using th1_cells = std::variant<std::vector<std::int8_t>, std::vector<std::int16_t>,
                               std::vector<std::int32_t>, std::vector<float>, std::vector<double>>;

/// Everything a TH1C/S/I/F/D carries on disk, for a histogram made by new as the program makes
/// them: the statistics of th1_stats (fSumw2 empty unless weights are tracked), and the rest.
struct th1_layout : th1_stats {
  std::string name;
  std::string title;
  std::uint32_t bits = on_heap | bit_must_cleanup;
  att_line line;
  att_fill fill;
  att_marker marker;
  axis_layout xaxis{"xaxis", "", {}, 1, 0.0, 1.0, on_heap, {}};
  axis_layout yaxis{"yaxis", "", {}, 1, 0.0, 1.0, on_heap, {}};
  axis_layout zaxis{"zaxis", "", {}, 1, 0.0, 1.0, on_heap, {}};
  std::int16_t bar_offset = 0;
  std::int16_t bar_width = 1000;
  std::uint32_t functions_bits = on_heap | bit_use_rwlock;
  std::string option; ///< fOption: the draw option kept with the histogram (SetOption)
  th1_cells contents; ///< nbins + 2 cells
  std::vector<tf1_model> functions; ///< fFunctions: the fitted functions, TF1 v9
};
/// The histogram's class, by the type of its cells.
const root_class& th1_class_of(const th1_layout& h);
/// The TH1 block (framed, TH1 v8) of any histogram class.
void write_th1_block(wbuffer& out, const th1_layout& h);
/// TH1C/S/I/F/D: the TH1 block, then the bin contents as the TArray base.
void write_th1x(wbuffer& out, const th1_layout& h);
/// The classes a reader needs described to decode a histogram of this class: the class, its
/// bases and members, and the list classes behind the axis label pointers, in the order they are
/// listed.
std::vector<std::string> th1x_classes(const root_class& histogram);
/// A histogram as a file stores it, under its name and title.
keyed_object th1x_object(th1_layout h);

/// TH1C, TH1S, TH1I, TH1F, TH1D: the 1-D histogram classes the reader decodes.
bool is_th1_class(const std::string& class_name);

/// Cells as read, kept in the type of the class's TArray (a TH1F's floats stay floats) and
/// given out as doubles.
class cell_array {
public:
  cell_array() = default;
  cell_array(std::vector<double> v) : _cells(std::move(v)) {}
  cell_array(std::initializer_list<double> v) : _cells(std::vector<double>(v)) {}
  cell_array(th1_cells c) : _cells(std::move(c)) {}

  std::size_t size() const {
    return std::visit([](const auto& c) { return c.size(); }, _cells);
  }
  bool empty() const { return size() == 0; }
  double operator[](std::size_t i) const {
    return std::visit([i](const auto& c) { return static_cast<double>(c[i]); }, _cells);
  }
  /// A cell to assign, in the cell's type.
  class reference {
  public:
    reference(cell_array& a, std::size_t i) : _a(a), _i(i) {}
    operator double() const { return static_cast<const cell_array&>(_a)[_i]; }
    reference& operator=(double v);

  private:
    cell_array& _a;
    std::size_t _i;
  };
  reference operator[](std::size_t i) { return {*this, i}; }
  /// n double cells of value v.
  void assign(std::size_t n, double v) { _cells = std::vector<double>(n, v); }
  const th1_cells& cells() const { return _cells; }
  th1_cells& cells() { return _cells; }
  std::vector<double> to_doubles() const;

  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    using pointer = const double*;
    using reference = double;
    const_iterator(const cell_array* a, std::size_t i) : _a(a), _i(i) {}
    double operator*() const { return (*_a)[_i]; }
    const_iterator& operator++() {
      ++_i;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return _i == o._i; }
    bool operator!=(const const_iterator& o) const { return _i != o._i; }

  private:
    const cell_array* _a;
    std::size_t _i;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  friend bool operator==(const cell_array& a, const std::vector<double>& b);
  friend bool operator==(const std::vector<double>& b, const cell_array& a) { return a == b; }
  friend bool operator==(const cell_array& a, const cell_array& b) { return a == b.to_doubles(); }

private:
  th1_cells _cells = std::vector<double>{};
};

/// A histogram as read: TH1C/S/I/F/D, TH2C/S/I/F/D and TProfile alike, with the members each
/// class adds (2-D: the y axis and the y sums; profiles: the entries per bin and the error
/// mode). Its TH1 statistics are those of th1_stats.
struct histogram : th1_stats {
  std::string class_name;         ///< TH1C, TH1S, TH1I, TH1F, TH1D, TH2F, TH2D, TProfile ...
  std::int16_t class_version = 0; ///< version of that class
  std::int16_t th1_version = 0;
  std::int16_t th2_version = 0; ///< of the TH2 base (2-D classes), else 0
  std::int16_t th3_version = 0; ///< of the TH3 base (TProfile3D), else 0
  std::string name;
  std::string title;
  std::uint32_t bits = 0; ///< the histogram's fBits
  axis_model xaxis;
  axis_model yaxis;
  axis_model zaxis;
  std::int32_t ncells = 0;
  /// ncells cells in the class's type. 1-D: [0] underflow, [1..nbins], [nbins+1] overflow;
  /// 2-D: cell ix + (nx + 2) * iy; profiles: the sums of w*y.
  cell_array contents;
  std::vector<double> contour;
  std::string option;
  std::int32_t nfunctions = 0;      ///< entries of fFunctions (fits, statistics boxes)
  std::vector<tf1_model> functions; ///< the TF1 entries of fFunctions, as written here
  std::vector<double> buffer;       ///< fBuffer: [0] = entries still buffered, then (w, x) pairs
  std::int16_t line_color = 0, line_style = 0, line_width = 0;
  std::int16_t fill_color = 0, fill_style = 0;
  std::int16_t marker_color = 0, marker_style = 0;
  float marker_size = 0.0F;
  std::int16_t bar_offset = 0, bar_width = 0;
  // TH2 (and the y sums of TProfile)
  double scalefactor = 0.0; ///< fScalefactor (2-D)
  double tsumwy = 0.0;      ///< fTsumwy: sum of w*y (2-D, profiles)
  double tsumwy2 = 0.0;     ///< fTsumwy2: sum of w*y*y
  double tsumwxy = 0.0;     ///< fTsumwxy: sum of w*x*y (2-D)
  // TProfile
  std::vector<double> bin_entries; ///< fBinEntries: sum of weights per cell
  std::vector<double> bin_sumw2;   ///< fBinSumw2: sum of squared weights per cell, or empty
  std::int32_t error_mode = 0;     ///< 0 "" error of the mean, 1 "s", 2 "i", 3 "g"
  double ymin = 0.0;               ///< fYmin, fYmax: the y limits of a profile (equal: none)
  double ymax = 0.0;
  // TProfile2D and TProfile3D (tprofile2d.h): the sums of the axes and values they add
  double tsumwz = 0.0;  ///< fTsumwz: sum of w*z (TH3; TProfile2D: of the values)
  double tsumwz2 = 0.0; ///< fTsumwz2
  double tsumwxz = 0.0; ///< fTsumwxz (TH3)
  double tsumwyz = 0.0; ///< fTsumwyz (TH3)
  double tsumwt = 0.0;  ///< fTsumwt: sum of w*t, the values of a TProfile3D
  double tsumwt2 = 0.0; ///< fTsumwt2

  /// 3 for TProfile3D, 2 for the TH2 classes and TProfile2D, else 1.
  int dimension() const { return th3_version != 0 ? 3 : th2_version != 0 ? 2 : 1; }
  /// TProfile, TProfile2D, TProfile3D: contents are sums of w*value, and the bin's content the
  /// mean.
  bool is_profile() const { return class_name.rfind("TProfile", 0) == 0; }
  std::int32_t nbins() const { return xaxis.nbins; }
  /// The global bin of (ix, iy), ix + (nx + 2) * iy.
  std::int32_t bin(std::int32_t ix, std::int32_t iy) const { return ix + (nbins() + 2) * iy; }
  /// The bin's content as ROOT's GetBinContent gives it (a profile: the mean of y).
  double content(std::int32_t bin) const;
  /// As ROOT's GetBinError: sqrt(fSumw2[bin]) when fSumw2 is filled, else sqrt(|content|); a
  /// profile's by its error mode.
  double error(std::int32_t bin) const;
  /// Entries still in fBuffer (not yet in the bins), 0 for ordinary histograms.
  std::int32_t buffered_entries() const;

  /// The four sums ROOT's GetStats gives: from the fill-time sums, or recomputed from the bins
  /// (bin centres; under- and overflow too for kConsider) when fTsumw is 0 with entries, or
  /// over the user range when the x axis has one.
  void stats(double s[4]) const;
  double mean() const;
  double std_dev() const;
  /// Sum of bins 1..nbins (of the user range, when one is set).
  double integral() const;
  double underflow() const { return content(0); }
  double overflow() const { return content(nbins() + 1); }
};

// For the classes built on TH1: the TH1 block read by hand (versions 5 to 8) or through the
// file's description, the members the description decoder gave, cells read in their own
// type, and the checks a 1-D and a 2-D histogram must pass before their cells are indexed.
void read_th1(rbuffer& in, const streamer_list* infos, histogram& h);
void histogram_from(const values& v, histogram& h);
/// A class version the reader has no layout for by hand: the object framed by f through the
/// file's description into v (for what the class adds to TH1) and out, f's version kept as the
/// class's.
void read_histogram_by_info(rbuffer& in, const std::string& class_name, const rframe& f,
                            const streamer_list* infos, values& v, histogram& out);
th1_cells read_cells(rbuffer& in, cell c, const char* what);
void check_histogram(rbuffer& in, histogram& h);
void check_histogram_2d(rbuffer& in, histogram& h);
/// The start of decoding a histogram of the key class: out emptied and given the class, c the
/// type of its cells. False, the buffer failed, when is_class refuses the class or it has no
/// array type of cells; kind ("1-D", "2-D") says in the message what it is not.
bool start_histogram_object(rbuffer& in, const std::string& class_name,
                            bool (*is_class)(const std::string&), const char* kind, histogram& out,
                            cell& c);

/// Decodes a histogram of the given key class at the buffer's position (the start of the key's
/// payload). infos may be nullptr (a file without StreamerInfo); it is needed only for class
/// versions the reader has no hand-written layout for. Fails the buffer on any inconsistency.
void read_th1_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out);

/// An axis being filled: equal-width bins on [xmin, xmax), or variable bins between nbins + 1
/// increasing edges; bin 0 is the underflow and nbins + 1 the overflow. The edges and centres
/// follow ROOT's TAxis to the last bit.
struct bin_axis {
  int nbins = 1;
  double xmin = 0.0;
  double xmax = 1.0;
  std::vector<double> edges; ///< nbins + 1 edges for variable bins, else empty
  std::string title;

  /// 0 below xmin, nbins + 1 at or above xmax and for NaN; an inner edge starts its bin.
  int find_bin(double x) const;
  double low_edge(int bin) const;
  double up_edge(int bin) const;
  double center(int bin) const;
  double width(int bin) const;
  bool same_bins(const bin_axis& o) const;
  axis_layout layout(const char* name) const;
};

/// TH1's kNoStats bit of fBits: SetStats(kFALSE), no statistics box when drawn.
constexpr std::uint32_t bit_no_stats = 0x00000200;

/// How a histogram is drawn, stored with it: its TAttLine, TAttFill and TAttMarker, whether the
/// statistics box shows (the kNoStats bit) and the draw option fOption.
struct hist_drawing {
  att_line line;
  att_fill fill;
  att_marker marker;
  bool no_stats = false;
  std::string option;
};

/// What every histogram being filled has, whatever its cells: names, axes, the fill-time sums,
/// fSumw2, and ROOT's arithmetic on them (statistics, errors, integrals, Scale, Add). The cells
/// themselves are the derived class's, in their own type; they are reached here through the
/// class's own rules for storing (UpdateBinContent) and adding (AddBinContent).
class hist_core {
public:
  virtual ~hist_core() = default;

  const std::string& name() const { return _name; }
  const std::string& title() const { return _title; }
  void set_name(const std::string& name) { _name = name; }
  /// A title "t;x;y;z" names the histogram t and its axes x, y, z ("#;" stands for ';').
  void set_title(const std::string& title);
  int dimension() const { return _dimension; }
  const bin_axis& axis(int a) const { return a == 1 ? _x : (a == 2 ? _y : _z); }
  bin_axis& axis(int a) { return a == 1 ? _x : (a == 2 ? _y : _z); }
  int nbins() const { return _x.nbins; }
  double xmin() const { return _x.xmin; }
  double xmax() const { return _x.xmax; }
  /// (nx + 2), times (ny + 2) in two dimensions.
  std::size_t ncells() const;
  /// The global bin of (ix, iy): ix + (nx + 2) * iy, each clamped to its flow bins.
  int bin(int ix, int iy = 0) const;
  /// The bin of x (1-D), of (x, y) (2-D).
  int find_bin(double x, double y = 0.0) const;

  double entries() const { return _entries; }
  void set_entries(double n) { _entries = n; }
  double tsumw() const { return _tsumw; }
  double tsumw2() const { return _tsumw2; }
  double tsumwx() const { return _tsumwx; }
  double tsumwx2() const { return _tsumwx2; }
  double tsumwy() const { return _tsumwy; }
  double tsumwy2() const { return _tsumwy2; }
  double tsumwxy() const { return _tsumwxy; }
  const std::vector<double>& sumw2() const { return _sumw2; }
  /// Starts keeping the squared weights per cell (|content| of each cell when there are entries
  /// already), or stops when on is false.
  virtual void set_sumw2(bool on = true);

  /// The cell as stored, as a double.
  virtual double cell(std::size_t g) const = 0;
  /// GetBinContent: the cell (TProfile: the mean), bins outside taken as the nearest flow bin.
  virtual double bin_content(int g) const;
  /// SetBinContent as ROOT does it: the cell stored in its own type, one more entry, and the
  /// sums recomputed from the bins from then on.
  void set_bin_content(int g, double v);
  /// sqrt(fSumw2) when kept, else sqrt(|content|).
  virtual double bin_error(int g) const;
  /// Keeps squared weights from then on and sets the cell's to e*e.
  void set_bin_error(int g, double e);

  /// ROOT's GetStats: s[0..3] sums of w, w*w, w*x, w*x*x; 2-D s[4..6] w*y, w*y*y, w*x*y; a
  /// profile s[4..5] w*y, w*y*y. From the fill-time sums, or from the bins once those are void.
  /// s holds 13 values; those a class does not use are 0.
  virtual void stats(double s[13]) const;
  double mean(int axis = 1) const;
  double std_dev(int axis = 1) const;
  double mean_error(int axis = 1) const;
  double std_dev_error(int axis = 1) const;
  /// s0 * s0 / s1; |s0| when s1 is 0.
  double effective_entries() const;
  double sum_of_weights() const;
  /// Sum of bin contents over bins first..last (clamped to 0..nbins+1; last < first: to the end).
  /// With width, each content times its bin's width (and height).
  double integral(int first, int last, bool width = false) const;
  double integral(int x1, int x2, int y1, int y2, bool width = false) const;
  /// Largest bin content below maxval over the inner bins (the value set, when one is), the
  /// smallest above minval, and the (global) bin of the first largest and smallest.
  double maximum(double maxval = static_cast<double>(std::numeric_limits<float>::max())) const;
  double minimum(double minval = -static_cast<double>(
                     static_cast<double>(std::numeric_limits<float>::max()))) const;
  int maximum_bin() const;
  int minimum_bin() const;
  /// fMaximum, fMinimum: -1111 for none.
  void set_maximum(double v) { _maximum = v; }
  void set_minimum(double v) { _minimum = v; }
  double maximum_set() const { return _maximum; }
  double minimum_set() const { return _minimum; }

  /// The drawing attributes, written with the histogram and read back with it.
  hist_drawing& drawing() { return _drawing; }
  const hist_drawing& drawing() const { return _drawing; }

  /// Contents times c, squared weights times c*c (kept from then on unless nosw2), the sums
  /// likewise; the entries stay.
  virtual void scale(double c, bool nosw2 = false);
  /// This plus c times h, of the same binning (false, nothing changed, otherwise).
  virtual bool add(const hist_core& h, double c);
  /// Cells, squared weights and sums back to 0.
  virtual void reset();
  /// The sums from the bins, and entries from them (as ROOT's ResetStats).
  void reset_stats();
  /// Takes over what a histogram read from a file holds: names, axes (their bins too, which must
  /// give as many cells as this one has), cells, squared weights, entries, sums, maximum and
  /// minimum. Not in ROOT: the reading half of TDirectory::Get.
  void load(const histogram& h);

protected:
  /// A histogram of nx equal bins on [xlow, xup) (variable bins: nx + 1 edges); ny 0 for 1-D.
  hist_core(const std::string& name, const std::string& title, int dimension);
  static bin_axis make_axis(int nbins, double low, double up);
  /// The axis replaced by one made, keeping the title that came with the histogram's.
  void set_axis(int a, bin_axis made);
  static bin_axis make_axis(int nbins, const double* edges);
  static bin_axis make_axis(int nbins, const float* edges);
  /// g is a global bin of the cells, flow bins included.
  bool is_cell(int g) const { return g >= 0 && static_cast<std::size_t>(g) < ncells(); }

  /// The cell set to v in the cell's type (UpdateBinContent).
  virtual void store_cell(std::size_t g, double v) = 0;
  /// The class's AddBinContent(bin, w): float cells add in float, integer cells truncate w and
  /// stop at their largest value.
  virtual void add_to_cell(std::size_t g, double w) = 0;
  virtual void clear_cells() = 0;
  /// PutStats: the fill-time sums from s.
  virtual void put_stats(const double s[13]);
  /// The TH1 part of what is written; the cells are left to the class.
  th1_layout base_layout() const;

  std::string _name;
  std::string _title;
  int _dimension = 1;
  bin_axis _x, _y, _z;
  double _entries = 0.0;
  double _tsumw = 0.0;   ///< sum of weights, in-range entries only
  double _tsumw2 = 0.0;  ///< sum of squared weights
  double _tsumwx = 0.0;  ///< sum of w*x
  double _tsumwx2 = 0.0; ///< sum of w*x*x
  double _tsumwy = 0.0;  ///< sum of w*y (2-D, profiles)
  double _tsumwy2 = 0.0; ///< sum of w*y*y
  double _tsumwxy = 0.0; ///< sum of w*x*y (2-D)
  double _maximum = -1111.0;
  double _minimum = -1111.0;
  std::vector<double> _sumw2; ///< ncells squared weights, or empty
  hist_drawing _drawing;
};

/// The cells of a histogram in their own type: what TH1C/S/I/F/D, TH2F/D and TProfile add to
/// their base.
template <typename Cell> class hist_cells : public hist_core {
public:
  const std::vector<Cell>& contents() const { return _contents; }
  double cell(std::size_t g) const override { return static_cast<double>(_contents[g]); }

protected:
  using hist_core::hist_core;
  void store_cell(std::size_t g, double v) override;
  void add_to_cell(std::size_t g, double w) override;
  void clear_cells() override;
  /// AddBinContent(bin): one more, a full integer cell stays full rather than wrap round.
  void add_one(std::size_t g);

  std::vector<Cell> _contents;
};

template <typename Cell> inline void hist_cells<Cell>::add_one(std::size_t g) {
  Cell& c = _contents[g];
  if constexpr (std::is_integral_v<Cell>) {
    if (c < std::numeric_limits<Cell>::max()) {
      ++c;
    }
  } else {
    c += Cell{1}; // in the cell's own precision
  }
}

/// A one-dimensional histogram, TH1C/S/I/F/D by its Cell type. Float cells add in float and
/// stop growing at 2^24, integer cells stop at their largest value, as in ROOT.
template <typename Cell> class th1 : public hist_cells<Cell> {
public:
  /// nbins equal bins on [xlow, xup); nbins below 1 is taken as 1.
  th1(const std::string& name, const std::string& title, int nbins, double xlow, double xup);
  /// nbins variable bins between nbins + 1 increasing edges.
  th1(const std::string& name, const std::string& title, int nbins, const double* edges);
  th1(const std::string& name, const std::string& title, int nbins, const float* edges);

  /// Adds one entry at x. Returns its bin, or -1 when it lands in the underflow or overflow cell
  /// (NaN lands in the overflow); those count in the entries but not in the sums.
  int fill(double x);
  /// Adds an entry of weight w; a weight other than 1 starts the squared weights.
  int fill(double x, double w);
  int find_bin(double x) const { return this->_x.find_bin(x); }

  /// What is written to the file.
  th1_layout layout() const;
  const root_class& cls() const;

private:
  /// The one way of booking: the axis made, the cells on it.
  th1(const std::string& name, const std::string& title, bin_axis x);
};

template <typename Cell> inline int th1<Cell>::fill(double x) {
  this->_entries += 1.0;
  const int bin = this->_x.find_bin(x);
  const auto g = static_cast<std::size_t>(bin);
  this->add_one(g);
  if (!this->_sumw2.empty()) {
    this->_sumw2[g] += 1.0;
  }
  if (bin == 0 || bin > this->_x.nbins) {
    return -1;
  }
  this->_tsumw += 1.0;
  this->_tsumw2 += 1.0;
  this->_tsumwx += x;
  this->_tsumwx2 += x * x;
  return bin;
}

template <typename Cell> inline int th1<Cell>::fill(double x, double w) {
  this->_entries += 1.0;
  const int bin = this->_x.find_bin(x);
  const auto g = static_cast<std::size_t>(bin);
  if (this->_sumw2.empty() && w != 1.0) {
    this->set_sumw2(); // before the cell changes: it copies the cells as they were
  }
  if (!this->_sumw2.empty()) {
    this->_sumw2[g] += w * w;
  }
  this->add_to_cell(g, w);
  if (bin == 0 || bin > this->_x.nbins) {
    return -1;
  }
  this->_tsumw += w;
  this->_tsumw2 += w * w;
  this->_tsumwx += w * x;
  this->_tsumwx2 += w * x * x;
  return bin;
}

inline int bin_axis::find_bin(double x) const {
  if (x < xmin) {
    return 0;
  }
  if (!(x < xmax)) {
    return nbins + 1;
  }
  if (edges.empty()) {
    // nbins*(x-xmin) first, then the division, truncated: the same rounding as ROOT's
    return 1 + static_cast<int>(static_cast<double>(nbins) * (x - xmin) / (xmax - xmin));
  }
  // the last edge <= x: its index is the bin's, less one
  std::size_t lo = 0;
  std::size_t hi = edges.size();
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (edges[mid] <= x) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 1 + static_cast<int>(lo);
}

/// A histogram of any cell type as a file stores it: TH1C, TH1S, TH1I, TH1F or TH1D, by its cells.
template <typename Cell> keyed_object th1x_object(const th1<Cell>& h) {
  return th1x_object(h.layout());
}

using th1c = th1<std::int8_t>;
using th1s = th1<std::int16_t>;
using th1i = th1<std::int32_t>;
using th1f = th1<float>;
using th1d = th1<double>;

extern template class hist_cells<std::int8_t>;
extern template class hist_cells<std::int16_t>;
extern template class hist_cells<std::int32_t>;
extern template class hist_cells<float>;
extern template class hist_cells<double>;
extern template class th1<std::int8_t>;
extern template class th1<std::int16_t>;
extern template class th1<std::int32_t>;
extern template class th1<float>;
extern template class th1<double>;

/// The StreamerInfo descriptions of TH1 and of one of TH1C/S/I/F/D.
class_desc describe_th1();
class_desc describe_th1x(const root_class& histogram);

} // namespace rootio
