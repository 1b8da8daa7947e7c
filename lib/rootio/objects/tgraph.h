// TGraph, TGraphErrors and TGraphAsymmErrors as a file stores them (TGraph v4, the error classes
// v3), with the functions fitted to the graph in its list of functions.
#pragma once

#include "buffer.h"
#include "classes.h"
#include "streamer_info.h"
#include "tatt.h"
#include "tf1.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

enum class graph_kind { plain, errors, asymm_errors };

/// A graph: points, their errors (symmetric ones in exl/eyl, with exh/eyh equal), and its
/// functions.
struct tgraph_model {
  graph_kind kind = graph_kind::plain;
  std::string name = "Graph";
  std::string title = "Graph";
  std::uint32_t bits = 0x03000000; ///< on the heap
  att_line line;
  att_fill fill{0, 1001};
  att_marker marker;
  std::vector<double> x, y;
  std::vector<double> exl, exh, eyl, eyh; ///< empty for a plain graph
  std::vector<tf1_model> functions;
  double minimum = -1111.0, maximum = -1111.0;
};

const root_class& tgraph_class_of(const tgraph_model& g);
/// The graph's class (TGraph, TGraphErrors, TGraphAsymmErrors), framed, from its byte count.
void write_tgraph(wbuffer& out, const tgraph_model& g);
/// The classes a reader needs described for a graph of this kind.
std::vector<std::string> tgraph_classes(const tgraph_model& g);
/// A graph of any of the three classes, in the versions written here; class_name says which.
/// Fails the buffer on other versions, with the class named.
tgraph_model read_tgraph(rbuffer& in, const std::string& class_name);
bool is_graph_class(const std::string& class_name);

class_desc describe_tgraph();
class_desc describe_tgrapherrors();
class_desc describe_tgraphasymmerrors();

/// A TList of functions, each written through a pointer with the option "", framed.
void write_function_list(wbuffer& out, std::uint32_t bits, const std::vector<tf1_model>& fs);
/// The TF1 entries of a list (others skipped by their byte counts).
std::vector<tf1_model> read_function_list(rbuffer& in);

} // namespace rootio
