// The fast source against std::istream's operator>>, reading for reading and event for event:
// crafted numbers for every rule, every buffer boundary, random text and generated files.
#include "capture.h"
#include "event_reader.h"
#include "event_text.h"
#include "eventtext.h"
#include "fast_source.h"
#include "istream_source.h"
#include "parallel_source.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Built once as it is, once with the window turned off (differential_test_no_window) and once
// with the window read as words (differential_test_word_window).
#if defined(Q7_NO_WINDOW)
#define FastSource FastSourceNoWindow
#define FastReader FastReaderNoWindow
#elif defined(Q7_WORD_WINDOW)
#define FastSource FastSourceWordWindow
#define FastReader FastReaderWordWindow
#endif

namespace {

// A file per test (CTest runs the tests side by side), reused in turn.
std::string temp_file(const std::string& contents) {
  static int count = 0;
  const std::string dir = std::string(Q7_BINARY_DIR) + "/differential_data";
  std::filesystem::create_directories(dir);
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = dir + "/" + test->test_suite_name() + "." + test->name() + "_" +
                           std::to_string(++count % 8) + ".dat";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
  return path;
}

// The input with its white space made visible, for failure messages.
std::string shown(const std::string& s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\v':
      out += "\\v";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::uint32_t bits_of(float f) {
  std::uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// One reading: its result, the variable after it (bitwise), the states after it and the bytes
// consumed up to its end.
struct reading {
  bool ok;
  std::uint32_t bits;
  bool eof;
  bool failed;
  long long pos;
  bool operator==(const reading& o) const {
    return ok == o.ok && bits == o.bits && eof == o.eof && failed == o.failed && pos == o.pos;
  }
};

void PrintTo(const reading& r, std::ostream* os) {
  *os << (r.ok ? "ok " : "FAIL ") << std::hex << r.bits << std::dec << " eof=" << r.eof
      << " fail=" << r.failed << " @" << r.pos;
}

// What a reading leaves in a variable when it fails, to see that it stays unchanged.
constexpr int int_before = 12345;
constexpr float float_before = -7.5F;

// Readings in a cycle of kinds ('i' int, 'f' float) until one fails, and one more after it.
template <class Source, class Pos>
std::vector<reading> read_through(Source& src, const std::string& pattern, std::size_t cap,
                                  Pos pos) {
  std::vector<reading> seen;
  for (std::size_t i = 0; i < cap; ++i) {
    reading r{};
    if (pattern[i % pattern.size()] == 'i') {
      int v = int_before;
      r.ok = src.read_int(v);
      r.bits = static_cast<std::uint32_t>(v);
    } else {
      float v = float_before;
      r.ok = src.read_float(v);
      r.bits = bits_of(v);
    }
    r.eof = src.eof();
    r.failed = src.failed();
    r.pos = pos();
    seen.push_back(r);
    if (i > 0 && seen[i - 1].failed) {
      break;
    }
  }
  return seen;
}

/// The oracle: istream_source over the file for values and states, and an istringstream over the
/// same bytes, read the same way, for where each reading ends.
std::vector<reading> oracle(const std::string& path, const std::string& contents,
                            const std::string& pattern) {
  istream_source plain;
  EXPECT_TRUE(plain.open(path.c_str()));
  const std::size_t cap = contents.size() + 3;
  std::vector<reading> want = read_through(plain, pattern, cap, [] { return 0LL; });
  std::istringstream in(contents);
  std::size_t i = 0;
  for (reading& r : want) {
    if (pattern[i++ % pattern.size()] == 'i') {
      int v = 0;
      in >> v;
    } else {
      float v = 0;
      in >> v;
    }
    const std::ios::iostate st = in.rdstate();
    in.clear();
    r.pos = static_cast<long long>(in.tellg());
    in.setstate(st);
  }
  return want;
}

std::vector<reading> fast(const std::string& path, const std::string& contents,
                          const std::string& pattern, std::size_t buffer) {
  fast_source src(buffer);
  EXPECT_TRUE(src.open(path.c_str()));
  return read_through(src, pattern, contents.size() + 3,
                      [&src] { return static_cast<long long>(src.consumed()); });
}

const std::size_t small_buffers[] = {1, 2, 3, 4, 5, 7, 8, 13, fast_source::default_buffer_size};

// The parallel source on tiny pieces, so that a file of a few bytes is cut at every position
// (pieces of 1 byte: between any two bytes), with 1 to 16 workers or none (the reading thread
// takes every piece itself), and fast_source reading 7 bytes at a time wherever it takes over.
struct cut {
  std::size_t piece;
  unsigned workers;
};
const cut tiny_cuts[] = {{1, 1}, {2, 16}, {3, 2},  {4, 3}, {5, 7},
                         {7, 4}, {13, 5}, {64, 8}, {1, 0}, {6, 0}};

parallel_source::options cut_options(const cut& c) {
  parallel_source::options opt;
  opt.workers = c.workers;
  opt.piece_size = c.piece;
  opt.exact_buffer = 7;
  return opt;
}

std::vector<reading> parallel(const std::string& path, const std::string& contents,
                              const std::string& pattern, const cut& c) {
  parallel_source src(cut_options(c));
  EXPECT_TRUE(src.open(path.c_str()));
  return read_through(src, pattern, contents.size() + 3,
                      [&src] { return static_cast<long long>(src.consumed()); });
}

// Readings of the fast source equal the oracle's with every buffer size.
void expect_same_readings(const std::string& contents, const std::string& pattern,
                          const std::vector<reading>* want_given = nullptr) {
  const std::string path = temp_file(contents);
  const std::vector<reading> want = oracle(path, contents, pattern);
  if (want_given != nullptr) {
    EXPECT_EQ(want, *want_given) << "istream [" << shown(contents) << "] as " << pattern;
  }
  for (const std::size_t b : small_buffers) {
    EXPECT_EQ(fast(path, contents, pattern, b), want)
        << "[" << shown(contents) << "] as " << pattern << ", buffer " << b;
  }
  for (const cut& c : tiny_cuts) {
    EXPECT_EQ(parallel(path, contents, pattern, c), want)
        << "[" << shown(contents) << "] as " << pattern << ", pieces of " << c.piece;
  }
}

// Readings rendered compactly: value@end, "e" when the end-of-file state is set, F for a failure.
std::string render(const std::vector<reading>& rs, const std::string& pattern) {
  std::string out;
  char cell[64];
  for (std::size_t i = 0; i < rs.size(); ++i) {
    const reading& r = rs[i];
    if (!r.ok) {
      std::snprintf(cell, sizeof cell, "F@%lld", r.pos);
    } else if (pattern[i % pattern.size()] == 'i') {
      std::snprintf(cell, sizeof cell, "%d@%lld", static_cast<int>(r.bits), r.pos);
    } else {
      float f = 0;
      std::memcpy(&f, &r.bits, sizeof f);
      std::snprintf(cell, sizeof cell, "%.9g@%lld", static_cast<double>(f), r.pos);
    }
    out += (out.empty() ? "" : " ") + std::string(cell) + (r.eof ? "e" : "");
    if (!r.ok) {
      break; // what follows a failure fails in the same place
    }
  }
  return out;
}

// The rules of operator>>, with what libstdc++ gives for each: the oracle is pinned to them,
// and the fast source must give the same with every buffer size.
struct rule_case {
  const char* input;
  const char* pattern;
  const char* want;
};
const rule_case rule_cases[] = {
    {"1.5-2.25", "f", "1.5@3 -2.25@8e F@8e"},
    {"1.5-2.25", "i", "1@1 F@1"},
    {"1e", "f", "F@2e"},
    {"1e ", "f", "F@2"},
    {"1.5e+", "f", "F@5e"},
    {"1.5e+ 2", "f", "F@5"},
    {"1.5E-x", "f", "F@5"},
    {"1ex", "f", "F@2"},
    {"+.5", "f", "0.5@3e F@3e"},
    {"-.5e1", "f", "-5@5e F@5e"},
    {".", "f", "F@1e"},
    {".e5", "f", "F@1"},
    {"-e5", "f", "F@1"},
    {"-", "i", "F@1e"},
    {"+ 1", "i", "F@1"},
    {"--1", "i", "F@1"},
    {"inf", "f", "F@0"},
    {"nan", "f", "F@0"},
    {"infinity", "i", "F@0"},
    {"0x1A", "f", "0@1 F@1"},
    {"0x1A", "i", "0@1 F@1"},
    {"1e5.5", "f", "100000@3 0.5@5e F@5e"},
    {"1.5.5", "f", "1.5@3 0.5@5e F@5e"},
    {"1e5e5", "f", "100000@3 F@3"},
    {"00012 -0012.50", "if", "12@5 -12.5@14e F@14e"},
    {"2147483647 -2147483648", "i", "2147483647@10 -2147483648@22e F@22e"},
    {"2147483648", "i", "F@10e"},
    {"-2147483649 1", "i", "F@11"},
    {"99999999999999999999999 1", "i", "F@23"},
    {"1e39", "f", "F@4e"},
    {"-1e39", "f", "F@5e"},
    {"3.4028235e38 3.40282357e38", "f", "3.40282347e+38@12 F@26e"},
    {"1e-50 -1e-50", "f", "0@5 -0@12e F@12e"},
    {"1e-45 1.4e-45 7e-46 7.1e-46", "f",
     "1.40129846e-45@5 1.40129846e-45@13 0@19 1.40129846e-45@27e F@27e"},
    {"-0 -0.0 0e999999999999999999999", "f", "-0@2 -0@7 0@31e F@31e"},
    {"1.5 2", "i", "1@1 F@1"},
    {"7", "f", "7@1e F@1e"},
    {"7\n", "f", "7@1 F@2e"},
    {" \t\n\v\f\r8 \t\n\v\f\r", "i", "8@7 F@13e"},
    {"", "i", "F@0e"},
    {"12abc", "i", "12@2 F@2"},
};

TEST(FastSource, FollowsTheRulesOfOperatorExtraction) {
  for (const rule_case& c : rule_cases) {
    const std::string input = c.input;
    SCOPED_TRACE(shown(input) + " as " + c.pattern);
    const std::string path = temp_file(input);
    EXPECT_EQ(render(oracle(path, input, c.pattern), c.pattern), c.want) << "istream";
    expect_same_readings(input, c.pattern);
  }
  // A NUL byte inside the data is a character like any other that no number accepts.
  const std::string nul("1\0"
                        "2",
                        3);
  expect_same_readings(nul, "i");
  expect_same_readings(nul, "f");
}

// Each token starts at every position relative to the end of a small buffer.
TEST(FastSource, ReadsNumbersAcrossEveryBufferBoundary) {
  const char* tokens[] = {"-12.34567",
                          "1.5e+01",
                          "+.5E-3",
                          "2147483647",
                          "-2147483649",
                          "1.5e+",
                          "0.000001234567890123456789012345",
                          "123456789012"};
  for (const char* t : tokens) {
    for (std::size_t b : {3U, 4U, 8U, 16U}) {
      for (std::size_t lead = 0; lead <= b; ++lead) {
        const std::string input = std::string(lead, ' ') + t + " " + t + "\n" + t;
        const std::string path = temp_file(input);
        for (const char* pattern : {"i", "f"}) {
          const std::vector<reading> want = oracle(path, input, pattern);
          EXPECT_EQ(fast(path, input, pattern, b), want)
              << "[" << shown(input) << "] as " << pattern << ", buffer " << b;
          EXPECT_EQ(parallel(path, input, pattern, {b, static_cast<unsigned>(lead % 16 + 1)}), want)
              << "[" << shown(input) << "] as " << pattern << ", pieces of " << b;
        }
      }
    }
  }
}

// Numbers longer than the buffer: a long run of digits, of leading zeros, of fraction digits.
TEST(FastSource, ReadsNumbersLongerThanTheBuffer) {
  const std::string inputs[] = {
      std::string(300, '9') + " 1",
      "-" + std::string(5000, '0') + "17 3",
      "0." + std::string(200, '0') + "1e+205",
      "1" + std::string(60, '0') + "e-60",
      "3.40282356779733661637539395458142568448" + std::string(100, '0') + "1",
      "3.40282356779733661637539395458142568448" + std::string(100, '0'),
      "1.00000005960464477539062500000" + std::string(150, '0') + "1",
      "1.000000059604644775390625",
      "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
      "094181060791015625e-46",
      "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
      "094181060791015625" +
          std::string(50, '0') + "1e-46",
      "1e" + std::string(100, '0') + "38",
  };
  for (const std::string& input : inputs) {
    expect_same_readings(input, "f");
    expect_same_readings(input, "i");
  }
}

// The values: every way of writing a float that a file may hold, against the istream's rounding.
TEST(FastSource, RoundsLikeTheStream) {
  std::mt19937_64 rng(20070201);
  std::string text;
  char cell[128];
  auto add = [&](const char* fmt, auto... args) {
    std::snprintf(cell, sizeof cell, fmt, args...);
    text += cell;
    text += (rng() % 7 == 0) ? '\n' : ' ';
  };
  for (int i = 0; i < 40000; ++i) {
    std::uint32_t b = static_cast<std::uint32_t>(rng());
    float f = 0;
    std::memcpy(&f, &b, sizeof f);
    if (!std::isfinite(f)) {
      continue;
    }
    const auto d = static_cast<double>(f);
    const double up = static_cast<double>(std::nextafter(f, f > 0 ? FLT_MAX : -FLT_MAX));
    switch (i % 8) {
    case 0:
      add("%.9g", d);
      break;
    case 1:
      add("%.8g", d);
      break;
    case 2:
      add("%.6e", d);
      break;
    case 3:
      add("%.17g", d);
      break;
    case 4:
      add("%.60g", (d + up) / 2);
      break; // exactly halfway
    case 5:
      add("%.12g", (d + up) / 2);
      break; // near halfway
    case 6:
      add("%.4f", static_cast<double>(static_cast<std::int64_t>(rng() % 2000000) - 1000000) / 1e4);
      break;
    default:
      add("%.*f", static_cast<int>(rng() % 9),
          std::ldexp(static_cast<double>(rng() % 100000000), -static_cast<int>(rng() % 30)));
      break;
    }
  }
  // Short decimals with eight or nine digits, where the short exact paths end.
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t m = rng() % 1000000000;
    add("%" PRIu64 "e%d", m, static_cast<int>(rng() % 50) - 30);
  }
  // Few-digit decimals with small exponents, each below 2^24, where float arithmetic is exact.
  for (int i = 0; i < 20000; ++i) {
    add("%" PRIu64 "e%d", rng() % (1U << 25), static_cast<int>(rng() % 27) - 13);
  }
  // Decimals of 15-17 digits whose nearest double lies exactly halfway between two floats,
  // while the decimal itself lies above or below it: rounding twice would give the wrong float.
  std::uniform_real_distribution<double> magnitude(-20.0, 50.0);
  for (int found = 0, tries = 0; found < 3000 && tries < 3000000; ++tries) {
    const auto f =
        static_cast<float>(std::ldexp(1.0 + (static_cast<double>(rng() % 8388608) / 8388608.0),
                                      static_cast<int>(magnitude(rng))));
    const auto d = static_cast<double>(f);
    const double half = (d + static_cast<double>(std::nextafter(f, FLT_MAX))) / 2;
    for (const int digits : {15, 16, 17}) {
      std::snprintf(cell, sizeof cell, "%.*g", digits, half);
      if (std::strtod(cell, nullptr) == half &&
          std::strtold(cell, nullptr) != static_cast<long double>(half)) {
        text += cell;
        text += ' ';
        ++found;
      }
    }
  }
  const std::string path = temp_file(text);
  const std::vector<reading> want = oracle(path, text, "f");
  const auto expect_same =
      [&](const std::vector<reading>& got, const std::string& how) {
        for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
          ASSERT_EQ(got[i], want[i])
              << how << ", reading " << i << " ["
              << text.substr(i == 0 ? 0 : static_cast<std::size_t>(want[i - 1].pos), 40) << "]";
        }
        ASSERT_EQ(got.size(), want.size()) << how;
      };
  for (const std::size_t b : {7U, 4096U, 65536U}) {
    expect_same(fast(path, text, "f", b), "buffer " + std::to_string(b));
  }
  expect_same(parallel(path, text, "f", {4096, 3}), "pieces of 4096");
  expect_same(parallel(path, text, "f", {7, 9}), "pieces of 7");
}

// Random text of digits, signs, points, e/E, some letters and every white-space character.
std::string random_text(std::mt19937_64& rng, std::size_t max_len) {
  static const char alphabet[] = "0123456789012345678901234567890123456789+-+-..eEeExaif"
                                 "      \t\n\v\f\r\n\n";
  const std::size_t len = rng() % (max_len + 1);
  std::string s;
  for (std::size_t i = 0; i < len; ++i) {
    s += alphabet[rng() % (sizeof alphabet - 1)];
  }
  return s;
}

TEST(FastSource, AgreesOnRandomText) {
  std::mt19937_64 rng(1);
  for (int i = 0; i < 3000; ++i) {
    const std::string input = random_text(rng, 40);
    const std::string path = temp_file(input);
    const char* const patterns[] = {"i", "f", "iffff"};
    for (const char* pattern : patterns) {
      const std::vector<reading> want = oracle(path, input, pattern);
      for (const std::size_t b : {3U, 64U}) {
        ASSERT_EQ(fast(path, input, pattern, b), want)
            << "[" << shown(input) << "] as " << pattern << ", buffer " << b;
      }
      // the parallel source in one of its cuts and one of the patterns, in turn
      const auto turn = static_cast<std::size_t>(i);
      if (pattern == patterns[turn % 3]) {
        const cut& c = tiny_cuts[turn / 3 % std::size(tiny_cuts)];
        ASSERT_EQ(parallel(path, input, pattern, c), want)
            << "[" << shown(input) << "] as " << pattern << ", pieces of " << c.piece;
      }
    }
  }
}

// Whole events: the results, the lines written, and every value of a complete record.

template <std::size_t N> class sized_source : public fast_source {
public:
  sized_source() : fast_source(N) {}
};

template <std::size_t Piece, unsigned Workers> class cut_source : public parallel_source {
public:
  cut_source() : parallel_source(cut_options({Piece, Workers})) {}
};

struct event_seen {
  int result;
  std::string lines;
  std::vector<std::uint32_t> values; // count, then px py pz mass charge of each particle
  bool operator==(const event_seen& o) const {
    return result == o.result && lines == o.lines && values == o.values;
  }
};

void PrintTo(const event_seen& e, std::ostream* os) {
  *os << "result " << e.result << ", " << e.values.size() << " values, lines [" << shown(e.lines)
      << "]";
}

template <class Source> std::vector<event_seen> read_events(const std::string& path) {
  basic_event_reader<Source> reader;
  EXPECT_TRUE(reader.open(path.c_str()));
  std::vector<event_seen> seen;
  auto ev = std::make_unique<cevent>();
  for (;;) {
    ev = std::make_unique<cevent>();
    event_seen e{};
    capture_stdout out;
    e.result = reader.next(*ev);
    if (e.result == read_result::event) {
      const int n = ev->number_particles();
      e.values.push_back(static_cast<std::uint32_t>(n));
      for (int j = 1; j <= n; ++j) {
        for (int c = 1; c <= 3; ++c) {
          e.values.push_back(bits_of(ev->momentum(j, c)));
        }
        e.values.push_back(bits_of(ev->mass(j)));
        e.values.push_back(bits_of(ev->charge(j)));
      }
    }
    e.lines = out.str();
    if (e.result == read_result::end) {
      // where and why the data ended, as the stop line would tell it
      const reading_stop stop = reader.stop();
      e.lines += "stopped: reason " + std::to_string(static_cast<int>(stop.reason)) + " at " +
                 std::to_string(stop.offset);
      seen.push_back(e);
      return seen;
    }
    seen.push_back(e);
  }
}

// The parallel readers of expect_same_events: the same events, value for value and line for
// line, are the same histogram fills in the same order.
struct cut_reader {
  const char* name;
  std::vector<event_seen> (*read)(const std::string& path);
};
const cut_reader tiny_cut_readers[] = {
    {"pieces of 1, 1 worker", read_events<cut_source<1, 1>>},
    {"pieces of 2, 16 workers", read_events<cut_source<2, 16>>},
    {"pieces of 3, 2 workers", read_events<cut_source<3, 2>>},
    {"pieces of 5, 7 workers", read_events<cut_source<5, 7>>},
    {"pieces of 7, 4 workers", read_events<cut_source<7, 4>>},
    {"pieces of 13, 3 workers", read_events<cut_source<13, 3>>},
    {"pieces of 64, 8 workers", read_events<cut_source<64, 8>>},
    {"pieces of 4096, 12 workers", read_events<cut_source<4096, 12>>},
    {"pieces of 3, no worker", read_events<cut_source<3, 0>>}};
const cut_reader large_cut_readers[] = {
    {"pieces of 97, 5 workers", read_events<cut_source<97, 5>>},
    {"pieces of 1000, 16 workers", read_events<cut_source<1000, 16>>},
    {"pieces of 4096, 2 workers", read_events<cut_source<4096, 2>>},
    {"pieces of 65536, 9 workers", read_events<cut_source<65536, 9>>},
    {"pieces of 4096, no worker", read_events<cut_source<4096, 0>>}};

struct cut_readers {
  const cut_reader* first;
  std::size_t count;
};
constexpr cut_readers all_tiny_cuts{tiny_cut_readers, std::size(tiny_cut_readers)};

void expect_same_events(const std::string& contents, const char* what,
                        cut_readers cuts = all_tiny_cuts) {
  const std::string path = temp_file(contents);
  const std::vector<event_seen> want = read_events<istream_source>(path);
  const auto check = [&](const std::vector<event_seen>& got, const char* buffer) {
    ASSERT_EQ(got.size(), want.size()) << what << ", buffer " << buffer;
    for (std::size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got[i], want[i]) << what << ", event " << i << ", buffer " << buffer;
    }
  };
  check(read_events<fast_source>(path), "64 KiB");
  check(read_events<sized_source<1>>(path), "1");
  check(read_events<sized_source<7>>(path), "7");
  check(read_events<sized_source<100>>(path), "100");
  for (std::size_t i = 0; i < cuts.count; ++i) {
    check(cuts.first[i].read(path), cuts.first[i].name);
  }
}

