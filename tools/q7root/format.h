// Number and date formatting shared by the commands: numbers as short as they can be while
// still reading back to the stored value, TDatime as rootls shows it.
#pragma once

#include <cstdint>
#include <string>

namespace q7root {

/// The shortest %g form that reads back to v; with single, to the float v was widened from.
/// Infinities are "inf" and "-inf", NaN is "nan".
std::string number(double v, bool single = false);
/// v with six significant digits, as statistics are shown.
std::string short_number(double v);
/// A TDatime as "Feb 01 12:00 2007"; fields out of range show as they are ("M13").
std::string datime_text(std::uint32_t datime);
/// s padded with spaces on the right to width (nothing cut).
std::string pad(const std::string& s, std::size_t width);
/// s padded on the left to width.
std::string pad_left(const std::string& s, std::size_t width);
/// Characters s takes on a terminal: UTF-8 continuation bytes take none.
std::size_t display_width(const std::string& s);

/// The terminal width the charts of draw fill.
constexpr std::size_t screen_width = 80;
/// A line of a chart cut at the screen width (never inside a UTF-8 character).
std::string fit(const std::string& s);
/// s without its trailing spaces.
std::string rstrip(std::string s);

} // namespace q7root
