// Event data in the layouts the benchmark measures, generated from a seed:
//   realistic  10-60 particles per event, one record per line, 4 or 5 decimals
//   large      200-999 particles per event, otherwise as realistic
//   oneline    realistic events with every number on one single line
//   mixed      tabs, CR LF line ends, exponents like 1.5e+01, explicit + signs, long digit strings
#pragma once

#include "eventtext.h"

#include <random>
#include <string>
#include <vector>

/// Appends events to out, one call per event.
struct event_text {
  // Masses in GeV: photon, electron, muon (inside the 0.106 +- 0.001 window), pion, kaon, proton.
  static constexpr double masses[] = {0.0,     0.000511, 0.10566, 0.10566,
                                      0.13957, 0.13957,  0.49368, 0.93827};

  explicit event_text(unsigned long long seed) : rng(seed) {}
  std::mt19937_64 rng;
  std::normal_distribution<double> momentum{0.0, 12.0}; // GeV
  std::string out;
  std::vector<eventtext::particle> parts;

  double mass_with_charge() {
    const double m = masses[rng() % (sizeof masses / sizeof masses[0])];
    return (rng() & 1U) != 0 ? -m : m;
  }
  void draw(int n) {
    parts.clear();
    for (int k = 1; k <= n; ++k) {
      parts.push_back({momentum(rng), momentum(rng), momentum(rng), mass_with_charge()});
    }
  }

  /// A blank between the fields, each record with 4 or 5 decimals in fixed columns.
  struct realistic_layout {
    std::mt19937_64& rng;
    const char* eol;
    bool five = false;
    void count(std::string& o, long long n) { eventtext::put_integer(o, n); }
    void index(std::string& o, long long k) {
      five = (rng() & 1U) != 0;
      eventtext::put_integer(o, k);
    }
    void separator(std::string& o, eventtext::field) { o += ' '; }
    void number(std::string& o, double v, eventtext::field f) {
      if (f == eventtext::mq) {
        eventtext::put_printf(o, five ? "%9.5f" : "%8.4f", v);
      } else {
        eventtext::put_printf(o, five ? "%10.5f" : "%9.4f", v);
      }
    }
    void line_end(std::string& o) { o += eol; }
  };

  /// Every field after one of several separators and in one of several spellings, chosen at
  /// random; integers with a plus sign now and then; one line end for each event.
  struct mixed_layout {
    std::mt19937_64& rng;
    const char* eol;
    void count(std::string& o, long long n) { eventtext::put_integer(o, n, rng() % 4 == 0); }
    void index(std::string& o, long long k) { eventtext::put_integer(o, k, rng() % 4 == 0); }
    void separator(std::string& o, eventtext::field) {
      static const char* const seps[] = {" ", "\t", "  ", " \t"};
      o += seps[rng() % 4];
    }
    void number(std::string& o, double v, eventtext::field) {
      static const char* const forms[] = {
          "%.4e",  // 1.2345e+01
          "%+.4f", // +12.3450
          "%.22f", // long digit string
          "%+.3E", // +1.234E+01
          "%.6g",  // short or with exponent
          "%.4f",
      };
      eventtext::put_printf(o, forms[rng() % 6], v);
    }
    void line_end(std::string& o) { o += eol; }
  };

  /// Appends one event in the given layout; false for a layout it does not know.
  bool add_event(const std::string& layout) {
    if (layout == "realistic" || layout == "large" || layout == "oneline") {
      draw(layout == "large" ? 200 + static_cast<int>(rng() % 800)
                             : 10 + static_cast<int>(rng() % 51));
      realistic_layout l{rng, layout == "oneline" ? " " : "\n"};
      eventtext::write_event(out, l, parts);
    } else if (layout == "mixed") {
      static const char* const eols[] = {"\r\n", "\n", "\r\n", " \r\n"};
      draw(10 + static_cast<int>(rng() % 51));
      mixed_layout l{rng, eols[rng() % 4]};
      eventtext::write_event(out, l, parts);
    } else {
      return false;
    }
    return true;
  }
};
