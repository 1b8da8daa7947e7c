// Number and date formatting shared by the commands.
#include "format.h"

#include "reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace q7root {

// Tries one digit more each time until the text reads back to the same value. 17 significant
// digits are enough for a double, so the loop ends with a text that does.
std::string number(double v, bool single) {
  if (std::isnan(v)) {
    return "nan";
  }
  if (std::isinf(v)) {
    return v < 0 ? "-inf" : "inf";
  }
  char buf[40];
  // Below 1e15 a whole number has at most 15 digits and prints in full, as 1200000; 1e15 itself
  // goes on to the loop and becomes "1e+15".
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
    std::snprintf(buf, sizeof buf, "%.0f", v); // whole numbers without an exponent
    return buf;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    const double back = std::strtod(buf, nullptr);
    if (single ? static_cast<float>(back) == static_cast<float>(v) : back == v) {
      break;
    }
  }
  return buf;
}

std::string short_number(double v) {
  if (std::isnan(v) || std::isinf(v)) {
    return number(v);
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string datime_text(std::uint32_t datime) {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const rootio::datime_fields t = rootio::split_datime(datime);
  char month[8];
  // Guards the table index: a month of 0 or 13 would read outside it.
  if (t.month >= 1 && t.month <= 12) {
    std::snprintf(month, sizeof month, "%s", months[t.month - 1]);
  } else {
    std::snprintf(month, sizeof month, "M%02d", t.month);
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s %02d %02d:%02d %04d", month, t.day, t.hour, t.minute, t.year);
  return buf;
}

std::size_t display_width(const std::string& s) {
  std::size_t n = 0;
  for (const char c : s) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so only the first byte of a character
    // counts: a two-byte letter adds 1.
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return n;
}

std::string pad(const std::string& s, std::size_t width) {
  const std::size_t w = display_width(s);
  // The test must come first: width - w is unsigned and would wrap to a huge count.
  return w >= width ? s : s + std::string(width - w, ' ');
}

std::string pad_left(const std::string& s, std::size_t width) {
  const std::size_t w = display_width(s);
  return w >= width ? s : std::string(width - w, ' ') + s;
}

std::string fit(const std::string& s) {
  std::string out;
  std::size_t width = 0;
  for (const char c : s) {
    const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Stops at the first byte of character 81, so the continuation bytes of character 80 are still
    // copied.
    if (starts && ++width > screen_width) {
      break;
    }
    out += c;
  }
  return out;
}

std::string rstrip(std::string s) {
  while (!s.empty() && s.back() == ' ') {
    s.pop_back();
  }
  return s;
}

} // namespace q7root
