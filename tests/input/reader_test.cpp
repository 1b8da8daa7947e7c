// The reader over small files: its results, the record it leaves and the lines it makes.
#include "capture.h"
#include "event_reader.h"
#include "eventtext.h"
#include "fast_source.h"
#include "istream_source.h"
#include "reading_stop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

std::string temp_file(const std::string& contents) {
  // Shared by every call in the process, so a test that needs two files, as when read_all runs
  // twice, gets a different name for each.
  static int count = 0;
  // Each test runs in a process of its own, possibly in parallel: the pid keeps names apart.
  const std::string path = std::string(Q7_BINARY_DIR) + "/reader_test_" +
                           std::to_string(::getpid()) + "_" + std::to_string(++count) + ".dat";
  // The stream is a temporary, so the data is flushed and the file closed at the end of this
  // statement, before a reader opens it. Binary mode keeps "\r\n" and the other bytes as given.
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

// The reader's results, and the count an incomplete record gives.
constexpr int event = read_result::event;
constexpr int empty = read_result::empty;
constexpr int end = read_result::end;
// What number_particles() returns for a record that lacks some of its particles. next() still
// returns event for such a record, so the tests tell the two apart by this count.
constexpr int incomplete = cevent::refused;
// Some tests below compare with plain 0 and -2 instead of the names, so these values must hold for
// them too.
static_assert(event == 0 && empty == -1 && end == -2, "the program's interface");

// One call of next() as a test sees it. n is 0 for any result but event, which is why the expected
// lists write {end, 0} and {empty, 0}.
struct event_seen {
  int result;
  int n; // number_particles, incomplete for an incomplete record
};

// Each TYPED_TEST body runs once per source type with the same expectations, so the sources must
// agree on results, counts and printed lines.
template <class Source> class Reader : public testing::Test {
protected:
  // Reads until the end (and once more), noting each result and the record's particle count.
  std::vector<event_seen> read_all(const std::string& contents, std::string* lines = nullptr) {
    basic_event_reader<Source> reader;
    EXPECT_TRUE(reader.open(temp_file(contents).c_str()));
    std::vector<event_seen> seen;
    // Starts after the opening, so the captured text holds what reading and counting print and
    // nothing earlier.
    capture_stdout out;
    // A bound on the calls: a reader that did not reach the end would give a list without the
    // final end and fail the comparison, not hang the test.
    for (int guard = 0; guard < 100; ++guard) {
      auto ev = std::make_unique<cevent>();
      const int r = reader.next(*ev);
      // Asking an incomplete record for its count prints np_error, so that line comes after those
      // the reading of the same record made. After empty or end the count is not asked for.
      seen.push_back({r, r == event ? ev->number_particles() : 0});
      if (r == end) {
        auto again = std::make_unique<cevent>();
        // This extra call is not noted in seen, so an expected list holds one end.
        EXPECT_EQ(reader.next(*again), end) << "the end is sticky";
        break;
      }
    }
    if (lines != nullptr) {
      *lines = out.str();
    }
    return seen;
  }
};

using Sources = testing::Types<istream_source, fast_source>;
// Gives the test suites readable name endings. Every type but fast_source is called "istream", so
// a third source would need a branch of its own.
struct source_names {
  template <class T> static std::string GetName(int) {
    return std::is_same<T, fast_source>::value ? "fast" : "istream";
  }
};
TYPED_TEST_SUITE(Reader, Sources, source_names);

// Comparing two vectors of event_seen in EXPECT_EQ needs this.
bool operator==(const event_seen& a, const event_seen& b) {
  return a.result == b.result && a.n == b.n;
}
// Found by GoogleTest through the argument's namespace; a failed comparison then shows {0, 2}
// instead of raw bytes.
void PrintTo(const event_seen& e, std::ostream* os) {
  *os << "{" << e.result << ", " << e.n << "}";
}

const std::string two = "2\n1  1.5 -2.25  0.5  0.106\n2 -1.5  2.25 -0.5 -0.106\n";
const std::string np_error = "ERROR cevent::number_particles: event not (fully) initialized \n";

TYPED_TEST(Reader, ResultSequences) {
  struct sequence_case {
    const char* name;
    std::string data;
    std::vector<event_seen> want;
    std::string lines;
  };
  // An index is enough for a record to count: "2 2 2" at the end of the data, or a lone "2", still
  // gives two particles, whereas a missing record leaves the event incomplete. A count of 0 gives
  // empty and reading goes on, but a negative or unreadable count ends the data even with a good
  // event behind it. A bad index spoils its own event alone: its records are still consumed, so
  // the next event reads correctly.
  const sequence_case cases[] = {
      {"TwoParticles", two, {{event, 2}, {end, 0}}, ""},
      {"NoFinalLineEnd", two.substr(0, two.size() - 1), {{event, 2}, {end, 0}}, ""},
      {"CarriageReturnsAndTabs", "2\r\n1\t1 1 1 1\r\n2\v1\f1 1 1\r\n", {{event, 2}, {end, 0}}, ""},
      {"EmptyFile", "", {{end, 0}}, ""},
      {"OnlyWhiteSpace", " \n\t\n", {{end, 0}}, ""},
      {"ZeroThenOne", "0\n1\n1 1 2 3 0.5\n", {{empty, 0}, {event, 1}, {end, 0}}, ""},
      {"NegativeCountEndsTheData", "1\n1 1 1 1 1\n-3\n" + two, {{event, 1}, {end, 0}}, ""},
      {"UnreadableCountEndsTheData", "1\n1 1 1 1 1\nx2\n" + two, {{event, 1}, {end, 0}}, ""},
      {"CountBeyond32Bits", "2147483648\n" + two, {{end, 0}}, ""},
      {"LastEventShortOfARecord",
       two + "3\n1 1 1 1 1\n2 2 2 2 2\n",
       {{event, 2}, {event, incomplete}, {end, 0}},
       np_error},
      {"EndsInsideARecord", two + "2\n1 1 1 1 1\n2 2 2", {{event, 2}, {event, 2}, {end, 0}}, ""},
      {"EndsAfterAnIndex", two + "2\n1 1 1 1 1\n2", {{event, 2}, {event, 2}, {end, 0}}, ""},
      {"EndsAfterACount", two + "2\n", {{event, 2}, {event, incomplete}, {end, 0}}, np_error},
      {"BadNumberInsideAnEvent", "2\n1 1 1 1 1\n2 1 x 1 1\n" + two, {{event, 2}, {end, 0}}, ""},
      {"IndexAboveCount",
       "2\n3 1 1 1 1\n1 1 1 1 1\n" + two,
       {{event, incomplete}, {event, 2}, {end, 0}},
       "ERROR cevent::setce: _ktotce > k = 3\n" + np_error},
      {"NegativeIndex",
       "1\n-1 1 1 1 1\n" + two,
       {{event, incomplete}, {event, 2}, {end, 0}},
       "ERROR cevent::setce: k = -1 negative\n" + np_error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string lines;
    EXPECT_EQ(this->read_all(c.data, &lines), c.want);
    EXPECT_EQ(lines, c.lines);
  }
}

TYPED_TEST(Reader, RefusedAnnouncementConsumesItsRecords) {
  // The count 1000 is refused, yet all its records must be read past; otherwise the first of them
  // would be taken for the next count and the event in two would be lost.
  std::string data = "1000\n";
  for (int k = 1; k <= 1000; ++k) {
    data += std::to_string(k) + " 0.5 0.5 0.5 0.106\n";
  }
  std::string lines;
  EXPECT_EQ(this->read_all(data + two, &lines),
            (std::vector<event_seen>{{event, incomplete}, {event, 2}, {end, 0}}));
  std::string want = "ERROR cevent::setnce: 1000too large\n";
  // Each record is still offered to the refused event, and each makes one line.
  for (int k = 1; k <= 1000; ++k) {
    want += "ERROR cevent::setce: _ktotce = -1\n";
  }
  EXPECT_EQ(lines, want + np_error);
}

// A huge count with few records behind it stops at the first failed reading: one line per
// record that is there, not one per announced particle.
TYPED_TEST(Reader, HugeCountStopsAtTheEndOfTheRecords) {
  std::string lines;
  EXPECT_EQ(this->read_all("2147483647\n1 1 1 1 1\n", &lines),
            (std::vector<event_seen>{{event, incomplete}, {end, 0}}));
  EXPECT_EQ(lines, "ERROR cevent::setnce: 2147483647too large\n"
                   "ERROR cevent::setce: _ktotce = -1\n" +
                       np_error);
  // 999 is still accepted, so there is no setnce line, and index 5 lies within the count. One
  // record of 999 leaves the event incomplete, which shows when its particles are counted.
  EXPECT_EQ(this->read_all("999\n5 1 1 1 1\n", &lines),
            (std::vector<event_seen>{{event, incomplete}, {end, 0}}));
  EXPECT_EQ(lines, np_error);
}

// A record cut short after its index keeps the previous record's values for the fields missing.
TYPED_TEST(Reader, RecordCutShortTakesThePreviousValues) {
  basic_event_reader<TypeParam> reader;
  ASSERT_TRUE(reader.open(temp_file("2\n1 1.5 2.5 3.5 -0.106\n2 -7.25").c_str()));
  auto ev = std::make_unique<cevent>();
  ASSERT_EQ(reader.next(*ev), event);
  capture_stdout out;
  ASSERT_EQ(ev->number_particles(), 2);
  // The second record has its index and first component. The other two components come from the
  // first record, and so does the last field, -0.106, whose sign gives the charge -1.
  EXPECT_EQ(ev->momentum(2, 1), -7.25F);
  EXPECT_EQ(ev->momentum(2, 2), 2.5F);
  EXPECT_EQ(ev->momentum(2, 3), 3.5F);
  EXPECT_EQ(ev->charge(2), -1.0F);
  EXPECT_EQ(out.str(), "");
}

// What the format's writer writes, the reader reads: every event, and every float exactly.
TYPED_TEST(Reader, ReadsBackWhatTheWriterWrites) {
  // A fixed seed gives the same events in each run, so a failure can be repeated.
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> momentum(-60.0F, 60.0F);
  // The sign carries the charge: the last field of a record is mass times charge.
  const float masses[] = {0.0F, 0.000511F, -0.10566F, 0.13957F, -0.93827F};
  std::vector<std::vector<eventtext::particle>> events(40);
  std::string data;
  eventtext::plain_layout layout;
  for (auto& parts : events) {
    const int n = static_cast<int>(rng() % 12); // now and then an empty event
    for (int k = 0; k < n; ++k) {
      parts.push_back({static_cast<double>(momentum(rng)), static_cast<double>(momentum(rng)),
                       static_cast<double>(momentum(rng)), static_cast<double>(masses[rng() % 5])});
    }
    eventtext::write_event(data, layout, parts);
  }
  basic_event_reader<TypeParam> reader;
  ASSERT_TRUE(reader.open(temp_file(data).c_str()));
  for (const auto& parts : events) {
    auto ev = std::make_unique<cevent>();
    // An event without particles is written as a count of 0, which the reader reports as empty, so
    // there is nothing to compare.
    ASSERT_EQ(reader.next(*ev), parts.empty() ? empty : event);
    if (parts.empty()) {
      continue;
    }
    ASSERT_EQ(ev->number_particles(), static_cast<int>(parts.size()));
    for (int k = 1; k <= ev->number_particles(); ++k) {
      const eventtext::particle& p = parts[static_cast<std::size_t>(k - 1)];
      // Compared without a tolerance: the values began as floats and widening to double is exact,
      // so one lost digit in the text would show.
      EXPECT_EQ(static_cast<double>(ev->momentum(k, 1)), p.px);
      EXPECT_EQ(static_cast<double>(ev->momentum(k, 2)), p.py);
      EXPECT_EQ(static_cast<double>(ev->momentum(k, 3)), p.pz);
      // The record keeps mass and charge apart; their product must restore the signed value,
      // -0.10566 for example.
      EXPECT_EQ(static_cast<double>(ev->mass(k) * ev->charge(k)), p.mq);
    }
  }
  auto ev = std::make_unique<cevent>();
  EXPECT_EQ(reader.next(*ev), end);
}

// Where and why the data ended, and the line that says so: the file's line and the word there.
TYPED_TEST(Reader, StopSaysWhereAndWhy) {
  struct stop_case {
    const char* name;
    std::string data;
    stop_reason reason;
    std::string line; ///< after "q7ana: <file>"
  };
  const stop_case cases[] = {
      {"CleanEnd", two, stop_reason::none, ""},
      {"CleanEndWithoutALineEnd", two.substr(0, two.size() - 1), stop_reason::none, ""},
      {"Empty", "", stop_reason::none, ""},
      {"OnlyWhiteSpace", " \n\t", stop_reason::none, ""},
      {"Header", "# Messung 91 GeV\n" + two, stop_reason::not_a_number,
       ":1: reading stopped at '#': not a number"},
      {"DecimalComma", "1\n1 0,1396 1 1 1\n", stop_reason::not_a_number,
       ":2: reading stopped at '0,1396': not a number"},
      {"ExponentCutAtTheEnd", "1\n1 1 1 1 1e", stop_reason::not_a_number,
       ":2: reading stopped at '1e': not a number"},
      {"NegativeCount", "1\n1 1 1 1 1\n-3\n" + two, stop_reason::negative_count,
       ":3: reading stopped at '-3': a negative particle count ends the data"},
      {"NegativeCountAtTheEnd", "1\n1 1 1 1 1\n-3", stop_reason::negative_count,
       ":3: reading stopped at '-3': a negative particle count ends the data"},
      {"CountBeyond32Bits", "\n2147483648\n" + two, stop_reason::out_of_range,
       ":2: reading stopped at '2147483648': number out of range"},
      {"FloatBeyondRange", "1\n1 1e39 1 1 1\n", stop_reason::out_of_range,
       ":2: reading stopped at '1e39': number out of range"},
      {"LastEventCut", two + "2\n1 1 1 1 1\n\n", stop_reason::event_cut_short,
       ":5: reading stopped at the end of the file: the last event is incomplete"},
      {"CutInsideARecord", two + "2\n1 1 1 1 1\n2 2", stop_reason::event_cut_short,
       ":6: reading stopped at the end of the file: the last event is incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp_file(c.data);
    basic_event_reader<TypeParam> reader;
    ASSERT_TRUE(reader.open(path.c_str()));
    capture_stdout out;
    auto ev = std::make_unique<cevent>();
    while (reader.next(*ev) != -2) {
      ev = std::make_unique<cevent>();
    }
    const reading_stop stop = reader.stop();
    EXPECT_EQ(stop.reason, c.reason);
    // A clean end has reason none and must give an empty message, without even the file name.
    EXPECT_EQ(stop_message(path.c_str(), stop),
              c.line.empty() ? "" : "q7ana: " + path + c.line + "\n");
  }
}

// The last event handed out was cut: said before the reader has reached its end.
TYPED_TEST(Reader, StopIsKnownBeforeTheEndIsAskedFor) {
  basic_event_reader<TypeParam> reader;
  ASSERT_TRUE(reader.open(temp_file(two + "2\n1 1 1 1 1\n").c_str()));
  capture_stdout out;
  auto ev = std::make_unique<cevent>();
  ASSERT_EQ(reader.next(*ev), 0);
  EXPECT_EQ(reader.stop().reason, stop_reason::none);
  // Two particles are announced and one is there, yet the result is the same 0 as for a whole
  // event; the stop reason tells them apart.
  ASSERT_EQ(reader.next(*ev), 0);
  EXPECT_EQ(reader.stop().reason, stop_reason::event_cut_short);
}

TEST(ShownWord, EscapesAndShortens) {
  EXPECT_EQ(shown_word("0,1396"), "'0,1396'");
  // The length 8 is given because the text holds a zero byte, at which a plain literal would end.
  // Control and non-ASCII bytes become \x and two hex digits; the quote and the backslash get a
  // backslash.
  EXPECT_EQ(shown_word(std::string("a\0b\x7f\xc3\xa4'\\", 8)), "'a\\x00b\\x7f\\xc3\\xa4\\'\\\\'");
  EXPECT_EQ(shown_word(std::string(40, 'x')), "'" + std::string(40, 'x') + "'");
  EXPECT_EQ(shown_word(std::string(41, 'x')), "'" + std::string(40, 'x') + "...'");
  // The limit of 40 counts the characters shown: after 39 of them the four of \x01 no longer fit,
  // so the escape is left out whole instead of being cut.
  EXPECT_EQ(shown_word(std::string(39, 'x') + "\x01"), "'" + std::string(39, 'x') + "...'");
}

TYPED_TEST(Reader, MissingFileOrDirectoryDoesNotOpen) {
  basic_event_reader<TypeParam> missing;
  EXPECT_FALSE(missing.open((std::string(Q7_BINARY_DIR) + "/no-such-file.dat").c_str()));
  basic_event_reader<TypeParam> dir;
  // On Linux a folder can be opened for reading and fails at the first read, so a successful
  // opening alone does not prove that there is a file to read.
  EXPECT_FALSE(dir.open(Q7_BINARY_DIR));
}

} // namespace
