// Linked into the driver for the tests: the files it writes carry a fixed time stamp and a zero
// UUID, so that they are the same bytes on every run.
#include "file.h"

#include <ctime>

namespace {

[[maybe_unused]] const bool pinned = [] {
  rootio::file_options& o = rootio::default_file_options();
  o.clock = [] {
    std::tm t{};
    t.tm_year = 2007 - 1900;
    t.tm_mon = 1;
    t.tm_mday = 1;
    t.tm_hour = 12;
    return rootio::to_datime(t);
  };
  o.make_uuid = [] { return rootio::uuid{}; };
  return true;
}();

} // namespace
