// big_histograms: two files of one large TH1F each, for the commands' memory benchmark
// (bench/memory.sh). The second file's histogram differs from the first in a few bins, so that
// diff has lines to say.
// Usage: big_histograms A.root B.root [BINS]   (default 64 million bins: 256 MB of cells each)
#include "TFile.h"
#include "TH1F.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool write_one(const char* path, int bins, int changed) {
  TFile f(path, "RECREATE");
  auto* h = new TH1F("big", "many bins", bins, 0.0, 1.0);
  // contents in steps that compress like measured counts, not like a constant
  for (int bin = 1; bin <= bins; ++bin) {
    h->SetBinContent(bin, static_cast<double>(bin % 97));
  }
  for (int i = 0; i < changed; ++i) {
    h->SetBinContent(1 + i * (bins / changed), -1.0);
  }
  f.Write();
  f.Close();
  return !f.IsZombie();
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: big_histograms A.root B.root [BINS]\n");
    return 2;
  }
  const int bins = argc > 3 ? std::atoi(argv[3]) : 64000000;
  if (bins < 10) {
    std::fprintf(stderr, "big_histograms: BINS must be 10 or more\n");
    return 2;
  }
  return write_one(argv[1], bins, 0) && write_one(argv[2], bins, 3) ? 0 : 1;
}
