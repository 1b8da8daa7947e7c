// The files the q7root tests look at, made once per test process in a scratch folder of its own:
// the bundled sample analysed by the pinned q7ana (sample.root, and again.root the same run
// again), its first 600 events (half.root) and the events after them (second.root, from
// second.dat), a text file, a cut copy and a folder; and files of the other classes written by
// the library's facade (maps.root, and its two parts maps_a.root and maps_b.root).
#pragma once

#include "TFile.h"
#include "TH2D.h"
#include "TH2F.h"
#include "TProfile.h"
#include "file.h"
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

/// Events first..last-1 of a fixed sequence filled into a TH2F "map" (8 x 6 bins, some entries
/// in the flows), a TH2D "wmap" of the same bins with weights 0.5 and 2 (so it keeps fSumw2) and
/// a TProfile "prof" of y against x; written through the facade with a pinned clock and UUID. x
/// and y are quarters, so every sum is exact whatever the order: a file of all events equals the
/// sum of two parts.
inline bool write_maps(const std::string& path, int first, int last) {
  rootio::file_options& o = rootio::default_file_options();
  const rootio::file_options saved = o;
  o.clock = [] { return (12U << 26) | (2U << 22) | (1U << 17) | (12U << 12); };
  o.make_uuid = [] { return rootio::uuid{}; };
  TFile f(path.c_str(), "RECREATE", "", 1);
  auto* map = new TH2F("map", "hit map;x [cm];y [cm]", 8, -1.0, 7.0, 6, 0.0, 6.0);
  auto* wmap = new TH2D("wmap", "weighted hit map;x [cm];y [cm]", 8, -1.0, 7.0, 6, 0.0, 6.0);
  auto* prof = new TProfile("prof", "mean y per x;x [cm];y [cm]", 10, -2.0, 8.0);
  for (int i = first; i < last; ++i) {
    const double x = (i * 7 % 40) * 0.25 - 2.0;
    const double y = (i * 11 % 30) * 0.25 - 1.0 + (x > 3 ? x * 0.5 : 0.0);
    map->Fill(x, y);
    wmap->Fill(x, y, i % 3 == 0 ? 2.0 : 0.5);
    prof->Fill(x, y);
  }
  const bool written = f.Write() > 0 && !f.IsZombie() && !f.TestBit(TFile::kWriteError);
  f.Close();
  o = saved;
  return written;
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
    ok = write_maps(folder / "maps.root", 0, 200) && write_maps(folder / "maps_a.root", 0, 120) &&
         write_maps(folder / "maps_b.root", 120, 200) &&
         folder.write("cut.root", whole.substr(0, whole.size() / 2)) &&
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
