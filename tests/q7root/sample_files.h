// The files the q7root tests look at, made once per test process in a folder of its own: the
// bundled sample analysed by the pinned q7ana (sample.root, and again.root the same run again),
// its first 600 events (half.root), a text file, a cut copy and a folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace q7root_test {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

inline int shell(const std::string& cmd) {
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

/// A folder removed with everything in it when the test process ends.
struct scratch {
  std::string path;
  ~scratch() {
    if (!path.empty()) {
      shell("rm -rf '" + path + "'");
    }
  }
};

/// The folder holding the files; empty when they could not be made (the test then fails).
inline const std::string& sample_folder() {
  static const scratch folder{[] {
    std::string dir = std::string(Q7_BINARY_DIR) + "/tests/q7root/work-XXXXXX";
    if (shell("mkdir -p '" + std::string(Q7_BINARY_DIR) + "/tests/q7root'") != 0 ||
        ::mkdtemp(&dir[0]) == nullptr) {
      return std::string();
    }
    const std::string cd = "cd '" + dir + "' && ";
    const std::string ana = std::string("'") + Q7ANA_PINNED + "'";
    const bool made =
        shell(cd + "ln -s '" + Q7_SOURCE_DIR + "/data/sample.dat' sample.dat") == 0 &&
        shell(cd + "echo 'sample.dat sample.root 3000' | " + ana + " > /dev/null") == 0 &&
        shell(cd + "echo 'sample.dat again.root 3000' | " + ana + " > /dev/null") == 0 &&
        shell(cd + "echo 'sample.dat half.root 600' | " + ana + " > /dev/null") == 0;
    if (!made) {
      shell("rm -rf '" + dir + "'");
      return std::string();
    }
    const std::string whole = slurp(dir + "/sample.root");
    spit(dir + "/cut.root", whole.substr(0, whole.size() / 2));
    spit(dir + "/notes.txt", "These are not histograms.\n");
    shell(cd + "mkdir -p folder.root");
    return dir;
  }()};
  return folder.path;
}

struct run_result {
  int status = -1;
  std::string out;
  std::string err;
};

/// Runs q7root in the sample folder with these arguments, after env (e.g. "LC_ALL=C").
inline run_result q7root(const std::string& args, const std::string& env = "LC_ALL=C.UTF-8") {
  const std::string& dir = sample_folder();
  EXPECT_FALSE(dir.empty()) << "the sample files could not be made";
  run_result r;
  r.status = shell("cd '" + dir + "' && env " + env + " '" + Q7ROOT + "' " + args +
                   " > q7root.out 2> q7root.err");
  r.out = slurp(dir + "/q7root.out");
  r.err = slurp(dir + "/q7root.err");
  return r;
}

} // namespace q7root_test
