// q7root add: the histograms of several files summed into one new file, as ROOT's hadd does:
// every histogram class of the library's class table, merged by its TH1::Merge, matched by path
// and name through subdirectories (the highest cycle of each); a histogram or directory found in
// only some of the inputs is copied.
// Flat trees (TTree, TNtuple) of one path have their entries appended, the first input's, then
// the second's, ..., into one tree of the first one's class, title and branches; their branches
// must match (names, leaf types, order). A tree's entries stream: read basket by basket from each
// input in turn and written through the tree writer, whose baskets go to the file as they fill.
// Everything is read and checked before anything is written (a tree's record and its branches;
// its entries are read while written), so a refusal leaves no file behind, and the output is
// written beside its name and renamed over it at the end, as q7ana writes its file: a tree whose
// entries cannot be read after all discards it, and the old file stays.
#include "basket_sink.h"
#include "commands.h"
#include "file.h"
#include "format.h"
#include "hist_ops.h"
#include "reading.h"
#include "th1.h"
#include "ttree_reader.h"
#include "ttree_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace q7root {

namespace {

/// The largest basket (ROOT's bufsize) the output's branches take, whatever an input's say.
constexpr std::int32_t max_basket_size = 1 << 20;

/// A branch of a flat tree as add matches and writes it.
struct tree_branch {
  std::string name;
  const rootio::leaf_kind* kind = nullptr;
  std::int32_t basket_size = 0;
};

/// What the output holds under one path ("name", "dir/name"), in the order first met: a
/// directory, a histogram with its sum so far, or a tree with the inputs whose entries it takes.
struct entry {
  std::string path;
  bool is_dir = false;
  std::string title; ///< a directory's, a tree's
  rootio::histogram sum;
  bool merged = false; ///< an input's histogram added into its sum while it was read
  std::string first_input;
  bool is_tree = false;
  std::string tree_class; ///< TTree, TNtuple or TNtupleD
  std::vector<tree_branch> branches;
  std::int64_t entries = 0;         ///< a tree's, over the inputs so far
  std::vector<std::string> sources; ///< a tree's inputs, in order
};

/// What one input holds: its directories and histograms, read whole, in key order.
struct input_contents {
  std::vector<entry> entries;
};

/// Why an input cannot be added: unreadable (-k may skip it), or refused (never skipped).
struct input_problem {
  std::string message;
  bool refused = false;
};

std::string binning_text(const rootio::histogram& h) {
  std::string s;
  for (const rootio::axis_model* a : {&h.xaxis, &h.yaxis}) {
    if (a == &h.yaxis && h.dimension() < 2) {
      break;
    }
    s += (s.empty() ? "" : " by ") + std::to_string(a->nbins) + " bins";
    if (a->variable()) {
      s += " with edges";
      for (const double e : a->edges) {
        s += " " + number(e);
      }
    } else {
      s += " from " + number(a->xmin) + " to " + number(a->xmax);
    }
  }
  return s;
}

/// The classes add sums: those of the histogram class table, which the writer writes.
std::string summed_classes() {
  std::string list;
  for (const rootio::hist_class& row : rootio::hist_classes()) {
    list += (list.empty() ? "" : ", ") + std::string(row.cls.name);
  }
  return list;
}

/// The sum so far of the histogram under a path, or nullptr (none yet, or not a histogram).
using sum_lookup = std::function<rootio::histogram*(const std::string& path)>;

bool read_directory(const rootio::reader& file, const rootio::directory_listing& dir,
                    const std::string& prefix, const sum_lookup& sum_for, input_contents& out,
                    input_problem& problem) {
  if (!dir.error.empty()) {
    problem.message = dir.error;
    return false;
  }
  for (const rootio::key_info& k : dir.keys) {
    if (dir.find(k.name) != &k) {
      continue; // an older cycle: hadd, too, takes the highest
    }
    const std::string path = prefix + k.name;
    if (k.name.find('/') != std::string::npos) {
      // a '/' would make the name a path in the output: refused, never written as another key
      problem = {file.path() + ": key " + shown_name(path) +
                     " has a '/' in its name, which add cannot write under that name",
                 true};
      return false;
    }
    if (k.is_directory()) {
      const auto sub = std::find_if(dir.subdirs.begin(), dir.subdirs.end(),
                                    [&](const auto& d) { return &dir.keys[d.key_index] == &k; });
      if (sub == dir.subdirs.end()) {
        problem.message = file.path() + ": directory " + path + " is not listed";
        return false;
      }
      entry d;
      d.path = path;
      d.is_dir = true;
      d.title = k.title;
      out.entries.push_back(std::move(d));
      if (!read_directory(file, *sub, path + "/", sum_for, out, problem)) {
        return false;
      }
      continue;
    }
    if (rootio::is_tree_class(k.class_name)) {
      const rootio::ttree_reader tree(file, k);
      if (tree.unsupported()) {
        problem = {tree.error() + "; add appends flat trees only", true};
        return false;
      }
      if (!tree.ok()) {
        problem.message = tree.error();
        return false;
      }
      entry t;
      t.path = path;
      t.is_tree = true;
      t.tree_class = k.class_name;
      t.title = tree.tree().title;
      t.entries = tree.tree().entries;
      for (const rootio::tbranch_model& b : tree.tree().branches) {
        // the writer keeps a basket's buffer per branch: a file cannot make it take more
        t.branches.push_back(
            {b.name, b.leaves[0].kind, std::clamp(b.basket_size, 100, max_basket_size)});
      }
      out.entries.push_back(std::move(t));
      continue;
    }
    if (rootio::find_hist_class(k.class_name) == nullptr) {
      problem = {file.path() + ": " + path + " is a " + k.class_name +
                     ", which add cannot sum (it sums " + summed_classes() + ")",
                 true};
      return false;
    }
    // a histogram with a sum so far is added into it as it is read (its arrays are not held
    // twice); where that cannot be, it is read whole and merged after
    rootio::histogram h;
    rootio::histogram* into = sum_for(path);
    std::optional<rootio::merging_taker> taker;
    if (into != nullptr && into->class_name == k.class_name) {
      taker.emplace(*into, h);
    }
    std::string error;
    const bool read = file.read_histogram(k, h, error, taker ? &*taker : nullptr);
    const bool merged = read && taker && taker->finish(h);
    if (!merged && taker && taker->touched()) {
      problem = {(read ? file.path() + ": " + path + " could not be added whole" : error) +
                     ", after part of it was added to the sum",
                 true};
      return false;
    }
    if (!read) {
      problem.message = error;
      return false;
    }
    const char* unwritten = h.buffered_entries() > 0 ? "entries still in its fill buffer"
                            : h.xaxis.nlabels + h.yaxis.nlabels > 0 ? "bin labels"
                                                                    : nullptr;
    if (unwritten != nullptr) {
      problem = {file.path() + ": " + path + " has " + unwritten + ", which add cannot write yet",
                 true};
      return false;
    }
    entry e;
    e.path = path;
    e.merged = merged;
    if (merged) {
      e.sum.class_name = k.class_name;
    } else {
      e.sum = std::move(h);
    }
    out.entries.push_back(std::move(e));
  }
  return true;
}

bool read_input(const std::string& path, const sum_lookup& sum_for, input_contents& out,
                input_problem& problem) {
  const rootio::reader file(path, read_limits());
  if (!file.ok()) {
    problem.message = file.error();
    return false;
  }
  // A file read only in part would make a sum that lacks what was skipped.
  if (!file.skipped().empty()) {
    problem.message = file.skipped().front() + "; add takes only whole files";
    return false;
  }
  return read_directory(file, file.top(), "", sum_for, out, problem);
}

/// The device and inode of a path, following links; false when there is nothing there.
bool identity(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

/// An existing output that -f may replace: a regular file that starts as a ROOT file does.
bool is_root_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  char magic[4] = {};
  const bool root = ::read(fd, magic, sizeof magic) == 4 && std::memcmp(magic, "root", 4) == 0;
  ::close(fd);
  return root;
}

int refuse(std::ostream& err, const std::string& what) {
  err << "q7root: " << shown_name(what) << "; nothing written\n";
  return status_trouble;
}

/// The first way the branches of b (in file b_in) differ from a's (in a_in), "" when they match:
/// their count, then branch by branch the name and the leaf type.
std::string branch_difference(const std::vector<tree_branch>& a, const std::string& a_in,
                              const std::vector<tree_branch>& b, const std::string& b_in) {
  const auto list = [](const std::vector<tree_branch>& t) {
    std::string s;
    for (const tree_branch& br : t) {
      s += (s.empty() ? "" : ", ") + br.name + " (" + br.kind->type_name + ")";
    }
    return s.empty() ? std::string("no branches") : s;
  };
  if (a.size() != b.size()) {
    return std::to_string(a.size()) + " branches in " + a_in + " but " + std::to_string(b.size()) +
           " in " + b_in + " (" + list(a) + "; " + list(b) + ")";
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].kind != b[i].kind) {
      return "branch " + std::to_string(i + 1) + " " + a[i].name + " (" + a[i].kind->type_name +
             ") in " + a_in + " but " + b[i].name + " (" + b[i].kind->type_name + ") in " + b_in;
    }
  }
  return "";
}

