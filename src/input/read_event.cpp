// read_event: echoes and opens datfile on the first call, then delivers one event per call.
#include "read_event.h"

#include "event_reader.h"
#ifdef Q7_PLAIN_READER
#include "istream_source.h"
#else
#include "fast_source.h"
#endif

#include <cstdlib>
#include <iostream>

char datfile[file_name_size] = "";

// The fast source gives the same numbers as the istream one; a build with Q7_PLAIN_READER
// defined reads through std::ifstream instead, as the reference for speed and results.
#ifdef Q7_PLAIN_READER
using data_reader = basic_event_reader<istream_source>;
#else
using data_reader = basic_event_reader<fast_source>;
#endif

namespace {

data_reader& the_reader() {
  static data_reader reader;
  return reader;
}

} // namespace

int read_event(cevent& ev) {
  data_reader& reader = the_reader();
  static bool first = true;
  if (first) {
    std::cout << datfile << std::endl;
    if (!reader.open(datfile)) {
      std::cout << "ERROR read_event: " << datfile << " cannot be read !" << std::endl;
      std::exit(-1);
    }
    first = false;
  }
  return reader.next(ev);
}

std::string reading_stop_line() { return stop_message(datfile, the_reader().stop()); }
