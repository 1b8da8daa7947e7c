// The graphs written and read, their descriptions, and the list of functions a histogram or a
// graph carries.
#include "tgraph.h"

#include "tlist.h"
#include "tobject.h"

namespace rootio {
namespace {

// A counted array as TGraph streams it: a byte 1 (the array is there) then the values; the
// count is fNpoints, written before.
void write_counted(wbuffer& out, const std::vector<double>& v) {
  out.u8(1);
  for (const double d : v) {
    out.f64(d);
  }
}

// Reads back what write_counted writes. A zero first byte means no array: the result is empty and
// no values are consumed, so the caller has to compare lengths itself. The argument what names the
// array in the failure message.
std::vector<double> read_counted(rbuffer& in, std::int32_t n, const char* what) {
  std::vector<double> v;
  if (in.u8() == 0) {
    return v;
  }
  // Each value takes 8 bytes, so the count is held against the remaining input before memory is
  // reserved: with 80 bytes left, 10 points pass and 11 fail. A negative n turns into a huge
  // unsigned number and fails the same test.
  if (in.ok() && static_cast<std::size_t>(n) > in.remaining() / 8) {
    in.fail(std::string(what) + ": " + std::to_string(n) + " points cannot fit");
    return v;
  }
  v.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; in.ok() && i < n; ++i) {
    v.push_back(in.f64());
  }
  return v;
}

// Describes a double array whose length is held by another member. The count is fNpoints of TGraph
// for the error classes' arrays too, because they inherit that member and stream no count of their
// own.
element_desc counted(const char* name, const char* title) {
  element_desc e =
      desc::member(element_kind::basic_pointer, name, title, desc::t_double_ptr, 8, "double*");
  e.version = tgraph_class.version;
  e.count_name = "fNpoints";
  e.count_class = "TGraph";
  return e;
}

} // namespace

// The plain kind breaks out of the switch to the final return, which also gives the function a
// result for a value outside the enum.
const root_class& tgraph_class_of(const tgraph_model& g) {
  switch (g.kind) {
  case graph_kind::errors:
    return tgrapherrors_class;
  case graph_kind::asymm_errors:
    return tgraphasymmerrors_class;
  case graph_kind::plain:
    break;
  }
  return tgraph_class;
}

// The match is exact. A further graph class would have to be added here, in tgraph_class_of and
// where read_tgraph picks the kind, since an unknown name is read there as a plain TGraph.
bool is_graph_class(const std::string& class_name) {
  return class_name == "TGraph" || class_name == "TGraphErrors" ||
         class_name == "TGraphAsymmErrors";
}

void write_function_list(wbuffer& out, std::uint32_t bits, const std::vector<tf1_model>& fs) {
  // TList v5: TObject | fName | n | n times (object pointer, option string)
  const auto frame = out.begin_object(tlist_class.version);
  write_tobject(out, bits);
  out.string("");
  out.i32(static_cast<std::int32_t>(fs.size()));
  for (const tf1_model& f : fs) {
    // This count spans the class tag and the whole TF1, so a reader can step over the entry
    // without decoding it. The option string follows after the count is closed, because it belongs
    // to the list and not to the function.
    const auto pointer = out.begin_count();
    out.class_tag(tf1_class.name);
    write_tf1(out, f);
    out.end_count(pointer);
    out.string("");
  }
  out.end_object(frame);
}

// The callback decodes each TF1 straight from the buffer being walked, so a failure in read_tf1
// fails that buffer. read_tgraph accepts this and fails with it, while read_th1 passes a copy.
std::vector<tf1_model> read_function_list(rbuffer& in) {
  std::vector<tf1_model> fs;
  read_tlist_entries(in, [&](const rpointer& p) {
    if (p.class_name == tf1_class.name) {
      fs.push_back(read_tf1(in));
    }
  });
  return fs;
}

