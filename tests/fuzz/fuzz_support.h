// Small helpers shared by the fuzz targets: failing loudly, scratch files, the reader's source.
#pragma once

#include "event_reader.h"
#include "istream_source.h"
#include "program_runner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

// The source that read_event uses, when it is not the stream one.
#if __has_include("fast_source.h")
#include "fast_source.h"
#define Q7_FUZZ_FAST_SOURCE 1
#endif

namespace q7fuzz {

[[noreturn]] inline void fail(const std::string& why) {
  std::fprintf(stderr, "\nq7fuzz: invariant broken: %s\n", why.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void check(bool ok, const std::string& why) {
  if (!ok) {
    fail(why);
  }
}

inline pid_t scratch_owner = 0;
inline q7test::scratch_folder* scratch = nullptr;
/// Only in the process that made it: a forked child leaves it alone.
inline void remove_scratch() {
  if (::getpid() == scratch_owner) {
    delete scratch; // and the folder with everything in it
    scratch = nullptr;
  }
}

/// A private folder for this process, made on first use (under TMPDIR, else /tmp) and removed at
/// exit. It lives on the heap, so that it outlasts the static objects for the exit handler.
inline const std::string& scratch_dir() {
  if (scratch == nullptr) {
    scratch = new q7test::scratch_folder("q7fuzz");
    if (scratch->path().empty()) {
      fail("cannot make a scratch folder");
    }
    scratch_owner = ::getpid();
    std::atexit(remove_scratch);
  }
  return scratch->path();
}

inline void write_file(const std::string& path, const std::string& bytes) {
  check(q7test::write_file(path, bytes), "cannot write " + path);
}

using q7test::read_file;

} // namespace q7fuzz
