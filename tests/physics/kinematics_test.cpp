// TVector3, TLorentzVector, TVector2's angle helpers and TMath against values worked out by hand
// or by independent formulas (std::asinh for eta, the two-body decay at rest).
#include "TLorentzVector.h"
#include "TMath.h"
#include "TVector2.h"
#include "TVector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// TMath::Pi() is compared with this value by EXPECT_EQ further down, so the literal needs enough
// digits to round to the same double; a shortened one would fail there.
constexpr double pi = 3.14159265358979323846;
constexpr double m_z = 91.1876;  ///< GeV
constexpr double m_mu = 0.10566; ///< GeV

// The tolerance is absolute and applies to each component alone, so a caller picks it for the size
// of its own momenta and energies. A failure is reported at the line in here, naming the component
// but not the calling line.
void expect_near4(const TLorentzVector& a, const TLorentzVector& b, double tol) {
  EXPECT_NEAR(a.X(), b.X(), tol);
  EXPECT_NEAR(a.Y(), b.Y(), tol);
  EXPECT_NEAR(a.Z(), b.Z(), tol);
  EXPECT_NEAR(a.T(), b.T(), tol);
}

// A Z at rest decays into two muons back to back along (theta, phi); each carries half the
// energy, so |p| = sqrt((m_Z/2)² - m_mu²).
struct z_decay {
  TLorentzVector mu_plus, mu_minus;
  double p;
};
// Puts the pair together from p = sqrt(2078.7946 - 0.0112), about 45.59368. The two muons go
// through different setters, SetXYZM and SetVectM, and both have to work out the energy from
// momentum and mass; the tests rely on that energy coming out as m_z / 2.
z_decay z_at_rest(double theta, double phi) {
  z_decay d{};
  d.p = std::sqrt(m_z * m_z / 4.0 - m_mu * m_mu);
  TVector3 dir;
  dir.SetMagThetaPhi(d.p, theta, phi);
  d.mu_plus.SetXYZM(dir.X(), dir.Y(), dir.Z(), m_mu);
  d.mu_minus.SetVectM(-dir, m_mu);
  return d;
}

} // namespace

TEST(TLorentzVector, ZAtRestDecaysIntoTwoMuons) {
  const z_decay d = z_at_rest(0.7, -2.1);
  EXPECT_NEAR(d.mu_plus.E(), m_z / 2.0, 1e-12);
  EXPECT_NEAR(d.mu_plus.P(), d.p, 1e-12);
  // The mass is a small difference of large squares, about 2078.79 - 2078.78, so rounding in E²
  // and p² weighs far more here than in E or P, and the tolerance is wider.
  EXPECT_NEAR(d.mu_plus.M(), m_mu, 1e-9);
  EXPECT_NEAR(d.mu_plus.Theta(), 0.7, 1e-12);
  EXPECT_NEAR(d.mu_plus.Phi(), -2.1, 1e-12);
  // The arc cosine is steep near -1: an error of 1e-16 in the cosine already moves the angle by
  // about 1.5e-8, hence 1e-7 rather than 1e-12.
  EXPECT_NEAR(d.mu_plus.Angle(d.mu_minus.Vect()), pi, 1e-7);
  EXPECT_NEAR(std::fabs(d.mu_plus.DeltaPhi(d.mu_minus)), pi, 1e-12); // ±pi: at the edge

  const TLorentzVector z = d.mu_plus + d.mu_minus;
  EXPECT_NEAR(z.M(), m_z, 1e-9);
  EXPECT_NEAR(z.Pt(), 0.0, 1e-12);
  EXPECT_NEAR(z.E(), m_z, 1e-12);
  // The invariant mass from the Minkowski product: m² = m1² + m2² + 2 p1·p2.
  EXPECT_NEAR(std::sqrt(2.0 * m_mu * m_mu + 2.0 * (d.mu_plus * d.mu_minus)), m_z, 1e-9);
  EXPECT_NEAR(z.BoostVector().Mag(), 0.0, 1e-12);
}

