// The program's reader: the data file named in datfile, opened on the first call.
#pragma once

#include "cevent.h"
#include "read_result.h"

#include <string>

/// Room for a file name: at most 99 characters and a terminator.
inline constexpr int file_name_size = 100;

class event_reader;

/// Name of the data file; empty at start.
extern char datfile[file_name_size];

/// read_result::event (an event in ev), read_result::empty (an event of zero particles) or
/// read_result::end (the data have ended). Ends the process with status 255 when the data file
/// cannot be opened.
int read_event(cevent& ev);

/// The line that says where and why reading the data file stopped (see reading_stop.h), "" when
/// the data ended cleanly after a complete event or have not ended.
std::string reading_stop_line();

/// Not in the original program: the threads that read the data file, 1 (the default) for the
/// single reader; the driver sets them before the first read_event (see read_threads.h).
void set_read_threads(unsigned n);

/// Not in the original program: read_event reads through reader instead of its own from the
/// first call on (the benchmark's reader over std::ifstream).
void use_reader(event_reader& reader);
