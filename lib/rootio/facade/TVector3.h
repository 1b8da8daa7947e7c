// TVector3: a vector in space with ROOT's formulas and edge cases (Phi and Theta 0 for a zero
// vector, the pseudorapidity of a vector along the axis), header-only. Unlike ROOT's it is a
// plain value, not a TObject.
#pragma once

#include "RtypesCore.h"
#include "TMath.h"
#include "TVector2.h"

#include <cstdio>

class TVector3 {
public:
  TVector3() = default;
  TVector3(Double_t x, Double_t y, Double_t z) : fX(x), fY(y), fZ(z) {}
  explicit TVector3(const Double_t* v) : fX(v[0]), fY(v[1]), fZ(v[2]) {}
  explicit TVector3(const Float_t* v)
      : fX(static_cast<Double_t>(v[0])), fY(static_cast<Double_t>(v[1])),
        fZ(static_cast<Double_t>(v[2])) {}

  Double_t x() const { return fX; }
  Double_t y() const { return fY; }
  Double_t z() const { return fZ; }
  Double_t X() const { return fX; }
  Double_t Y() const { return fY; }
  Double_t Z() const { return fZ; }
  Double_t Px() const { return fX; }
  Double_t Py() const { return fY; }
  Double_t Pz() const { return fZ; }

  void SetX(Double_t x) { fX = x; }
  void SetY(Double_t y) { fY = y; }
  void SetZ(Double_t z) { fZ = z; }
  void SetXYZ(Double_t x, Double_t y, Double_t z) {
    fX = x;
    fY = y;
    fZ = z;
  }
  void GetXYZ(Double_t* carray) const {
    carray[0] = fX;
    carray[1] = fY;
    carray[2] = fZ;
  }
  /// A negative magnitude counts as its absolute value.
  void SetMagThetaPhi(Double_t mag, Double_t theta, Double_t phi) {
    const Double_t amag = TMath::Abs(mag);
    fX = amag * TMath::Sin(theta) * TMath::Cos(phi);
    fY = amag * TMath::Sin(theta) * TMath::Sin(phi);
    fZ = amag * TMath::Cos(theta);
  }
  void SetPtEtaPhi(Double_t pt, Double_t eta, Double_t phi) {
    const Double_t apt = TMath::Abs(pt);
    SetXYZ(apt * TMath::Cos(phi), apt * TMath::Sin(phi),
           apt / TMath::Tan(2.0 * TMath::ATan(TMath::Exp(-eta))));
  }
  void SetPtThetaPhi(Double_t pt, Double_t theta, Double_t phi) {
    const Double_t apt = TMath::Abs(pt);
    fX = apt * TMath::Cos(phi);
    fY = apt * TMath::Sin(phi);
    const Double_t tan_theta = TMath::Tan(theta);
    fZ = tan_theta != 0.0 ? apt / tan_theta : 0.0;
  }
  /// Stretches the vector to magnitude ma; a zero vector stays as it is, with a warning.
  void SetMag(Double_t ma) {
    const Double_t mag = Mag();
    if (mag == 0.0) {
      std::fputs("Warning in <TVector3::SetMag>: zero vector can't be stretched\n", stderr);
      return;
    }
    const Double_t factor = ma / mag;
    SetXYZ(fX * factor, fY * factor, fZ * factor);
  }

  Double_t Mag2() const { return fX * fX + fY * fY + fZ * fZ; }
  Double_t Mag() const { return TMath::Sqrt(Mag2()); }
  Double_t Perp2() const { return fX * fX + fY * fY; }
  Double_t Perp() const { return TMath::Sqrt(Perp2()); }
  Double_t Pt() const { return Perp(); }
  /// The square of the component perpendicular to p; 0 at least.
  Double_t Perp2(const TVector3& p) const {
    const Double_t tot = p.Mag2();
    const Double_t ss = Dot(p);
    Double_t per = Mag2();
    if (tot > 0.0) {
      per -= ss * ss / tot;
    }
    return per < 0.0 ? 0.0 : per;
  }
  Double_t Perp(const TVector3& p) const { return TMath::Sqrt(Perp2(p)); }
  Double_t Pt(const TVector3& p) const { return Perp(p); }

  /// Azimuth in [-pi, pi]; 0 on the z axis.
  Double_t Phi() const { return fX == 0.0 && fY == 0.0 ? 0.0 : TMath::ATan2(fY, fX); }
  /// Polar angle in [0, pi]; 0 for the zero vector.
  Double_t Theta() const {
    return fX == 0.0 && fY == 0.0 && fZ == 0.0 ? 0.0 : TMath::ATan2(Perp(), fZ);
  }
  /// 1 for the zero vector.
  Double_t CosTheta() const {
    const Double_t ptot = Mag();
    return ptot == 0.0 ? 1.0 : fZ / ptot;
  }
  /// -ln tan(theta/2). Along the z axis (pt = 0) ROOT's answer is ±10e10 (that is, 1e11) with a
  /// warning on standard error, and 0 for the zero vector.
  Double_t PseudoRapidity() const {
    const Double_t cos_theta = CosTheta();
    if (cos_theta * cos_theta < 1.0) {
      return -0.5 * TMath::Log((1.0 - cos_theta) / (1.0 + cos_theta));
    }
    if (fZ == 0.0) {
      return 0.0;
    }
    std::fputs("Warning in <TVector3::PseudoRapidity>: transvers momentum = 0! return +/- 10e10\n",
               stderr);
    return fZ > 0.0 ? 10e10 : -10e10;
  }
  Double_t Eta() const { return PseudoRapidity(); }

