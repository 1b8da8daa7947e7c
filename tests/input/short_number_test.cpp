// The short-number window in each of its forms: its masks against the byte classes they stand
// for, byte by byte, so that every form reads the same numbers.
#include "short_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct masks {
  unsigned space;
  unsigned digit;
  unsigned point;
  bool operator==(const masks& o) const {
    return space == o.space && digit == o.digit && point == o.point;
  }
};

void PrintTo(const masks& m, std::ostream* os) {
  *os << std::hex << "space " << m.space << " digit " << m.digit << " point " << m.point;
}

template <class Window> masks of(const char* p) {
  const Window w(p);
  return {w.space, w.digit, w.point};
}

// The oracle: the sixteen bytes one at a time.
masks one_by_one(const char* p) {
  masks m{0, 0, 0};
  for (unsigned i = 0; i < 16; ++i) {
    const int c = static_cast<unsigned char>(p[i]);
    m.space |= short_number::is_space(c) ? 1U << i : 0U;
    m.digit |= short_number::is_digit(c) ? 1U << i : 0U;
    m.point |= c == '.' ? 1U << i : 0U;
  }
  return m;
}

// Every pair of byte values side by side, at the start, across the middle (where the word form
// reads its second word) and at the end, amid bytes of each class; then random windows.
template <class Window> void expect_masks_of_the_bytes() {
  char buf[32];
  for (const char fill : {'\0', ' ', '5', '.', 'e', '\x80', '\xff'}) {
    for (const unsigned pos : {0U, 7U, 14U}) {
      std::memset(buf, fill, sizeof buf);
      for (unsigned pair = 0; pair < 0x10000; ++pair) {
        buf[pos] = static_cast<char>(pair & 0xFF);
        buf[pos + 1] = static_cast<char>(pair >> 8);
        const masks want = one_by_one(buf);
        const masks got = of<Window>(buf);
        if (!(got == want)) {
          ASSERT_EQ(got, want) << "bytes " << std::hex << pair << " at " << std::dec << pos
                               << ", fill " << static_cast<int>(fill);
        }
      }
    }
  }
  std::mt19937_64 rng(16);
  static const char alphabet[] = "0123456789 \t\n\v\f\r.+-eE/:\x08\x0e\x1f!\x7f\x80\xb0\xae\xff";
  for (int i = 0; i < 200000; ++i) {
    for (char& c : buf) {
      c = i % 2 == 0 ? static_cast<char>(rng()) : alphabet[rng() % (sizeof alphabet - 1)];
    }
    ASSERT_EQ(of<Window>(buf), one_by_one(buf)) << "random window " << i;
  }
}

TEST(ShortNumber, WordWindowMarksTheBytesOneByOne) {
  expect_masks_of_the_bytes<short_number::word_window>();
}

#if defined(__SSE2__)
TEST(ShortNumber, Sse2WindowMarksTheBytesOneByOne) {
  expect_masks_of_the_bytes<short_number::sse2_window>();
}
#endif

// window_float's integer reading is window_int's: where both take an item, the same end and
// value; an item that window_float alone takes has a point.
TEST(ShortNumber, FloatWindowTellsTheIntegerAsTheIntWindowReadsIt) {
  const char* const cases[] = {"0",         "-0",        "+7",  "12345678", "-99999999",
                               "16777217",  "+00000001", "1.",  ".5",       "-1.25",
                               "123456789", "1e5",       "--1", "7x",       "   42"};
  std::mt19937_64 rng(8);
  std::vector<std::string> items(std::begin(cases), std::end(cases));
  for (int i = 0; i < 20000; ++i) {
    std::string n = rng() % 3 == 0 ? "-" : "";
    for (std::uint64_t d = 1 + rng() % 9; d > 0; --d) {
      n += static_cast<char>('0' + rng() % 10);
    }
    if (rng() % 4 == 0) {
      n.insert(n.size() - rng() % n.size(), ".");
    }
    items.push_back(n);
  }
  for (const std::string& text : items) {
    char buf[48] = {};
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = ' ';
    int want = 0;
    const char* int_end = short_number::window_int(buf, want);
    float f = 0.0F;
    bool integral = false;
    int got = 0;
    const char* float_end = short_number::window_float(buf, f, integral, got);
    // (window_float leaves a value halfway between two floats, such as 16777217, to others)
    if (int_end != nullptr && float_end != nullptr) {
      ASSERT_EQ(float_end, int_end) << text;
      EXPECT_TRUE(integral) << text;
      EXPECT_EQ(got, want) << text;
    } else if (float_end != nullptr) {
      EXPECT_FALSE(integral) << text << " has a point";
    }
  }
}

} // namespace
