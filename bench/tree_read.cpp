// tree_read: the tree reader's benchmark in one run. Writes 10 million entries of three float
// branches (zlib level 1) and a gzip -1 file of the same column bytes, then times, each in a
// child process of its own: zcat of the gzip file (inflating the bytes alone), reading the tree
// with SetBranchAddress and GetEntry (the values summed, so that none is skipped), the same with
// TTreeReader, and q7root print --csv of the tree; prints the times, their ratios to zcat and
// each one's peak resident size. Where python3 with uproot and numpy is installed it also times
// uproot's arrays() and arrays() with numpy.savetxt on the same file (otherwise it says so).
// Usage: tree_read FOLDER Q7ROOT [ENTRIES]   (the files go to FOLDER and are removed after)
#include "TFile.h"
#include "TNtuple.h"
#include "TTree.h"
#include "TTreeReader.h"
#include "TTreeReaderValue.h"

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

// Momentum-like values in steps of 0.01 from a xorshift sequence (as bench/ntuple_write.cpp).
struct rows {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  float next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<float>(static_cast<int>(state % 20001) - 10000) * 0.01F;
  }
};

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
      __builtin_memcpy(&x, &v[column], 4);
      const unsigned char b[4] = {
          static_cast<unsigned char>(x >> 24), static_cast<unsigned char>(x >> 16),
          static_cast<unsigned char>(x >> 8), static_cast<unsigned char>(x)};
      std::fwrite(b, 1, 4, out);
    }
  }
  return std::fclose(out) == 0;
}

int write_tree(const std::string& path, long n) {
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
  return f.IsZombie() ? 1 : 0;
}

int read_with_addresses(const std::string& path, long n) {
  TFile f(path.c_str());
  TTree* t = f.Get<TTree>("nt");
  if (t == nullptr) {
    return 1;
  }
  Float_t px = 0, py = 0, pz = 0;
  t->SetBranchAddress("px", &px);
  t->SetBranchAddress("py", &py);
  t->SetBranchAddress("pz", &pz);
  double sum = 0;
  const Long64_t entries = t->GetEntries();
  for (Long64_t i = 0; i < entries; ++i) {
    if (t->GetEntry(i) <= 0) {
      return 1;
    }
    sum += static_cast<double>(px) + static_cast<double>(py) + static_cast<double>(pz);
  }
  return entries == n && sum == sum ? 0 : 1;
}

int read_with_reader(const std::string& path, long n) {
  TFile f(path.c_str());
  TTreeReader reader("nt", &f);
  TTreeReaderValue<Float_t> px(reader, "px");
  TTreeReaderValue<Float_t> py(reader, "py");
  TTreeReaderValue<Float_t> pz(reader, "pz");
  double sum = 0;
  long entries = 0;
  while (reader.Next()) {
    sum += static_cast<double>(*px) + static_cast<double>(*py) + static_cast<double>(*pz);
    ++entries;
  }
  return entries == n && sum == sum ? 0 : 1;
}

struct timed {
  double seconds = 0;
  long max_rss_kib = 0;
  int status = -1;
};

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

