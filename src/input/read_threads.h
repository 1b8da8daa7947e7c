// How many threads read a data file: the program's policy, which the driver applies through
// set_read_threads (read_event.h). The reader itself reads on as many as it is given.
#pragma once

/// Not in the original program: what read_threads decides by.
struct thread_policy {
  /// Files below this size are read by the single reader: threads do not pay for themselves
  /// (measured by bench/run.sh, which runs the program with a threshold of 1 byte as well).
  unsigned long long min_bytes = 8ULL * 1024 * 1024;
};

/// The policy read_threads applies; a program may change it before the first call (the
/// benchmark does).
thread_policy& default_thread_policy();

/// The threads for reading the named data file: 1 (the single reader) for anything but a regular
/// file of at least the policy's min_bytes (a FIFO, a device, standard input, a small file);
/// otherwise the value of Q7_THREADS when that is a number of 1 or more, else the cores this
/// process may run on, when there are 3 or more of them (1 below); at most 32. The reading thread
/// counts as one of them.
unsigned read_threads(const char* name);
