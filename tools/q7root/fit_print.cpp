// The graphs and functions of print: found among the keys, read, and written as text, CSV and
// JSON.
#include "fit_print.h"

#include "format.h"
#include "formula.h"
#include "reading.h"
#include "shapes.h"
#include "stat_math.h"

#include <algorithm>

namespace q7root {

namespace {

// Gathers the graph and TF1 keys that print shows, reads them, and writes them as JSON, text or
// CSV. Names wait in _names until read turns them into entries of _graphs and _functions, the two
// lists the writers work from. Functions arrive from three places: keys of their own, the graphs
// read here, and histograms handed over through add_histogram_functions. They are written in the
// order they were appended, so the order of those calls shows in the output. take has to come
// before read, and read before a writer, because a writer says nothing of names still unread.
bool is_fit_class(const std::string& c) { return rootio::is_graph_class(c) || c == "TF1"; }

// Adds a directory's own keys before going down into its subdirectories. prefix grows by one
// "name/" per level, so a key c in a/b is listed as "a/b/c".
void collect(const rootio::directory_listing& dir, const std::string& prefix,
             std::vector<std::string>& out) {
  for (const rootio::key_info& k : dir.keys) {
    // find gives one key per name, so comparing addresses keeps a single cycle of each. Without it
    // a name stored in several cycles would be listed, and later read, once per cycle. k has to
    // stay a reference for this to work.
    if (is_fit_class(k.class_name) && dir.find(k.name) == &k) {
      out.push_back(prefix + k.name);
    }
  }
  for (const rootio::directory_listing& sub : dir.subdirs) {
    // A subdirectory whose listing carries an error is passed over with everything below it, and
    // nothing is reported from here.
    if (sub.error.empty()) {
      collect(sub, prefix + sub.key.name + "/", out);
    }
  }
}

std::string without_cycle(const std::string& name) {
  const std::size_t semicolon = name.rfind(';');
  // Only digits after the last semicolon count as a cycle: "dir/g;2" becomes "dir/g", while "g;1a"
  // stays whole. The empty tail of "g;" needs its own test, since a search for a non-digit finds
  // nothing there either.
  if (semicolon == std::string::npos || semicolon + 1 == name.size() ||
      name.find_first_not_of("0123456789", semicolon + 1) != std::string::npos) {
    return name;
  }
  return name.substr(0, semicolon);
}

// The formula of a stored function: its title when that compiles as one with its number of
// parameters, else "" (a compiled function, drawn from its saved points).
std::string formula_of(const rootio::tf1_model& f) {
  rootio::formula compiled;
  // The parameter count is compared as well because a title can be a valid expression by chance;
  // the stored parameters would then be shown against a formula they do not belong to.
  return compiled.compile(f.title) && compiled.npar() == f.npar ? f.title : "";
}

const char* const graph_csv_head = "graph,point,x,y,ex low,ex high,ey low,ey high";

} // namespace

// With all set, names is neither read nor changed and the whole file is walked.
void fit_objects::take(const rootio::reader& file, std::vector<std::string>& names, bool all) {
  if (all) {
    collect(file.top(), "", _names);
    return;
  }
  std::vector<std::string> rest;
  // Splits names in two, each part keeping its order. A name the file does not have goes to rest,
  // so it stays in names for the caller to deal with.
  for (const std::string& name : names) {
    const rootio::key_info* k = file.find(name);
    (k != nullptr && is_fit_class(k->class_name) ? _names : rest).push_back(name);
  }
  names = std::move(rest);
}

void fit_objects::add_histogram_functions(const std::string& path,
                                          const std::vector<rootio::tf1_model>& fs) {
  for (const rootio::tf1_model& f : fs) {
    // The path is made from the owner's: a function "gaus" of "dir/h" gets "dir/h/gaus" and keeps
    // "dir/h" as what it belongs to.
    _functions.push_back({path, path + "/" + f.name, f});
  }
}

// A failure does not stop the loop: the remaining names are still read, and max keeps the highest
// status met so far.
int fit_objects::read(const rootio::reader& file, int unreadable, std::ostream& err) {
  int status = status_ok;
  for (const std::string& name : _names) {
    const rootio::key_info* k = file.find(name);
    rootio::object_data data;
    std::string error;
    // The null test comes first so that k is dereferenced only when there is a key. The message
    // below repeats the test because error is filled only when read_object was called.
    if (k == nullptr || !file.read_object(*k, data, error, true)) {
      err << "q7root: "
          << (k == nullptr ? shown_name(file.path()) + ": no key " + shown_name(name) : error)
          << "\n";
      status = std::max(status, unreadable);
      continue;
    }
    rootio::rbuffer in(data.buffer);
    in.seek(data.payload_begin);
    const std::string path = without_cycle(name);
    if (k->class_name == "TF1") {
      rootio::tf1_model f = rootio::read_tf1(in);
      // Checked after the whole object is read, so one that broke off halfway never enters the
      // lists. The message for both kinds is written after the branches.
      if (in.ok()) {
        _functions.push_back({"", path, std::move(f)});
      }
    } else {
      rootio::tgraph_model g = rootio::read_tgraph(in, k->class_name);
      if (in.ok()) {
        // The functions are copied out before g is moved into _graphs; after the move this loop
        // would run over a moved-from model.
        for (const rootio::tf1_model& f : g.functions) {
          _functions.push_back({path, path + "/" + f.name, f});
        }
        _graphs.emplace_back(path, std::move(g));
      }
    }
    if (!in.ok()) {
      err << "q7root: " << shown_name(file.path()) << ": " << shown_name(name) << ": " << in.error()
          << "\n";
      status = std::max(status, unreadable);
    }
  }
  return status;
}

void fit_objects::write_json(json_writer& w) const {
  const auto numbers = [&w](const char* key, const std::vector<double>& v) {
    w.key(key);
    w.numbers(v.size(), [&v](std::size_t i) { return v[i]; });
  };
  // each member only when there is something in it: a file of histograms only gives the
  // document it always gave
  if (!_graphs.empty()) {
    w.key("graphs");
    w.begin_array();
  }
  for (const auto& [path, g] : _graphs) {
    w.begin_object();
    w.key("path");
    w.value(path);
    w.key("class");
    w.value(std::string(rootio::tgraph_class_of(g).name));
    w.key("title");
    w.value(g.title);
    numbers("x", g.x);
    numbers("y", g.y);
    // Symmetric errors are written once, from the low arrays; a graph of any kind not tested here
    // gets no error members.
    if (g.kind == rootio::graph_kind::errors) {
      numbers("ex", g.exl);
      numbers("ey", g.eyl);
    } else if (g.kind == rootio::graph_kind::asymm_errors) {
      numbers("exl", g.exl);
      numbers("exh", g.exh);
      numbers("eyl", g.eyl);
      numbers("eyh", g.eyh);
    }
    w.key("marker_style");
    w.value(g.marker.style);
    w.key("marker_color");
    w.value(g.marker.color);
    w.end_object();
  }
  if (!_graphs.empty()) {
    w.end_array();
  }
  if (!_functions.empty()) {
    w.key("functions");
    w.begin_array();
  }
  for (const owned_function& o : _functions) {
    const rootio::tf1_model& f = o.f;
    w.begin_object();
    w.key("path");
    w.value(o.path);
    w.key("of");
    w.value(o.of);
    w.key("name");
    w.value(f.name);
    w.key("formula");
    w.value(formula_of(f));
    w.key("xmin");
    w.value(f.xmin);
    w.key("xmax");
    w.value(f.xmax);
    w.key("parameters");
    w.begin_array();
    for (std::size_t i = 0; i < f.parameters.size(); ++i) {
      w.begin_object();
      w.key("name");
      // The name and error lists may be shorter than the values. The third parameter without a
      // name is written as "p2", and one without an error gets 0.
      w.value(i < f.par_names.size() ? f.par_names[i] : "p" + std::to_string(i));
      w.key("value");
      w.value(f.parameters[i]);
      w.key("error");
      w.value(i < f.par_errors.size() ? f.par_errors[i] : 0.0);
      w.end_object();
    }
    w.end_array();
    w.key("chi2");
    w.value(f.chisquare);
    w.key("ndf");
    w.value(f.ndf);
    w.key("prob");
    w.value(rootio::chi2_prob(f.chisquare, f.ndf));
    w.key("drawn");
    w.value((f.bits & rootio::tf1_not_draw) != 0 ? 0.0 : 1.0); // Fit option "0": 0
    w.key("line_color");
    w.value(f.line.color);
    w.key("line_width");
    w.value(f.line.width);
    // the values at npx + 1 points over [xmin, xmax], from which the function is drawn
    const std::size_t n = f.save.size() >= 3 ? f.save.size() - 2 : 0;
    // The last two elements of save are not values and stay out: 103 stored numbers give 101
    // values. With fewer than three stored, n is 0, which also keeps the unsigned subtraction from
    // wrapping.
    w.key("values");
    w.numbers(n, [&f](std::size_t i) { return f.save[i]; });
    w.end_object();
  }
  if (!_functions.empty()) {
    w.end_array();
  }
}

void fit_objects::write_text(std::ostream& out, bool first) const {
  for (const auto& [path, g] : _graphs) {
    // first is a local copy that turns false after one block, so blank lines stand between blocks
    // and lead the output only when something came before.
    out << (first ? "" : "\n");
    first = false;
    out << shown_name(path) << ": " << rootio::tgraph_class_of(g).name << " \""
        << shown_name(g.title) << "\", " << g.x.size() << " points\n";
    // Every kind but plain prints four error columns, so all four error arrays need an entry for
    // each point.
    const bool errors = g.kind != rootio::graph_kind::plain;
    out << "  point  x  y" << (errors ? "  ex low  ex high  ey low  ey high" : "") << "\n";
    for (std::size_t i = 0; i < g.x.size(); ++i) {
      out << "  " << i << "  " << number(g.x[i], false) << "  " << number(g.y[i], false);
      if (errors) {
        out << "  " << number(g.exl[i], false) << "  " << number(g.exh[i], false) << "  "
            << number(g.eyl[i], false) << "  " << number(g.eyh[i], false);
      }
      out << "\n";
    }
  }
  for (const owned_function& o : _functions) {
    const rootio::tf1_model& f = o.f;
    out << (first ? "" : "\n");
    first = false;
    const std::string formula = formula_of(f);
    out << shown_name(o.path) << ": TF1 "
        << (formula.empty() ? "(compiled)" : "\"" + formula + "\"") << " over ["
        << number(f.xmin, false) << ", " << number(f.xmax, false) << "]";
    // Either number is enough to show the pair: a chi2 of 0 with 5 degrees of freedom is printed,
    // and only 0 with no positive ndf is left out.
    if (f.ndf > 0 || f.chisquare != 0.0) {
      out << ", chi2 / ndf = " << number(f.chisquare, false) << " / " << f.ndf;
    }
    out << "\n";
    for (std::size_t i = 0; i < f.parameters.size(); ++i) {
      out << "  " << shown_name(i < f.par_names.size() ? f.par_names[i] : "p" + std::to_string(i))
          << " = " << number(f.parameters[i], false);
      // An error of exactly 0 is treated as none and not printed. The length test has to come
      // first, as the list may be shorter than the parameters.
      if (i < f.par_errors.size() && f.par_errors[i] != 0.0) {
        out << " +/- " << number(f.par_errors[i], false);
      }
      out << "\n";
    }
  }
}

void fit_objects::write_csv(std::ostream& out) const {
  // Without graphs not even the heading is written, and functions have no rows in the CSV at all.
  if (_graphs.empty()) {
    return;
  }
  out << graph_csv_head << "\n";
  for (const auto& [path, g] : _graphs) {
    const bool errors = g.kind != rootio::graph_kind::plain;
    for (std::size_t i = 0; i < g.x.size(); ++i) {
      out << csv_field(path) << ',' << i << ',' << number(g.x[i], false) << ','
          << number(g.y[i], false);
      // The order of this list has to match the last four columns of graph_csv_head. A plain graph
      // gets "0" in each without its error arrays being indexed, so every row has eight fields.
      for (const auto* v : {&g.exl, &g.exh, &g.eyl, &g.eyh}) {
        out << ',' << (errors ? number((*v)[i], false) : "0");
      }
      out << "\n";
    }
  }
}

} // namespace q7root
