// What one call of the reader gives: the values the program has always used for them.
#pragma once

namespace read_result {
inline constexpr int event = 0;  ///< an event was handed over (maybe incomplete)
inline constexpr int empty = -1; ///< an event of zero particles
inline constexpr int end = -2;   ///< the data have ended; every later call says so again
} // namespace read_result