void write_tgraph(wbuffer& out, const tgraph_model& g) {
  const root_class& cls = tgraph_class_of(g);
  // An error class wraps the TGraph frame in one of its own. A plain graph has only the inner
  // frame, so outer stays a placeholder that is not closed at the end.
  const auto outer = g.kind == graph_kind::plain ? wbuffer::frame{} : out.begin_object(cls.version);
  const auto frame = out.begin_object(tgraph_class.version);
  write_tnamed(out, g.name, g.title, g.bits);
  write_att_line(out, g.line);
  write_att_fill(out, g.fill);
  write_att_marker(out, g.marker);
  // This one count serves each array that follows, so y and the error arrays of the graph's kind
  // must be as long as x.
  out.i32(static_cast<std::int32_t>(g.x.size())); // fNpoints
  write_counted(out, g.x);
  write_counted(out, g.y);
  // fFunctions, through a pointer: ROOT's graphs always have the list
  const auto pointer = out.begin_count();
  out.class_tag(tlist_class.name);
  write_function_list(out, on_heap, g.functions);
  out.end_count(pointer);
  out.u32(0); // fHistogram: none
  out.f64(g.minimum);
  out.f64(g.maximum);
  // The TGraph part ends before the error arrays, which are members of the derived class and lie
  // in the outer frame only.
  out.end_object(frame);
  if (g.kind == graph_kind::errors) {
    // Symmetric errors have one array per axis in the file. The low sides are written and exh and
    // eyh are ignored; read_tgraph fills them again by copying.
    write_counted(out, g.exl);
    write_counted(out, g.eyl);
  } else if (g.kind == graph_kind::asymm_errors) {
    write_counted(out, g.exl);
    write_counted(out, g.exh);
    write_counted(out, g.eyl);
    write_counted(out, g.eyh);
  }
  if (g.kind != graph_kind::plain) {
    out.end_object(outer);
  }
}

std::vector<std::string> tgraph_classes(const tgraph_model& g) {
  std::vector<std::string> c;
  if (g.kind != graph_kind::plain) {
    c.push_back(tgraph_class_of(g).name);
  }
  for (const char* name :
       {tgraph_class.name, tnamed_class.name, tobject_class.name, tattline_class.name,
        tattfill_class.name, tattmarker_class.name, tlist_class.name, tseqcollection_class.name,
        tcollection_class.name, tstring_class.name}) {
    c.push_back(name);
  }
  // The function classes are listed only when the graph carries a function, as nothing else in it
  // uses them.
  if (!g.functions.empty()) {
    c.push_back(tf1_class.name);
    c.push_back(tf1parameters_class.name);
  }
  return c;
}

