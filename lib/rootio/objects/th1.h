// The histograms, one model for every class: TH1C/S/I/F/D, TH2C/S/I/F/D and TProfile. The class
// table (hist_classes) has one row a class: its name, dimension, cell type, TArray base and
// whether it is a profile; booking, reading, writing, the StreamerInfo description, the
// registry's rows and the facade's factory all come from it. The model (histogram) holds every
// member a file stores for any of them: the TH1 block, the TH2 and profile parts, and the cells
// in their own type. Each class is written, read and described by its row in hist_io.h; what is
// computed from the model (fill, statistics, Add, Merge, Scale) is the operations layer's
// (hist_ops.h).
#pragma once

#include "buffer.h"
#include "classes.h"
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

/// One histogram class: a row of the class table.
struct hist_class {
  root_class cls;   ///< name, version and checksum
  int dimension;    ///< 1 or 2
  cell cells;       ///< the type of the cells
  root_class array; ///< the TArray base that holds them
  bool profile;     ///< TProfile: a TH1D whose cells are sums of w*y
  root_class base;  ///< the class it derives from besides the array: TH1, TH2 (TProfile: TH1D)
};

/// Every histogram class, one row a class.
const std::vector<hist_class>& hist_classes();
/// The row of a class name, or nullptr.
const hist_class* find_hist_class(const std::string& name);
/// The row of the 1-D or 2-D class of that cell type (not the profile), or nullptr.
const hist_class* hist_class_of(int dimension, cell c);

/// The cells of a histogram, underflow first. Their type decides the class within its family.
using th1_cells = std::variant<std::vector<std::int8_t>, std::vector<std::int16_t>,
                               std::vector<std::int32_t>, std::vector<float>, std::vector<double>>;
/// The alternative of th1_cells that holds cells of type c (TArrayL64's read as doubles).
std::size_t cells_index(cell c);
/// The cell type of a C++ cell type (std::int8_t, std::int16_t, std::int32_t, float, double).
template <typename T> constexpr cell cell_of() {
  if constexpr (std::is_same_v<T, std::int8_t>) {
    return cell::c8;
  } else if constexpr (std::is_same_v<T, std::int16_t>) {
    return cell::s16;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return cell::i32;
  } else if constexpr (std::is_same_v<T, float>) {
    return cell::f32;
  } else {
    static_assert(std::is_same_v<T, double>, "cells are int8, int16, int32, float or double");
    return cell::f64;
  }
}

/// v stored in a cell of type T: integer cells truncate toward zero and hold at their range
/// (NaN as 0) rather than overflow; float cells round to float.
template <typename T> inline T to_cell(double v) {
  if constexpr (std::is_integral_v<T>) {
    if (!(v == v)) {
      return T{0};
    }
    constexpr auto top = static_cast<double>(std::numeric_limits<T>::max());
    constexpr auto bottom = static_cast<double>(std::numeric_limits<T>::lowest());
    return static_cast<T>(v > top ? top : (v < bottom ? bottom : v));
  } else {
    return static_cast<T>(v);
  }
}

/// The cells of a histogram, kept in the type of the class's TArray (a TH1F's floats stay
/// floats) and given out as doubles.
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

