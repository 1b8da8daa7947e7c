// TMath: ROOT's constants, the elementary functions with its guards (ATan2 on the axes,
// ASin/ACos clamped outside [-1, 1]) and the statistical functions of the fits, header-only.
#pragma once

#include "RtypesCore.h"
#include "stat_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TMath {

// Constants, as ROOT gives them: functions, usable in constant expressions.
constexpr Double_t Pi() { return 3.14159265358979323846; }
constexpr Double_t TwoPi() { return 2.0 * Pi(); }
constexpr Double_t PiOver2() { return Pi() / 2.0; }
constexpr Double_t PiOver4() { return Pi() / 4.0; }
constexpr Double_t InvPi() { return 1.0 / Pi(); }
constexpr Double_t RadToDeg() { return 180.0 / Pi(); }
constexpr Double_t DegToRad() { return Pi() / 180.0; }
constexpr Double_t Sqrt2() { return 1.4142135623730950488016887242097; }
constexpr Double_t E() { return 2.71828182845904523536; }
constexpr Double_t Ln10() { return 2.30258509299404568402; }
constexpr Double_t C() { return 2.99792458e8; }   ///< speed of light, m s^-1
constexpr Double_t Ccgs() { return 100.0 * C(); } ///< speed of light, cm s^-1

inline Double_t Sqrt(Double_t x) { return std::sqrt(x); }
inline Double_t Exp(Double_t x) { return std::exp(x); }
inline Double_t Log(Double_t x) { return std::log(x); }
inline Double_t Log10(Double_t x) { return std::log10(x); }
inline Double_t Log2(Double_t x) { return std::log2(x); }
inline Double_t Power(Double_t x, Double_t y) { return std::pow(x, y); }
inline Double_t Power(Double_t x, Int_t y) { return std::pow(x, y); }
inline Double_t Sq(Double_t x) { return x * x; }
inline Double_t Hypot(Double_t x, Double_t y) { return std::hypot(x, y); }
inline Double_t Floor(Double_t x) { return std::floor(x); }
inline Double_t Ceil(Double_t x) { return std::ceil(x); }
inline Bool_t IsNaN(Double_t x) { return std::isnan(x); }
inline Bool_t Finite(Double_t x) { return std::isfinite(x); }

inline Double_t Sin(Double_t x) { return std::sin(x); }
inline Double_t Cos(Double_t x) { return std::cos(x); }
inline Double_t Tan(Double_t x) { return std::tan(x); }
inline Double_t SinH(Double_t x) { return std::sinh(x); }
inline Double_t CosH(Double_t x) { return std::cosh(x); }
inline Double_t TanH(Double_t x) { return std::tanh(x); }
inline Double_t ATan(Double_t x) { return std::atan(x); }
// Outside [-1, 1] the angle of the nearest end, where the C library gives NaN.
inline Double_t ASin(Double_t x) {
  if (x < -1.0) {
    return -PiOver2();
  }
  if (x > 1.0) {
    return PiOver2();
  }
  return std::asin(x);
}
inline Double_t ACos(Double_t x) {
  if (x < -1.0) {
    return Pi();
  }
  if (x > 1.0) {
    return 0.0;
  }
  return std::acos(x);
}
// On the y axis ±pi/2 and at the origin 0, whatever the signs of the zeros.
inline Double_t ATan2(Double_t y, Double_t x) {
  if (x != 0.0) {
    return std::atan2(y, x);
  }
  if (y == 0.0) {
    return 0.0;
  }
  return y > 0.0 ? PiOver2() : -PiOver2();
}

inline Int_t Abs(Int_t d) { return d >= 0 ? d : -d; }
inline long Abs(long d) { return d >= 0 ? d : -d; }
inline long long Abs(long long d) { return d >= 0 ? d : -d; }
inline Float_t Abs(Float_t d) { return std::fabs(d); }
inline Double_t Abs(Double_t d) { return std::fabs(d); }

// Min and Max for each type, as ROOT has them: mixed types do not pick one silently.
#define Q7_TMATH_MIN_MAX(T)                                                                        \
  inline T Min(T a, T b) { return a <= b ? a : b; }                                                \
  inline T Max(T a, T b) { return a >= b ? a : b; }
