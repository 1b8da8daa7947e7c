// Serialisation of the ROOT classes a histogram file holds, one function per class layout, in the
// class versions of classes.h.
#pragma once

#include "classes.h"
#include "keyed_object.h"
#include "wbuffer.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rootio {

// TObject::fBits as ROOT up to 6.28 writes them, as they are in memory: kNotDeleted on every
// object, and kIsOnHeap on those made with new. ROOT before 6.30 reads them back unchanged, so an
// object stored without kNotDeleted would look already deleted to it; ROOT 6.30 and later, uproot
// and JSROOT read either form.
constexpr std::uint32_t bit_is_on_heap = 0x01000000;
constexpr std::uint32_t bit_not_deleted = 0x02000000;
constexpr std::uint32_t on_stack = bit_not_deleted;                 ///< a live object on the stack
constexpr std::uint32_t on_heap = bit_is_on_heap | bit_not_deleted; ///< a live object made by new
constexpr std::uint32_t bit_must_cleanup = 0x00000008; ///< object registered in a directory
constexpr std::uint32_t bit_use_rwlock = 0x00010000;   ///< a histogram's function list
constexpr std::uint32_t bit_is_compiled = 0x00010000;  ///< a TStreamerInfo

/// TObject: version 1 (no byte count), fUniqueID 0, fBits.
void write_tobject(wbuffer& out, std::uint32_t bits);
/// TNamed: framed TObject, fName, fTitle.
void write_tnamed(wbuffer& out, const std::string& name, const std::string& title,
                  std::uint32_t bits);
/// TArrayC, TArrayS, TArrayI, TArrayF and TArrayD: the count and the values, unframed.
void write_array(wbuffer& out, const std::vector<std::int8_t>& values);
void write_array(wbuffer& out, const std::vector<std::int16_t>& values);
void write_array(wbuffer& out, const std::vector<std::int32_t>& values);
void write_array(wbuffer& out, const std::vector<float>& values);
void write_array(wbuffer& out, const std::vector<double>& values);
/// A TList without entries.
void write_empty_tlist(wbuffer& out, std::uint32_t bits);

struct att_line {
  std::int16_t color = 602; // kBlue+2
  std::int16_t style = 1;
  std::int16_t width = 1;
};
struct att_fill {
  std::int16_t color = 0;
  std::int16_t style = 1001;
};
struct att_marker {
  std::int16_t color = 1;
  std::int16_t style = 1;
  float size = 1.0F;
};
/// TAttAxis with the values of ROOT's default style.
struct att_axis {
  std::int32_t ndivisions = 510;
  std::int16_t axis_color = 1;
  std::int16_t label_color = 1;
  std::int16_t label_font = 42;
  float label_offset = 0.005F;
  float label_size = 0.035F;
  float tick_length = 0.03F;
  float title_offset = 1.0F;
  float title_size = 0.035F;
  std::int16_t title_color = 1;
  std::int16_t title_font = 42;
};

void write_att_line(wbuffer& out, const att_line& a);
void write_att_fill(wbuffer& out, const att_fill& a);
void write_att_marker(wbuffer& out, const att_marker& a);
void write_att_axis(wbuffer& out, const att_axis& a);

/// TAxis with equal-width bins.
struct axis_layout {
  std::string name;
  std::string title;
  att_axis att;
  std::int32_t nbins = 1;
  double xmin = 0.0;
  double xmax = 1.0;
  std::uint32_t bits = on_heap; ///< the histogram's axes live where it does
};
void write_taxis(wbuffer& out, const axis_layout& a);

/// The cells of a one-dimensional histogram, underflow first. Their type decides the class:
/// TH1C, TH1S, TH1I, TH1F or TH1D, which differ only in their TArray base.
using th1_cells = std::variant<std::vector<std::int8_t>, std::vector<std::int16_t>,
                               std::vector<std::int32_t>, std::vector<float>, std::vector<double>>;

/// Everything a TH1C/S/I/F/D carries on disk, for a histogram made by new as the program makes
/// them.
struct th1_layout {
  std::string name;
  std::string title;
  std::uint32_t bits = on_heap | bit_must_cleanup;
  att_line line;
  att_fill fill;
  att_marker marker;
  axis_layout xaxis{"xaxis", "", {}, 1, 0.0, 1.0, on_heap};
  axis_layout yaxis{"yaxis", "", {}, 1, 0.0, 1.0, on_heap};
  axis_layout zaxis{"zaxis", "", {}, 1, 0.0, 1.0, on_heap};
  std::int16_t bar_offset = 0;
  std::int16_t bar_width = 1000;
  double entries = 0.0;
  double tsumw = 0.0;
  double tsumw2 = 0.0;
  double tsumwx = 0.0;
  double tsumwx2 = 0.0;
  double maximum = -1111.0;
  double minimum = -1111.0;
  double norm_factor = 0.0;
  std::vector<double> sumw2; ///< empty unless weights are tracked
  std::uint32_t functions_bits = on_heap | bit_use_rwlock;
  std::int32_t bin_stat_err_opt = 0; ///< kNormal
  std::int32_t stat_overflows = 2;   ///< kNeutral
  th1_cells contents;                ///< nbins + 2 cells
};
/// The histogram's class, by the type of its cells.
const root_class& th1_class_of(const th1_layout& h);
/// TH1C/S/I/F/D: the TH1 block, then the bin contents as the TArray base.
void write_th1x(wbuffer& out, const th1_layout& h);
/// The classes a reader needs described to decode a histogram of this class: the class, its
/// bases and members, and the list classes behind the axis label pointers, in the order they are
/// listed.
std::vector<std::string> th1x_classes(const root_class& histogram);
/// A histogram as a file stores it, under its name and title.
keyed_object th1x_object(th1_layout h);

} // namespace rootio
