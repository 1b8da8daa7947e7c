// ntuple_write: the tree writer's benchmark in one run. Writes 10 million rows of three floats
// as a TNtuple (zlib level 1, the file's setting) and, for comparison, has gzip -1 compress the
// same column bytes; prints both times, their ratio and the writer's peak resident size. The
// rows come from a cheap generator, made anew in the writing process, so that the writer's
// memory is its own.
// Usage: ntuple_write FOLDER [ROWS]   (the files go to FOLDER and are removed afterwards)
#include "TFile.h"
#include "TNtuple.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Momentum-like values in steps of 0.01 from a xorshift sequence: as compressible as measured
// data, not as a constant.
struct rows {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  float next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<float>(static_cast<int>(state % 20001) - 10000) * 0.01F;
  }
};

// The bytes the baskets hold, column after column, big-endian.
bool write_columns(const std::string& path, long n) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return false;
  }
  for (int column = 0; column < 3; ++column) {
    rows r;
    for (long i = 0; i < n; ++i) {
      float v[3] = {r.next(), r.next(), r.next()};
      std::uint32_t x = 0;
      static_assert(sizeof x == sizeof v[0]);
      __builtin_memcpy(&x, &v[column], 4);
      const unsigned char b[4] = {
          static_cast<unsigned char>(x >> 24), static_cast<unsigned char>(x >> 16),
          static_cast<unsigned char>(x >> 8), static_cast<unsigned char>(x)};
      std::fwrite(b, 1, 4, out);
    }
  }
  return std::fclose(out) == 0;
}

int write_ntuple(const std::string& path, long n) {
  TFile f(path.c_str(), "RECREATE", "", 1);
  TNtuple nt("nt", "three columns", "px:py:pz");
  rows r;
  for (long i = 0; i < n; ++i) {
    const float a = r.next();
    const float b = r.next();
    const float c = r.next();
    nt.Fill(a, b, c);
  }
  f.Write();
  f.Close();
  return f.IsZombie() || f.TestBit(TFile::kWriteError) ? 1 : 0;
}

struct timed {
  double seconds = 0;
  long max_rss_kib = 0;
  int status = -1;
};

// Runs body in a child process; its wall time and peak resident size.
template <typename Body> timed in_child(Body body) {
  timed t;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::_exit(body());
  }
  int status = 0;
  struct rusage use {};
  if (pid < 0 || ::wait4(pid, &status, 0, &use) < 0) {
    return t;
  }
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.max_rss_kib = use.ru_maxrss;
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return t;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ntuple_write FOLDER [ROWS]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const long n = argc > 2 ? std::atol(argv[2]) : 10000000L;
  const std::string columns = dir + "/ntuple-columns.bin";
  const std::string gz = columns + ".gz";
  const std::string root = dir + "/ntuple.root";
  if (!write_columns(columns, n)) {
    std::perror(columns.c_str());
    return 2;
  }
  const timed gzip = in_child([&] {
    const int in = ::open(columns.c_str(), O_RDONLY);
    const int out = ::open(gz.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0) {
      return 127;
    }
    ::execlp("gzip", "gzip", "-1", "-c", static_cast<char*>(nullptr));
    return 127;
  });
  const timed tree = in_child([&] { return write_ntuple(root, n); });
  const auto size = [](const std::string& p) {
    FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) {
      return -1L;
    }
    std::fseek(f, 0, SEEK_END);
    const long s = std::ftell(f);
    std::fclose(f);
    return s;
  };
  std::printf("%-34s %8s %9s %10s\n", "", "time/s", "RSS/MiB", "bytes");
  std::printf("%-34s %8.3f %9.1f %10ld\n", "gzip -1 on the column bytes", gzip.seconds,
              static_cast<double>(gzip.max_rss_kib) / 1024.0, size(gz));
  std::printf("%-34s %8.3f %9.1f %10ld\n", "TNtuple of 3 floats, zlib level 1", tree.seconds,
              static_cast<double>(tree.max_rss_kib) / 1024.0, size(root));
  std::printf("%ld rows (%ld column bytes); writer/gzip time %.2fx (target <= 1.30x), writer "
              "peak RSS %.1f MiB (target <= 64)\n",
              n, size(columns), tree.seconds / gzip.seconds,
              static_cast<double>(tree.max_rss_kib) / 1024.0);
  std::remove(columns.c_str());
  std::remove(gz.c_str());
  std::remove(root.c_str());
  return gzip.status == 0 && tree.status == 0 ? 0 : 1;
}
