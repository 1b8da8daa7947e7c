// The short-number window in each of its forms: its masks against the byte classes they stand
// for, byte by byte, so that every form reads the same numbers.
#include "short_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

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

} // namespace
