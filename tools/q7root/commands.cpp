// The command line of q7root, and what the commands share: opening a file, finding histograms.
#include "commands.h"

#include "check.h"
#include "q7_version.h"
#include "reading.h"
#include "tree_print.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace q7root {

namespace {

// usage_text() puts this head, the entries built from the commands() table and the tail together,
// so a command's own help belongs in the table and only what holds for all commands belongs here.
const char* const usage_head = "Usage: q7root COMMAND FILE... [OPTIONS]\n"
                               "Looks inside ROOT files of histograms, such as q7ana writes.\n"
                               "\n";
const char* const usage_tail =
    "  q7root --help | --version\n"
    "\n"
    "NAME is a key name, dir/name inside a subdirectory, or name;cycle for one cycle (else the\n"
    "highest). What cannot be read in a damaged file is named on standard error, one line each,\n"
    "and the rest is read. One object may take 256 MiB: --max-object-size=MIB (or\n"
    "Q7ROOT_MAX_OBJECT_SIZE=MIB) raises the cap. Exit status: 0 done (diff: equal, check:\n"
    "consistent); 1 diff: the files differ, check: problems found, add -k: inputs were skipped,\n"
    "ls, print, draw, diff: parts of a file were skipped; 2 trouble: a wrong command line, a\n"
    "file that cannot be read.\n";
constexpr std::size_t help_column = 34; ///< where the commands' help text starts

// Writes one line to err and returns status_trouble, so that a caller can end with "return
// usage_error(...)". The whole of what goes through shown_name, since it often quotes a word from
// the command line.
int usage_error(std::ostream& err, const std::string& what) {
  err << "q7root: " << shown_name(what) << " (q7root --help shows the usage)\n";
  return status_trouble;
}

// Takes the whole of s as a finite number >= 0; out changes only on success, so a caller's default
// survives a failure. The first character is tested because strtod would itself skip leading
// blanks and accept "-1", "inf" or "nan".
bool parse_tolerance(const std::string& s, double& out) {
  if (s.empty() || std::string("+.0123456789").find(s[0]) == std::string::npos) {
    return false;
  }
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // "1e999" fails by errno, "1e-6x" by the character left at end. For a lone "+" nothing is
  // converted, so end stays at the start and *end is '+'. "+inf" passes the first-character test
  // and is stopped by isfinite.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) {
    return false;
  }
  out = v;
  return true;
}

// Appends the histograms of dir, then those of its subdirectories, depth first, with the path so
// far in prefix: "h" in b within a becomes "a/b/h". The entries point at the listing's own keys,
// so they hold only as long as the listing does.
void collect(const rootio::directory_listing& dir, const std::string& prefix,
             std::vector<histogram_key>& out) {
  for (const rootio::key_info& k : dir.keys) {
    // find gives one key for a name, the highest cycle; comparing addresses drops the older
    // cycles, so a histogram saved several times is listed once.
    if (is_histogram_class(k.class_name) && dir.find(k.name) == &k) {
      out.push_back({prefix + k.name, &k});
    }
  }
  for (const rootio::directory_listing& sub : dir.subdirs) {
    // A subdirectory that could not be read is passed over without a message here; add's
    // read_directory, by contrast, fails on one.
    if (sub.error.empty()) {
      collect(sub, prefix + sub.key.name + "/", out);
    }
  }
}

} // namespace

bool is_histogram_class(const std::string& class_name) {
  return rootio::is_histogram_class(class_name);
}

std::string histogram_classes() { return rootio::histogram_class_list(); }

// Returns nullptr once the reason is on err, so a caller only has to return its status. A reader
// that is ok() may still have skipped parts of the file, which its skipped() names; this function
// does not look at that.
std::unique_ptr<rootio::reader> open_file(const std::string& path, std::ostream& err) {
  auto file = std::make_unique<rootio::reader>(path, read_limits());
  if (!file->ok()) {
    err << "q7root: " << file->error() << "\n";
    return nullptr;
  }
  return file;
}

// The returned keys point into file's listing: the reader must outlive them.
std::vector<histogram_key> histogram_keys(const rootio::reader& file) {
  std::vector<histogram_key> out;
  collect(file.top(), "", out);
  return out;
}

