// Where and why the reading of a data file stopped, and the one line that tells the user. Any
// reader of the data format hands its stop here, so that every reader says it the same way.
#pragma once

#include <string>

/// Why a source's first failed reading failed.
enum class read_failure : unsigned char {
  none,
  end_of_data,  ///< nothing but white space was left
  not_a_number, ///< the text there is no number
  out_of_range, ///< a number beyond int or float
  read_error,   ///< the system could not read the file
};

/// Why the data ended, when they did not end cleanly after a complete event.
enum class stop_reason : unsigned char {
  none,            ///< a clean end of the file after a complete event, or no end yet
  event_cut_short, ///< the file ends inside an event
  not_a_number,
  out_of_range,
  negative_count, ///< a negative particle count ends the data
  read_error,
};

struct reading_stop {
  stop_reason reason = stop_reason::none;
  /// The reader's position in the file when it stopped: inside the word it stopped at or just
  /// behind it; for the end of the file, the file's size.
  unsigned long long offset = 0;
  int error = 0; ///< errno of a read error
};

/// The stop of a reader whose source failed: inside_event says whether the failed reading
/// belonged to an event (the file then ends inside it) or was the reading of the next count
/// (where running into the end of the data is the clean end).
inline reading_stop stop_after_failure(read_failure f, unsigned long long offset, int error,
                                       bool inside_event) {
  switch (f) {
  case read_failure::end_of_data:
    return inside_event ? reading_stop{stop_reason::event_cut_short, offset, 0} : reading_stop{};
  case read_failure::not_a_number:
    return {stop_reason::not_a_number, offset, 0};
  case read_failure::out_of_range:
    return {stop_reason::out_of_range, offset, 0};
  case read_failure::read_error:
    return {stop_reason::read_error, offset, error};
  case read_failure::none:
    break;
  }
  return {};
}

/// The line for standard error (with its line end), "" for stop_reason::none:
/// "q7ana: FILE:LINE: reading stopped at 'WORD': not a number", the line and the word found by
/// reading the file again up to the stop. A file that cannot be read again (a pipe) is named
/// with the byte count instead.
std::string stop_message(const char* file, const reading_stop& s);

/// A word as messages show it: quoted, non-printing bytes as \xHH, shortened to about 40
/// characters ("..." at the end when cut).
std::string shown_word(const std::string& bytes);
