// q7root print --json, the document q7plot draws from: numbers that read back exactly (null for
// NaN and the infinities), strings escaped into valid UTF-8, one histogram's members in their
// fixed order and names, and the whole document from a file shaped like q7ana's (the tests' own
// writer, fixture_file.h), cell for cell as the CSV form gives them.
#include "commands.h"
#include "fixture_file.h"
#include "json.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {

TEST(Json, NumbersAreShortestAndReadBackExactly) {
  struct number_case {
    double v;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const number_case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {3000.0, "3000"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {static_cast<double>(0.1F), "0.10000000149011612"}, // a TH1F cell widened to double
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {1e21, "1e+21"},
      {-49.5, "-49.5"},
      {std::nan(""), "null"},
      {inf, "null"},
      {-inf, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string s = q7root::json_number(c.v);
    EXPECT_EQ(s, c.text);
    if (std::isfinite(c.v)) {
      EXPECT_EQ(std::strtod(s.c_str(), nullptr), c.v);
    }
  }
}

TEST(Json, StringsAreEscapedIntoValidUtf8) {
  struct string_case {
    const char* name;
    std::string in;
    std::string out;
  };
  const string_case cases[] = {
      {"Plain", "m_{#mu#mu} [GeV]", R"("m_{#mu#mu} [GeV]")"},
      {"QuotesAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
      {"Controls", "a\nb\tc\rd\x01\x7f", R"("a\nb\tc\rd\u0001\u007f")"},
      {"Utf8Kept", "\xce\xbc \xe2\x86\x92 \xf0\x9f\x98\x80",
       "\"\xce\xbc \xe2\x86\x92 \xf0\x9f\x98\x80\""},
      {"Latin1Byte", "caf\xe9", R"("caf\u00e9")"},
      {"CutSequence", "\xe2\x86", R"("\u00e2\u0086")"},
      {"Overlong", "\xc0\xaf", R"("\u00c0\u00af")"},
      {"Surrogate", "\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},
      {"PastUnicode", "\xf4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(q7root::json_string(c.in), c.out);
  }
}

TEST(Json, HistogramMembersInTheirFixedForm) {
  // variable bins with an axis title, a weighted histogram (errors from fSumw2), a NaN cell
  rootio::histogram h;
  h.class_name = "TH1D";
  h.title = "m_{#mu#mu}";
  h.xaxis.title = "m [GeV]";
  h.xaxis.nbins = 3;
  h.xaxis.xmin = 0;
  h.xaxis.xmax = 10;
  h.xaxis.edges = {0, 1, 2.5, 10};
  h.contents = {1, 2, std::nan(""), 0.5, 0};
  h.sumw2 = {1, 4, 9, 0.25, 0};
  h.entries = 4;
  h.tsumw = 3.5;
  h.tsumw2 = 5.25;
  h.tsumwx = 0.1;
  h.tsumwx2 = 7;
  // how it is drawn: the y title, a maximum set, a red line, full circles, no statistics box;
  // the fill and the marker colour as ROOT gives a new histogram
  h.yaxis.title = "events";
  h.maximum = 5;
  h.line_color = 632;
  h.line_style = 2;
  h.line_width = 3;
  h.marker_style = 20;
  h.marker_size = 0.5F;
  h.bits = rootio::bit_no_stats;
  h.option = "E1";
  std::ostringstream out;
  q7root::json_writer w(out);
  q7root::write_histogram(w, q7root::histogram_view("dir/m", h));
  EXPECT_EQ(out.str(),
            R"({"path":"dir/m","class":"TH1D","title":"m_{#mu#mu}",)"
            R"("axes":[{"title":"m [GeV]","edges":[0,1,2.5,10]}],)"
            R"("contents":[1,2,null,0.5,0],"errors":[1,2,3,0.5,0],"entries":4,)"
            R"("stats":{"tsumw":3.5,"tsumw2":5.25,"tsumwx":0.1,"tsumwx2":7},)"
            R"("value_title":"events","minimum":-1111,"maximum":5,"sumw2":true,)"
            R"("line":{"color":632,"style":2,"width":3},"fill":{"color":0,"style":1001},)"
            R"("marker":{"color":1,"style":20,"size":0.5},"stats_box":false,)"
            R"("option":"E1"})");

  // equal bins: the edges from the axis's range; errors sqrt(|content|) without fSumw2
  rootio::histogram e;
  e.class_name = "TH1F";
  e.xaxis.nbins = 4;
  e.xaxis.xmin = -1;
  e.xaxis.xmax = 1;
  e.contents = {0, 4, -9, 0, 1, 2};
  std::ostringstream out2;
  q7root::json_writer w2(out2);
  q7root::write_histogram(w2, q7root::histogram_view("e", e));
  EXPECT_NE(out2.str().find(R"("edges":[-1,-0.5,0,0.5,1]}],"contents":[0,4,-9,0,1,2],)"
                            R"("errors":[0,2,3,0,1,1.4142135623730951],)"),
            std::string::npos)
      << out2.str();
}

class JsonFile : public ::testing::Test {
protected:
  void SetUp() override {
    // two events, of two and three particles, with three muons among them
    ASSERT_TRUE(q7plot_test::write_fixture(_folder / "run.root", {{2, 3}, {1.5, -1.5, 30.25}}));
  }

  /// q7root with the words of args, in-process.
  int q7root(const std::string& args) {
    _out.str("");
    _err.str("");
    return q7root::run(q7test::words(args), _out, _err, true);
  }

  q7test::scratch_folder _folder{"q7root_json_test"};
  std::ostringstream _out, _err;
};

TEST_F(JsonFile, EveryHistogramCellForCellAsTheCsvGivesIt) {
  const std::string root = _folder / "run.root";
  ASSERT_EQ(q7root("print " + root + " --csv"), 0) << _err.str();
  // histogram,bin,low,high,content,error: the CSV's content and error columns, per histogram
  std::string want_contents[2], want_errors[2];
  std::istringstream csv(_out.str());
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    std::istringstream row(line);
    std::string name, bin, low, high, content, error;
    std::getline(row, name, ',');
    std::getline(row, bin, ',');
    std::getline(row, low, ',');
    std::getline(row, high, ',');
    std::getline(row, content, ',');
    std::getline(row, error, ',');
    const int i = name == "N_cls" ? 0 : 1;
    want_contents[i] += (bin == "0" ? "" : ",") + content;
    want_errors[i] += (bin == "0" ? "" : ",") + error;
  }
  ASSERT_EQ(q7root("print --json " + root), 0) << _err.str();
  const std::string json = _out.str();
  EXPECT_EQ(_err.str(), "");
  EXPECT_EQ(
      json.rfind(R"({"file":")" + root +
                     R"(","histograms":[{"path":"N_cls","class":"TH1F",)"
                     R"("title":"Anzahl Teilchen im Calo","axes":[{"title":"","edges":[0,1,2,)",
                 0),
      0U)
      << json.substr(0, 300);
  EXPECT_EQ(json.substr(json.size() - 18), R"(}],"canvases":[]})"
                                           "\n");
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(
        json.find(R"("contents":[)" + want_contents[i] + R"(],"errors":[)" + want_errors[i] + "]"),
        std::string::npos);
  }
  EXPECT_NE(json.find(R"("path":"mu_px","class":"TH1F","title":"x-Komponente des Muon-Impulses",)"
                      R"("axes":[{"title":"","edges":[-50,-49,)"),
            std::string::npos);
  // the three muons: px 1.5, -1.5 and 30.25, weights 1
  EXPECT_NE(json.find(R"("entries":3,"stats":{"tsumw":3,"tsumw2":3,"tsumwx":30.25,)"
                      R"("tsumwx2":919.5625},"value_title":"","minimum":-1111,"maximum":-1111,)"
                      R"("sumw2":false,"line":{"color":602,"style":1,"width":1},)"
                      R"("fill":{"color":0,"style":1001},"marker":{"color":1,"style":1,"size":1},)"
                      R"("stats_box":true,"option":""})"),
            std::string::npos);

  // names chosen, with a cycle; a missing one is said on err and left out of a valid document
  EXPECT_EQ(q7root("print --json " + root + " mu_px;1 nothing"), 2);
  EXPECT_EQ(_out.str().rfind(R"({"file":")" + root + R"(","histograms":[{"path":"mu_px",)", 0), 0U);
  EXPECT_EQ(_out.str().substr(_out.str().size() - 4), "}]}\n");
  EXPECT_EQ(_err.str(), "q7root: " + root + ": no key nothing\n");
  EXPECT_EQ(q7root("print --json " + root + " nothing"), 2);
  EXPECT_EQ(_out.str(), R"({"file":")" + root +
                            R"(","histograms":[]})"
                            "\n");
}

TEST_F(JsonFile, JsonGoesWithNoOtherForm) {
  for (const char* other : {"--bins", "--csv"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(q7root(std::string("print x.root --json ") + other), 2);
    EXPECT_EQ(_err.str(), "q7root: print --json takes neither --bins nor --csv (q7root --help "
                          "shows the usage)\n");
  }
}

} // namespace
