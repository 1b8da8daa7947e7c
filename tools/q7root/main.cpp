// q7root: looks inside histogram files from the terminal (ls, print, draw, diff, check) and sums
// them (add).
#include "TFile.h"
#include "commands.h"
#include "reading.h"

#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>
#include <langinfo.h>

namespace {

// SIGINT, SIGTERM, SIGHUP, SIGPIPE and SIGXFSZ end the run as they would, but without a
// half-written output of add: the new file goes, an old one of that name stays as it was.
extern "C" void end_on_signal(int sig) {
  TFile::RemoveUnfinishedFiles();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void remove_unfinished_files_on_signals() {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
    struct sigaction old {};
    // one that was ignored when the program started (nohup, a background job) stays ignored
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
      struct sigaction sa {};
      sa.sa_handler = end_on_signal;
      sigemptyset(&sa.sa_mask);
      ::sigaction(sig, &sa, nullptr);
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  // Only the character set is taken from the environment: numbers keep the C locale's form.
  std::setlocale(LC_CTYPE, "");
  remove_unfinished_files_on_signals();
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!q7root::take_limit_options(args, std::cerr)) {
    return q7root::status_trouble;
  }
  const int status = q7root::run(args, std::cout, std::cerr, utf8);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "q7root: cannot write the output\n";
    return q7root::status_trouble;
  }
  return status;
}