// Reads in the exact order of write_tgraph. The steps run on after a failure, and the caller
// learns of it from the buffer's state, not from the returned graph.
tgraph_model read_tgraph(rbuffer& in, const std::string& class_name) {
  tgraph_model g;
  if (!in.enter("TGraph")) {
    // leave is called on this path too, so each enter is paired with one leave.
    in.leave();
    return g;
  }
  g.kind = class_name == "TGraphErrors"        ? graph_kind::errors
           : class_name == "TGraphAsymmErrors" ? graph_kind::asymm_errors
                                               : graph_kind::plain;
  rframe outer;
  if (g.kind != graph_kind::plain) {
    outer = read_frame(in, class_name.c_str());
    if (in.ok() && outer.version != tgraph_class_of(g).version) {
      in.fail(class_name + " version " + std::to_string(outer.version) + " is not read");
    }
  }
  const rframe f = read_frame(in, "TGraph");
  if (in.ok() && f.version != tgraph_class.version) {
    in.fail("TGraph version " + std::to_string(f.version) + " is not read (only version " +
            std::to_string(tgraph_class.version) + ")");
  }
  read_tnamed(in, g.name, g.title, g.bits);
  read_att_line(in, g.line);
  read_att_fill(in, g.fill);
  read_att_marker(in, g.marker);
  const std::int32_t n = in.i32();
  // One array of n doubles must fit in what is left, which bounds n before either coordinate array
  // is read.
  if (in.ok() && (n < 0 || static_cast<std::size_t>(n) > in.remaining() / 8)) {
    in.fail("a graph of " + std::to_string(n) + " points cannot fit");
  }
  g.x = read_counted(in, n, "TGraph fX");
  g.y = read_counted(in, n, "TGraph fY");
  const rpointer functions = read_pointer(in);
  if (in.ok() && functions.kind == rpointer::object) {
    g.functions = read_function_list(in);
    // Moves to the recorded end of the list object, so that fHistogram is read from the right
    // place however far the list reader got.
    in.seek(functions.end);
  }
  const rpointer histogram = read_pointer(in);
  // A histogram kept with the graph is skipped whole by its end position; the model has no place
  // for it.
  if (in.ok() && histogram.kind == rpointer::object) {
    in.seek(histogram.end);
  }
  g.minimum = in.f64();
  g.maximum = in.f64();
  check_frame_end(in, f, "TGraph");
  if (g.kind == graph_kind::errors) {
    g.exl = read_counted(in, n, "TGraphErrors fEX");
    g.eyl = read_counted(in, n, "TGraphErrors fEY");
    g.exh = g.exl;
    g.eyh = g.eyl;
  } else if (g.kind == graph_kind::asymm_errors) {
    g.exl = read_counted(in, n, "TGraphAsymmErrors fEXlow");
    g.exh = read_counted(in, n, "TGraphAsymmErrors fEXhigh");
    g.eyl = read_counted(in, n, "TGraphAsymmErrors fEYlow");
    g.eyh = read_counted(in, n, "TGraphAsymmErrors fEYhigh");
  }
  if (g.kind != graph_kind::plain) {
    check_frame_end(in, outer, class_name.c_str());
  }
  // An array marked absent comes back empty, so a graph with 5 x values and no fY is stopped here
  // (5 against 0), before a caller indexes the arrays in parallel.
  const std::size_t points = g.x.size();
  if (in.ok() && (g.y.size() != points || (g.kind != graph_kind::plain &&
                                           (g.exl.size() != points || g.exh.size() != points ||
                                            g.eyl.size() != points || g.eyh.size() != points)))) {
    in.fail(class_name + " '" + g.name + "': its arrays do not all hold its " + std::to_string(n) +
            " points");
  }
  in.leave();
  return g;
}

// The elements stand in the order write_tgraph writes them, bases first. A change to either must
// be made in both, or a reader that goes by the description will decode the wrong bytes.
class_desc describe_tgraph() {
  using namespace desc;
  return describe(
      tgraph_class,
      {base(tnamed_class, named_title, t_tnamed), base(tattline_class, "Line attributes"),
       base(tattfill_class, "Fill area attributes"), base(tattmarker_class, "Marker attributes"),
       basic("fNpoints", "Number of points <= fMaxSize", t_counter, 4, "int"),
       counted("fX", "[fNpoints] array of X points"), counted("fY", "[fNpoints] array of Y points"),
       member(element_kind::object_ptr, "fFunctions",
              "Pointer to list of functions (fits and user)", t_objectP, 8, "TList*"),
       member(element_kind::object_ptr, "fHistogram", "Pointer to histogram used for drawing axis",
              t_objectP, 8, "TH1F*"),
       basic("fMinimum", "Minimum value for plotting along y", t_double, 8, "double"),
       basic("fMaximum", "Maximum value for plotting along y", t_double, 8, "double")});
}

// The TGraph base comes first and then one array per axis, matching the errors branch of
// write_tgraph.
class_desc describe_tgrapherrors() {
  using namespace desc;
  return describe(tgrapherrors_class, {base(tgraph_class, "Graph graphics class"),
                                       counted("fEX", "[fNpoints] array of X errors"),
                                       counted("fEY", "[fNpoints] array of Y errors")});
}

// The order is low x, high x, low y, high y, the same as in the writer and the reader.
class_desc describe_tgraphasymmerrors() {
  using namespace desc;
  return describe(tgraphasymmerrors_class,
                  {base(tgraph_class, "Graph graphics class"),
                   counted("fEXlow", "[fNpoints] array of X low errors"),
                   counted("fEXhigh", "[fNpoints] array of X high errors"),
                   counted("fEYlow", "[fNpoints] array of Y low errors"),
                   counted("fEYhigh", "[fNpoints] array of Y high errors")});
}

} // namespace rootio
