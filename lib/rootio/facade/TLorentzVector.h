// TLorentzVector: a four-vector (x, y, z, t) or (px, py, pz, E) with ROOT's formulas: metric
// (+ - - -), M() = -sqrt(-M2) for a space-like vector, boosts and their vector. Header-only;
// unlike ROOT's it is a plain value, not a TObject.
#pragma once

#include "RtypesCore.h"
#include "TMath.h"
#include "TVector2.h"
#include "TVector3.h"

#include <cmath>

class TLorentzVector {
public:
  TLorentzVector(Double_t x = 0.0, Double_t y = 0.0, Double_t z = 0.0, Double_t t = 0.0)
      : fP(x, y, z), fE(t) {}
  TLorentzVector(const TVector3& vector3, Double_t t) : fP(vector3), fE(t) {}
  explicit TLorentzVector(const Double_t* carray) : fP(carray), fE(carray[3]) {}
  explicit TLorentzVector(const Float_t* carray)
      : fP(carray), fE(static_cast<Double_t>(carray[3])) {}

  Double_t X() const { return fP.X(); }
  Double_t Y() const { return fP.Y(); }
  Double_t Z() const { return fP.Z(); }
  Double_t T() const { return fE; }
  Double_t Px() const { return fP.X(); }
  Double_t Py() const { return fP.Y(); }
  Double_t Pz() const { return fP.Z(); }
  Double_t P() const { return fP.Mag(); }
  Double_t E() const { return fE; }
  Double_t Energy() const { return fE; }
  TVector3 Vect() const { return fP; }

  void SetX(Double_t a) { fP.SetX(a); }
  void SetY(Double_t a) { fP.SetY(a); }
  void SetZ(Double_t a) { fP.SetZ(a); }
  void SetT(Double_t a) { fE = a; }
  void SetPx(Double_t a) { SetX(a); }
  void SetPy(Double_t a) { SetY(a); }
  void SetPz(Double_t a) { SetZ(a); }
  void SetE(Double_t a) { SetT(a); }
  void SetVect(const TVector3& p) { fP = p; }
  void SetXYZT(Double_t x, Double_t y, Double_t z, Double_t t) {
    fP.SetXYZ(x, y, z);
    SetT(t);
  }
  void SetPxPyPzE(Double_t px, Double_t py, Double_t pz, Double_t e) { SetXYZT(px, py, pz, e); }
  /// E = sqrt(p² + m²). A negative m gives E = sqrt(max(p² - m², 0)), so that M() is -|m|
  /// where p > |m|.
  void SetXYZM(Double_t x, Double_t y, Double_t z, Double_t m) {
    if (m >= 0.0) {
      SetXYZT(x, y, z, TMath::Sqrt(x * x + y * y + z * z + m * m));
    } else {
      SetXYZT(x, y, z, TMath::Sqrt(TMath::Max(x * x + y * y + z * z - m * m, 0.0)));
    }
  }
  void SetVectM(const TVector3& spatial, Double_t mass) {
    SetXYZM(spatial.Px(), spatial.Py(), spatial.Pz(), mass);
  }
  /// A negative pt counts as its absolute value.
  void SetPtEtaPhiM(Double_t pt, Double_t eta, Double_t phi, Double_t m) {
    pt = TMath::Abs(pt);
    SetXYZM(pt * TMath::Cos(phi), pt * TMath::Sin(phi), pt * std::sinh(eta), m);
  }
  void SetPtEtaPhiE(Double_t pt, Double_t eta, Double_t phi, Double_t e) {
    pt = TMath::Abs(pt);
    SetXYZT(pt * TMath::Cos(phi), pt * TMath::Sin(phi), pt * std::sinh(eta), e);
  }

  Double_t Perp2() const { return fP.Perp2(); }
  Double_t Perp() const { return fP.Perp(); }
  Double_t Pt() const { return Perp(); }
  Double_t Perp(const TVector3& v) const { return fP.Perp(v); }
  Double_t Pt(const TVector3& v) const { return Perp(v); }
  Double_t Phi() const { return fP.Phi(); }
  Double_t Theta() const { return fP.Theta(); }
  Double_t CosTheta() const { return fP.CosTheta(); }
  Double_t Rho() const { return fP.Mag(); }

  /// t² - x² - y² - z², negative for a space-like vector.
  Double_t Mag2() const { return fE * fE - fP.Mag2(); }
  /// sqrt(Mag2), or -sqrt(-Mag2) where Mag2 is negative.
  Double_t Mag() const {
    const Double_t mm = Mag2();
    return mm < 0.0 ? -TMath::Sqrt(-mm) : TMath::Sqrt(mm);
  }
  Double_t M2() const { return Mag2(); }
  Double_t M() const { return Mag(); }
  /// Transverse mass squared, E² - pz².
  Double_t Mt2() const { return fE * fE - fP.Z() * fP.Z(); }
  Double_t Mt() const {
    const Double_t mm = Mt2();
    return mm < 0.0 ? -TMath::Sqrt(-mm) : TMath::Sqrt(mm);
  }
  /// Transverse energy squared, E² pt² / p²; 0 for pt = 0.
  Double_t Et2() const {
    const Double_t pt2 = fP.Perp2();
    return pt2 == 0.0 ? 0.0 : fE * fE * pt2 / (pt2 + fP.Z() * fP.Z());
  }
  Double_t Et() const {
    const Double_t etet = Et2();
    return fE < 0.0 ? -TMath::Sqrt(etet) : TMath::Sqrt(etet);
  }
  Double_t Plus() const { return fE + fP.Z(); }
  Double_t Minus() const { return fE - fP.Z(); }

