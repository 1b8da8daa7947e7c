// Writes the seed files of the rootio fuzz target: small ROOT files from the test fixtures, one
// per layout, class version and compression the reader knows. The committed corpus was made with
//   build/rootio_corpus tests/fuzz/corpus/rootio
// and holds besides q7ana_demo, a copy of the writer's tests/rootio/golden/demo.root.
#include "file.h"
#include "hist_ops.h"
#include "root_fixture.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Builds a fixed set of small ROOT files in the folder given as the only argument and prints the
// path of each one. A first group of seeds is a table of fixture specs, mostly variations on one
// small histogram, which fixture::build turns into files. A second group is booked and filled
// through the rootio calls and written by rootio::file. Both groups share the folder and use the
// table names as file names, so a name has to be unique across the two tables.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rootio_corpus FOLDER\n");
    return 2;
  }
  using fixture::hist_spec;
  hist_spec demo;
  // Six cells are four bins plus underflow and overflow. Specs copied from this one keep to that
  // count: four labels, five edges, six sumw2 entries.
  demo.cells = {1, 1, 2, 0, 0, 1};
  const auto file = [&](const hist_spec& h, const std::string& compression, bool info) {
    fixture::file_spec f;
    f.top.records.push_back(fixture::hist_record(h, compression));
    // The second argument follows extra_th1_int: the 3 set for future below turns it on, a
    // negative value leaves it off.
    f.classes = fixture::th1_classes(h, h.extra_th1_int >= 0);
    f.no_info = !info;
    f.info_compression = "ZL";
    return f;
  };
  std::vector<std::pair<std::string, fixture::file_spec>> seeds;
  seeds.emplace_back("raw_no_info", file(demo, "", false));
  seeds.emplace_back("zlib_with_info", file(demo, "ZL", true));
  for (const char* tag : {"CS", "L4", "ZS", "XZ"}) {
    hist_spec h = demo;
    h.nbins = 40;
    // 40 bins need 42 cells, so nbins and cells have to change together.
    h.cells.assign(42, 3.0);
    seeds.emplace_back(std::string("blocks_") + tag, file(h, tag, false));
    // The file lambda has no parameter for piece, so it is set on the spec just appended; this
    // must stay after the emplace_back, or back() would be another seed.
    seeds.back().second.top.records[0].piece = 300;
  }
  hist_spec root5 = demo;
  root5.cls_version = 1, root5.th1_version = 7, root5.axis_version = 9;
  root5.attline_version = 1, root5.attfill_version = 1;
  root5.functions = 2;
  root5.labels = {"a", "b", "c", "d"};
  seeds.emplace_back("root5_labels_functions", file(root5, "", false));
  hist_spec old = demo;
  old.cls_version = 1, old.th1_version = 6, old.axis_version = 8;
  seeds.emplace_back("th1_v6_axis_v8", file(old, "", false));
  hist_spec future = demo;
  future.th1_version = 9, future.extra_th1_int = 3;
  seeds.emplace_back("th1_v9_by_streamer_info", file(future, "", true));
  hist_spec weighted = demo;
  weighted.cls = "TH1D";
  weighted.edges = {0, 1, 1.5, 3, 4};
  weighted.sumw2 = {1, 2, 3, 4, 5, 6};
  seeds.emplace_back("th1d_variable_sumw2", file(weighted, "", false));
  fixture::file_spec dirs = file(demo, "", false);
  dirs.large = true;
  hist_spec second = demo;
  second.cls = "TH1S";
  dirs.top.subdirs.push_back(
      {"sub", "", {fixture::hist_record(second), fixture::hist_record(second, "", 2)}, {}});
  seeds.emplace_back("large_layout_subdir_cycles", dirs);

  for (const auto& [name, spec] : seeds) {
    const std::string path = std::string(argv[1]) + "/" + name;
    fixture::build(spec).write(path);
    std::printf("%s\n", path.c_str());
  }

  // The other histogram classes, as the library's own writer makes them (zlib, so that the
  // StreamerInfo record stays small): TH1I, TH2F, TH2D with variable bins, and profiles with and
  // without squared weights per bin.
  rootio::histogram ints = rootio::book("TH1I", "hi", "ints;n", 3, 0.0, 3.0);
  // With three unit bins from 0, x = 1.5 lands in bin 2; the weight 2.5 is not whole although TH1I
  // cells are integers.
  rootio::fill(ints, 1.5, 2.5);
  rootio::histogram floats = rootio::book("TH2F", "h2f", "floats;x;y", 2, 0.0, 2.0, 3, 0.0, 3.0);
  rootio::fill_2d(floats, 0.5, 1.5);
  // x = -1 is below the first edge and y = 5 above the last, so this fill reaches a corner cell
  // outside both ranges.
  rootio::fill_2d(floats, -1.0, 5.0, 2.0);
  const double edges[] = {0, 1, 4};
  rootio::histogram doubles = rootio::book(*rootio::find_hist_class("TH2D"), "h2d", "doubles",
                                           rootio::axis_model::variable_bins("xaxis", 2, edges),
                                           rootio::axis_model::variable_bins("yaxis", 2, edges));
  rootio::fill_2d(doubles, 2.0, 0.5, 0.25);
  rootio::histogram prof = rootio::book_profile(
      "prof", "profile", rootio::axis_model::equal("xaxis", 2, 0.0, 2.0), 0.0, 0.0, "");
  rootio::fill_profile(prof, 0.5, 1.0);
  // The second y value in the same bin, 3 after 1, gives a mean of 2 and a spread that is not
  // zero.
  rootio::fill_profile(prof, 0.5, 3.0);
  rootio::histogram profw = rootio::book_profile(
      "profw", "weighted", rootio::axis_model::variable_bins("xaxis", 2, edges), 0.0, 0.0, "s");
  rootio::fill_profile(profw, 0.5, 1.0, 2.0);
  rootio::fill_profile(profw, 3.0, -1.0);
  const std::pair<const char*, std::vector<rootio::keyed_object>> written[] = {
      {"th1i_weighted", {rootio::histogram_object(ints)}},
      {"th2f_flows", {rootio::histogram_object(floats)}},
      {"th2d_variable", {rootio::histogram_object(doubles)}},
      {"tprofile", {rootio::histogram_object(prof)}},
      {"tprofile_weighted", {rootio::histogram_object(profw)}}};
  for (const auto& [name, objects] : written) {
    const std::string path = std::string(argv[1]) + "/" + name;
    // Both callbacks return constants, so neither brings a value into the seed that changes from
    // run to run.
    rootio::file f(path, "", 101, {[] { return 1U; }, [] { return rootio::uuid{}; }});
    f.write(objects);
    f.close();
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
