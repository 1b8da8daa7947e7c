// Writes a histogram file of q7plot's tests (fixture_file.h) from the values on standard input,
// one fill a line: "N_cls 42" or "mu_px -3.5", or with a count, "N_cls 42 7" for seven fills.
// Usage: write_fixture FILE.root < FILLS      (status 0 written, 1 not written, 2 bad input)
#include "fixture_file.h"

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_fixture FILE.root < FILLS\n";
    return 2;
  }
  q7plot_test::fills f;
  std::string line;
  for (int number = 1; std::getline(std::cin, line); ++number) {
    std::istringstream words(line);
    std::string name;
    double x = 0;
    long count = 1;
    if (!(words >> name)) {
      continue;
    }
    bool read = static_cast<bool>(words >> x);
    if (read && !(words >> std::ws).eof()) {
      read = static_cast<bool>(words >> count) && (words >> std::ws).eof() && count >= 0;
    }
    auto* into = name == "N_cls" ? &f.n_cls : name == "mu_px" ? &f.mu_px : nullptr;
    if (!read || into == nullptr) {
      std::cerr << "write_fixture: line " << number << " '" << line
                << "': want N_cls or mu_px, a value and maybe a count\n";
      return 2;
    }
    into->insert(into->end(), static_cast<std::size_t>(count), x);
  }
  if (!q7plot_test::write_fixture(argv[1], f)) {
    std::cerr << "write_fixture: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
