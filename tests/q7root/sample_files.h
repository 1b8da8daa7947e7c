// The files the q7root tests look at, made once per test process in a scratch folder of its own
// by the tests' own writer, not by q7ana, so that they stay as they are whatever the program
// fills: sample.root (two histograms shaped like a run's, N_cls and mu_px, with the clock and UUID
// pinned), again.root (the same fills again), half.root (the first 600 of its 1200 events), a
// text file, a cut copy and a folder.
#pragma once

#include "TFile.h"
#include "TH1F.h"
#include "file.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace q7root_test {

using q7test::run_result;

inline std::string slurp(const std::string& path) { return q7test::read_file(path); }

inline void spit(const std::string& path, const std::string& bytes) {
  EXPECT_TRUE(q7test::write_file(path, bytes)) << "cannot write " << path;
}

/// Writes a file of N_cls and mu_px filled from `events` pseudo-random events (a fixed seed:
/// the same numbers on every machine), dated 2007-02-01 12:00 with a zero UUID. False when the
/// file could not be written.
inline bool write_sample(const std::string& path, int events) {
  rootio::file_options& o = rootio::default_file_options();
  const rootio::file_options saved = o;
  o.clock = [] { return (12U << 26) | (2U << 22) | (1U << 17) | (12U << 12); };
  o.make_uuid = [] { return rootio::uuid{}; };
  std::mt19937 bits(7); // its sequence is fixed by the standard, unlike the distributions'
  const auto uniform = [&bits] { return static_cast<double>(bits() >> 8) / 16777216.0; };
  bool ok = false;
  {
    TFile f(path.c_str(), "RECREATE", "", 1);
    TH1F n_cls("N_cls", "Anzahl Teilchen im Calo", 100, 0., 100.);
    TH1F mu_px("mu_px", "x-Komponente des Muon-Impulses", 100, -50., 50.);
    for (int e = 0; e < events; ++e) {
      if (uniform() < 0.1) { // a pair of leptons flying apart, muons in half of them
        n_cls.Fill(2.);
        if (uniform() < 0.5) {
          const double px = 45. * (2. * uniform() - 1.);
          mu_px.Fill(px);
          mu_px.Fill(-px + (uniform() - 0.5));
        }
      } else { // hadrons: a bell of counts around 40
        n_cls.Fill(static_cast<double>(
            static_cast<int>(16. + 12. * (uniform() + uniform() + uniform() + uniform()))));
      }
    }
    ok = f.Write() > 0;
    f.Close();
  }
  o = saved;
  return ok;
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
    bool ok = !folder.path().empty() && write_sample(folder / "sample.root", 1200) &&
              write_sample(folder / "again.root", 1200) && write_sample(folder / "half.root", 600);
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
