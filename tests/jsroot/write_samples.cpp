// Writes one histogram file per compression setting into a folder, each holding a TH1C, TH1S,
// TH1I, TH1F and TH1D, and prints what they hold as JSON, for samples.mjs to compare with what
// JSROOT reads back. Usage: write_samples FOLDER
#include "file.h"
#include "hist_ops.h"
#include "th1.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// The settings written: none, the program's own, then each algorithm at a low and a high level.
const int settings[] = {0, 1, 109, 201, 206, 401, 404, 501, 505};

struct sample {
  rootio::keyed_object object;
  std::string json;
};

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// 400 entries spread over [-2.5, 3.5), so that both outer cells get some, and 33000 more at 0.1,
// which fill a TH1C cell and a TH1S cell to their limits.
sample filled(const rootio::hist_class& row, const std::string& name) {
  const std::string cls = row.cls.name;
  rootio::histogram h = rootio::book(cls, name, cls + " sample;x [GeV];entries", 20, -2.0, 3.0);
  for (int n = 0; n < 400; ++n) {
    rootio::fill(h, -2.5 + 6.0 * n / 400.0);
  }
  for (int n = 0; n < 33000; ++n) {
    rootio::fill(h, 0.1);
  }
  std::string cells;
  for (const double c : h.contents) {
    cells += (cells.empty() ? "" : ",") + number(c);
  }
  const std::string json =
      std::string("{\"class\":\"") + cls + "\",\"name\":\"" + name + "\",\"title\":\"" + h.title +
      "\",\"xtitle\":\"x [GeV]\"" + ",\"nbins\":20,\"xmin\":-2,\"xmax\":3,\"cells\":[" + cells +
      "],\"entries\":" + number(h.entries) + ",\"sums\":[" + number(h.tsumw) + "," +
      number(h.tsumw2) + "," + number(h.tsumwx) + "," + number(h.tsumwx2) + "]}";
  return {rootio::histogram_object(std::move(h)), json};
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_samples FOLDER\n");
    return 2;
  }
  // every 1-D class of the class table, named by its cells (TH1F: hf)
  std::vector<sample> samples;
  for (const rootio::hist_class& row : rootio::hist_classes()) {
    if (row.dimension == 1 && !row.profile) {
      const std::string cls = row.cls.name;
      samples.push_back(filled(row, "h" + std::string(1, static_cast<char>(cls[3] + 'a' - 'A'))));
    }
  }
  std::vector<rootio::keyed_object> objects;
  std::string hists;
  for (const auto& s : samples) {
    objects.push_back(s.object);
    hists += (hists.empty() ? "" : ",") + s.json;
  }
  std::string files;
  for (const int setting : settings) {
    const std::string name = "c" + std::to_string(setting) + ".root";
    rootio::file f(std::string(argv[1]) + "/" + name, "", setting);
    f.write(objects);
    f.close();
    if (!f.error().empty()) {
      std::fprintf(stderr, "%s\n", f.error().c_str());
      return 1;
    }
    files += (files.empty() ? "" : ",") + std::string("{\"file\":\"") + name +
             "\",\"setting\":" + std::to_string(setting) + "}";
  }
  std::printf("{\"files\":[%s],\"hist\":[%s]}\n", files.c_str(), hists.c_str());
  return 0;
}