/// A value read into the bytes the writer takes for its kind, in memory order.
void set_value(rootio::ttree_writer& w, std::size_t i, const rootio::leaf_kind& kind,
               const rootio::tree_value& v) {
  switch (kind.code) {
  case 'I': {
    const auto x = static_cast<std::int32_t>(v.i);
    w.set(i, &x);
    break;
  }
  case 'L': {
    const std::int64_t x = v.i;
    w.set(i, &x);
    break;
  }
  case 'O': {
    const bool x = v.i != 0;
    w.set(i, &x);
    break;
  }
  case 'F': {
    const auto x = static_cast<float>(v.d);
    w.set(i, &x);
    break;
  }
  default: {
    const double x = v.d;
    w.set(i, &x);
    break;
  }
  }
}

/// The entries of the tree t, input after input, into one tree of directory dir; false with the
/// reason in error when an input's tree cannot be read or no longer matches.
bool append_tree(rootio::file& f, int dir, const entry& t, std::string& error) {
  const std::size_t slash = t.path.rfind('/');
  rootio::ttree_writer w(slash == std::string::npos ? t.path : t.path.substr(slash + 1), t.title,
                         t.tree_class != "TTree");
  if (t.tree_class == "TNtupleD") {
    w.set_ntupled();
  }
  for (const tree_branch& b : t.branches) {
    w.add_branch(b.name, *b.kind, b.basket_size);
  }
  w.set_sink(rootio::basket_sink_into(f, f.dir(dir).fields().seek_dir), f.compression());
  std::vector<rootio::tree_value> row;
  for (const std::string& in : t.sources) {
    const rootio::reader file(in, read_limits());
    const rootio::key_info* k = file.ok() ? file.find(t.path) : nullptr;
    if (k == nullptr || !rootio::is_tree_class(k->class_name)) {
      error = file.ok() ? in + ": tree " + t.path + " is gone (the file changed while added)"
                        : file.error();
      return false;
    }
    rootio::ttree_reader tree(file, *k);
    std::vector<tree_branch> now;
    if (tree.ok()) {
      for (const rootio::tbranch_model& b : tree.tree().branches) {
        now.push_back({b.name, b.leaves[0].kind, b.basket_size});
      }
    }
    if (!tree.ok() || !branch_difference(t.branches, t.sources.front(), now, in).empty()) {
      error = tree.ok() ? in + ": tree " + t.path + " changed while added" : tree.error();
      return false;
    }
    while (tree.next(row)) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        set_value(w, i, *t.branches[i].kind, row[i]);
      }
      w.end_entry();
    }
    if (!tree.ok()) {
      error = tree.error() + " (met while its entries were appended; q7root check " + in +
              " examines the file)";
      return false;
    }
  }
  if (!w.flush()) {
    error = f.error().empty() ? t.path + ": its baskets could not be written" : f.error();
    return false;
  }
  return f.add(dir, {rootio::ttree_object(w.model())}) > 0;
}

} // namespace

