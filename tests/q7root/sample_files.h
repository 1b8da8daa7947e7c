// The files the q7root tests look at, made once per test process in a scratch folder of its own:
// the bundled sample analysed by the pinned q7ana (sample.root, and again.root the same run
// again), its first 600 events (half.root) and the events after them (second.root, from
// second.dat), a text file, a cut copy and a folder.
#pragma once

#include "program_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

namespace q7root_test {

using q7test::run_result;

inline std::string slurp(const std::string& path) { return q7test::read_file(path); }

inline void spit(const std::string& path, const std::string& bytes) {
  EXPECT_TRUE(q7test::write_file(path, bytes)) << "cannot write " << path;
}

/// The events of a data file after the first skip: an event is a line with its particle count,
/// then a line per particle.
inline std::string events_after(const std::string& data, int skip) {
  std::istringstream in(data);
  std::string rest;
  std::string line;
  int event = 0;
  while (std::getline(in, line)) {
    const int particles = std::stoi(line);
    std::string lines = line + "\n";
    for (int i = 0; i < particles && std::getline(in, line); ++i) {
      lines += line + "\n";
    }
    rest += event++ >= skip ? lines : "";
  }
  return rest;
}

inline const q7test::scratch_folder& sample_files() {
  static const q7test::scratch_folder folder("q7root-test");
  return folder;
}

/// The folder holding the files; empty when they could not be made (the test then fails).
inline const std::string& sample_folder() {
  static const std::string made = [] {
    const q7test::scratch_folder& folder = sample_files();
    std::error_code ec;
    std::filesystem::create_symlink(std::string(Q7_SOURCE_DIR) + "/data/sample.dat",
                                    folder / "sample.dat", ec);
    bool ok = !folder.path().empty() && !ec &&
              folder.write("second.dat", events_after(folder.read("sample.dat"), 600));
    for (const char* answers : {"sample.dat sample.root 3000\n", "sample.dat again.root 3000\n",
                                "sample.dat half.root 600\n", "second.dat second.root 3000\n"}) {
      q7test::run_options o;
      o.program = Q7ANA_PINNED;
      o.input = answers;
      ok = ok && q7test::run_program(folder, o).status == 0;
    }
    if (!ok) {
      return std::string();
    }
    const std::string whole = folder.read("sample.root");
    ok = folder.write("cut.root", whole.substr(0, whole.size() / 2)) &&
         folder.write("notes.txt", "These are not histograms.\n") &&
         std::filesystem::create_directory(folder / "folder.root", ec);
    return ok ? folder.path() : std::string();
  }();
  return made;
}

/// Runs q7root in the sample folder with the words of args as its arguments and its environment
/// changed as env says, in env(1)'s words: NAME=VALUE sets a variable, -u NAME removes one.
inline run_result q7root(const std::string& args, const std::string& env = "LC_ALL=C.UTF-8") {
  EXPECT_FALSE(sample_folder().empty()) << "the sample files could not be made";
  q7test::run_options o;
  o.program = Q7ROOT;
  o.args = q7test::words(args);
  const auto e = q7test::words(env);
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (e[i] == "-u" && i + 1 < e.size()) {
      o.unset_env.push_back(e[++i]);
    } else {
      const std::size_t eq = e[i].find('=');
      o.env.emplace_back(e[i].substr(0, eq), eq == std::string::npos ? "" : e[i].substr(eq + 1));
    }
  }
  return q7test::run_program(sample_files(), o);
}

} // namespace q7root_test
