// Simulated e+e- -> Z events: the decay channels, their mix and the detector smearing.
#pragma once

#include "kinematics.h"
#include "particle.h"
#include "rng.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace q7gen {

enum class channel { mumu, ee, tautau, hadrons };
constexpr std::size_t channel_count = 4;

/// Names as used in --mix: "mumu", "ee", "tautau", "hadrons".
const char* channel_name(channel c);

/// Relative weights of the channels, indexed by channel.
using channel_mix = std::array<double, channel_count>;

/// The Z's branching fractions in percent, in channel order: mu+mu-, e+e-, tau+tau-, hadrons
/// (invisible decays leave nothing in the detector and are not generated).
constexpr channel_mix z_branching = {3.3662, 3.3632, 3.3696, 69.911};

// Masses in GeV. The muon's is the one the analysis selects on.
constexpr double mass_e = 0.000511;
constexpr double mass_mu = 0.106;
constexpr double mass_tau = 1.77686;
constexpr double mass_pi = 0.13957;
constexpr double mass_pi0 = 0.13498;
constexpr double mass_k = 0.49368;
constexpr double mass_p = 0.93827;

/// Largest number of particles an event may hold in the data file.
constexpr std::size_t max_particles = 999;

/// One measured particle as written to the data file.
using record = eventtext::particle;

/// Makes events one after the other from its own random stream.
class z_generator {
public:
  /// sqrts in GeV (10..1000); mix with at least one positive weight.
  z_generator(double sqrts, const channel_mix& mix, std::uint64_t seed);

  /// Generates the next event into out (cleared first) and tells its channel.
  channel next(std::vector<record>& out);

private:
  struct particle {
    vec4 p;
    double mass; ///< GeV
    int charge;
  };

  channel pick();
  vec4 fermion(double mass);
  void lepton_pair(double mass);
  void tau_pair();
  void tau_decay(const vec4& tau, int charge);
  void hadrons();
  void add_pi0(const vec4& p);
  void smear(std::vector<record>& out);

  rng _rng;
  double _sqrts; ///< GeV
  std::array<double, channel_count> _cumulative{};
  std::vector<particle> _parts;
  std::vector<particle> _work;
};

} // namespace q7gen
