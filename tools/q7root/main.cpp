// q7root: looks inside histogram files from the terminal (ls, print, draw, diff, check).
#include "commands.h"
#include "reading.h"

#include <clocale>
#include <cstring>
#include <iostream>
#include <langinfo.h>

int main(int argc, char** argv) {
  // Only the character set is taken from the environment: numbers keep the C locale's form.
  std::setlocale(LC_CTYPE, "");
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
