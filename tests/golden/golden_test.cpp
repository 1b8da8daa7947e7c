// Console transcripts: each folder holds the answers typed, the data files, and the expected
// standard output, exit status and standard error (expected.err, only where the run writes any)
// of one run. UPDATE_GOLDEN=1 rewrites them.
#include "program_runner.h"
#include "transcript_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path golden_dir = fs::path(Q7_SOURCE_DIR) / "tests" / "golden";

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(golden_dir)) {
    if (e.is_directory() && fs::exists(e.path() / "answers")) {
      names.push_back(e.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

using q7test::first_difference;

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, TranscriptAndStatus) {
  const fs::path dir = golden_dir / GetParam();
  // The run's folder holds a copy of every file of the case but the expected ones.
  q7test::scratch_folder work("q7golden");
  ASSERT_FALSE(work.path().empty()) << "no scratch folder";
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string f = e.path().filename().string();
    std::error_code ec;
    if (f.rfind("expected.", 0) != 0) {
      fs::copy(e.path(), work / f, ec);
      ASSERT_FALSE(ec) << "cannot copy " << e.path() << ": " << ec.message();
    }
  }
  const q7test::run_result r = q7test::run_row(work, q7test::read_file(dir / "answers"));
  ASSERT_TRUE(!r.timed_out && r.signal == 0);

  if (std::getenv("UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(q7test::write_file(dir / "expected.out", r.out));
    ASSERT_TRUE(q7test::write_file(dir / "expected.status", std::to_string(r.status) + "\n"));
    std::error_code ec;
    if (r.err.empty()) {
      fs::remove(dir / "expected.err", ec);
    } else {
      ASSERT_TRUE(q7test::write_file(dir / "expected.err", r.err));
    }
    ASSERT_FALSE(ec) << "cannot remove " << dir / "expected.err"
                     << ": " << ec.message();
    GTEST_SKIP() << "rewrote " << dir;
  }
  // No expected.err: the run writes nothing to standard error.
  q7test::expect_transcript(r, {q7test::read_file(dir / "expected.out"),
                                q7test::read_file(dir / "expected.err"),
                                std::stoi(q7test::read_file(dir / "expected.status"))});
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
