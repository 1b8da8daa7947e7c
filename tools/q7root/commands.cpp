// The command line of q7root, and what the commands share: opening a file, finding histograms.
#include "commands.h"

#include "q7_version.h"
#include "reading.h"
#include "tree_print.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace q7root {

namespace {

const char* const usage =
    "Usage: q7root COMMAND FILE... [OPTIONS]\n"
    "Looks inside ROOT files of histograms, such as q7ana writes.\n"
    "\n"
    "  q7root ls FILE [-l]             the keys of the file; -l: class, date, name;cycle, title\n"
    "  q7root print FILE [NAME...] [--bins | --csv | --json]\n"
    "                                  entries, mean, std dev, integral, underflow, overflow of\n"
    "                                  each histogram (all of them without NAME); --bins adds the\n"
    "                                  bin table (low edge, high edge, content, error), --csv\n"
    "                                  gives only that table, as CSV; --json gives everything\n"
    "                                  (axes, cells, errors, sums) as one JSON document for\n"
    "                                  scripts, its names fixed (docs/json.md)\n"
    "  q7root print FILE TREE [--csv]  the entries of a tree (TTree, TNtuple), one row each with\n"
    "                                  its entry number, as TTree::Scan shows them or as CSV\n"
    "  q7root draw FILE NAME           the histogram as a bar chart for the terminal\n"
    "  q7root diff A B [--tolerance X] compares the histograms of two files bin by bin, and\n"
    "                                  their entries and sums; X: relative tolerance (default 0)\n"
    "  q7root check FILE               checks the file's structure: header, keys, seeks, byte\n"
    "                                  counts, compression, StreamerInfo\n"
    "  q7root --help | --version\n"
    "\n"
    "NAME is a key name, dir/name inside a subdirectory, or name;cycle for one cycle (else the\n"
    "highest). Exit status: 0 done (diff: equal, check: consistent); 1 diff: the files differ,\n"
    "check: problems found; 2 trouble: a wrong command line, a file that cannot be read.\n";

int usage_error(std::ostream& err, const std::string& what) {
  err << "q7root: " << shown_name(what) << " (q7root --help shows the usage)\n";
  return status_trouble;
}

bool parse_tolerance(const std::string& s, double& out) {
  if (s.empty() || std::string("+.0123456789").find(s[0]) == std::string::npos) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) {
    return false;
  }
  out = v;
  return true;
}

void collect(const rootio::directory_listing& dir, const std::string& prefix,
             std::vector<histogram_key>& out) {
  for (const rootio::key_info& k : dir.keys) {
    if (rootio::is_th1_class(k.class_name) && dir.find(k.name) == &k) {
      out.push_back({prefix + k.name, &k});
    }
  }
  for (const rootio::directory_listing& sub : dir.subdirs) {
    if (sub.error.empty()) {
      collect(sub, prefix + sub.key.name + "/", out);
    }
  }
}

} // namespace

std::unique_ptr<rootio::reader> open_file(const std::string& path, std::ostream& err) {
  auto file = std::make_unique<rootio::reader>(path, read_limits());
  if (!file->ok()) {
    err << "q7root: " << file->error() << "\n";
    return nullptr;
  }
  return file;
}

std::vector<histogram_key> histogram_keys(const rootio::reader& file) {
  std::vector<histogram_key> out;
  collect(file.top(), "", out);
  return out;
}

bool read_named(const rootio::reader& file, const std::string& name, rootio::histogram& h,
                std::ostream& err) {
  const rootio::key_info* k = file.find(name);
  if (k == nullptr) {
    err << "q7root: " << shown_name(file.path()) << ": no key " << shown_name(name) << "\n";
    return false;
  }
  if (!rootio::is_th1_class(k->class_name)) {
    err << "q7root: " << shown_name(file.path()) << ": " << shown_name(name) << " is a "
        << shown_name(k->class_name) << ", not a 1-D histogram (TH1C, TH1S, TH1I, TH1F, TH1D)\n";
    return false;
  }
  std::string error;
  if (!file.read_histogram(*k, h, error)) {
    err << "q7root: " << error << "\n";
    return false;
  }
  return true;
}