/// A histogram of any class, with every member a file stores. Booked, it has ROOT's defaults for
/// a histogram made by new; read, what the file holds (the versions read beside).
struct histogram {
  const hist_class* kind = nullptr; ///< its row of the class table
  std::string class_name;           ///< TH1C, TH1S, TH1I, TH1F, TH1D, TH2F, TH2D, TProfile ...
  std::int16_t class_version = 0;   ///< version of that class read (0: booked here)
  std::int16_t th1_version = 0;     ///< of the TH1 base read
  std::int16_t th2_version = 0;     ///< of the TH2 base read (2-D classes), else 0
  std::int16_t th3_version = 0;     ///< of the TH3 base read (TProfile3D), else 0
  // TNamed, TAttLine, TAttFill, TAttMarker
  std::string name;
  std::string title;
  std::uint32_t bits = on_heap | bit_must_cleanup; ///< the histogram's fBits
  std::int16_t line_color = 602, line_style = 1, line_width = 1;
  std::int16_t fill_color = 0, fill_style = 1001;
  std::int16_t marker_color = 1, marker_style = 1;
  float marker_size = 1.0F;
  // TH1
  std::int32_t ncells = 0; ///< fNcells as read (the writer takes the cells' count)
  axis_model xaxis = axis_model::equal("xaxis", 1, 0.0, 1.0);
  axis_model yaxis = axis_model::equal("yaxis", 1, 0.0, 1.0);
  axis_model zaxis = axis_model::equal("zaxis", 1, 0.0, 1.0);
  std::int16_t bar_offset = 0, bar_width = 1000;
  double entries = 0.0; ///< fEntries
  double tsumw = 0.0;   ///< fTsumw: sum of weights, in-range entries only
  double tsumw2 = 0.0;  ///< fTsumw2: sum of squared weights
  double tsumwx = 0.0;  ///< fTsumwx: sum of weight * x
  double tsumwx2 = 0.0; ///< fTsumwx2: sum of weight * x * x
  double maximum = -1111.0;
  double minimum = -1111.0;
  double norm_factor = 0.0;
  std::vector<double> contour;
  std::vector<double> sumw2; ///< fSumw2: ncells sums of squared weights, or empty
  std::string option;
  std::int32_t nfunctions = 0; ///< entries of fFunctions (fits, statistics boxes)
  std::uint32_t functions_bits = on_heap | bit_use_rwlock; ///< of the fFunctions list written
  std::vector<tf1_model> functions;  ///< fFunctions' TF1 entries: the fitted functions, TF1 v9
  std::vector<double> buffer;        ///< fBuffer: [0] = entries still buffered, then (w, x) pairs
  std::int32_t bin_stat_err_opt = 0; ///< 0 kNormal, 1 kPoisson, 2 kPoisson2
  std::int32_t stat_overflows = 2;   ///< 0 kIgnore, 1 kConsider, 2 kNeutral (v7 and older)
  /// The cells in the class's type. 1-D: [0] underflow, [1..nbins], [nbins+1] overflow;
  /// 2-D: cell ix + (nx + 2) * iy; profiles: the sums of w*y (their fSumw2: of w*y*y).
  cell_array contents;
  // TH2 (and the y sums of TProfile)
  double scalefactor = 1.0; ///< fScalefactor (2-D)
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

  /// The row and its name; the cells emptied into that row's type.
  void set_class(const hist_class& row);
  /// 3 for TProfile3D, 2 for the TH2 classes and TProfile2D, else 1.
  int dimension() const {
    return kind != nullptr ? kind->dimension : th3_version != 0 ? 3 : th2_version != 0 ? 2 : 1;
  }
  /// TProfile, TProfile2D, TProfile3D: contents are sums of w*value, and the bin's content the
  /// mean.
  bool is_profile() const {
    return kind != nullptr ? kind->profile : class_name.rfind("TProfile", 0) == 0;
  }
  std::int32_t nbins() const { return xaxis.nbins; }
  /// The global bin of (ix, iy), ix + (nx + 2) * iy.
  std::int32_t bin(std::int32_t ix, std::int32_t iy) const { return ix + (nbins() + 2) * iy; }
  /// The bin's content as ROOT's GetBinContent gives it (a profile: the mean of y); a bin outside
  /// is taken as the nearest flow bin (a profile's gives 0).
  double content(std::int32_t bin) const;
  /// As ROOT's GetBinError: sqrt(fSumw2[bin]) when fSumw2 is filled, else sqrt(|content|); a
  /// profile's by its error mode.
  double error(std::int32_t bin) const;
  /// Entries still in fBuffer (not yet in the bins), 0 for ordinary histograms.
  std::int32_t buffered_entries() const;
  double underflow() const { return content(0); }
  double overflow() const { return content(nbins() + 1); }
};

/// The error of a bin of a profile (TProfileHelper's rules): cells Σw·y (h), Σw·y² (e), Σw (w)
/// and Σw² (w2, negative when not kept), by error mode 0 "", 1 "s", 2 "i", 3 "g".
double profile_bin_error(double h, double e, double w, double w2, std::int32_t mode);

/// The TH1 block (framed, TH1 v8) of any histogram class.
void write_th1_block(wbuffer& out, const histogram& h);
/// TH1C/S/I/F/D: the TH1 block, then the cells as the TArray base, framed in the class's version.
void write_th1x(wbuffer& out, const histogram& h);
/// The classes a reader needs described for a class of the table: the class, its bases and
/// members, and the list classes behind the axis label pointers, in the order they are listed.
std::vector<std::string> histogram_classes(const hist_class& row);

// The parts the family shares, for the readers of th1.cpp, th2.cpp and tprofile.cpp: the TH1
// block read by hand (versions 5 to 8) or through the file's description, the members the
// description decoder gave, cells read in their own type, and the checks a 1-D and a 2-D
// histogram must pass before their cells are indexed.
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
void read_th1_object(rbuffer& in, const hist_class& row, const streamer_list* infos,
                     histogram& out);

/// TH1's kNoStats bit of fBits: SetStats(kFALSE), no statistics box when drawn.
constexpr std::uint32_t bit_no_stats = 0x00000200;

/// The StreamerInfo descriptions of TH1 and of a 1-D or 2-D class of the table: its TH1 or TH2
/// base and the TArray of its cells.
class_desc describe_th1();
class_desc describe_th1x(const hist_class& row);

} // namespace rootio
