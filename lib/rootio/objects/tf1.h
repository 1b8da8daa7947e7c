// TF1, a function of x with parameters, as a file stores it: TF1 version 9 (the layout ROOT 6
// wrote first and still reads), its parameters in a TF1Parameters (names and values), and the
// function's values at fNpx + 1 points of its range in fSave, from which ROOT, JSROOT and uproot
// draw a function they cannot compile. The formula, when there is one, is the title, as in
// ROOT.
#pragma once

#include "buffer.h"
#include "classes.h"
#include "streamer_info.h"
#include "tatt.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

/// TF1 v9: the members in streamer order (the pointers as what they point to).
struct tf1_model {
  std::string name;
  std::string title;                       ///< the formula, or the name for a compiled function
  std::uint32_t bits = 0x03000000 | 0x400; ///< on the heap, kNotGlobal
  att_line line{2, 1, 2};                  ///< ROOT's fitted functions: red, width 2
  att_fill fill{0, 0};
  att_marker marker;
  double xmin = 0.0, xmax = 1.0;
  std::int32_t npar = 0;
  std::int32_t ndim = 1;
  std::int32_t npx = 100;
  std::int32_t type = 1; ///< 0 formula, 1 compiled function (values from fSave when read)
  std::int32_t npfits = 0;
  std::int32_t ndf = 0;
  double chisquare = 0.0;
  double minimum = -1111.0, maximum = -1111.0;
  std::vector<double> par_errors, par_min, par_max;
  std::vector<double> save; ///< fNpx + 1 values over [xmin, xmax], then xmin, xmax
  bool normalized = false;
  double norm_integral = 0.0;
  // fFormula: written null; fParams, a TF1Parameters:
  std::vector<double> parameters;
  std::vector<std::string> par_names;
};

/// kNotDraw: a histogram's function that is not drawn (Fit option "0").
constexpr std::uint32_t tf1_not_draw = 0x200;

/// TF1 v9, framed, from its first byte count.
void write_tf1(wbuffer& out, const tf1_model& f);
/// A TF1 as this library writes it (version 9); fails the buffer on any other version, with the
/// class named.
tf1_model read_tf1(rbuffer& in);
/// The classes a reader needs described to decode a TF1.
std::vector<std::string> tf1_classes();

class_desc describe_tf1();
class_desc describe_tf1parameters();

/// The function's value at x from its saved points, linear between them; 0 outside.
double tf1_saved_value(const tf1_model& f, double x);

} // namespace rootio
