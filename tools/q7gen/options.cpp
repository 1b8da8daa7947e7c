// The command line of q7gen.
#include "options.h"

#include "lineshape.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace q7gen {

// Holds the help text and turns the argument list into an options struct. Parsing is one pass over
// the arguments: each option is split into name and value, the value goes through a strict number
// parser or the mix parser, and the result lands in the struct. Errors travel back as message
// strings, with an empty string meaning success. Conflicts between options are judged only after
// the pass. The limits and defaults quoted in the text are typed by hand, so they must be changed
// together with the constants they repeat.
const char* const usage =
    "Usage: q7gen [OPTIONS]\n"
    "Writes simulated e+e- -> Z events as a q7ana data file.\n"
    "\n"
    "  --events N     number of events (default 1000)\n"
    "  --seed S       seed of the random numbers, 0..2^64-1 (default 1); the same seed and\n"
    "                 options give the same file\n"
    "  --sqrts E      centre-of-mass energy in GeV, 10..1000 (default 91.2)\n"
    "  --output FILE  file to write; '-' is standard output (default: standard output,\n"
    "                 refused when it is a terminal); an existing file is replaced only\n"
    "                 once the run is complete, a ROOT file is refused\n"
    "  --mix MIX      relative weights of the channels, e.g. mumu=1,ee=1,tautau=1,hadrons=20;\n"
    "                 channels mumu, ee, tautau, hadrons; a bare name means weight 1 and\n"
    "                 channels left out get 0 (default: the Z's branching fractions,\n"
    "                 mumu=3.3662,ee=3.3632,tautau=3.3696,hadrons=69.911)\n"
    "  --lumi L       integrated luminosity of the run in nb^-1, 0..100000, in place of\n"
    "                 --events: the number of events is drawn from a Poisson distribution\n"
    "                 of sigma(E)*L, sigma the Z line shape at the energy E of --sqrts (a\n"
    "                 Breit-Wigner with M_Z = 91.1876 GeV, Gamma_Z = 2.4952 GeV, 41.54 nb of\n"
    "                 hadrons at the peak, the channels in the Z's branching fractions:\n"
    "                 47.54 nb in all); the runs of an energy scan measure the line shape.\n"
    "                 Not with --mix\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n"
    "Options also take the form --name=value. Each event is its particle count on a line,\n"
    "then one line per particle: index, px, py, pz in GeV and the mass in GeV with the\n"
    "sign of the charge (0 for a photon), four decimals. Neutrinos are not written.\n";

namespace {

// The first character must be a digit because strtoull itself skips blanks and takes a sign,
// turning "-1" into 2^64-1. The end pointer rejects trailing text such as "10x", and errno,
// cleared beforehand, reveals overflow. On failure out keeps its value.
bool parse_u64(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s[0] < '0' || s[0] > '9') {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') {
    return false;
  }
  out = v;
  return true;
}

// The first-character test keeps out leading blanks, "inf" and "nan", which strtod would take;
// "-inf" gets past it and is stopped by isfinite. Range limits are left to the callers.
bool parse_double(const std::string& s, double& out) {
  if (s.empty() || std::strchr("+-.0123456789", s[0]) == nullptr) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) {
    return false;
  }
  out = v;
  return true;
}

} // namespace

// Weights are gathered in w and copied to mix only once the whole text is valid, so an error
// leaves mix untouched. "mumu=1,hadrons=20" gives {1, 0, 0, 20}. An empty item, as after a
// trailing comma, matches no channel and is an error.
std::string parse_mix(const std::string& text, channel_mix& mix) {
  channel_mix w{};
  bool seen[channel_count] = {};
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t eq = item.find('=');
    // Without '=' eq is npos, so substr takes the whole item as the name and the weight stays 1.
    const std::string name = item.substr(0, eq);
    std::size_t c = 0;
    while (c < channel_count && name != channel_name(static_cast<channel>(c))) {
      ++c;
    }
    if (c == channel_count) {
      return "--mix: unknown channel '" + name + "' (channels: mumu, ee, tautau, hadrons)";
    }
    if (seen[c]) {
      return "--mix: channel '" + name + "' given twice";
    }
    seen[c] = true;
    double weight = 1.0;
    if (eq != std::string::npos) {
      const std::string value = item.substr(eq + 1);
      if (!parse_double(value, weight) || weight < 0.0) {
        return "--mix: weight '" + value + "' of " + name + " is not a number >= 0";
      }
    }
    w[c] = weight;
    if (comma == std::string::npos) {
      break;
    }
    start = comma + 1;
  }
  double total = 0.0;
  for (const double x : w) {
    total += x;
  }
  // Finite weights can still add up to infinity, as two of 1e308 do. z_generator divides by this
  // total, so it must be positive and finite.
  if (!(total > 0.0) || !std::isfinite(total)) {
    return "--mix: at least one channel needs a positive weight";
  }
  mix = w;
  return "";
}

// Expects argv without the program name. Fields are set as the options are met, so after an error
// opt may be partly filled. When an option is repeated, the last value wins.
std::string parse_options(int argc, const char* const* argv, options& opt) {
  bool events_given = false;
  bool mix_given = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      opt.help = true;
      continue;
    }
    if (arg == "--version") {
      opt.version = true;
      continue;
    }
    std::string value;
    bool has_value = false;
    const std::size_t eq = arg.find('=');
    // Only the first '=' splits, so "--mix=mumu=1,ee=2" leaves "mumu=1,ee=2" as the value.
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      has_value = true;
    }
    // Names are checked before a value is fetched, so an unknown option never consumes the next
    // argument. This also means the last branch below can only be --mix.
    if (arg != "--events" && arg != "--seed" && arg != "--sqrts" && arg != "--output" &&
        arg != "--mix" && arg != "--lumi") {
      return "unknown option '" + std::string(argv[i]) + "'";
    }
    if (!has_value) {
      if (i + 1 >= argc) {
        return arg + ": missing value";
      }
      // The next argument is taken as it stands, even with a leading dash, which is what lets
      // "--output -" work.
      value = argv[++i];
    }
    if (arg == "--events") {
      if (!parse_u64(value, opt.events)) {
        return "--events: '" + value + "' is not a whole number >= 0";
      }
      events_given = true;
    } else if (arg == "--lumi") {
      if (!parse_double(value, opt.lumi) || opt.lumi < 0.0 || opt.lumi > max_lumi) {
        return "--lumi: '" + value + "' is not an integrated luminosity in 0..100000 nb^-1";
      }
      opt.lumi_given = true;
    } else if (arg == "--seed") {
      if (!parse_u64(value, opt.seed)) {
        return "--seed: '" + value + "' is not a whole number in 0..2^64-1";
      }
    } else if (arg == "--sqrts") {
      if (!parse_double(value, opt.sqrts) || opt.sqrts < min_sqrts || opt.sqrts > max_sqrts) {
        return "--sqrts: '" + value + "' is not an energy in 10..1000 GeV";
      }
    } else if (arg == "--output") {
      // An empty opt.output means to main that no output was named, so an empty name cannot be let
      // through.
      if (value.empty()) {
        return "--output: empty file name";
      }
      opt.output = value;
    } else {
      const std::string err = parse_mix(value, opt.mix);
      if (!err.empty()) {
        return err;
      }
      mix_given = true;
    }
  }
  // Tested after the loop so that the order of the options does not matter.
  if (opt.lumi_given && events_given) {
    return "--lumi and --events both set the number of events; give one of them";
  }
  if (opt.lumi_given && mix_given) {
    return "--lumi takes the channels in the Z's branching fractions; leave out --mix";
  }
  return "";
}

} // namespace q7gen
