// The Z line shape of an energy scan: the cross section at a centre-of-mass energy, and the
// number of events a run of a given integrated luminosity records there.
#pragma once

#include "channels.h"
#include "rng.h"

#include <cstdint>

namespace q7gen {

constexpr double z_mass = 91.1876;        ///< GeV
constexpr double z_width = 2.4952;        ///< GeV
constexpr double z_peak_hadronic = 41.54; ///< nb, sigma0 of e+e- -> hadrons at sqrt(s) = M_Z
constexpr double max_lumi = 1e5;          ///< nb^-1 (100 pb^-1, a LEP experiment at the Z)

/// The cross section of e+e- -> Z -> hadrons at sqrts (GeV), in nb: a relativistic Breit-Wigner
/// with an s-dependent width,
///   sigma(s) = sigma0 * s * Gamma^2 / ((s - M^2)^2 + s^2 * Gamma^2 / M^2),
/// which is sigma0 at s = M^2 (the Z alone: no photon exchange, no radiation of the beams).
double hadronic_cross_section(double sqrts);

/// The cross section of the visible channels (mu+mu-, e+e-, tau+tau-, hadrons) at sqrts, in
/// nb: the hadronic one scaled by the Z's branching fractions (z_branching).
double visible_cross_section(double sqrts);

/// A Poisson-distributed count of the given mean (0 <= mean <= 1e12): the product of uniforms
/// below a mean of 10, Hoermann's transformed rejection (PTRS) above, exact at any mean.
std::uint64_t poisson_count(rng& r, double mean);

/// The number of events of a run of integrated luminosity lumi (nb^-1) at sqrts (GeV): a Poisson
/// draw of mean visible_cross_section(sqrts) * lumi from a random stream of its own, made from
/// the seed and the energy, so that the runs of a scan with one seed fluctuate independently
/// and the events themselves (the generator's stream of the seed) are those of --events.
std::uint64_t run_events(std::uint64_t seed, double sqrts, double lumi);

} // namespace q7gen