TEST(TLorentzVector, BoostRoundTripAndRestFrame) {
  const z_decay d = z_at_rest(1.2, 0.4);
  // A Z flying with p = 45 GeV at theta = 0.3, phi = 2.5: beta = p/E, gamma = E/m.
  TLorentzVector z_lab;
  // The setter takes eta, not theta, so theta = 0.3 is converted by eta = -ln(tan(theta / 2)),
  // with theta / 2 = 0.15; the transverse part of the 45 GeV is 45 sin(0.3), about 13.3.
  z_lab.SetPtEtaPhiM(45.0 * std::sin(0.3), -std::log(std::tan(0.15)), 2.5, m_z);
  const TVector3 b = z_lab.BoostVector();
  EXPECT_NEAR(b.Mag(), z_lab.Beta(), 1e-15);
  EXPECT_NEAR(z_lab.P(), 45.0, 1e-12);
  // In numbers, E = sqrt(2025 + 8315.18), about 101.69, which gives gamma of about 1.115 and beta
  // of about 0.443.
  EXPECT_NEAR(z_lab.Gamma(), std::sqrt(45.0 * 45.0 + m_z * m_z) / m_z, 1e-12);

  TLorentzVector mu = d.mu_plus;
  TLorentzVector mu_bar = d.mu_minus;
  mu.Boost(b);
  mu_bar.Boost(b.X(), b.Y(), b.Z());
  // A boost is linear, so boosting each muon and adding must give the same as boosting their sum
  // (0, 0, 0, m_z), which is z_lab. The two calls above also cover both forms of Boost, by vector
  // and by components.
  expect_near4(mu + mu_bar, z_lab, 1e-10);
  EXPECT_NEAR(mu.M(), m_mu, 1e-6); // the mass is invariant, to the rounding of E² - p²

  mu.Boost(-b);
  expect_near4(mu, d.mu_plus, 1e-10);

  TLorentzVector z_rest = z_lab;
  z_rest.Boost(-z_lab.BoostVector());
  expect_near4(z_rest, TLorentzVector(0.0, 0.0, 0.0, m_z), 1e-10);

  TLorentzVector unmoved = z_lab; // a zero boost leaves the vector exactly as it was
  unmoved.Boost(0.0, 0.0, 0.0);
  EXPECT_EQ(unmoved, z_lab);
}

// A space-like vector has no real mass, so M is expected as the negative root, -sqrt(-M2). SetXYZM
// reads a negative mass the same way and takes m² off p²: for p² = 25 and m = -1 the energy is
// sqrt(24), and M2 = 24 - 25 gives -1 back.
TEST(TLorentzVector, NegativeMassSquared) {
  struct mass_case {
    const char* name;
    TLorentzVector v;
    double m2, m;
  };
  TLorentzVector from_negative_m, below_negative_m, massless;
  from_negative_m.SetXYZM(3.0, 0.0, 4.0, -1.0);  // E = sqrt(25 - 1)
  // Here p² = 0.25 is less than m² = 1, so the energy stops at 0 and the mass that was set does
  // not read back: M2 = 0 - 0.25 and M = -0.5.
  below_negative_m.SetXYZM(0.3, 0.0, 0.4, -1.0); // p² - m² < 0: E = 0
  massless.SetXYZM(0.0, 3.0, 4.0, 0.0);
  const mass_case cases[] = {
      {"SpaceLike", TLorentzVector(3.0, 0.0, 4.0, 1.0), -24.0, -std::sqrt(24.0)},
      {"SetXYZMNegativeMass", from_negative_m, -1.0, -1.0},
      {"SetXYZMNegativeMassAboveP", below_negative_m, -0.25, -0.5},
      {"Massless", massless, 0.0, 0.0},
      {"TimeLike", TLorentzVector(0.0, 0.0, 3.0, 5.0), 16.0, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.v.M2(), c.m2, 1e-12);
    EXPECT_NEAR(c.v.Mag2(), c.m2, 1e-12);
    EXPECT_NEAR(c.v.M(), c.m, 1e-12);
    EXPECT_NEAR(c.v.Mag(), c.m, 1e-12);
  }
  EXPECT_EQ(below_negative_m.E(), 0.0);
  // The transverse mass follows the same sign rule as M: the square is -16, so the result is -4
  // and not NaN.
  EXPECT_NEAR(TLorentzVector(0.0, 0.0, 5.0, 3.0).Mt(), -4.0, 1e-12); // Mt² = 9 - 25
}

