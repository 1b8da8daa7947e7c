// q7root ls: the keys of the top directory, as names in columns or, with -l, one line each as
// rootls -l shows them: class, date, name;cycle, "title" and whether it is the current cycle;
// under a tree, its entries and branches (after the names in columns, each tree's under its
// name); then those of each tree in a subdirectory, under its path ("dir/tree:").
#include "commands.h"
#include "format.h"
#include "reading.h"
#include "tree_print.h"
#include "ttree_layout.h"
#include "ttree_reader.h"

#include <algorithm>
#include <ostream>

namespace q7root {

namespace {

constexpr std::size_t screen_width = 80;

// Column by column, as ls does, in as many columns as fit.
void short_list(const std::vector<rootio::key_info>& keys, std::ostream& out) {
  std::size_t widest = 0;
  for (const auto& k : keys) {
    widest = std::max(widest, display_width(shown_name(k.name)));
  }
  const std::size_t cell = widest + 2;
  const std::size_t columns = std::max<std::size_t>(1, (screen_width + 2) / cell);
  const std::size_t rows = (keys.size() + columns - 1) / columns;
  for (std::size_t r = 0; r < rows; ++r) {
    std::string line;
    for (std::size_t i = r; i < keys.size(); i += rows) {
      const std::string name = shown_name(keys[i].name);
      line += i + rows < keys.size() ? pad(name, cell) : name;
    }
    out << line << "\n";
  }
}

bool long_list(const rootio::reader& file, const rootio::directory_listing& dir, std::ostream& out,
               std::ostream& err) {
  bool ok = true;
  std::size_t class_width = 0;
  std::size_t name_width = 0;
  for (const auto& k : dir.keys) {
    class_width = std::max(class_width, display_width(shown_name(k.class_name)));
    name_width =
        std::max(name_width, display_width(shown_name(k.name) + ";" + std::to_string(k.cycle)));
  }
  for (const auto& k : dir.keys) {
    const bool current = dir.find(k.name) == &k;
    out << pad(shown_name(k.class_name), class_width + 2) << datime_text(k.datime) << "  "
        << pad(shown_name(k.name) + ";" + std::to_string(k.cycle), name_width + 2) << '"'
        << shown_name(k.title) << '"' << (current ? "  [current cycle]" : "  [backup cycle]")
        << "\n";
    if (current && rootio::is_tree_layout_class(k.class_name)) {
      ok = list_tree(file, k, out, err) && ok;
    }
  }
  return ok;
}

// The trees of the subdirectories, at every level in key order, each under its path.
bool list_subdir_trees(const rootio::reader& file, const rootio::directory_listing& dir,
                       std::ostream& out, std::ostream& err) {
  bool ok = true;
  for (const auto& sub : dir.subdirs) {
    for (const auto& k : sub.keys) {
      if (rootio::is_tree_layout_class(k.class_name) && sub.find(k.name) == &k) {
        out << shown_name(sub.path + "/" + k.name) << ":\n";
        ok = list_tree(file, k, out, err) && ok;
      }
    }
    ok = list_subdir_trees(file, sub, out, err) && ok;
  }
  return ok;
}

} // namespace

int ls_command(const std::string& path, bool long_form, std::ostream& out, std::ostream& err) {
  const auto file = open_file(path, err);
  if (!file) {
    return status_trouble;
  }
  bool ok = true;
  if (long_form) {
    ok = long_list(*file, file->top(), out, err);
  } else {
    short_list(file->top().keys, out);
    // then each tree's entries and branches, under its name
    for (const auto& k : file->top().keys) {
      if (rootio::is_tree_layout_class(k.class_name) && file->top().find(k.name) == &k) {
        out << shown_name(k.name) << ":\n";
        ok = list_tree(*file, k, out, err) && ok;
      }
    }
  }
  ok = list_subdir_trees(*file, file->top(), out, err) && ok;
  const int skipped = report_skipped(*file, err);
  return ok ? skipped : status_differ;
}

} // namespace q7root
