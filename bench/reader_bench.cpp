// reader_bench: the reader alone, istream_source against fast_source, over files of a few MB
// in each layout of event_text.h (Google Benchmark; bytes per second in the report).
#include "event_reader.h"
#include "event_text.h"
#include "fast_source.h"
#include "istream_source.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

const char* const layouts[] = {"realistic", "large", "oneline", "mixed"};

// The file of a layout, made once per run in the working folder.
const std::string& data_file(int layout) {
  static std::string paths[4];
  std::string& path = paths[layout];
  if (path.empty()) {
    path = std::string("reader_bench_") + layouts[layout] + ".dat";
    event_text g(7);
    while (g.out.size() < 8000000) {
      g.add_event(layouts[layout]);
    }
    std::ofstream(path, std::ios::binary) << g.out;
  }
  return path;
}

template <class Source> void read_all(benchmark::State& state) {
  const std::string& path = data_file(static_cast<int>(state.range(0)));
  auto ev = std::make_unique<cevent>();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    basic_event_reader<Source> reader;
    reader.open(path.c_str());
    int events = 0;
    while (reader.next(*ev) != -2) {
      ++events;
    }
    benchmark::DoNotOptimize(events);
    bytes += static_cast<std::int64_t>(std::ifstream(path, std::ios::ate).tellg());
  }
  state.SetBytesProcessed(bytes);
  state.SetLabel(layouts[state.range(0)]);
}

BENCHMARK_TEMPLATE(read_all, istream_source)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(read_all, fast_source)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