TEST(TVector3, AnglesOfKnownVectors) {
  struct angle_case {
    const char* name;
    TVector3 v;
    double phi, theta, cos_theta;
  };
  // Angles without a geometric meaning have fixed values: phi is 0 on the z axis, and the zero
  // vector counts as pointing along +z, with theta 0 and cosine 1. AgainstX expects +pi because
  // its y is +0.0; a y of -0.0 would put atan2 on the other side, at -pi.
  const angle_case cases[] = {
      {"AlongX", TVector3(2.0, 0.0, 0.0), 0.0, pi / 2, 0.0},
      {"AlongY", TVector3(0.0, 3.0, 0.0), pi / 2, pi / 2, 0.0},
      {"AgainstX", TVector3(-1.0, 0.0, 0.0), pi, pi / 2, 0.0},
      {"AgainstY", TVector3(0.0, -1.0, 0.0), -pi / 2, pi / 2, 0.0},
      {"Diagonal", TVector3(1.0, 1.0, std::sqrt(2.0)), pi / 4, pi / 4, std::sqrt(0.5)},
      {"BackwardQuadrant3", TVector3(-1.0, -1.0, -std::sqrt(2.0)), -3 * pi / 4, 3 * pi / 4,
       -std::sqrt(0.5)},
      {"AlongZ", TVector3(0.0, 0.0, 7.0), 0.0, 0.0, 1.0},
      {"AgainstZ", TVector3(0.0, 0.0, -7.0), 0.0, pi, -1.0},
      {"Zero", TVector3(0.0, 0.0, 0.0), 0.0, 0.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.v.Phi(), c.phi, 1e-15);
    EXPECT_NEAR(c.v.Theta(), c.theta, 1e-15);
    EXPECT_NEAR(c.v.CosTheta(), c.cos_theta, 1e-15);
    // On the z axis the quotient would divide by zero; those vectors have their own test,
    // PseudoRapidityOnTheAxis.
    if (c.v.Perp() > 0.0) { // eta = asinh(pz / pt), an independent formula
      EXPECT_NEAR(c.v.Eta(), std::asinh(c.v.Z() / c.v.Perp()), 1e-14);
      // A tolerance of 0.0 asks for exact equality; the energy of 100 must have no influence on
      // eta.
      EXPECT_NEAR(TLorentzVector(c.v, 100.0).Eta(), c.v.PseudoRapidity(), 0.0);
    }
  }
  EXPECT_NEAR(TVector3(1.0, 1.0, std::sqrt(2.0)).Eta(), 0.88137358701954302, 1e-15);
}

TEST(TVector3, PseudoRapidityOnTheAxis) {
  struct axis_case {
    const char* name;
    TVector3 v;
    double eta;
    bool warns;
  };
  const axis_case cases[] = {
      {"AlongZ", TVector3(0.0, 0.0, 2.0), 10e10, true},
      {"AgainstZ", TVector3(0.0, 0.0, -2.0), -10e10, true},
      {"Zero", TVector3(0.0, 0.0, 0.0), 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture has to start before Eta is called, since the warning is printed during that
    // call, and GetCapturedStderr must end it before the next round, because one stderr capture
    // can be active at a time.
    testing::internal::CaptureStderr();
    const double eta = c.v.Eta();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(eta, c.eta);
    EXPECT_EQ(err, c.warns ? "Warning in <TVector3::PseudoRapidity>: transvers momentum = 0! "
                             "return +/- 10e10\n"
                           : "");
  }
  EXPECT_EQ(10e10, 1e11); // ROOT's literal, which the warning quotes
}

TEST(TVector3, ProductsAndOperators) {
  const TVector3 a(1.0, 2.0, 3.0);
  const TVector3 b(-2.0, 0.5, 4.0);
  // The components are small multiples of one half, so products and sums are exact in binary and
  // EXPECT_EQ is fair: -2 + 1 + 12 = 11.
  EXPECT_EQ(a * b, 11.0);
  EXPECT_EQ(a.Dot(b), 11.0);
  EXPECT_EQ(a.Cross(b), TVector3(6.5, -10.0, 4.5));
  EXPECT_EQ(a.Cross(b).Dot(a), 0.0);
  EXPECT_EQ(a + b, TVector3(-1.0, 2.5, 7.0));
  EXPECT_EQ(a - b, TVector3(3.0, 1.5, -1.0));
  EXPECT_EQ(2.0 * a, a * 2.0);
  EXPECT_EQ(-a, TVector3(-1.0, -2.0, -3.0));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.Mag2(), 14.0);
  EXPECT_EQ(a.Perp2(), 5.0);
  EXPECT_EQ(a.Pt(), std::sqrt(5.0));
  EXPECT_NEAR(a.Unit().Mag(), 1.0, 1e-15);
  // The zero vector has no direction; Unit must hand it back unchanged instead of dividing by its
  // length.
  EXPECT_EQ(TVector3().Unit(), TVector3());
  // Angle clamps the cosine: a vector and its double are parallel, not NaN apart.
  const TVector3 c(0.1, 0.7, 0.3);
  EXPECT_EQ(c.Angle(3.0 * c), 0.0);
  EXPECT_NEAR(c.Angle(-c), pi, 1e-7);
  EXPECT_EQ(c.Angle(TVector3()), 0.0);
  EXPECT_NEAR(TVector3(1.0, 0.0, 0.0).Angle(TVector3(1.0, 1.0, 0.0)), pi / 4, 1e-15);
  TVector3 r(1.0, 0.0, 0.0);
  r.RotateZ(pi / 2);
  EXPECT_NEAR(r.X(), 0.0, 1e-15);
  EXPECT_NEAR(r.Y(), 1.0, 1e-15);
}

