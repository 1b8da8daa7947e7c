// The table runner of the suites that run q7ana on a row's answers and compare what it says (the
// golden folders, the hostile tables): one run in the row's folder, then its exit status,
// standard output and standard error against the row's, byte for byte with the first differing
// line named, and no unfinished histogram file (NAME.tmp-XXXXXX) left behind.
#pragma once

#include "program_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace q7test {

/// What a run must say.
struct transcript {
  std::string out; ///< standard output, whole
  std::string err; ///< standard error, whole ("" for none)
  int status = 0;
};

/// The lines as a text, each ended by a newline.
inline std::string text_of(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) {
    t += l + "\n";
  }
  return t;
}

/// Runs q7ana in the folder with the answers on standard input; a run that does not end or that
/// a signal ends is a failure here, and its result says so (timed_out, signal).
inline run_result run_row(const scratch_folder& folder, const std::string& answers) {
  const run_result r = run_q7ana(folder, answers);
  EXPECT_FALSE(r.timed_out) << "q7ana did not end";
  EXPECT_EQ(r.signal, 0) << "q7ana was ended by a signal; standard error:\n"
                         << r.err.substr(0, 4000);
  return r;
}

/// The run against what it must say.
inline void expect_transcript(const run_result& r, const transcript& want) {
  EXPECT_EQ(r.status, want.status) << "standard error:\n" << r.err.substr(0, 4000);
  EXPECT_TRUE(r.out == want.out) << "standard output, " << first_difference(want.out, r.out);
  EXPECT_TRUE(r.err == want.err) << "standard error, " << first_difference(want.err, r.err);
  for (const std::string& f : r.files) {
    EXPECT_EQ(f.find(".tmp-"), std::string::npos) << "left behind: " << f;
  }
}

} // namespace q7test
