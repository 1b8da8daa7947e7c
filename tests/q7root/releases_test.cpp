// q7root on files laid out as other ROOT releases write them (the reader's hand-built
// fixtures): ROOT 5.34 class versions, TH1D with variable bins, LZ4, ZSTD and LZMA blocks, the
// large-file layout and a subdirectory.
#include "commands.h"
#include "root_fixture.h"
#include "sample_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct run_result {
  int status;
  std::string out;
  std::string err;
};

run_result run(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = q7root::run(args, out, err, true);
  return {status, out.str(), err.str()};
}

fixture::hist_spec demo() {
  fixture::hist_spec s;
  s.cells = {1, 1, 2, 0, 0, 1};
  return s;
}

// A file of one histogram h (and a copy in the subdirectory "sub" when nested).
std::string write_fixture(const char* name, const fixture::hist_spec& h,
                          const std::string& compression, bool large, bool nested) {
  fixture::file_spec f;
  f.top.records.push_back(fixture::hist_record(h, compression));
  if (nested) {
    fixture::dir_spec sub;
    sub.name = "sub";
    sub.records.push_back(fixture::hist_record(h, compression));
    f.top.subdirs.push_back(sub);
  }
  f.classes = fixture::th1_classes(h);
  if (large) {
    f.large = true;
    f.release += 1000000;
  }
  const std::string path = q7root_test::sample_folder() + "/" + name;
  fixture::build(f).write(path);
  return path;
}

} // namespace

TEST(Releases, EveryCommandReadsThem) {
  fixture::hist_spec root5 = demo();
  root5.cls_version = 1, root5.th1_version = 7, root5.axis_version = 9;
  root5.attline_version = 1, root5.attfill_version = 1;
  fixture::hist_spec th1d = demo();
  th1d.cls = "TH1D";
  th1d.edges = {0, 0.5, 2, 3.25, 4};
  th1d.sumw2 = {1, 1, 4, 0, 0, 1};
  struct release_case {
    const char* name;
    fixture::hist_spec h;
    const char* compression;
    bool large;
    const char* head; ///< the first line print shows
  };
  const release_case cases[] = {
      {"root534.root", root5, "ZL", false, "h: TH1F \"demo\", 4 bins from 0 to 4"},
      {"th1d.root", th1d, "", false, "h: TH1D \"demo\", 4 bins of variable width from 0 to 4"},
      {"lz4.root", demo(), "L4", false, "h: TH1F \"demo\", 4 bins from 0 to 4"},
      {"zstd.root", demo(), "ZS", false, "h: TH1F \"demo\", 4 bins from 0 to 4"},
      {"lzma.root", demo(), "XZ", true, "h: TH1F \"demo\", 4 bins from 0 to 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write_fixture(c.name, c.h, c.compression, c.large, true);
    const run_result ls = run({"ls", path});
    EXPECT_EQ(ls.status, 0) << ls.err;
    EXPECT_EQ(ls.out, "h    sub\n"); // in columns, as ls lays them out
    const run_result print = run({"print", path});
    EXPECT_EQ(print.status, 0) << print.err;
    EXPECT_EQ(print.out.substr(0, print.out.find('\n')), c.head);
    // the statistics of the fixture's sums: mean 3.5/3, std dev sqrt(4.75/3 - mean^2)
    EXPECT_NE(print.out.find("  entries    5\n  mean       1.16667\n  std dev    0.471405\n"
                             "  integral   3\n  underflow  1\n  overflow   1\n"),
              std::string::npos)
        << print.out;
    EXPECT_NE(print.out.find("\nsub/h: "), std::string::npos) << print.out;
    EXPECT_EQ(run({"draw", path, "sub/h"}).status, 0);
    EXPECT_EQ(run({"diff", path, path}).status, 0);
  }
  const run_result bins =
      run({"print", "--csv", write_fixture("th1d.root", th1d, "", false, false), "h"});
  EXPECT_EQ(bins.out, "histogram,bin,low,high,content,error\n"
                      "h,0,-inf,0,1,1\n"
                      "h,1,0,0.5,1,1\n"
                      "h,2,0.5,2,2,2\n"
                      "h,3,2,3.25,0,0\n"
                      "h,4,3.25,4,0,0\n"
                      "h,5,4,inf,1,1\n");
}