// Fails with one line on err for a missing key, a key of another class or an object that cannot be
// read. The class is tested before the read, so a tree or directory is reported by its class. Use
// h only after true.
bool read_named(const rootio::reader& file, const std::string& name, rootio::histogram& h,
                std::ostream& err) {
  const rootio::key_info* k = file.find(name);
  if (k == nullptr) {
    err << "q7root: " << shown_name(file.path()) << ": no key " << shown_name(name) << "\n";
    return false;
  }
  if (!is_histogram_class(k->class_name)) {
    err << "q7root: " << shown_name(file.path()) << ": " << shown_name(name) << " is a "
        << shown_name(k->class_name) << ", not a histogram (" << histogram_classes() << ")\n";
    return false;
  }
  std::string error;
  if (!file.read_histogram(*k, h, error)) {
    err << "q7root: " << error << "\n";
    return false;
  }
  return true;
}

// Findings are the command's result and go to out; only a file that cannot be examined is reported
// on err, with the first entry of problems, which must therefore not be empty when readable is
// false. Warnings leave the exit status alone: no problems and two warnings print "consistent, 2
// warnings" and return status_ok.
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

// Compares with the option names as the command table spells them, which is how run() stores them.
bool invocation::has(const std::string& flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// The last one given wins: after "--tolerance=1 --tolerance=2" the value is "2". nullptr means the
// option was not given, which differs from an empty value. The pointer is into values and holds
// while the invocation is unchanged.
const std::string* invocation::value(const std::string& option) const {
  const std::string* found = nullptr;
  for (const auto& v : values) {
    found = v.first == option ? &v.second : found;
  }
  return found;
}

namespace {

// Like the other run_ functions, it indexes operands without a test: run() has already checked
// their number against the command's least and most.
int run_ls(const invocation& in, std::ostream& out, std::ostream& err) {
  return ls_command(in.operands[0], in.has("-l"), out, err);
}

int run_print(const invocation& in, std::ostream& out, std::ostream& err) {
  table_form form = table_form::none;
  for (const std::string& a : in.flags) {
    // Any flag other than --bins and --csv counts as --json, which is right only while the print
    // row of the table lists just these three; a new flag needs its own case here.
    const table_form f = a == "--bins"  ? table_form::text
                         : a == "--csv" ? table_form::csv
                                        : table_form::json;
    // Repeating one form is accepted; two different ones are refused, whatever their order.
    // "--bins --csv" meets text, then csv, and gets the second message.
    if (form != table_form::none && form != f) {
      return usage_error(err, form == table_form::json || f == table_form::json
                                  ? "print --json takes neither --bins nor --csv"
                                  : "print takes --bins or --csv, not both");
    }
    form = f;
  }
  const std::vector<std::string> names(in.operands.begin() + 1, in.operands.end());
  // a tree's part: --branches a,b and --entries FIRST:LAST
  tree_selection selection;
  const std::string* branches = in.value("--branches");
  const std::string* entries = in.value("--entries");
  // Checked before it is known whether a tree was named, so a malformed range is a usage error for
  // histograms too.
  if (entries != nullptr && !parse_entry_range(*entries, selection)) {
    return usage_error(err, "--entries '" + *entries +
                                "' is not FIRST:LAST (entry numbers, LAST not shown; either "
                                "may be left out: 100: or :10)");
  }
  if (branches != nullptr) {
    selection.branches = split_branches(*branches);
  }
  // One tree among several names is enough to refuse them all, even when the others are
  // histograms.
  if (count_trees(in.operands[0], names) > 0) {
    return names.size() == 1
               ? print_tree_command(in.operands[0], names[0], form, selection, out, err)
               : usage_error(err, "print shows one tree at a time, without other "
                                  "names (q7root print FILE TREE)");
  }
  // No tree was found, so these options would have no effect; an error tells the user, where
  // printing the histograms in full would hide it.
  if (branches != nullptr || entries != nullptr) {
    return usage_error(err, "--branches and --entries choose a part of a tree; name one "
                            "(q7root print FILE TREE --json --branches a,b)");
  }
  return print_command(in.operands[0], names, form, out, err);
}

int run_draw(const invocation& in, std::ostream& out, std::ostream& err) {
  return draw_command(in.operands[0], in.operands[1], in.utf8, out, err);
}

int run_diff(const invocation& in, std::ostream& out, std::ostream& err) {
  double tolerance = 0.0;
  if (const std::string* value = in.value("--tolerance")) {
    if (!parse_tolerance(*value, tolerance)) {
      return usage_error(err, "--tolerance '" + *value +
                                  "' is not a number >= 0 (a relative tolerance, e.g. 1e-6)");
    }
  }
  return diff_command(in.operands[0], in.operands[1], tolerance, out, err);
}

int run_check(const invocation& in, std::ostream& out, std::ostream& err) {
  return check_command(in.operands[0], out, err);
}

// The first operand is the output and the rest are inputs. The table's least of 2 for add
// guarantees at least one input.
int run_add(const invocation& in, std::ostream& out, std::ostream& err) {
  add_options opt;
  opt.force = in.has("-f");
  opt.keep_going = in.has("-k");
  return add_command(in.operands[0], {in.operands.begin() + 1, in.operands.end()}, opt, out, err);
}

// As a command's most, it sets no upper limit: no operand count is greater than it.
constexpr std::size_t any = std::numeric_limits<std::size_t>::max();

/// The option of a command's list that a word names: "-l", "--tolerance" for "--tolerance=";
/// "" when it has none of that name. value tells whether it takes one.
std::string find_option(const command& c, const std::string& word, bool& value) {
  const std::string list = c.options;
  // Walks the list name by name; names are separated by one space, and a trailing '=' marks one
  // that takes a value and is removed before comparing. On a miss, value keeps what the last name
  // examined left in it, so the caller must test for "" first.
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t stop = list.find(' ', at);
    stop = stop == std::string::npos ? list.size() : stop;
    std::string name = list.substr(at, stop - at);
    value = !name.empty() && name.back() == '=';
    if (value) {
      name.pop_back();
    }
    if (name == word) {
      return name;
    }
    at = stop + 1;
  }
  return "";
}

} // namespace