  Double_t PseudoRapidity() const { return fP.PseudoRapidity(); }
  Double_t Eta() const { return PseudoRapidity(); }
  /// 0.5 ln((E + pz) / (E - pz)).
  Double_t Rapidity() const { return 0.5 * std::log((fE + fP.Z()) / (fE - fP.Z())); }
  /// |p| / E.
  Double_t Beta() const { return fP.Mag() / fE; }
  /// 1 / sqrt(1 - beta²): NaN where beta exceeds 1.
  Double_t Gamma() const {
    const Double_t b = Beta();
    return 1.0 / TMath::Sqrt(1.0 - b * b);
  }
  /// The velocity (x/t, y/t, z/t) of the frame in which the vector is at rest.
  TVector3 BoostVector() const { return TVector3(X() / T(), Y() / T(), Z() / T()); }
  /// Boosts by the velocity (bx, by, bz), in units of c.
  void Boost(Double_t bx, Double_t by, Double_t bz) {
    const Double_t b2 = bx * bx + by * by + bz * bz;
    const Double_t gamma = 1.0 / TMath::Sqrt(1.0 - b2);
    const Double_t bp = bx * X() + by * Y() + bz * Z();
    const Double_t gamma2 = b2 > 0.0 ? (gamma - 1.0) / b2 : 0.0;
    SetX(X() + gamma2 * bp * bx + gamma * bx * T());
    SetY(Y() + gamma2 * bp * by + gamma * by * T());
    SetZ(Z() + gamma2 * bp * bz + gamma * bz * T());
    SetT(gamma * (T() + bp));
  }
  void Boost(const TVector3& b) { Boost(b.X(), b.Y(), b.Z()); }

  /// The angle between the space parts, this one's and v.
  Double_t Angle(const TVector3& v) const { return fP.Angle(v); }
  Double_t DeltaPhi(const TLorentzVector& v) const { return TVector2::Phi_mpi_pi(Phi() - v.Phi()); }
  /// Sqrt of (Δη)² + (Δφ)², or of (Δy)² + (Δφ)² with useRapidity.
  Double_t DeltaR(const TLorentzVector& v, const Bool_t useRapidity = false) const {
    const Double_t d = useRapidity ? Rapidity() - v.Rapidity() : Eta() - v.Eta();
    const Double_t dphi = TVector2::Phi_mpi_pi(Phi() - v.Phi());
    return TMath::Sqrt(d * d + dphi * dphi);
  }
  Double_t DrEtaPhi(const TLorentzVector& v) const { return DeltaR(v); }
  Double_t DrRapidityPhi(const TLorentzVector& v) const { return DeltaR(v, true); }

  /// The Minkowski product t q.t - x q.x - y q.y - z q.z.
  Double_t Dot(const TLorentzVector& q) const {
    return T() * q.T() - Z() * q.Z() - Y() * q.Y() - X() * q.X();
  }
  TLorentzVector& operator+=(const TLorentzVector& q) {
    fP += q.fP;
    fE += q.fE;
    return *this;
  }
  TLorentzVector& operator-=(const TLorentzVector& q) {
    fP -= q.fP;
    fE -= q.fE;
    return *this;
  }
  TLorentzVector& operator*=(Double_t a) {
    fP *= a;
    fE *= a;
    return *this;
  }
  TLorentzVector operator+(const TLorentzVector& q) const {
    return TLorentzVector(fP + q.fP, fE + q.fE);
  }
  TLorentzVector operator-(const TLorentzVector& q) const {
    return TLorentzVector(fP - q.fP, fE - q.fE);
  }
  TLorentzVector operator-() const { return TLorentzVector(-X(), -Y(), -Z(), -T()); }
  TLorentzVector operator*(Double_t a) const {
    return TLorentzVector(a * X(), a * Y(), a * Z(), a * T());
  }
  Double_t operator*(const TLorentzVector& q) const { return Dot(q); }
  Bool_t operator==(const TLorentzVector& q) const { return fP == q.fP && fE == q.fE; }
  Bool_t operator!=(const TLorentzVector& q) const { return !(*this == q); }

private:
  TVector3 fP; ///< space part: x, y, z or px, py, pz
  Double_t fE; ///< time part: t or E
};

inline TLorentzVector operator*(Double_t a, const TLorentzVector& p) {
  return TLorentzVector(a * p.X(), a * p.Y(), a * p.Z(), a * p.T());
}
