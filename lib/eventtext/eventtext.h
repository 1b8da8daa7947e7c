// The data file's text, written: an event is its particle count n and then n records
// "k px py pz mq", k = 1..n, each item after white space. The order of the items is stated
// here and in particle.h; which white space, and how each number is spelled, is a layout's choice.
#pragma once

#include "particle.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>

namespace eventtext {

/// Appends one event to out. parts is a sequence (size(), iteration) of basic_particle. The
/// layout spells each item onto out, in this order:
///   count(out, n)        the particle count, then line_end(out)
///   index(out, k)        each record's index, 1..n, at the start of its line
///   separator(out, f)    the white space before each field f
///   number(out, v, f)    the field's value
///   line_end(out)        after each record
template <class Out, class Layout, class Particles>
void write_event(Out& out, Layout& layout, const Particles& parts) {
  layout.count(out, static_cast<long long>(parts.size()));
  layout.line_end(out);
  long long k = 0;
  for (const auto& p : parts) {
    using real = std::remove_reference_t<decltype(p.px)>;
    layout.index(out, ++k);
    for (int f = 0; f < fields; ++f) {
      layout.separator(out, static_cast<field>(f));
      layout.number(out, static_cast<double>(p.*columns<real>[f]), static_cast<field>(f));
    }
    layout.line_end(out);
  }
}

// Spellings for layouts that write into a std::string.

/// n in decimal, with a plus sign in front when plus is set.
inline void put_integer(std::string& out, long long n, bool plus = false) {
  if (plus && n >= 0) {
    out += '+';
  }
  out += std::to_string(n);
}

/// v as printf spells it in form, a conversion of one double ("%9.4f", "%.9g").
inline void put_printf(std::string& out, const char* form, double v) {
  char cell[128];
  const int len = std::snprintf(cell, sizeof cell, form, v);
  out.append(cell, static_cast<std::size_t>(len));
}

/// The same with a precision given at run time ("%.*f").
inline void put_printf(std::string& out, const char* form, int precision, double v) {
  char cell[128];
  const int len = std::snprintf(cell, sizeof cell, form, precision, v);
  out.append(cell, static_cast<std::size_t>(len));
}

/// The plainest layout: a blank before each field, a line end after the count and after each
/// record, every number in one printf form ("%.9g" gives back every float exactly).
struct plain_layout {
  const char* form = "%.9g";
  void count(std::string& out, long long n) { put_integer(out, n); }
  void index(std::string& out, long long k) { put_integer(out, k); }
  void separator(std::string& out, field) { out += ' '; }
  void number(std::string& out, double v, field) { put_printf(out, form, v); }
  void line_end(std::string& out) { out += '\n'; }
};

} // namespace eventtext