// A program run with its standard input and output redirected (no shell); quiet: its standard
// error too.
timed run(const char* const* argv, const std::string& in, const std::string& out,
          bool quiet = false) {
  return in_child([&] {
    const int i = in.empty() ? 0 : ::open(in.c_str(), O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (i < 0 || o < 0 || (!in.empty() && ::dup2(i, 0) < 0) || ::dup2(o, 1) < 0 ||
        (quiet && ::dup2(o, 2) < 0)) {
      return 127;
    }
    ::execvp(argv[0], const_cast<char* const*>(argv));
    return 127;
  });
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tree_read FOLDER Q7ROOT [ENTRIES]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string q7root = argv[2];
  const long n = argc > 3 ? std::atol(argv[3]) : 10000000L;
  const std::string columns = dir + "/tree-columns.bin";
  const std::string gz = columns + ".gz";
  const std::string root = dir + "/tree.root";
  if (!write_columns(columns, n) || in_child([&] { return write_tree(root, n); }).status != 0) {
    std::fprintf(stderr, "tree_read: cannot write the files in %s\n", dir.c_str());
    return 2;
  }
  const char* gzip[] = {"gzip", "-1", "-c", nullptr};
  if (run(gzip, columns, gz).status != 0) {
    std::fprintf(stderr, "tree_read: gzip failed\n");
    return 2;
  }
  const char* zcat[] = {"zcat", nullptr};
  const timed inflate = run(zcat, gz, "/dev/null");
  const timed addresses = in_child([&] { return read_with_addresses(root, n); });
  const timed reader = in_child([&] { return read_with_reader(root, n); });
  const char* print[] = {q7root.c_str(), "print", root.c_str(), "nt", "--csv", nullptr};
  const timed csv = run(print, "", "/dev/null");
  // uproot, where it is installed: arrays() alone, and arrays() written with numpy.savetxt
  const std::string arrays_code = "import sys, uproot\n"
                                  "t = uproot.open(sys.argv[1])['nt']\n"
                                  "a = t.arrays(['px', 'py', 'pz'], library='np')\n"
                                  "print(len(a['px']))\n";
  const std::string savetxt_code = "import sys, uproot, numpy\n"
                                   "t = uproot.open(sys.argv[1])['nt']\n"
                                   "a = t.arrays(['px', 'py', 'pz'], library='np')\n"
                                   "numpy.savetxt(sys.stdout, numpy.column_stack([a['px'], "
                                   "a['py'], a['pz']]), delimiter=',', fmt='%.9g')\n";
  const char* probe[] = {"python3", "-c", "import uproot, numpy", nullptr};
  const bool have_uproot = run(probe, "", "/dev/null", true).status == 0;
  timed up_arrays;
  timed up_savetxt;
  if (have_uproot) {
    const char* a[] = {"python3", "-c", arrays_code.c_str(), root.c_str(), nullptr};
    const char* s[] = {"python3", "-c", savetxt_code.c_str(), root.c_str(), nullptr};
    up_arrays = run(a, "", "/dev/null");
    up_savetxt = run(s, "", "/dev/null");
  }
  const auto line = [&](const char* what, const timed& t) {
    std::printf("%-44s %8.3f %7.2fx %9.1f %s\n", what, t.seconds, t.seconds / inflate.seconds,
                static_cast<double>(t.max_rss_kib) / 1024.0, t.status == 0 ? "" : "FAILED");
  };
  std::printf("%ld entries of three floats, zlib level 1\n", n);
  std::printf("%-44s %8s %8s %9s\n", "", "time/s", "/zcat", "RSS/MiB");
  line("zcat of the baskets' bytes (gzip -1)", inflate);
  line("SetBranchAddress + GetEntry", addresses);
  line("TTreeReader + TTreeReaderValue", reader);
  line("q7root print --csv", csv);
  if (have_uproot) {
    line("uproot arrays() into numpy", up_arrays);
    line("uproot arrays() + numpy.savetxt", up_savetxt);
    std::printf("SetBranchAddress / uproot arrays(): %.2fx (target <= 1); uproot savetxt / "
                "q7root --csv: %.2fx (target >= 3)\n",
                addresses.seconds / up_arrays.seconds, up_savetxt.seconds / csv.seconds);
  } else {
    std::printf("uproot: not installed here (python3 with uproot and numpy), not compared\n");
  }
  std::printf("SetBranchAddress / zcat: %.2fx (target <= 1.5); its peak RSS %.1f MiB (target <= "
              "64)\n",
              addresses.seconds / inflate.seconds,
              static_cast<double>(addresses.max_rss_kib) / 1024.0);
  std::remove(columns.c_str());
  std::remove(gz.c_str());
  std::remove(root.c_str());
  return inflate.status == 0 && addresses.status == 0 && reader.status == 0 && csv.status == 0 ? 0
                                                                                               : 1;
}
