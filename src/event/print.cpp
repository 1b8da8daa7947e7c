// The event dump: one row per particle with ptot and etot, then the TOTAL row.
#include "cevent.h"

#include <cmath>
#include <iomanip>
#include <iostream>

namespace {
// A width holds for one value only, so it is set before each.
void cell(std::ostream& out, float v) { out << std::setw(9) << static_cast<double>(v); }
// The square of a float in double, where it is exact.
double sq(float v) { return static_cast<double>(v) * static_cast<double>(v); }
} // namespace

int cevent::print() {
  std::ostream& out = std::cout;
  if (!_initialized) {
    out << "ERROR cevent::print:  event not (fully) initialized " << std::endl;
    return refused;
  }
  out << "\nDump von cevent + weitere Groessen: \n\n"
      << "particle"
      << "  px/GeV "
      << "  py/GeV "
      << "  pz/GeV "
      << " mass/GeV"
      << " ptot/GeV"
      << " etot/GeV"
      << "\n\n";
  const std::ios_base::fmtflags flags = out.flags();
  const std::streamsize precision = out.precision();
  out << std::fixed << std::setprecision(3);

  float sum_px = 0.0F;
  float sum_py = 0.0F;
  float sum_pz = 0.0F;
  float sum_e = 0.0F;
  for (int i = 1; i <= _ktotce; ++i) {
    const float px = _momentum[i][1];
    const float py = _momentum[i][2];
    const float pz = _momentum[i][3];
    const float m = _mass[i];
    // p² in double, rounded to float; both roots taken in double, rounded to float
    const auto p2 = static_cast<float>(sq(px) + sq(py) + sq(pz));
    const auto ptot = static_cast<float>(std::sqrt(static_cast<double>(p2)));
    const auto etot = static_cast<float>(std::sqrt(sq(m) + static_cast<double>(p2)));
    sum_px += px;
    sum_py += py;
    sum_pz += pz;
    sum_e += etot;
    out << std::setw(5) << i << "  ";
    for (const float v : {px, py, pz, m, ptot, etot}) {
      cell(out, v);
    }
    out << '\n';
  }
  // P from the unrounded sum of squares; M unguarded, so it can come out as not-a-number. That
  // NaN is negative on x86-64 and positive on arm64; it is shown as "-nan" on every machine.
  const auto p = static_cast<float>(std::sqrt(sq(sum_px) + sq(sum_py) + sq(sum_pz)));
  auto m = static_cast<float>(std::sqrt(sq(sum_e) - sq(p)));
  if (std::isnan(m)) {
    m = std::copysign(m, -1.0F);
  }
  out << "\n" << std::setw(7) << " TOTAL ";
  for (const float v : {sum_px, sum_py, sum_pz, m, p, sum_e}) {
    cell(out, v);
  }
  out << "\n\n";
  out.flags(flags);
  out.precision(precision);
  return done;
}
