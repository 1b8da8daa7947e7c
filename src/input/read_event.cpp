// read_event: echoes and opens datfile on the first call, then delivers one event per call.
#include "read_event.h"

#include "event_reader.h"
#include "istream_source.h"

#include <cstdlib>
#include <iostream>

char datfile[100] = "";

using data_reader = basic_event_reader<istream_source>;

int read_event(cevent& ev) {
  static data_reader reader;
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