int check_command(const std::string& path, std::ostream& out, std::ostream& err) {
  const rootio::check_report r = rootio::check_file(path, read_limits());
  if (!r.readable) {
    err << "q7root: " << r.problems.front() << "\n";
    return status_trouble;
  }
  for (const std::string& p : r.problems) {
    out << "PROBLEM: " << p << "\n";
  }
  for (const std::string& w : r.warnings) {
    out << "warning: " << w << "\n";
  }
  const auto count = [](std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  out << shown_name(path) << ": "
      << (r.problems.empty() ? "consistent" : count(r.problems.size(), "problem")) << ", "
      << count(r.warnings.size(), "warning") << "\n";
  return r.problems.empty() ? status_ok : status_differ;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool utf8) {
  if (args.empty()) {
    return usage_error(err, "no command given");
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    out << usage;
    return status_ok;
  }
  if (command == "--version") {
    out << "q7root " << Q7_VERSION << "\n";
    return status_ok;
  }
  const bool known = command == "ls" || command == "print" || command == "draw" ||
                     command == "diff" || command == "check";
  if (!known) {
    return usage_error(err, "unknown command '" + command + "'");
  }

  std::vector<std::string> operands;
  bool long_form = false;
  table_form form = table_form::none;
  double tolerance = 0.0;
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_end || a.size() < 2 || a[0] != '-') {
      operands.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a == "--help" || a == "-h") {
      out << usage;
      return status_ok;
    } else if (command == "ls" && a == "-l") {
      long_form = true;
    } else if (command == "print" && (a == "--bins" || a == "--csv" || a == "--json")) {
      const table_form f = a == "--bins"  ? table_form::text
                           : a == "--csv" ? table_form::csv
                                          : table_form::json;
      if (form != table_form::none && form != f) {
        return usage_error(err, form == table_form::json || f == table_form::json
                                    ? "print --json takes neither --bins nor --csv"
                                    : "print takes --bins or --csv, not both");
      }
      form = f;
    } else if (command == "diff" && (a == "--tolerance" || a.rfind("--tolerance=", 0) == 0)) {
      std::string value;
      if (a == "--tolerance") {
        if (i + 1 == args.size()) {
          return usage_error(err, "--tolerance needs a value");
        }
        value = args[++i];
      } else {
        value = a.substr(12);
      }
      if (!parse_tolerance(value, tolerance)) {
        return usage_error(err, "--tolerance '" + value +
                                    "' is not a number >= 0 (a relative tolerance, e.g. 1e-6)");
      }
    } else {
      return usage_error(err, "unknown option '" + a + "' for " + command);
    }
  }

  const auto operand_count = [&](std::size_t least, std::size_t most, const char* what) {
    if (operands.size() < least || operands.size() > most) {
      usage_error(err, command + " takes " + what);
      return false;
    }
    return true;
  };
  if (command == "ls") {
    return operand_count(1, 1, "one FILE") ? ls_command(operands[0], long_form, out, err)
                                           : status_trouble;
  }
  if (command == "print") {
    if (!operand_count(1, std::numeric_limits<std::size_t>::max(),
                       "a FILE, then histogram names")) {
      return status_trouble;
    }
    const std::vector<std::string> names(operands.begin() + 1, operands.end());
    if (const std::size_t trees = count_trees(operands[0], names); trees > 0) {
      return names.size() == 1 ? print_tree_command(operands[0], names[0], form, out, err)
                               : usage_error(err, "print shows one tree at a time, without "
                                                  "other names (q7root print FILE TREE)");
    }
    return print_command(operands[0], names, form, out, err);
  }
  if (command == "draw") {
    return operand_count(2, 2, "a FILE and one histogram NAME")
               ? draw_command(operands[0], operands[1], utf8, out, err)
               : status_trouble;
  }
  if (command == "diff") {
    return operand_count(2, 2, "two files, A and B")
               ? diff_command(operands[0], operands[1], tolerance, out, err)
               : status_trouble;
  }
  return operand_count(1, 1, "one FILE") ? check_command(operands[0], out, err) : status_trouble;
}

} // namespace q7root
