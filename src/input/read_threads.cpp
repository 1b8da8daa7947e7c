// The choice of threads for reading a data file.
#include "read_threads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long max_threads = 32; ///< the parallel source's limit

bool under(const char* path, const char* dir) {
  return std::strncmp(path, dir, std::strlen(dir)) == 0;
}

} // namespace

thread_policy& default_thread_policy() {
  static thread_policy policy;
  return policy;
}

unsigned read_threads(const char* name) {
  struct stat st {};
  if (under(name, "/dev/") || under(name, "/proc/") || ::stat(name, &st) != 0 ||
      !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) < default_thread_policy().min_bytes) {
    return 1;
  }
  // Standard input under another name, or a name that leads into /dev or /proc.
  struct stat in {};
  if (::fstat(0, &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino) {
    return 1;
  }
  if (char* real = ::realpath(name, nullptr)) {
    const bool special = under(real, "/dev/") || under(real, "/proc/");
    std::free(real);
    if (special) {
      return 1;
    }
  }
  long n = 0;
  const char* env = std::getenv("Q7_THREADS");
  if (env != nullptr && *env != '\0') {
    char* rest = nullptr;
    n = std::strtol(env, &rest, 10);
    if (*rest != '\0') {
      n = 0; // not a number: as if unset
    }
  }
  if (n < 1) {
    cpu_set_t set;
    CPU_ZERO(&set);
    n = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    // On two cores the reading thread and its one worker share the reading, but together they
    // spend about a third more time than the single reader alone (the runs handed over, the
    // pieces' switches): bench/run.sh's table 2c measured 0.9x to 1.2x, too little to count on
    // where other programs share the two cores.
    n = n < 3 ? 1 : n;
  }
  return static_cast<unsigned>(std::clamp(n, 1L, max_threads));
}
