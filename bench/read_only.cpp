// read_only: the program's reader alone. Answers the same dialogue as q7ana and reads every event
// through read_event on the threads that q7ana would use (read_threads), but fills nothing, prints
// no events and writes no file: q7ana's time less this one's is the analysis and the output.
#include "cevent.h"
#include "read_event.h"
#include "read_result.h"
#include "read_threads.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

int main() {
  std::string histfile;
  long long nevents = 0;
  std::string name;
  std::cin >> name >> histfile >> nevents;
  if (name.size() >= sizeof datfile) {
    std::cerr << "read_only: the data file's name is too long\n";
    return 2;
  }
  std::strncpy(datfile, name.c_str(), sizeof datfile - 1);
  set_read_threads(read_threads(datfile));
  const auto ev = std::make_unique<cevent>();
  long long events = 0;
  long long particles = 0;
  for (long long i = 0; i < nevents; ++i) {
    const int r = read_event(*ev);
    if (r == read_result::end) {
      break;
    }
    if (r == read_result::event) {
      ++events;
      particles += ev->number_particles();
    }
  }
  std::cout << events << " events, " << particles << " particles" << std::endl;
  return events > 0 ? 0 : 247;
}