Q7_TMATH_MIN_MAX(Int_t)
Q7_TMATH_MIN_MAX(UInt_t)
Q7_TMATH_MIN_MAX(long)
Q7_TMATH_MIN_MAX(unsigned long)
Q7_TMATH_MIN_MAX(long long)
Q7_TMATH_MIN_MAX(unsigned long long)
Q7_TMATH_MIN_MAX(Float_t)
Q7_TMATH_MIN_MAX(Double_t)
#undef Q7_TMATH_MIN_MAX

// |a| with the sign of b; a negative zero for b counts as negative.
template <typename T1, typename T2> inline T1 Sign(T1 a, T2 b) {
  return std::signbit(b) ? -std::abs(a) : std::abs(a);
}
inline Float_t Sign(Float_t a, Float_t b) { return std::copysign(a, b); }
inline Double_t Sign(Double_t a, Double_t b) { return std::copysign(a, b); }

// For the histogram calls: rounding, comparisons and searches as ROOT has them.

/// The nearest integer; halves away from an even neighbour as ROOT does: x + 0.5 truncated, and
/// one less when that is odd and x + 0.5 was whole.
template <typename T> inline Int_t Nint(T x) {
  int i;
  if (x >= 0) {
    i = static_cast<int>(x + 0.5);
    if ((i & 1) != 0 && x + 0.5 == static_cast<T>(i)) {
      i--;
    }
  } else {
    i = static_cast<int>(x - 0.5);
    if ((i & 1) != 0 && x - 0.5 == static_cast<T>(i)) {
      i++;
    }
  }
  return i;
}
inline Bool_t AreEqualAbs(Double_t af, Double_t bf, Double_t epsilon) {
  return std::fabs(af - bf) < epsilon ||
         std::fabs(af - bf) < std::numeric_limits<Double_t>::min(); // both 0 or denormal
}
inline Bool_t AreEqualRel(Double_t af, Double_t bf, Double_t relPrec) {
  return std::fabs(af - bf) <= 0.5 * relPrec * (std::fabs(af) + std::fabs(bf)) ||
         std::fabs(af - bf) < std::numeric_limits<Double_t>::min();
}
/// The index of the last element <= value in the sorted array, -1 when all are above.
template <typename T> inline Long64_t BinarySearch(Long64_t n, const T* array, T value) {
  const T* pind = std::lower_bound(array, array + n, value);
  if (pind != array + n && *pind == value) {
    return pind - array;
  }
  return pind - array - 1;
}
inline Double_t QuietNaN() { return std::numeric_limits<Double_t>::quiet_NaN(); }
inline Double_t Infinity() { return std::numeric_limits<Double_t>::infinity(); }
inline Bool_t IsInf(Double_t x) { return std::isinf(x); }
inline Bool_t Even(Long_t a) { return !(a & 1); }
inline Bool_t Odd(Long_t a) { return (a & 1) != 0; }
// The statistical functions, with ROOT's definitions (fit/stat_math.h).
/// exp(-0.5 ((x - mean) / sigma)^2), divided by sqrt(2 pi) sigma when norm.
inline Double_t Gaus(Double_t x, Double_t mean = 0, Double_t sigma = 1, Bool_t norm = kFALSE) {
  return rootio::gaus(x, mean, sigma, norm);
}
/// The Breit-Wigner density of full width gamma (normalized to 1).
inline Double_t BreitWigner(Double_t x, Double_t mean = 0, Double_t gamma = 1) {
  return rootio::breit_wigner(x, mean, gamma);
}
/// The Landau density (CERNLIB's DENLAN) at (x - mpv) / sigma, over sigma when norm.
inline Double_t Landau(Double_t x, Double_t mpv = 0, Double_t sigma = 1, Bool_t norm = kFALSE) {
  return rootio::landau(x, mpv, sigma, norm);
}
/// par^x e^-par / Gamma(x + 1), for real x.
inline Double_t Poisson(Double_t x, Double_t par) { return rootio::poisson(x, par); }
/// The probability that a chi2 of ndf degrees of freedom is at least chi2.
inline Double_t Prob(Double_t chi2, Int_t ndf) { return rootio::chi2_prob(chi2, ndf); }
inline Double_t Erf(Double_t x) { return std::erf(x); }
inline Double_t Erfc(Double_t x) { return std::erfc(x); }
/// The standard normal distribution function.
inline Double_t Freq(Double_t x) { return rootio::freq(x); }

} // namespace TMath
