// Small helpers shared by the fuzz targets: failing loudly, scratch files, the reader's source.
#pragma once

#include "event_reader.h"
#include "istream_source.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <dirent.h>
#include <unistd.h>
#include <vector>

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

/// Removes a folder and everything in it.
inline void remove_tree(const std::string& dir) {
  if (DIR* d = ::opendir(dir.c_str())) {
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") {
        names.push_back(dir + "/" + n);
      }
    }
    ::closedir(d);
    for (const auto& n : names) {
      if (::unlink(n.c_str()) != 0) {
        remove_tree(n);
      }
    }
  }
  ::rmdir(dir.c_str());
}

inline const std::string& scratch_dir();
inline pid_t scratch_owner = 0;
/// Only in the process that made it: a forked child leaves it alone.
inline void remove_scratch() {
  if (::getpid() == scratch_owner) {
    remove_tree(scratch_dir());
  }
}

/// A private folder for this process, made on first use (under TMPDIR, else /tmp) and removed at
/// exit. Its name lives on the heap, so that it outlasts the static objects for the exit handler.
inline const std::string& scratch_dir() {
  static const std::string* const dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* templ = new std::string(std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                                  "/q7fuzz-XXXXXX");
    if (::mkdtemp(&(*templ)[0]) == nullptr) {
      fail("cannot make a scratch folder");
    }
    scratch_owner = ::getpid();
    std::atexit(remove_scratch);
    return templ;
  }();
  return *dir;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  check(static_cast<bool>(out), "cannot write " + path);
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace q7fuzz