// The one description of the commands: run() finds the command, its options and its operand limits
// here, and usage_text() prints the rows in this order. A row with a null run is there for the
// help only, as the second "print" is; run() passes over it. An option added to a row is accepted
// at once, but its run_ function must also ask for it.
const std::vector<command>& commands() {
  static const std::vector<command> table = {
      {"ls", "FILE [-l]", "the keys of the file; -l: class, date, name;cycle, title", "-l", 1, 1,
       "one FILE", run_ls},
      {"print", "FILE [NAME...] [--bins | --csv | --json]",
       "entries, mean, std dev, integral, underflow, overflow of\n"
       "each histogram (all of them without NAME); --bins adds the\n"
       "bin table (low edge, high edge, content, error), --csv\n"
       "gives only that table, as CSV; --json gives everything\n"
       "(axes, cells, errors, sums) as one JSON document for\n"
       "scripts, its names fixed (docs/json.md). A 2-D histogram\n"
       "shows its statistics per axis and its cells (x and y\n"
       "edges), a profile its bin entries, means and errors",
       "--bins --csv --json --branches= --entries=", 1, any, "a FILE, then histogram names",
       run_print},
      {"print", "FILE TREE [--csv | --json] [--branches B,C] [--entries I:J]",
       "the entries of a tree (TTree, TNtuple, TNtupleD), one row\n"
       "each with its entry number (and instance, for arrays) as\n"
       "TTree::Scan shows them, or as CSV; --json: one document\n"
       "of the branches' types and values (docs/json.md);\n"
       "--branches: only those; --entries: entries I to J-1",
       "", 0, 0, "", nullptr},
      {"draw", "FILE NAME",
       "the histogram as a bar chart for the terminal; a 2-D\n"
       "histogram as a shaded map, a profile as its bin means\n"
       "with error bars",
       "", 2, 2, "a FILE and one histogram NAME", run_draw},
      {"diff", "A B [--tolerance X]",
       "compares the histograms of two files bin by bin, and\n"
       "their entries and sums; X: relative tolerance (default 0)",
       "--tolerance=", 2, 2, "two files, A and B", run_diff},
      {"check", "FILE",
       "checks the file's structure: header, keys, seeks, byte\n"
       "counts, compression, StreamerInfo",
       "", 1, 1, "one FILE", run_check},
      {"add", "OUT IN... [-f] [-k]",
       "sums the histograms of the files IN into a new file OUT,\n"
       "as hadd does: matched by path and name, contents, errors,\n"
       "entries and sums added; trees' entries appended, the first\n"
       "IN's, then the next's; what is found in only some IN\n"
       "copied; refused, with nothing written, for different\n"
       "binning or class under one name, trees whose branches\n"
       "differ (names, leaf types, order), an OUT that is one of the\n"
       "IN, or an existing OUT without -f (-f replaces a ROOT file\n"
       "only); -k skips an IN that cannot be read, with a warning,\n"
       "and exits with 1",
       "-f -k", 2, any, "an output file OUT, then the input files IN", run_add},
  };
  return table;
}

