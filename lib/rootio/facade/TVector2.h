// TVector2: a vector in the plane, and ROOT's helpers that bring an angle into range
// (Phi_mpi_pi, Phi_0_2pi), which TVector3 and TLorentzVector use for DeltaPhi. Header-only.
#pragma once

#include "RtypesCore.h"
#include "TMath.h"

#include <cstdio>
#include <limits>

class TVector2 {
public:
  TVector2() = default;
  TVector2(Double_t x0, Double_t y0) : fX(x0), fY(y0) {}

  Double_t X() const { return fX; }
  Double_t Y() const { return fY; }
  Double_t Px() const { return fX; }
  Double_t Py() const { return fY; }
  void Set(Double_t x0, Double_t y0) {
    fX = x0;
    fY = y0;
  }

  Double_t Mod2() const { return fX * fX + fY * fY; }
  Double_t Mod() const { return TMath::Sqrt(Mod2()); }
  /// The angle in [0, 2pi), unlike TVector3::Phi.
  Double_t Phi() const { return TMath::Pi() + TMath::ATan2(-fY, -fX); }
  Double_t DeltaPhi(const TVector2& v) const { return Phi_mpi_pi(v.Phi() - Phi()); }

  TVector2& operator+=(const TVector2& v) {
    fX += v.fX;
    fY += v.fY;
    return *this;
  }
  TVector2& operator-=(const TVector2& v) {
    fX -= v.fX;
    fY -= v.fY;
    return *this;
  }
  TVector2& operator*=(Double_t s) {
    fX *= s;
    fY *= s;
    return *this;
  }
  TVector2 operator-() const { return TVector2(-fX, -fY); }
  Bool_t operator==(const TVector2& v) const { return fX == v.fX && fY == v.fY; }
  Bool_t operator!=(const TVector2& v) const { return !(*this == v); }

  /// x brought into [-pi, pi) by whole turns.
  static Double_t Phi_mpi_pi(Double_t x) { return into_turn(x, -TMath::Pi(), "Phi_mpi_pi"); }
  /// x brought into [0, 2pi) by whole turns.
  static Double_t Phi_0_2pi(Double_t x) { return into_turn(x, 0.0, "Phi_0_2pi"); }

private:
  // ROOT steps a turn at a time, which never ends for an infinite or a huge x; here such an x
  // is first reduced by std::remainder, and an infinity gives NaN with the same error line as a
  // NaN. Within a thousand turns the steps are ROOT's, rounding included.
  static Double_t into_turn(Double_t x, Double_t low, const char* name) {
    if (!TMath::Finite(x)) {
      std::fprintf(stderr, "Error in <TVector2::%s>: function called with %s\n", name,
                   TMath::IsNaN(x) ? "NaN" : "an infinite angle");
      return std::numeric_limits<Double_t>::quiet_NaN();
    }
    if (TMath::Abs(x) > 1000.0 * TMath::TwoPi()) {
      x = std::remainder(x, TMath::TwoPi());
    }
    while (x >= low + TMath::TwoPi()) {
      x -= TMath::TwoPi();
    }
    while (x < low) {
      x += TMath::TwoPi();
    }
    return x;
  }

  Double_t fX = 0.0;
  Double_t fY = 0.0;
};

inline TVector2 operator+(const TVector2& a, const TVector2& b) {
  return TVector2(a.X() + b.X(), a.Y() + b.Y());
}
inline TVector2 operator-(const TVector2& a, const TVector2& b) {
  return TVector2(a.X() - b.X(), a.Y() - b.Y());
}
/// The dot product.
inline Double_t operator*(const TVector2& a, const TVector2& b) {
  return a.X() * b.X() + a.Y() * b.Y();
}
inline TVector2 operator*(const TVector2& v, Double_t s) { return TVector2(s * v.X(), s * v.Y()); }
inline TVector2 operator*(Double_t s, const TVector2& v) { return TVector2(s * v.X(), s * v.Y()); }
