// read_event: echoes and opens datfile on the first call, then delivers one event per call.
#include "read_event.h"

#include "event_reader.h"
#ifdef Q7_PLAIN_READER
#include "istream_source.h"
#else
#include "fast_source.h"
#include "parallel_source.h"
#endif

#include <cstdlib>
#include <iostream>

char datfile[file_name_size] = "";

// The fast source gives the same numbers as the istream one; a build with Q7_PLAIN_READER
// defined reads through std::ifstream instead, as the reference for speed and results.
#ifdef Q7_PLAIN_READER
using data_reader = basic_event_reader<istream_source>;
#else
/// A large regular file is read on several cores, with the same results as the single reader.
class data_reader {
public:
  bool open(const char* name) {
    const unsigned threads = parallel_source::threads_for(name);
    _on_cores = threads > 1;
    if (!_on_cores) {
      return _single.open(name);
    }
    _parallel.source().set_workers(threads - 1);
    return _parallel.open(name);
  }
  int next(cevent& ev) { return _on_cores ? _parallel.next(ev) : _single.next(ev); }
  reading_stop stop() { return _on_cores ? _parallel.stop() : _single.stop(); }

private:
  basic_event_reader<fast_source> _single;
  basic_event_reader<parallel_source> _parallel;
  bool _on_cores = false;
};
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
