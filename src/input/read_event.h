// The program's reader: the data file named in datfile, opened on the first call.
#pragma once

#include "cevent.h"

#include <string>

/// Name of the data file: at most 99 characters and a terminator; empty at start.
extern char datfile[100];

/// 0: an event in ev; -1: an event of zero particles; -2: the data have ended.
/// Ends the process with status 255 when the data file cannot be opened.
int read_event(cevent& ev);

/// The line that says where and why reading the data file stopped (see reading_stop.h), "" when
/// the data ended cleanly after a complete event or have not ended.
std::string reading_stop_line();