TEST(TLorentzVector, ArithmeticAndSetters) {
  TLorentzVector a(1.0, 2.0, 3.0, 10.0);
  const TLorentzVector b(TVector3(0.5, -1.0, 2.0), 4.0);
  // The time product counts positive and the space products negative: 40 - 0.5 + 2 - 6 = 35.5.
  EXPECT_EQ(a * b, 40.0 - 0.5 + 2.0 - 6.0);
  EXPECT_EQ(a.Dot(b), a * b);
  EXPECT_EQ(a + b, TLorentzVector(1.5, 1.0, 5.0, 14.0));
  EXPECT_EQ(a - b, TLorentzVector(0.5, 3.0, 1.0, 6.0));
  EXPECT_EQ(2.0 * a, TLorentzVector(2.0, 4.0, 6.0, 20.0));
  EXPECT_EQ(a * 2.0, 2.0 * a);
  EXPECT_EQ(-a, TLorentzVector(-1.0, -2.0, -3.0, -10.0));
  a += b;
  EXPECT_EQ(a, TLorentzVector(1.5, 1.0, 5.0, 14.0));
  // This undoes the addition exactly, and p is compared with a below, so a has to be back at its
  // first value by then.
  a -= b;
  EXPECT_EQ(a, TLorentzVector(1.0, 2.0, 3.0, 10.0));
  EXPECT_EQ(a.Vect(), TVector3(1.0, 2.0, 3.0));
  EXPECT_NE(a, b);

  TLorentzVector p;
  p.SetPxPyPzE(1.0, 2.0, 3.0, 10.0);
  EXPECT_EQ(p, a);
  p.SetXYZT(4.0, 5.0, 6.0, 7.0);
  EXPECT_EQ(p, TLorentzVector(4.0, 5.0, 6.0, 7.0));
  EXPECT_EQ(p.Px(), p.X());
  EXPECT_EQ(p.E(), p.T());

  // SetPtEtaPhiM and back; a negative pt counts as its absolute value.
  TLorentzVector q;
  // The sign of pt is dropped without turning the direction round, so phi reads back as 2.9 and
  // not 2.9 - pi.
  q.SetPtEtaPhiM(-20.0, -1.3, 2.9, 0.5);
  EXPECT_NEAR(q.Pt(), 20.0, 1e-12);
  EXPECT_NEAR(q.Perp(), 20.0, 1e-12);
  EXPECT_NEAR(q.Eta(), -1.3, 1e-12);
  EXPECT_NEAR(q.Phi(), 2.9, 1e-12);
  EXPECT_NEAR(q.M(), 0.5, 1e-9);
  EXPECT_NEAR(q.CosTheta(), std::cos(q.Theta()), 1e-15);
  TLorentzVector r;
  r.SetPtEtaPhiE(20.0, -1.3, 2.9, q.E());
  expect_near4(r, q, 1e-12);
  // For a massless vector the rapidity is the pseudorapidity.
  TLorentzVector photon;
  photon.SetPtEtaPhiM(5.0, 0.8, 0.0, 0.0);
  EXPECT_NEAR(photon.Rapidity(), 0.8, 1e-12);
  EXPECT_NEAR(photon.Beta(), 1.0, 1e-15);
}

TEST(TLorentzVector, DeltaPhiAndDeltaRWrapAround) {
  TLorentzVector a, b;
  a.SetPtEtaPhiM(10.0, 0.5, 3.0, 0.0);
  b.SetPtEtaPhiM(10.0, -0.5, -3.0, 0.0);
  // The plain difference 3.0 - (-3.0) = 6.0 lies outside [-pi, pi), so one turn comes off and
  // leaves about -0.283. With a difference of 1 in eta, DeltaR is then about 1.039, where the
  // unwrapped 6.0 would give about 6.08.
  const double dphi = 6.0 - 2.0 * pi; // the short way round, through pi
  EXPECT_NEAR(a.DeltaPhi(b), dphi, 1e-12);
  EXPECT_NEAR(b.DeltaPhi(a), -dphi, 1e-12);
  EXPECT_NEAR(a.DeltaR(b), std::sqrt(1.0 + dphi * dphi), 1e-12);
  EXPECT_NEAR(a.Vect().DeltaR(b.Vect()), a.DeltaR(b), 1e-12);
  EXPECT_NEAR(a.DeltaR(b, true), a.DeltaR(b), 1e-12); // massless: rapidity = eta
}

