// The command line of each tool: --help, --version, an unknown option, and q7gen's refusal to
// write events to a terminal. Each row gives the exit status and the first line printed.
#include "program_runner.h"
#include "q7_version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// Where a tool is in this build and tree; empty for one this tree does not have.
std::string program(const std::string& tool) {
  if (tool == "q7ana") {
    return Q7ANA;
  }
  if (tool == "q7plot") {
    return Q7PLOT;
  }
#ifdef Q7GEN
  if (tool == "q7gen") {
    return Q7GEN;
  }
#endif
#ifdef Q7ROOT
  if (tool == "q7root") {
    return Q7ROOT;
  }
#endif
  return "";
}

enum class seen {
  out,     ///< the first line of standard output is checked, standard error stays empty
  err,     ///< the other way round
  terminal ///< both streams on one pseudo-terminal, its first line checked
};

struct option_case {
  const char* name;
  const char* tool;
  std::vector<std::string> args;
  seen where;
  int status;
  std::string first_line;
};

void PrintTo(const option_case& c, std::ostream* os) { *os << c.name; }

const std::string answers_on_stdin =
    "': q7ana reads its three answers from standard input (see 'q7ana --help')";
const std::string first_event = "40"; // the particle count of q7gen's first event, seed 1

const option_case cases[] = {
    {"Q7anaHelp", "q7ana", {"--help"}, seen::out, 0, "Usage: q7ana [--help | --version]"},
    {"Q7anaShortHelp", "q7ana", {"-h"}, seen::out, 0, "Usage: q7ana [--help | --version]"},
    {"Q7anaVersion", "q7ana", {"--version"}, seen::out, 0, "q7ana " Q7_VERSION},
    {"Q7anaUnknownOption",
     "q7ana",
     {"--verbose"},
     seen::err,
     2,
     "q7ana: unexpected argument '--verbose" + answers_on_stdin},
    {"Q7anaAnswersAsArguments",
     "q7ana",
     {"data.dat", "out.root", "10"},
     seen::err,
     2,
     "q7ana: unexpected argument 'data.dat" + answers_on_stdin},
    {"Q7anaHelpAndMore",
     "q7ana",
     {"--help", "out.root"},
     seen::err,
     2,
     "q7ana: unexpected argument 'out.root" + answers_on_stdin},
    {"Q7genHelp", "q7gen", {"--help"}, seen::out, 0, "Usage: q7gen [OPTIONS]"},
    {"Q7genVersion", "q7gen", {"--version"}, seen::out, 0, "q7gen " Q7_VERSION},
    {"Q7genUnknownOption",
     "q7gen",
     {"--verbose"},
     seen::err,
     2,
     "q7gen: unknown option '--verbose'"},
    {"Q7genToAFile", "q7gen", {"--events", "1"}, seen::out, 0, first_event},
    {"Q7genRefusesATerminal",
     "q7gen",
     {"--events", "1"},
     seen::terminal,
     2,
     "q7gen: refusing to write events to a terminal; use --output FILE or redirect"},
    {"Q7genDashWritesToATerminal",
     "q7gen",
     {"--events", "1", "--output", "-"},
     seen::terminal,
     0,
     first_event},
    {"Q7genHelpOnATerminal", "q7gen", {"--help"}, seen::terminal, 0, "Usage: q7gen [OPTIONS]"},
    {"Q7plotHelp",
     "q7plot",
     {"--help"},
     seen::out,
     0,
     "Usage: q7plot FILE.root [--hist NAME]... [--png] [--pdf] [--html] [--out DIR]"},
    {"Q7plotVersion", "q7plot", {"--version"}, seen::out, 0, "q7plot " Q7_VERSION},
    {"Q7plotUnknownOption",
     "q7plot",
     {"--verbose"},
     seen::err,
     2,
     "q7plot: unknown option '--verbose'"},
    {"Q7rootVersion", "q7root", {"--version"}, seen::out, 0, "q7root " Q7_VERSION},
};

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

/// Runs argv (argv[0] looked up on the PATH unless it holds a '/') in folder, with nothing on
/// standard input.
q7test::run_result run_tool(const std::vector<std::string>& argv,
                            const q7test::scratch_folder& folder) {
  q7test::run_options o;
  o.program = argv[0];
  o.args.assign(argv.begin() + 1, argv.end());
  o.timeout_seconds = 60; // a program that waits for input it will never get ends here
  return q7test::run_program(folder, o);
}

/// Runs argv with standard output and standard error on one pseudo-terminal, through
/// util-linux's script; what the terminal showed lands in out, with its line ends made "\n".
q7test::run_result run_on_terminal(const std::vector<std::string>& argv,
                                   const q7test::scratch_folder& folder) {
  std::string command;
  for (const auto& a : argv) {
    command += (command.empty() ? "'" : " '") + a + "'"; // our own paths and options: no quotes
  }
  q7test::run_result r = run_tool({"script", "-qec", command, "/dev/null"}, folder);
  r.out.erase(std::remove(r.out.begin(), r.out.end(), '\r'), r.out.end());
  return r;
}

class CommandLine : public ::testing::TestWithParam<option_case> {
protected:
  void SetUp() override { ASSERT_FALSE(_folder.path().empty()) << "no scratch folder"; }
  q7test::scratch_folder _folder{"q7cli"};
};

TEST_P(CommandLine, StatusAndFirstLine) {
  const option_case& c = GetParam();
  const std::string path = program(c.tool);
  if (path.empty()) {
    GTEST_SKIP() << c.tool << " is not part of this tree";
  }
  if (std::string(c.tool) == "q7plot" && q7test::on_path("node").empty()) {
    GTEST_SKIP() << "node is not installed";
  }
  if (c.where == seen::terminal && q7test::on_path("script").empty()) {
    GTEST_SKIP() << "script (util-linux) is not installed";
  }
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  const q7test::run_result r =
      c.where == seen::terminal ? run_on_terminal(argv, _folder) : run_tool(argv, _folder);
  EXPECT_EQ(r.status, c.status) << (r.timed_out ? "timed out\n" : "") << r.out << r.err;
  EXPECT_EQ(first_line(c.where == seen::err ? r.err : r.out), c.first_line);
  EXPECT_EQ(c.where == seen::out ? r.err : c.where == seen::err ? r.out : "", "");
  // Nothing left behind: answers given as arguments, say, would have made out.root.
  EXPECT_EQ(r.files, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Tools, CommandLine, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<option_case>& row) {
                           return std::string(row.param.name);
                         });

} // namespace
