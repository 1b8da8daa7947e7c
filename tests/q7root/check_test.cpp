// The structural check on the sample's histogram file and on copies damaged in one place each:
// every damage is found and named.
#include "check.h"
#include "commands.h"
#include "file.h"
#include "hist_ops.h"
#include "reader.h"
#include "sample_files.h"
#include "th1.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// Puts each line on its own indented row. The result serves both as failure message and as the
// text searched for the expected words.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) {
    s += "  " + l + "\n";
  }
  return s;
}

// Writes the highest byte first, the byte order of ROOT files: 0x01020304 becomes 01 02 03 04.
// at() throws if the offset lies outside the bytes, so a wrong offset fails the test instead of
// corrupting memory.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    b.at(at + static_cast<std::size_t>(i)) = static_cast<char>(v >> (24 - 8 * i));
  }
}

// The inverse of put32. The cast to unsigned char matters: a byte of 0x80 or more in a signed char
// would spread its sign over the bits already read.
std::uint32_t get32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    v = v << 8 | static_cast<unsigned char>(b.at(at + i));
  }
  return v;
}

} // namespace

TEST(Check, SampleFileIsConsistent) {
  const std::string path = q7root_test::sample_folder() + "/sample.root";
  const rootio::check_report r = rootio::check_file(path);
  EXPECT_TRUE(r.readable);
  EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
  EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
}

TEST(Check, FindsEachDamage) {
  const std::string dir = q7root_test::sample_folder();
  const std::string sound = q7root_test::slurp(dir + "/sample.root");
  // The damage below uses fixed offsets near the start of the file and cuts 40 bytes off its end,
  // so a file this short could not serve.
  ASSERT_GT(sound.size(), 400U);
  std::size_t hist = 0; // the record of N_cls
  std::size_t keylen = 0;
  {
    // The reader lives only in this block; the position and key length are copied out for the
    // cases below.
    const rootio::reader file(dir + "/sample.root");
    ASSERT_TRUE(file.ok()) << file.error();
    const rootio::key_info* k = file.find("N_cls");
    ASSERT_NE(k, nullptr);
    // The last two cases damage a compressed block, which exists only if this record is
    // compressed.
    ASSERT_TRUE(k->compressed());
    hist = static_cast<std::size_t>(k->seek_key);
    keylen = static_cast<std::size_t>(k->keylen);
  }
  struct damage_case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* want; ///< a problem holds this
  };
  const damage_case cases[] = {
      {"EndPastTheFile", [](std::string& b) { put32(b, 12, get32(b, 12) + 10); }, "is cut"},
      {"CutFile", [](std::string& b) { b.resize(b.size() - 40); }, "is cut"},
      {"FreeSegmentCount", [](std::string& b) { put32(b, 24, get32(b, 24) + 1); },
       "header nfree=2 but FreeSegments lists 1 segments"},
      {"NbytesName", [](std::string& b) { put32(b, 28, get32(b, 28) + 1); }, ""},
      {"Units", [](std::string& b) { b[32] = 8; }, "fUnits"},
      {"NoStreamerInfo", [](std::string& b) { put32(b, 37, 0); }, "StreamerInfo"},
      {"RecordLongerThanListed", [hist](std::string& b) { put32(b, hist, get32(b, hist) + 1); },
       "fNbytes"},
      {"SeekKeyElsewhere", [hist](std::string& b) { put32(b, hist + 18, get32(b, hist + 18) + 1); },
       "fSeekKey"},
      {"BlockPlainSizeLies",
       [hist, keylen](std::string& b) {
         // The record's data starts keylen bytes after its start. This byte belongs to the
         // uncompressed size in the block's header, so the block no longer unpacks to the size it
         // states.
         b[hist + keylen + 6] = static_cast<char>(b[hist + keylen + 6] + 1);
       },
       "N_cls"},
      {"BlockBytesDamaged",
       [hist, keylen](std::string& b) {
         // Lies past the 9 bytes of the block's header, in the compressed data itself. Inverting
         // all bits makes sure the byte changes.
         b[hist + keylen + 20] = static_cast<char>(~b[hist + keylen + 20]);
       },
       "N_cls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the sound bytes, so a report can only stem from its own damage.
    std::string bytes = sound;
    c.damage(bytes);
    const std::string path = dir + "/damaged.root";
    q7root_test::spit(path, bytes);
    const rootio::check_report r = rootio::check_file(path);
    // Damage must be reported as a problem, not by giving up on the file as unreadable.
    EXPECT_TRUE(r.readable);
    ASSERT_FALSE(r.problems.empty());
    EXPECT_NE(joined(r.problems).find(c.want), std::string::npos) << joined(r.problems);
  }
}

