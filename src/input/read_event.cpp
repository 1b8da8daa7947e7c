// read_event: echoes and opens datfile on the first call, then delivers one event per call.
#include "read_event.h"

#include "event_reader.h"
#include "fast_source.h"
#include "parallel_source.h"

#include <cstdlib>
#include <iostream>

char datfile[file_name_size] = "";

namespace {

/// The program's reader: the single reader (fast_source), or on several cores the parallel one,
/// with the same results.
class program_reader final : public event_reader {
public:
  void set_threads(unsigned n) { _threads = n; }

  bool open(const char* name) override {
    _on_cores = _threads > 1;
    if (!_on_cores) {
      return _single.open(name);
    }
    _parallel.source().set_workers(_threads - 1);
    return _parallel.open(name);
  }
  int next(cevent& ev) override { return _on_cores ? _parallel.next(ev) : _single.next(ev); }
  reading_stop stop() override { return _on_cores ? _parallel.stop() : _single.stop(); }

private:
  basic_event_reader<fast_source> _single;
  basic_event_reader<parallel_source> _parallel;
  unsigned _threads = 1;
  bool _on_cores = false;
};

program_reader& own_reader() {
  static program_reader reader;
  return reader;
}

event_reader* chosen = nullptr;

event_reader& the_reader() { return chosen != nullptr ? *chosen : own_reader(); }

} // namespace

void set_read_threads(unsigned n) { own_reader().set_threads(n); }

void use_reader(event_reader& reader) { chosen = &reader; }

int read_event(cevent& ev) {
  static bool first = true;
  if (first) {
    std::cout << datfile << std::endl;
    if (!the_reader().open(datfile)) {
      std::cout << "ERROR read_event: " << datfile << " cannot be read !" << std::endl;
      std::exit(-1);
    }
    first = false;
  }
  // the program's own reader called directly, so that its next() can be inlined here
  static program_reader& own = own_reader();
  return chosen != nullptr ? chosen->next(ev) : own.next(ev);
}

std::string reading_stop_line() { return stop_message(datfile, the_reader().stop()); }
