// The parallel source's choices and lifetime: which files it reads on several cores, with how many
// threads, and a run stopped before the end of the data. (Its results are the differential test's.)
#include "capture.h"
#include "event_reader.h"
#include "fast_source.h"
#include "parallel_source.h"
#include "read_threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string scratch(const std::string& name) {
  const std::string dir = std::string(Q7_BINARY_DIR) + "/parallel_data";
  std::filesystem::create_directories(dir);
  return dir + "/" + std::to_string(::getpid()) + "_" + name;
}

// A regular file of the given size, made sparse: its size alone decides.
std::string sized_file(const std::string& name, unsigned long long bytes) {
  const std::string path = scratch(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc);
  std::filesystem::resize_file(path, bytes);
  return path;
}

/// Sets an environment variable for the lifetime of the object.
class env_var {
public:
  env_var(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) {
      _old = old;
      _had = true;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~env_var() {
    if (_had) {
      ::setenv(_name, _old.c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }
  env_var(const env_var&) = delete;
  env_var& operator=(const env_var&) = delete;

private:
  const char* _name;
  std::string _old;
  bool _had = false;
};

unsigned affinity() {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
  return static_cast<unsigned>(CPU_COUNT(&set));
}

TEST(ParallelSource, ThreadsFollowTheFileAndTheEnvironment) {
  const std::string large = sized_file("large.dat", default_thread_policy().min_bytes);
  const std::string small = sized_file("small.dat", default_thread_policy().min_bytes - 1);
  const std::string fifo = scratch("fifo");
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // the single reader on one or two cores (see FewCoresReadAlone)
  const unsigned cores = affinity() < 3 ? 1 : affinity() < 32 ? affinity() : 32;
  struct threads_case {
    const char* name;
    std::string file;
    const char* env; // Q7_THREADS, nullptr for unset
    unsigned want;
  };
  const threads_case cases[] = {
      {"large, unset: the cores it may use", large, nullptr, cores},
      {"large, empty: as unset", large, "", cores},
      {"large, 1: the single reader", large, "1", 1},
      {"large, 6", large, "6", 6},
      {"large, more than the most", large, "1000", 32},
      {"large, 0: as unset", large, "0", cores},
      {"large, not a number: as unset", large, "4x", cores},
      {"one byte below the threshold", small, "6", 1},
      {"a FIFO", fifo, "6", 1},
      {"a device", "/dev/zero", "6", 1},
      {"standard input by name", "/dev/stdin", "6", 1},
      {"a folder", std::string(Q7_BINARY_DIR), "6", 1},
      {"missing", scratch("missing.dat"), "6", 1},
  };
  for (const threads_case& c : cases) {
    SCOPED_TRACE(c.name);
    const env_var env("Q7_THREADS", c.env);
    EXPECT_EQ(read_threads(c.file.c_str()), c.want);
  }
  ::unlink(fifo.c_str());
}

// On one or two cores the single reader is the default (two threads gain too little there);
// Q7_THREADS still sets the threads.
TEST(ParallelSource, FewCoresReadAlone) {
  const std::string large = sized_file("large.dat", default_thread_policy().min_bytes);
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<std::size_t> cpus;
  for (std::size_t c = 0; c < CPU_SETSIZE && cpus.size() < 3; ++c) {
    if (CPU_ISSET(c, &all)) {
      cpus.push_back(c);
    }
  }
  for (std::size_t n = 1; n <= cpus.size(); ++n) {
    cpu_set_t some;
    CPU_ZERO(&some);
    for (std::size_t i = 0; i < n; ++i) {
      CPU_SET(cpus[i], &some);
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof some, &some), 0);
    {
      const env_var unset("Q7_THREADS", nullptr);
      EXPECT_EQ(read_threads(large.c_str()), n < 3 ? 1U : n) << n << " cores";
    }
    const env_var two("Q7_THREADS", "2");
    EXPECT_EQ(read_threads(large.c_str()), 2U) << n << " cores";
  }
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}

// A file of many pieces, left after a few events: closing stops and joins the workers, whether
// the reader is closed or destroyed, and the file can be read again from the start.
TEST(ParallelSource, StopsWhenTheRunEndsEarly) {
  const std::string path = scratch("many.dat");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int e = 0; e < 20000; ++e) {
      out << "3\n1 1.5 -2.25 0.5 0.106\n2 -1.5 2.25 -0.5 -0.106\n3 0.25 0.5 12.125 0.13957\n";
    }
  }
  for (int round = 0; round < 2; ++round) {
    auto reader = std::make_unique<basic_event_reader<parallel_source>>();
    reader->source().set_workers(4);
    ASSERT_TRUE(reader->open(path.c_str()));
    for (int i = 0; i < 3; ++i) {
      cevent ev;
      ASSERT_EQ(reader->next(ev), 0);
      EXPECT_EQ(ev.number_particles(), 3);
    }
    if (round == 0) {
      reader->source().close();
    }
  }
}

} // namespace