int add_command(const std::string& output, const std::vector<std::string>& inputs,
                const add_options& opt, std::ostream& out, std::ostream& err) {
  // The output: never one of the inputs, however named; replaced only with -f, and then only
  // when it is a ROOT file.
  struct stat out_st {};
  if (identity(output, out_st)) {
    for (const std::string& in : inputs) {
      struct stat in_st {};
      if (identity(in, in_st) && in_st.st_dev == out_st.st_dev && in_st.st_ino == out_st.st_ino) {
        return refuse(err, output + " is the input " + in +
                               " (the same file): name a new file for the sum");
      }
    }
    if (S_ISDIR(out_st.st_mode)) {
      return refuse(err, output + " is a folder: name a file for the sum");
    }
    if (!opt.force) {
      return refuse(err, output + " exists: add -f to replace it, or name a new file");
    }
    if (!S_ISREG(out_st.st_mode) || !is_root_file(output)) {
      return refuse(err, output + " exists and is not a ROOT file: -f replaces only a ROOT " +
                             "file; name a new file");
    }
  }

  // Every input read and matched before anything is written.
  std::vector<entry> sums;
  std::map<std::string, std::size_t> index;
  std::size_t skipped = 0;
  std::size_t used = 0;
  const sum_lookup sum_for = [&](const std::string& path) -> rootio::histogram* {
    const auto found = index.find(path);
    entry* s = found == index.end() ? nullptr : &sums[found->second];
    return s == nullptr || s->is_dir || s->is_tree ? nullptr : &s->sum;
  };
  for (const std::string& in : inputs) {
    input_contents contents;
    input_problem problem;
    if (!read_input(in, sum_for, contents, problem)) {
      if (problem.refused) {
        return refuse(err, problem.message);
      }
      if (opt.keep_going) {
        err << "q7root: warning: " << shown_name(problem.message) << "; skipped (-k)\n";
        ++skipped;
        continue;
      }
      return refuse(err, problem.message + " (-k skips inputs that cannot be read)");
    }
    ++used;
    for (entry& e : contents.entries) {
      const auto found = index.find(e.path);
      if (found == index.end()) {
        index.emplace(e.path, sums.size());
        e.first_input = in;
        if (e.is_tree) {
          e.sources.push_back(in);
        }
        sums.push_back(std::move(e));
        continue;
      }
      entry& s = sums[found->second];
      const rootio::histogram& h = e.sum;
      const auto kind = [](const entry& x) {
        return x.is_dir ? std::string("directory") : x.is_tree ? x.tree_class : x.sum.class_name;
      };
      if (s.is_dir || e.is_dir || s.is_tree != e.is_tree || kind(s) != kind(e)) {
        if (s.is_dir && e.is_dir) {
          continue; // the same directory: its contents are matched by their paths
        }
        return refuse(err, e.path + " is a " + kind(s) + " in " + s.first_input + " but a " +
                               kind(e) + " in " + in +
                               (s.is_dir || e.is_dir || s.is_tree != e.is_tree
                                    ? ": a name must hold the same in every input"
                                : s.is_tree ? ": add appends trees of one class"
                                            : ": add sums histograms of one class"));
      }
      if (s.is_tree) {
        const std::string difference = branch_difference(s.branches, s.first_input, e.branches, in);
        if (!difference.empty()) {
          return refuse(err, "tree " + e.path + " has " + difference +
                                 ": add appends trees of the same branches (names, leaf " +
                                 "types and order)");
        }
        if (__builtin_add_overflow(s.entries, e.entries, &s.entries)) {
          return refuse(err, "tree " + e.path + " would have more than 2^63 - 1 entries with " +
                                 in + "'s: add cannot append them");
        }
        s.sources.push_back(in);
        continue;
      }
      if (e.merged) {
        continue; // added to the sum as it was read
      }
      if (!rootio::merge(s.sum, h)) {
        return refuse(err, e.path + " has " + binning_text(s.sum) + " in " + s.first_input +
                               " but " + binning_text(h) + " in " + in +
                               ": add sums histograms of the same binning");
      }
    }
  }
  if (used == 0) {
    return refuse(err, "none of the inputs could be read");
  }

  rootio::file_options fo = rootio::default_file_options();
  fo.beside = true; // the old file, if any, stays until the new one is complete
  rootio::file f(output, "", 1, fo);
  // In the order first met, so that a directory is made before what it holds.
  std::map<std::string, int> ids = {{"", 0}};
  std::size_t histograms = 0;
  std::size_t trees = 0;
  std::string tree_error;
  for (entry& e : sums) {
    if (f.zombie() || !f.error().empty()) {
      break;
    }
    const std::size_t slash = e.path.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : e.path.substr(0, slash);
    const int parent_id = ids.at(parent);
    if (e.is_dir) {
      ids[e.path] = f.mkdir(parent_id, e.path.substr(slash + 1), e.title);
      continue;
    }
    if (e.is_tree) {
      ++trees;
      if (!append_tree(f, parent_id, e, tree_error)) {
        break;
      }
      continue;
    }
    ++histograms;
    // the sum written from where it is, and let go once its bytes are made, before they are
    // compressed: its cells are held once while written, not beside their record
    rootio::keyed_object o{e.sum.class_name, e.sum.name, e.sum.title, nullptr,
                           rootio::histogram_classes(*e.sum.kind)};
    o.write = [&e](rootio::wbuffer& bytes) {
      rootio::write_histogram(bytes, e.sum);
      e.sum = {};
    };
    f.add(parent_id, {std::move(o)});
  }
  if (!tree_error.empty()) {
    f.discard();
    f.close();
    return refuse(err, tree_error);
  }
  if (!f.zombie() && f.error().empty()) {
    f.finish(); // also with nothing in it: the output is then an empty ROOT file
  }
  f.close();
  if (!f.error().empty() || f.zombie() || f.write_error()) {
    f.discard();
    err << "q7root: " << (f.error().empty() ? output + ": cannot be written" : f.error())
        << "; nothing written\n";
    return status_trouble;
  }
  out << shown_name(output) << ": " << histograms
      << (histograms == 1 ? " histogram" : " histograms");
  if (trees > 0) {
    out << ", " << trees << (trees == 1 ? " tree" : " trees");
  }
  out << " from " << used << (used == 1 ? " file" : " files");
  if (skipped > 0) {
    out << ", " << skipped << " skipped";
  }
  out << "\n";
  return skipped > 0 ? status_differ : status_ok;
}

} // namespace q7root
