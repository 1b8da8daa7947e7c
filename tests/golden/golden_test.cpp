// Console transcripts: each folder holds the answers typed, the data files, the expected
// standard output and the expected exit status of one run. UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path golden_dir = fs::path(Q7_SOURCE_DIR) / "tests" / "golden";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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

// Line number and both texts of the first line where the outputs differ.
std::string first_difference(const std::string& want, const std::string& got) {
  std::istringstream w(want);
  std::istringstream g(got);
  std::string lw;
  std::string lg;
  for (int line = 1;; ++line) {
    const bool more_w = static_cast<bool>(std::getline(w, lw));
    const bool more_g = static_cast<bool>(std::getline(g, lg));
    if (!more_w && !more_g) {
      return "outputs differ only in the final line end";
    }
    if (more_w != more_g || lw != lg) {
      return "line " + std::to_string(line) + ":\n  want: " + (more_w ? lw : "<end>") +
             "\n  got:  " + (more_g ? lg : "<end>");
    }
  }
}

struct run_result {
  std::string out;
  int status;
};

// Runs q7ana in a fresh copy of the case folder, with the answers on standard input.
run_result run_case(const std::string& name) {
  const fs::path src = golden_dir / name;
  const fs::path work = fs::path(Q7_BINARY_DIR) / "golden-work" / name;
  fs::remove_all(work);
  fs::create_directories(work);
  for (const auto& e : fs::directory_iterator(src)) {
    const std::string f = e.path().filename().string();
    if (f.rfind("expected.", 0) != 0) {
      fs::copy(e.path(), work / f);
    }
  }
  const std::string cmd =
      "cd '" + work.string() + "' && '" + Q7ANA + "' < answers > stdout.txt 2> stderr.txt";
  const int raw = std::system(cmd.c_str());
  return {slurp(work / "stdout.txt"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, TranscriptAndStatus) {
  const fs::path dir = golden_dir / GetParam();
  const run_result r = run_case(GetParam());
  if (std::getenv("UPDATE_GOLDEN") != nullptr) {
    std::ofstream(dir / "expected.out", std::ios::binary) << r.out;
    std::ofstream(dir / "expected.status") << r.status << "\n";
    GTEST_SKIP() << "rewrote " << dir;
  }
  const std::string want = slurp(dir / "expected.out");
  EXPECT_TRUE(want == r.out) << first_difference(want, r.out);
  EXPECT_EQ(std::stoi(slurp(dir / "expected.status")), r.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
