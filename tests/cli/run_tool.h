// Runs a program with arguments in a folder, standard input from /dev/null, and collects its
// standard output, standard error and exit status; or runs it on a pseudo-terminal.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cli {

struct tool_run {
  int status = -1; ///< exit status; -1 when the program did not end normally
  std::string out;
  std::string err;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Runs argv (argv[0] looked up on the PATH unless it holds a '/') in folder.
inline tool_run run_tool(const std::vector<std::string>& argv, const std::string& folder) {
  const std::string out_path = folder + "/.stdout";
  const std::string err_path = folder + "/.stderr";
  std::vector<char*> args;
  for (const auto& a : argv) {
    args.push_back(const_cast<char*>(a.c_str()));
  }
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) {
      ::_exit(126);
    }
    ::alarm(60); // a program that waits for input it will never get ends here
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  tool_run r;
  int st = 0;
  if (pid > 0 && ::waitpid(pid, &st, 0) == pid && WIFEXITED(st)) {
    r.status = WEXITSTATUS(st);
  }
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return r;
}

/// Runs argv with standard output and standard error on one pseudo-terminal, through
/// util-linux's script; what the terminal showed lands in out, with its line ends made "\n".
inline tool_run run_on_terminal(const std::vector<std::string>& argv, const std::string& folder) {
  std::string command;
  for (const auto& a : argv) {
    command += (command.empty() ? "'" : " '") + a + "'"; // our own paths and options: no quotes
  }
  tool_run r = run_tool({"script", "-qec", command, "/dev/null"}, folder);
  std::string shown;
  for (const char c : r.out) {
    if (c != '\r') {
      shown += c;
    }
  }
  r.out = shown;
  return r;
}

} // namespace cli
