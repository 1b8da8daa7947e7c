// q7root print of graphs and functions: a histogram's fitted function, a graph with its own, and
// a function of its own, as text, CSV and JSON; a missing name.
#include "TF1.h"
#include "TFile.h"
#include "TGraphErrors.h"
#include "TH1D.h"
#include "commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

// Each object reaches the file by its own route: the histogram belongs to the open file, while the
// graph and the function need their own Write. The file is closed before its path is returned, so
// readers find it complete.
std::string written_file() {
  const std::string path = std::string(testing::TempDir()) + "fit_print.root";
  TFile out(path.c_str(), "RECREATE");
  // Made while the file is the current directory, so the file owns it: out.Write() saves it and
  // Close() deletes it.
  auto* h = new TH1D("peak", "peak", 20, -2, 2);
  for (int i = 1; i <= 20; ++i) {
    const double x = h->GetBinCenter(i);
    // Whole counts along a bell shape: the first bin, centred at -1.9, gets 8 + 1 = 9, and the
    // tenth, at -0.1, gets 50 + 1 = 51.
    h->SetBinContent(i, std::round(50 * std::exp(-0.5 * x * x)) + 1);
  }
  // The fitted function is kept in the histogram's own list and is saved with it, so the fit must
  // come before the write.
  h->Fit("gaus", "Q");
  const double x[] = {1, 2, 3}, y[] = {2, 4, 6.5}, ex[] = {0.1, 0.1, 0.1}, ey[] = {0.2, 0.2, 0.3};
  TGraphErrors g(3, x, y, ex, ey);
  g.SetName("line");
  g.SetTitle("a line");
  g.Fit("pol1", "Q");
  // A graph does not join the current directory by itself; this must follow the fit and precede
  // Close().
  g.Write();
  TF1 own("own", "[0]*x", 0, 1);
  own.SetParameter(0, 2);
  own.Write();
  out.Write();
  out.Close();
  return path;
}

struct printed {
  int status;
  std::string out, err;
};

// Fresh streams for each call keep one run's output out of the next.
printed print(const std::string& path, std::vector<std::string> names, q7root::table_form form) {
  std::ostringstream out, err;
  const int status = q7root::print_command(path, names, form, out, err);
  return {status, out.str(), err.str()};
}

} // namespace

TEST(PrintFits, TextCsvAndJson) {
  const std::string path = written_file();
  const printed text = print(path, {}, q7root::table_form::text);
  EXPECT_EQ(text.status, 0) << text.err;
  // Fragments stop before the fitted numbers, so the minimiser's last digits don't matter.
  for (const char* line :
       {"line: TGraphErrors \"a line\", 3 points\n", "  2  3  6.5  0.1  0.1  0.3  0.3\n",
        "line/pol1: TF1 \"pol1\" over [1, 3], chi2 / ndf = ", "own: TF1 \"[0]*x\" over [0, 1]\n",
        "  p0 = 2\n", "peak/gaus: TF1 \"gaus\" over [-2, 2], chi2 / ndf = ", "  Sigma = "}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
  }
  const printed csv = print(path, {"line"}, q7root::table_form::csv);
  EXPECT_EQ(csv.out, "graph,point,x,y,ex low,ex high,ey low,ey high\n"
                     "line,0,1,2,0.1,0.1,0.2,0.2\nline,1,2,4,0.1,0.1,0.2,0.2\n"
                     "line,2,3,6.5,0.1,0.1,0.3,0.3\n");
  const printed json = print(path, {}, q7root::table_form::json);
  EXPECT_EQ(json.status, 0) << json.err;
  // The sampled values start 0, 0.02 because 2*x is taken in steps of 0.01 over [0, 1].
  for (const char* member :
       {"\"graphs\":[{\"path\":\"line\",\"class\":\"TGraphErrors\",\"title\":\"a line\","
        "\"x\":[1,2,3],\"y\":[2,4,6.5],\"ex\":[0.1,0.1,0.1],\"ey\":[0.2,0.2,0.3]",
        "{\"path\":\"line/pol1\",\"of\":\"line\",\"name\":\"pol1\",\"formula\":\"pol1\"",
        "{\"path\":\"own\",\"of\":\"\",\"name\":\"own\",\"formula\":\"[0]*x\",\"xmin\":0,"
        "\"xmax\":1,\"parameters\":[{\"name\":\"p0\",\"value\":2,\"error\":0}],\"chi2\":0,"
        "\"ndf\":0,\"prob\":0,\"drawn\":1,\"line_color\":2,\"line_width\":2,\"values\":[0,0.02,",
        "{\"path\":\"peak/gaus\",\"of\":\"peak\",\"name\":\"gaus\",\"formula\":\"gaus\""}) {
    EXPECT_NE(json.out.find(member), std::string::npos) << member << " in\n" << json.out;
  }
  // The missing name comes first, to show that the one after it is still printed despite status 2.
  const printed missing = print(path, {"nothere", "own"}, q7root::table_form::text);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no key nothere"), std::string::npos) << missing.err;
  EXPECT_NE(missing.out.find("own: TF1"), std::string::npos);
}
