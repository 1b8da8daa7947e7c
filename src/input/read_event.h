// The program's reader: the data file named in datfile, opened on the first call.
#pragma once

#include "cevent.h"

/// Name of the data file: at most 99 characters and a terminator; empty at start.
extern char datfile[100];

/// 0: an event in ev; -1: an event of zero particles; -2: the data have ended.
/// Ends the process with status 255 when the data file cannot be opened.
int read_event(cevent& ev);