struct file_case {
  const char* name;
  const char* text;
};
const file_case file_cases[] = {
    {"two particles", "2\n1  1.5 -2.25  0.5  0.106\n2 -1.5  2.25 -0.5 -0.106\n"},
    {"no final line end", "2\n1  1.5 -2.25  0.5  0.106\n2 -1.5  2.25 -0.5 -0.106"},
    {"empty", ""},
    {"white space only", " \t\r\n\v\f"},
    {"zero count then one particle", "0\n1\n1 1 2 3 0.106\n"},
    {"negative count", "-1\n1\n1 1 2 3 0.106\n"},
    {"last record missing", "3\n1 1 2 3 4\n2 1 2 3 -4\n"},
    {"cut inside a record", "2\n1 1 2 3 4\n2 1 2"},
    {"cut after the index", "2\n1 1 2 3 4\n2"},
    {"index above the count", "1\n2 1 2 3 4\n1\n1 1 2 3 4\n"},
    {"index zero and negative", "2\n0 1 2 3 4\n-1 1 2 3 4\n1\n1 5 6 7 8"},
    {"bad number inside", "2\n1 1 2 3 4\n2 1 x 3 4\n1\n1 1 2 3 4\n"},
    {"exponent cut", "1\n1 1e 2 3 4\n"},
    {"count beyond 32 bits", "4294967297\n1 1 2 3 4\n"},
    {"float count", "1.5\n1 1 2 3 4\n"},
    {"overflowing float", "1\n1 1e39 2 3 4\n1\n1 1 2 3 4\n"},
    {"underflowing float", "1\n1 1e-50 -1e-50 3 -0\n"},
    {"CR LF and tabs", "1\r\n1\t1.5e+01\t+2\t-.5\t0.106\r\n"},
};