// Any byte of the file changed: the check ends, with or without problems, and never reads
// outside what it holds (the sanitizer build runs this too).
TEST(Check, EveryChangedByteEndsInAReport) {
  const std::string dir = q7root_test::sample_folder();
  const std::string sound = q7root_test::slurp(dir + "/sample.root");
  const std::string path = dir + "/changed.root";
  std::size_t found = 0;
  for (std::size_t at = 0; at < sound.size(); ++at) {
    std::string bytes = sound;
    // XOR with a value other than 0 changes the byte whatever it held. The whole file is written
    // and checked once per byte, so a larger sample makes this test slower by the square of its
    // size.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    q7root_test::spit(path, bytes);
    const rootio::check_report r = rootio::check_file(path);
    ASSERT_TRUE(r.readable);
    found += r.problems.empty() ? 0U : 1U;
  }
  // Names, titles, dates, the UUID and float contents may change unseen; structure may not.
  EXPECT_GT(found, sound.size() / 2);
}

// Every class and compression setting the writer has gives a consistent file, and the same
// histograms whatever the compression.
TEST(Check, EveryClassAndCompressionOfTheWriter) {
  // every class of the class table, filled
  std::vector<rootio::keyed_object> objects;
  for (const rootio::hist_class& row : rootio::hist_classes()) {
    const std::string cls = row.cls.name;
    // Classes of two dimensions also need the bins and limits of a y axis.
    rootio::histogram h = row.dimension == 2
                              ? rootio::book(cls, "h" + cls, cls, 20, -2.0, 3.0, 5, 0.0, 5.0)
                              : rootio::book(cls, "h" + cls, cls, 20, -2.0, 3.0);
    for (int n = 0; n < 400; ++n) {
      // Runs from -2.5 to 3.485 on an axis from -2 to 3, so underflow and overflow are filled as
      // well.
      const double x = -2.5 + 6.0 * n / 400.0;
      // Profiles are asked about first, since they take a value to average with each x, here x
      // squared.
      if (row.profile) {
        rootio::fill_profile(h, x, x * x);
      } else if (row.dimension == 2) {
        rootio::fill_2d(h, x, n % 6);
      } else {
        rootio::fill(h, x);
      }
    }
    objects.push_back(rootio::histogram_object(std::move(h)));
  }
  const std::string dir = q7root_test::sample_folder();
  const std::string plain = dir + "/c0.root";
  // 0 must stay first: its round writes c0.root, the file that all later rounds are compared with.
  // In that first round the file is compared with itself.
  for (const int setting : {0, 1, 109, 201, 206, 401, 404, 501, 505}) {
    SCOPED_TRACE(setting);
    const std::string path = dir + "/c" + std::to_string(setting) + ".root";
    {
      rootio::file f(path, "", setting);
      f.write(objects);
      // Closed before the error is read, so that a failure while finishing the file shows too. The
      // block ends the writer before the check opens the file.
      f.close();
      ASSERT_EQ(f.error(), "");
    }
    const rootio::check_report r = rootio::check_file(path);
    EXPECT_TRUE(r.problems.empty()) << joined(r.problems);
    EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
    std::ostringstream out;
    std::ostringstream err;
    // The diff command returns 0 when it finds no difference, so this shows that the contents
    // survive each compression setting.
    EXPECT_EQ(q7root::run({"diff", plain, path}, out, err, true), 0) << out.str() << err.str();
  }
}
