// Linked into q7ana_always: the parallel reader for files of any size, to measure where threads
// start to pay for themselves.
#include "read_threads.h"

namespace {

[[maybe_unused]] const bool installed = [] {
  default_thread_policy().min_bytes = 1;
  return true;
}();

} // namespace
