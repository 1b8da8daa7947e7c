// The fit benchmark's C++ side: a chi2 fit and a Poisson likelihood fit of "gaus(0)+pol1(3)" to
// a 100-bin histogram (TH1::Fit with option Q, from the same first values each time), timed over
// many fits, the best of several rounds; prints the seconds per fit. With --counts it prints the
// histogram's contents instead, for the iminuit side (fit_iminuit.py) to fit the same data.
// Usage: fit_bench [--counts] [rounds]
#include "TF1.h"
#include "TH1D.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Poisson counts of 80 exp(-0.5 ((x - 5) / 0.8)^2) + 10 + x in 100 bins over [0, 10].
const double counts[100] = {10, 13,  12, 11, 10, 19, 7,  11, 9,  18, 13, 12, 11,  5,   14, 13, 9,
                            10, 15,  9,  14, 13, 10, 17, 12, 12, 16, 8,  15, 12,  21,  21, 11, 19,
                            21, 26,  31, 34, 54, 38, 65, 65, 66, 56, 72, 86, 100, 102, 97, 90, 110,
                            92, 102, 91, 98, 72, 64, 62, 61, 40, 62, 58, 34, 47,  25,  23, 39, 23,
                            23, 19,  23, 23, 21, 13, 17, 14, 25, 23, 16, 15, 18,  19,  14, 18, 17,
                            12, 16,  14, 19, 20, 15, 19, 15, 12, 16, 17, 27, 25,  24,  16};

double seconds_per_fit(TH1D& h, const char* option, int fits) {
  TF1 f("f", "gaus(0)+pol1(3)", 0, 10);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < fits; ++i) {
    f.SetParameters(50, 4.8, 1, 5, 0.5);
    f.SetParErrors(std::vector<double>(5, 0.0).data());
    h.Fit(&f, option);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / fits;
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--counts") == 0) {
    for (const double c : counts) {
      std::printf("%.0f\n", c);
    }
    return 0;
  }
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  TH1D h("h", "", 100, 0, 10);
  for (int i = 0; i < 100; ++i) {
    h.SetBinContent(i + 1, counts[i]);
  }
  for (const char* option : {"Q", "QL"}) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
      best = std::min(best, seconds_per_fit(h, option, 200));
    }
    std::printf("%s %.9g\n", option[1] == 'L' ? "likelihood" : "chi2", best);
  }
  return 0;
}