TEST(FastReader, GivesTheSameEventsOnCraftedFiles) {
  for (const file_case& c : file_cases) {
    expect_same_events(c.text, c.name);
  }
  // More than 999 particles: the record refuses them, every record is still consumed.
  std::string big = "1000\n";
  for (int k = 1; k <= 1000; ++k) {
    big += std::to_string(k) + " 1.5 -2.5 3.5 0.106\n";
  }
  big += "1\n1 1 2 3 4\n";
  expect_same_events(big, "count of 1000");
}

TEST(FastReader, GivesTheSameEventsOnRandomText) {
  std::mt19937_64 rng(2);
  for (int i = 0; i < 1500; ++i) {
    // A count in front, so that the text is read as an event more often than not.
    const std::string text = std::to_string(rng() % 4) + "\n" + random_text(rng, 80);
    // one parallel reader per text, in turn
    const cut_readers one{
        tiny_cut_readers + static_cast<std::size_t>(i) % std::size(tiny_cut_readers), 1};
    expect_same_events(text, ("[" + shown(text) + "]").c_str(), one);
  }
}

// The layouts a data file may have: 0 blanks, 1 tabs, 2 CR LF, 3 all on one line (4 or 5
// decimals in each); 4 exponents and plus signs on every other index; 5 fifteen decimals.
struct generated_layout {
  std::mt19937_64& rng;
  int form;
  void count(std::string& o, long long n) { eventtext::put_integer(o, n); }
  void index(std::string& o, long long k) { eventtext::put_integer(o, k, form == 4 && k % 2 == 0); }
  void separator(std::string& o, eventtext::field) { o += form == 1 ? '\t' : ' '; }
  void number(std::string& o, double v, eventtext::field) {
    if (form == 4) {
      eventtext::put_printf(o, "%+.4e", v);
    } else if (form == 5) {
      eventtext::put_printf(o, "%.15f", v);
    } else {
      eventtext::put_printf(o, "%.*f", 4 + static_cast<int>(rng() % 2), v);
    }
  }
  void line_end(std::string& o) { o += form == 2 ? "\r\n" : form == 3 ? " " : "\n"; }
};

