// Simulated e+e- -> Z events: the decay channels, their mix and the detector smearing.
#include "channels.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>

namespace q7gen {

const char* channel_name(channel c) {
  switch (c) {
  case channel::mumu:
    return "mumu";
  case channel::ee:
    return "ee";
  case channel::tautau:
    return "tautau";
  case channel::hadrons:
    return "hadrons";
  }
  return "?";
}

namespace {

/// cos(theta) of a fermion pair from e+e- -> Z -> f fbar: density 1 + cos^2(theta).
double cos_theta_z(rng& r) {
  for (;;) {
    const double c = 2.0 * r.uniform() - 1.0;
    if (2.0 * r.uniform() < 1.0 + c * c) {
      return c;
    }
  }
}

/// Two unit vectors u, v completing n to a right-handed orthonormal basis.
void basis(double nx, double ny, double nz, double u[3], double v[3]) {
  // Start from the axis least aligned with n.
  double a[3] = {0.0, 0.0, 0.0};
  const double ax = std::fabs(nx);
  const double ay = std::fabs(ny);
  const double az = std::fabs(nz);
  a[(ax <= ay && ax <= az) ? 0 : (ay <= az ? 1 : 2)] = 1.0;
  // u = a x n, normalised; v = n x u.
  u[0] = a[1] * nz - a[2] * ny;
  u[1] = a[2] * nx - a[0] * nz;
  u[2] = a[0] * ny - a[1] * nx;
  const double norm = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  u[0] /= norm;
  u[1] /= norm;
  u[2] /= norm;
  v[0] = ny * u[2] - nz * u[1];
  v[1] = nz * u[0] - nx * u[2];
  v[2] = nx * u[1] - ny * u[0];
}

// Tau decay modes: visible products for a tau of charge q (pions of charge q, -q, or neutral),
// each mode closing with one or two neutrinos, which escape and are not written.
struct tau_mode {
  double fraction;
  int n_charged_same; ///< charged pions of the tau's charge (or the lepton)
  int n_charged_opposite;
  int n_pi0;
  int n_neutrinos;
  double lepton_mass; ///< 0 for hadronic modes, else the charged lepton's mass
};

constexpr tau_mode tau_modes[] = {
    {0.1782, 1, 0, 0, 2, mass_e},  // e nu nu
    {0.1739, 1, 0, 0, 2, mass_mu}, // mu nu nu
    {0.1082, 1, 0, 0, 1, 0.0},     // pi nu
    {0.2549, 1, 0, 1, 1, 0.0},     // pi pi0 nu
    {0.0926, 1, 0, 2, 1, 0.0},     // pi 2pi0 nu
    {0.0899, 2, 1, 0, 1, 0.0},     // 3 pi nu
    {0.0274, 2, 1, 1, 1, 0.0},     // 3 pi pi0 nu
};

/// Mean number of charged hadrons in an event at this energy (about 21 at the Z; grows with
/// log s as measured from PETRA to LEP 2).
double mean_charged(double sqrts) { return 21.0 + 6.1 * (std::log(sqrts) - std::log(91.2)); }

} // namespace

z_generator::z_generator(double sqrts, const channel_mix& mix, std::uint64_t seed)
    : _rng(seed), _sqrts(sqrts) {
  double total = 0.0;
  for (std::size_t i = 0; i < channel_count; ++i) {
    total += mix[i];
    _cumulative[i] = total;
  }
  assert(total > 0.0);
  for (auto& c : _cumulative) {
    c /= total;
  }
  _parts.reserve(max_particles);
  _work.reserve(max_particles);
}

channel z_generator::pick() {
  const double u = _rng.uniform();
  for (std::size_t i = 0; i + 1 < channel_count; ++i) {
    if (u < _cumulative[i]) {
      return static_cast<channel>(i);
    }
  }
  // u < 1 = _cumulative of the last channel. Reaching it means the sum before it is below 1,
  // so the last channel has a positive weight (a weight of 0 adds exactly nothing).
  return static_cast<channel>(channel_count - 1);
}

channel z_generator::next(std::vector<record>& out) {
  _parts.clear();
  const channel c = pick();
  switch (c) {
  case channel::mumu:
    lepton_pair(mass_mu);
    break;
  case channel::ee:
    lepton_pair(mass_e);
    break;
  case channel::tautau:
    tau_pair();
    break;
  case channel::hadrons:
    hadrons();
    break;
  }
  // Detectors list their particles in no physical order.
  for (std::size_t i = _parts.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(_rng.uniform() * static_cast<double>(i));
    std::swap(_parts[i - 1], _parts[j]);
  }
  smear(out);
  return c;
}

// The fermion of a Z decay into two of the given mass, with its 1 + cos²θ direction; the
// antifermion flies the opposite way.
vec4 z_generator::fermion(double mass) {
  const double e = 0.5 * _sqrts;
  const double p = std::sqrt(e * e - mass * mass);
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  direction(_rng, cos_theta_z(_rng), x, y, z);
  return {e, p * x, p * y, p * z};
}

void z_generator::lepton_pair(double mass) {
  const vec4 f = fermion(mass);
  _parts.push_back({f, mass, -1});
  _parts.push_back({{f.e, -f.px, -f.py, -f.pz}, mass, +1});
}

void z_generator::tau_pair() {
  const vec4 f = fermion(mass_tau);
  tau_decay(f, -1);
  tau_decay({f.e, -f.px, -f.py, -f.pz}, +1);
}

void z_generator::tau_decay(const vec4& tau, int charge) {
  double total = 0.0;
  for (const auto& m : tau_modes) {
    total += m.fraction;
  }
  const double u = _rng.uniform() * total;
  const tau_mode* mode = &tau_modes[std::size(tau_modes) - 1];
  double sum = 0.0;
  for (const auto& m : tau_modes) {
    sum += m.fraction;
    if (u < sum) {
      mode = &m;
      break;
    }
  }

  // Bodies in the order: same-charge, opposite-charge, pi0s, neutrinos.
  double masses[max_bodies];
  std::size_t n = 0;
  const double charged_mass = mode->lepton_mass > 0.0 ? mode->lepton_mass : mass_pi;
  for (int i = 0; i < mode->n_charged_same; ++i) {
    masses[n++] = charged_mass;
  }
  for (int i = 0; i < mode->n_charged_opposite; ++i) {
    masses[n++] = mass_pi;
  }
  for (int i = 0; i < mode->n_pi0; ++i) {
    masses[n++] = mass_pi0;
  }
  for (int i = 0; i < mode->n_neutrinos; ++i) {
    masses[n++] = 0.0;
  }
  vec4 out[max_bodies];
  decay(_rng, tau, masses, n, out);

  std::size_t k = 0;
  for (int i = 0; i < mode->n_charged_same; ++i, ++k) {
    _parts.push_back({out[k], charged_mass, charge});
  }
  for (int i = 0; i < mode->n_charged_opposite; ++i, ++k) {
    _parts.push_back({out[k], mass_pi, -charge});
  }
  for (int i = 0; i < mode->n_pi0; ++i, ++k) {
    add_pi0(out[k]);
  }
}

void z_generator::add_pi0(const vec4& p) {
  const double massless[2] = {0.0, 0.0};
  vec4 gammas[2];
  decay(_rng, p, massless, 2, gammas);
  _parts.push_back({gammas[0], 0.0, 0});
  _parts.push_back({gammas[1], 0.0, 0});
}

void z_generator::hadrons() {
  // Multiplicities: charged hadrons in +- pairs of one species, and neutral pions (which
  // decay to photon pairs). At least 4 pairs, as in a hadronic event selection; the event's
  // mass must leave room for motion.
  const double pair_mean = 0.5 * std::max(4.0, mean_charged(_sqrts));
  const double pi0_mean = 0.47 * 2.0 * pair_mean;
  constexpr int max_pairs = 200;
  constexpr int max_pi0 = 299; // 2 * 200 + 2 * 299 = 998 particles at most
  for (;;) {
    _work.clear();
    int pairs = 0;
    do {
      pairs = _rng.poisson(pair_mean);
    } while (pairs < 4);
    pairs = std::min(pairs, max_pairs);
    const int n_pi0 = std::min(_rng.poisson(pi0_mean), max_pi0);
    double sum_m = 0.0;
    for (int i = 0; i < pairs; ++i) {
      const double u = _rng.uniform();
      const double m = u < 0.84 ? mass_pi : (u < 0.95 ? mass_k : mass_p);
      _work.push_back({{}, m, +1});
      _work.push_back({{}, m, -1});
      sum_m += 2.0 * m;
    }
    for (int i = 0; i < n_pi0; ++i) {
      _work.push_back({{}, mass_pi0, 0});
      sum_m += mass_pi0;
    }
    if (sum_m < 0.5 * _sqrts) {
      break;
    }
  }

  // Two jets back to back along an axis with 1 + cos^2(theta); each hadron goes into one
  // of them with a longitudinal momentum from an exponential and a small transverse one.
  double n[3];
  direction(_rng, cos_theta_z(_rng), n[0], n[1], n[2]);
  double u[3];
  double v[3];
  basis(n[0], n[1], n[2], u, v);
  const double count = static_cast<double>(_work.size());
  const double mean_pl = _sqrts / count;
  constexpr double sigma_pt = 0.35; // GeV, per transverse component
  double sx = 0.0;
  double sy = 0.0;
  double sz = 0.0;
  for (auto& h : _work) {
    const double pl = (_rng.uniform() < 0.5 ? -1.0 : 1.0) * _rng.exponential(mean_pl);
    const double t1 = sigma_pt * _rng.gauss();
    const double t2 = sigma_pt * _rng.gauss();
    h.p.px = pl * n[0] + t1 * u[0] + t2 * v[0];
    h.p.py = pl * n[1] + t1 * u[1] + t2 * v[1];
    h.p.pz = pl * n[2] + t1 * u[2] + t2 * v[2];
    sx += h.p.px;
    sy += h.p.py;
    sz += h.p.pz;
  }

  // Balance the momenta (share the total out equally), then scale all of them by one factor
  // so that the energies add up to sqrts. Scaling keeps the sum at zero.
  double sum_p = 0.0;
  for (auto& h : _work) {
    h.p.px -= sx / count;
    h.p.py -= sy / count;
    h.p.pz -= sz / count;
    sum_p += std::sqrt(h.p.p2());
  }
  // f(l) = sum sqrt(l^2 p^2 + m^2) - sqrts is convex and rising; Newton from l0, where
  // f(l0) >= 0, comes down monotonically onto the root.
  double l = _sqrts / sum_p;
  for (int iter = 0; iter < 50; ++iter) {
    double f = -_sqrts;
    double df = 0.0;
    for (const auto& h : _work) {
      const double p2 = h.p.p2();
      const double e = std::sqrt(l * l * p2 + h.mass * h.mass);
      f += e;
      df += l * p2 / e;
    }
    const double step = f / df;
    l -= step;
    if (std::fabs(step) < 1e-12 * l) {
      break;
    }
  }
  for (auto& h : _work) {
    h.p = on_shell(h.mass, l * h.p.px, l * h.p.py, l * h.p.pz);
    if (h.charge == 0) {
      add_pi0(h.p);
    } else {
      _parts.push_back(h);
    }
  }
}

void z_generator::smear(std::vector<record>& out) {
  // Tracks: sigma(p)/p = 3e-4 p (+) 0.5 %, 1 mrad in direction. Electrons and photons in the
  // calorimeter: sigma(E)/E = 10 %/sqrt(E) (+) 1 %, 2 mrad.
  out.clear();
  for (const auto& q : _parts) {
    const double p = std::sqrt(q.p.p2());
    const bool calo = q.charge == 0 || q.mass == mass_e;
    const double rel =
        calo ? std::sqrt(0.01 / std::max(q.p.e, 1e-3) + 1e-4) : std::sqrt(9e-8 * p * p + 2.5e-5);
    const double dir = calo ? 2e-3 : 1e-3;
    double x = q.p.px + p * dir * _rng.gauss();
    double y = q.p.py + p * dir * _rng.gauss();
    double z = q.p.pz + p * dir * _rng.gauss();
    double f = 0.0;
    do {
      f = 1.0 + rel * _rng.gauss();
    } while (f <= 0.0);
    const double norm = std::sqrt(x * x + y * y + z * z);
    const double scale = norm > 0.0 ? f * p / norm : 0.0;
    out.push_back({x * scale, y * scale, z * scale, q.charge < 0 ? -q.mass : q.mass});
  }
}

} // namespace q7gen