std::string usage_text() {
  std::string s = usage_head;
  for (const command& c : commands()) {
    std::string line = std::string("  q7root ") + c.name + " " + c.synopsis;
    const std::string help = c.help;
    std::size_t at = 0;
    // A synopsis that reaches the help column gets a line of its own. The one of diff is 33
    // characters long and just fits, with one space before its help; at 34 the two would touch.
    if (line.size() >= help_column) {
      s += line + "\n";
      line.clear();
    }
    // With <= rather than <, an empty help still makes one pass, which writes the synopsis waiting
    // in line. The last piece sets at to size + 1 and ends the loop.
    while (at <= help.size()) {
      std::size_t stop = help.find('\n', at);
      stop = stop == std::string::npos ? help.size() : stop;
      // Pads the synopsis on the first pass; later line is empty and this makes the full indent.
      line.resize(help_column, ' ');
      s += line + help.substr(at, stop - at) + "\n";
      line.clear();
      at = stop + 1;
    }
  }
  return s + usage_tail;
}

// args starts with the command, without the program name. Options and operands may be mixed in any
// order; they are sorted into an invocation, the operands counted, and the command's status
// returned as the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool utf8) {
  if (args.empty()) {
    return usage_error(err, "no command given");
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    out << usage_text();
    return status_ok;
  }
  if (name == "--version") {
    out << "q7root " << Q7_VERSION << "\n";
    return status_ok;
  }
  const auto& table = commands();
  const auto c = std::find_if(table.begin(), table.end(),
                              [&](const command& k) { return name == k.name && k.run != nullptr; });
  if (c == table.end()) {
    return usage_error(err, "unknown command '" + name + "'");
  }

  invocation in;
  in.utf8 = utf8;
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty word are operands. After "--" everything is, which lets a histogram
    // whose name begins with '-' be named.
    if (options_end || a.size() < 2 || a[0] != '-') {
      in.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    if (a == "--help" || a == "-h") {
      out << usage_text();
      return status_ok;
    }
    // Only words beginning with "--" are split, at their first '=': "--tolerance=1e-6" is looked
    // up as "--tolerance" and leaves "1e-6". Short options are looked up whole, so "-fk" is
    // unknown, not -f with -k.
    const std::size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    bool takes_value = false;
    const std::string option = find_option(*c, a.substr(0, eq), takes_value);
    // The second half refuses a value given to a plain flag, such as "--bins=1".
    if (option.empty() || (eq != std::string::npos && !takes_value)) {
      return usage_error(err, "unknown option '" + a + "' for " + name);
    }
    if (!takes_value) {
      in.flags.push_back(option);
    } else if (eq != std::string::npos) {
      in.values.emplace_back(option, a.substr(eq + 1));
    } else if (i + 1 == args.size()) {
      return usage_error(err, option + " needs a value");
    } else {
      // Takes the next word whatever it looks like, even "--help", and steps i past it so that it
      // is not read again as an option or operand.
      in.values.emplace_back(option, args[++i]);
    }
  }
  // Counted only after the whole line is read, so "q7root diff --help" shows the help and does not
  // complain of missing files.
  if (in.operands.size() < c->least || in.operands.size() > c->most) {
    return usage_error(err, name + " takes " + c->operands);
  }
  return c->run(in, out, err);
}

} // namespace q7root