// Generated event files in one of those layouts.
std::string generated_events(std::mt19937_64& rng, int events, int form) {
  std::string out;
  std::uniform_real_distribution<double> p(-60.0, 60.0);
  const double masses[] = {0.0, 0.000511, 0.106, 0.10566, 0.13957, 0.49368, 0.93827};
  generated_layout layout{rng, form};
  std::vector<eventtext::particle> parts;
  for (int e = 0; e < events; ++e) {
    const int n = rng() % 50 == 0 ? 0 : static_cast<int>(rng() % 40) + 1;
    parts.clear();
    for (int k = 1; k <= n; ++k) {
      const double mq = masses[rng() % 7] * (rng() % 2 == 0 ? 1 : -1);
      parts.push_back({p(rng), p(rng), p(rng), mq});
    }
    eventtext::write_event(out, layout, parts);
  }
  return out;
}

TEST(FastReader, GivesTheSameEventsOnGeneratedFiles) {
  std::mt19937_64 rng(3);
  for (int layout = 0; layout < 6; ++layout) {
    const cut_readers large{large_cut_readers, std::size(large_cut_readers)};
    std::string text = generated_events(rng, 300, layout);
    expect_same_events(text, ("layout " + std::to_string(layout)).c_str(), large);
    // The same file cut at a random place, and with one random byte changed.
    const std::size_t cut = rng() % text.size();
    expect_same_events(text.substr(0, cut), "cut", large);
    text[rng() % text.size()] = "x.-+e \n0"[rng() % 8];
    expect_same_events(text, "changed byte", large);
    // A few events, small enough to be cut at every byte.
    expect_same_events(generated_events(rng, 6, layout), "a few events");
  }
}

// The layouts the benchmark measures, from its own generator.
TEST(FastReader, GivesTheSameEventsOnTheBenchmarkLayouts) {
  for (const char* layout : {"realistic", "large", "oneline", "mixed"}) {
    event_text g(11);
    while (g.out.size() < 400000) {
      g.add_event(layout);
    }
    expect_same_events(g.out, layout, {large_cut_readers, std::size(large_cut_readers)});
  }
}

} // namespace