TEST(TVector2, PhiIntoRange) {
  struct range_case {
    const char* name;
    double x, mpi_pi, zero_2pi;
  };
  // MinusSeven shows that the two ranges can need different numbers of turns: one gives -0.717,
  // which fits [-pi, pi), while [0, 2pi) takes a second, giving 5.566. ManyTurns is 500000 turns
  // plus 1; doubles of that size lie about 4.7e-10 apart, which the tolerance of 1e-9 below has to
  // allow for.
  const range_case cases[] = {
      {"Zero", 0.0, 0.0, 0.0},
      {"Pi", pi, -pi, pi}, // the intervals are half-open: [-pi, pi) and [0, 2pi)
      {"MinusPi", -pi, -pi, pi},
      {"TwoPi", 2 * pi, 0.0, 0.0},
      {"Seven", 7.0, 7.0 - 2 * pi, 7.0 - 2 * pi},
      {"MinusSeven", -7.0, -7.0 + 2 * pi, -7.0 + 4 * pi},
      {"ManyTurns", 1e6 * pi + 1.0, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(TVector2::Phi_mpi_pi(c.x), c.mpi_pi, 1e-9);
    EXPECT_NEAR(TVector2::Phi_0_2pi(c.x), c.zero_2pi, 1e-9);
  }
  // A huge or infinite angle ends (ROOT would step a turn at a time for ever).
  EXPECT_LE(std::fabs(TVector2::Phi_mpi_pi(1e300)), pi);
  for (const double bad :
       {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(std::isnan(TVector2::Phi_mpi_pi(bad)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error in <TVector2::Phi_mpi_pi>"),
              std::string::npos);
  }
  EXPECT_NEAR(TVector2(0.0, -1.0).Phi(), 1.5 * pi, 1e-15); // TVector2's Phi is in [0, 2pi)
}

TEST(TMath, GuardsAndConstants) {
  EXPECT_EQ(TMath::ATan2(0.0, 0.0), 0.0);
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so this rules out pi or NaN but does not check the
  // sign of the zero.
  EXPECT_EQ(TMath::ATan2(-0.0, 0.0), 0.0);
  EXPECT_EQ(TMath::ATan2(2.0, 0.0), pi / 2);
  EXPECT_EQ(TMath::ATan2(-2.0, 0.0), -pi / 2);
  EXPECT_EQ(TMath::ATan2(1.0, -1.0), 3 * pi / 4);
  // Arguments just past 1 arise from rounding in a cosine; they are expected to clamp to the end
  // of the range, where std::acos would give NaN.
  EXPECT_EQ(TMath::ACos(1.0 + 1e-12), 0.0);
  EXPECT_EQ(TMath::ACos(-1.5), pi);
  EXPECT_EQ(TMath::ASin(2.0), pi / 2);
  EXPECT_EQ(TMath::ASin(-2.0), -pi / 2);
  // The sign bit decides, so -0.0 counts as negative; a comparison with zero would miss it and
  // return 3.0.
  EXPECT_EQ(TMath::Sign(3.0, -0.0), -3.0);
  EXPECT_EQ(TMath::Sign(-3, 2.0), 3);
  EXPECT_EQ(TMath::Min(2, -3), -3);
  EXPECT_EQ(TMath::Max(2.5, 1.0), 2.5);
  EXPECT_EQ(TMath::Abs(-4), 4);
  EXPECT_EQ(TMath::Abs(-4.5), 4.5);
  EXPECT_EQ(TMath::Power(2.0, 10), 1024.0);
  EXPECT_EQ(TMath::Power(9.0, 0.5), 3.0);
  EXPECT_EQ(TMath::Hypot(3.0, 4.0), 5.0);
  EXPECT_EQ(TMath::Pi(), pi);
  EXPECT_EQ(TMath::TwoPi(), 2 * pi);
  EXPECT_EQ(TMath::PiOver2(), pi / 2);
  EXPECT_NEAR(180.0 * TMath::DegToRad(), pi, 1e-15);
  EXPECT_NEAR(pi * TMath::RadToDeg(), 180.0, 1e-13);
  EXPECT_EQ(TMath::C(), 299792458.0);
  // Checked while compiling: if Pi() stopped being constexpr, the build would fail rather than
  // this test.
  static_assert(TMath::Pi() > 3.14, "the constants are constant expressions");
}
