// print of the graphs (TGraph, TGraphErrors, TGraphAsymmErrors) and functions (TF1) of a file:
// those of keys of their own and the functions fitted to its histograms and graphs, as text,
// CSV and the JSON members "graphs" and "functions" that q7plot draws from.
#pragma once

#include "commands.h"
#include "json.h"
#include "tgraph.h"

#include <ostream>
#include <string>
#include <vector>

namespace q7root {

/// A function and what it belongs to: the path of its histogram or graph, "" for a key of its
/// own (then path is the key's).
struct owned_function {
  std::string of;
  std::string path;
  rootio::tf1_model f;
};

/// What print shows of graphs and functions: gathered from the keys named (or all), then
/// written after the histograms.
class fit_objects {
public:
  /// Takes out of names those of graph and function keys (all of them when names is empty).
  void take(const rootio::reader& file, std::vector<std::string>& names, bool all);
  /// The functions a histogram read for print carries.
  void add_histogram_functions(const std::string& path, const std::vector<rootio::tf1_model>& fs);
  /// Reads what was taken; a key that cannot be read is said on err and costs status.
  int read(const rootio::reader& file, int unreadable, std::ostream& err);
  bool empty() const { return _graphs.empty() && _functions.empty() && _names.empty(); }

  /// The members "graphs" and "functions" of print --json's document, each when not empty.
  void write_json(json_writer& w) const;
  /// Each graph's points and each function's parameters, after the histograms'; first says
  /// whether anything came before.
  void write_text(std::ostream& out, bool first) const;
  /// graph,point,x,y,ex low,ex high,ey low,ey high rows.
  void write_csv(std::ostream& out) const;

private:
  std::vector<std::string> _names; ///< taken, to read
  std::vector<std::pair<std::string, rootio::tgraph_model>> _graphs;
  std::vector<owned_function> _functions;
};

} // namespace q7root
