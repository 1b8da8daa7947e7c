// The command line of q7gen.
#pragma once

#include "channels.h"

#include <cstdint>
#include <string>

namespace q7gen {

struct options {
  std::uint64_t events = 1000;
  std::uint64_t seed = 1;
  double sqrts = 91.2; ///< GeV
  std::string output;  ///< "-": standard output; empty: the same, refused on a terminal
  channel_mix mix = z_branching;
  double lumi = 0.0;       ///< nb^-1, with lumi_given: the run's integrated luminosity
  bool lumi_given = false; ///< --lumi: the number of events from the Z line shape
  bool help = false;
  bool version = false;
};

constexpr double min_sqrts = 10.0;   ///< GeV
constexpr double max_sqrts = 1000.0; ///< GeV
// (--lumi's upper bound, max_lumi, is in lineshape.h)

/// The text of --help.
extern const char* const usage;

/// Parses the arguments after the program name into opt; returns an empty string on success,
/// else the reason, e.g. "--events: 'x' is not a whole number".
std::string parse_options(int argc, const char* const* argv, options& opt);

/// Parses a channel mix "name=weight,name=weight,...": names mumu, ee, tautau, hadrons, each
/// at most once; weights non-negative decimals; a bare name means weight 1; channels not named
/// get 0; at least one weight must be positive. Empty string on success, else the reason.
std::string parse_mix(const std::string& text, channel_mix& mix);

} // namespace q7gen
