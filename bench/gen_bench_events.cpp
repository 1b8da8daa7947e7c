// gen_bench_events: writes an event data file of about the given size in one of the layouts of
// event_text.h. Usage: gen_bench_events realistic|large|oneline|mixed <megabytes> <seed> <file>
#include "event_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: gen_bench_events realistic|large|oneline|mixed <MB> <seed> <file>\n");
    return 2;
  }
  const std::string layout = argv[1];
  const auto bytes = static_cast<std::size_t>(std::atof(argv[2]) * 1e6);
  event_text g(std::strtoull(argv[3], nullptr, 10));
  std::FILE* f = std::fopen(argv[4], "wb");
  if (f == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  std::size_t written = 0;
  while (written < bytes) {
    if (!g.add_event(layout)) {
      std::fprintf(stderr, "gen_bench_events: unknown layout %s\n", layout.c_str());
      return 2;
    }
    if (g.out.size() > (1U << 20) || written + g.out.size() >= bytes) {
      written += std::fwrite(g.out.data(), 1, g.out.size(), f);
      g.out.clear();
    }
  }
  if (layout == "oneline") {
    std::fputc('\n', f);
  }
  return std::fclose(f) == 0 ? 0 : 1;
}
