// Event data in the layouts the benchmark measures, generated from a seed:
//   realistic  10-60 particles per event, one record per line, 4 or 5 decimals
//   large      200-999 particles per event, otherwise as realistic
//   oneline    realistic events with every number on one single line
//   mixed      tabs, CR LF line ends, exponents like 1.5e+01, explicit + signs, long digit strings
#pragma once

#include <cstdio>
#include <random>
#include <string>

/// Appends events to out, one call per event.
struct event_text {
  // Masses in GeV: photon, electron, muon (inside the 0.106 +- 0.001 window), pion, kaon, proton.
  static constexpr double masses[] = {0.0,     0.000511, 0.10566, 0.10566,
                                      0.13957, 0.13957,  0.49368, 0.93827};

  explicit event_text(unsigned long long seed) : rng(seed) {}
  std::mt19937_64 rng;
  std::normal_distribution<double> momentum{0.0, 12.0}; // GeV
  std::string out;
  char cell[96] = {};

  double mass_with_charge() {
    const double m = masses[rng() % (sizeof masses / sizeof masses[0])];
    return (rng() & 1U) != 0 ? -m : m;
  }
  void put(const char* fmt, double v) {
    out.append(cell, static_cast<std::size_t>(std::snprintf(cell, sizeof cell, fmt, v)));
  }

  void realistic(int n, const char* sep, const char* eol) {
    out += std::to_string(n);
    out += eol;
    for (int k = 1; k <= n; ++k) {
      const bool five = (rng() & 1U) != 0;
      out += std::to_string(k);
      for (int c = 0; c < 3; ++c) {
        out += sep;
        put(five ? "%10.5f" : "%9.4f", momentum(rng));
      }
      out += sep;
      put(five ? "%9.5f" : "%8.4f", mass_with_charge());
      out += eol;
    }
  }

  // One of several spellings of a number per field, chosen at random.
  void odd_number(double v) {
    switch (rng() % 6) {
    case 0:
      put("%.4e", v);
      break; // 1.2345e+01
    case 1:
      put("%+.4f", v);
      break; // +12.3450
    case 2:
      put("%.22f", v);
      break; // long digit string
    case 3:
      put("%+.3E", v);
      break; // +1.234E+01
    case 4:
      put("%.6g", v);
      break; // short or with exponent
    default:
      put("%.4f", v);
      break;
    }
  }
  void mixed(int n) {
    const char* seps[] = {" ", "\t", "  ", " \t"};
    const char* eols[] = {"\r\n", "\n", "\r\n", " \r\n"};
    const char* eol = eols[rng() % 4];
    out += (rng() % 4 == 0 ? "+" : "") + std::to_string(n) + eol;
    for (int k = 1; k <= n; ++k) {
      out += (rng() % 4 == 0 ? "+" : "") + std::to_string(k);
      for (int c = 0; c < 4; ++c) {
        out += seps[rng() % 4];
        odd_number(c < 3 ? momentum(rng) : mass_with_charge());
      }
      out += eol;
    }
  }

  /// Appends one event in the given layout; false for a layout it does not know.
  bool add_event(const std::string& layout) {
    if (layout == "realistic") {
      realistic(10 + static_cast<int>(rng() % 51), " ", "\n");
    } else if (layout == "large") {
      realistic(200 + static_cast<int>(rng() % 800), " ", "\n");
    } else if (layout == "oneline") {
      realistic(10 + static_cast<int>(rng() % 51), " ", " ");
    } else if (layout == "mixed") {
      mixed(10 + static_cast<int>(rng() % 51));
    } else {
      return false;
    }
    return true;
  }
};