  /// The vector scaled to length 1; the zero vector stays zero.
  TVector3 Unit() const {
    const Double_t tot2 = Mag2();
    const Double_t tot = tot2 > 0.0 ? 1.0 / TMath::Sqrt(tot2) : 1.0;
    return TVector3(fX * tot, fY * tot, fZ * tot);
  }
  Double_t Dot(const TVector3& p) const { return fX * p.fX + fY * p.fY + fZ * p.fZ; }
  TVector3 Cross(const TVector3& p) const {
    return TVector3(fY * p.fZ - p.fY * fZ, fZ * p.fX - p.fZ * fX, fX * p.fY - p.fX * fY);
  }
  /// The angle to q in [0, pi]; 0 when either vector is zero.
  Double_t Angle(const TVector3& q) const {
    const Double_t ptot2 = Mag2() * q.Mag2();
    if (ptot2 <= 0.0) {
      return 0.0;
    }
    Double_t arg = Dot(q) / TMath::Sqrt(ptot2);
    if (arg > 1.0) {
      arg = 1.0;
    }
    if (arg < -1.0) {
      arg = -1.0;
    }
    return TMath::ACos(arg);
  }
  Double_t DeltaPhi(const TVector3& v) const { return TVector2::Phi_mpi_pi(Phi() - v.Phi()); }
  Double_t DeltaR(const TVector3& v) const {
    const Double_t deta = Eta() - v.Eta();
    const Double_t dphi = TVector2::Phi_mpi_pi(Phi() - v.Phi());
    return TMath::Sqrt(deta * deta + dphi * dphi);
  }
  /// The same as DeltaR.
  Double_t DrEtaPhi(const TVector3& v) const { return DeltaR(v); }
  TVector2 EtaPhiVector() const { return TVector2(Eta(), Phi()); }
  TVector2 XYvector() const { return TVector2(fX, fY); }

  void RotateX(Double_t angle) {
    const Double_t s = TMath::Sin(angle);
    const Double_t c = TMath::Cos(angle);
    const Double_t yy = fY;
    fY = c * yy - s * fZ;
    fZ = s * yy + c * fZ;
  }
  void RotateY(Double_t angle) {
    const Double_t s = TMath::Sin(angle);
    const Double_t c = TMath::Cos(angle);
    const Double_t zz = fZ;
    fZ = c * zz - s * fX;
    fX = s * zz + c * fX;
  }
  void RotateZ(Double_t angle) {
    const Double_t s = TMath::Sin(angle);
    const Double_t c = TMath::Cos(angle);
    const Double_t xx = fX;
    fX = c * xx - s * fY;
    fY = s * xx + c * fY;
  }

  TVector3& operator+=(const TVector3& p) {
    fX += p.fX;
    fY += p.fY;
    fZ += p.fZ;
    return *this;
  }
  TVector3& operator-=(const TVector3& p) {
    fX -= p.fX;
    fY -= p.fY;
    fZ -= p.fZ;
    return *this;
  }
  TVector3& operator*=(Double_t a) {
    fX *= a;
    fY *= a;
    fZ *= a;
    return *this;
  }
  TVector3 operator-() const { return TVector3(-fX, -fY, -fZ); }
  Bool_t operator==(const TVector3& v) const { return fX == v.fX && fY == v.fY && fZ == v.fZ; }
  Bool_t operator!=(const TVector3& v) const { return !(*this == v); }

private:
  Double_t fX = 0.0;
  Double_t fY = 0.0;
  Double_t fZ = 0.0;
};

inline TVector3 operator+(const TVector3& a, const TVector3& b) {
  return TVector3(a.X() + b.X(), a.Y() + b.Y(), a.Z() + b.Z());
}
inline TVector3 operator-(const TVector3& a, const TVector3& b) {
  return TVector3(a.X() - b.X(), a.Y() - b.Y(), a.Z() - b.Z());
}
/// The dot product.
inline Double_t operator*(const TVector3& a, const TVector3& b) { return a.Dot(b); }
inline TVector3 operator*(const TVector3& p, Double_t a) {
  return TVector3(a * p.X(), a * p.Y(), a * p.Z());
}
inline TVector3 operator*(Double_t a, const TVector3& p) {
  return TVector3(a * p.X(), a * p.Y(), a * p.Z());
}
