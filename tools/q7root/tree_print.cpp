// q7root's views of a tree: the branches under ls -l and the entries for print.
#include "tree_print.h"

#include "format.h"
#include "reading.h"
#include "ttree_reader.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace q7root {

namespace {

constexpr std::size_t cell_width = 9; ///< TTree::Scan's columns

// A column's width: Scan's 9 characters, wider where the type's integers need it, so that no
// value is cut or pushes the columns apart.
std::size_t column_width(const rootio::leaf_kind& kind) {
  return kind.code == 'I' ? 11 : kind.code == 'L' ? 20 : cell_width;
}

// A value as short as it reads back; in a table, with fewer digits until it fits the column.
std::string value_text(const rootio::leaf_kind& kind, const rootio::tree_value& v,
                       std::size_t width) {
  if (kind.code == 'I' || kind.code == 'L' || kind.code == 'O') {
    return std::to_string(v.i);
  }
  std::string s = number(v.d, kind.code == 'F');
  for (int digits = kind.code == 'F' ? 9 : 17; s.size() > width && digits > 1; --digits) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v.d);
    s = buf;
  }
  return s;
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string csv_field(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) {
    return s;
  }
  std::string q = "\"";
  for (const char c : s) {
    q += c == '"' ? "\"\"" : std::string(1, c);
  }
  return q + "\"";
}

} // namespace

std::size_t count_trees(const std::string& path, const std::vector<std::string>& names) {
  if (names.empty()) {
    return 0;
  }
  const rootio::reader file(path);
  std::size_t n = 0;
  for (const std::string& name : names) {
    const rootio::key_info* k = file.ok() ? file.find(name) : nullptr;
    if (k != nullptr && rootio::is_tree_class(k->class_name)) {
      ++n;
    }
  }
  return n;
}

bool list_tree(const rootio::reader& file, const rootio::key_info& k, std::ostream& out,
               std::ostream& err) {
  const rootio::ttree_reader tree(file, k);
  const auto& t = tree.tree();
  if (tree.unsupported()) {
    // not damage: a tree of objects or arrays, whose branches this reader does not take apart
    out << "  " << t.entries << (t.entries == 1 ? " entry" : " entries")
        << "; not a flat tree, its branches are not listed\n";
    return true;
  }
  if (!tree.ok()) {
    err << "q7root: " << tree.error() << "\n";
    return false;
  }
  out << "  " << t.entries << (t.entries == 1 ? " entry, " : " entries, ") << t.branches.size()
      << (t.branches.size() == 1 ? " branch" : " branches") << "\n";
  std::size_t width = 0;
  for (const auto& b : t.branches) {
    width = std::max(width, display_width(b.name));
  }
  for (const auto& b : t.branches) {
    out << "    " << pad(b.name, width + 2) << b.leaves[0].kind->type_name << "\n";
  }
  return true;
}

int print_tree_command(const std::string& path, const std::string& name, table_form form,
                       std::ostream& out, std::ostream& err) {
  const auto file = open_file(path, err);
  if (!file) {
    return status_trouble;
  }
  const rootio::key_info* k = file->find(name);
  if (k == nullptr || !rootio::is_tree_class(k->class_name)) {
    err << "q7root: " << shown_name(file->path()) << ": no tree " << shown_name(name) << "\n";
    return status_trouble;
  }
  if (form == table_form::json || form == table_form::text) {
    err << "q7root: " << shown_name(file->path()) << ": " << shown_name(name)
        << " is a tree, which " << (form == table_form::json ? "print --json" : "print --bins")
        << " does not show (it is for histograms); use q7root print FILE " << shown_name(name)
        << " --csv for its entries\n";
    return status_trouble;
  }
  rootio::ttree_reader tree(*file, *k);
  if (!tree.ok()) {
    err << "q7root: " << tree.error() << "\n";
    return status_trouble;
  }
  const auto& branches = tree.tree().branches;
  std::vector<std::size_t> widths;
  for (const auto& b : branches) {
    widths.push_back(std::max(column_width(*b.leaves[0].kind), display_width(b.name)));
  }
  const bool csv = form == table_form::csv;
  std::string rule(13, '*');
  for (const std::size_t w : widths) {
    rule += std::string(w + 3, '*');
  }
  if (csv) {
    out << "Row";
    for (const auto& b : branches) {
      out << ',' << csv_field(b.name);
    }
    out << "\n";
  } else {
    out << rule << "\n*    Row   *";
    for (std::size_t i = 0; i < branches.size(); ++i) {
      out << ' ' << pad_left(branches[i].name, widths[i]) << " *";
    }
    out << "\n" << rule << "\n";
  }
  std::vector<rootio::tree_value> row;
  std::string line;
  while (true) {
    const std::int64_t entry = tree.entry();
    if (!tree.next(row)) {
      break;
    }
    line = csv ? std::to_string(entry) : "* " + pad_left(std::to_string(entry), 8) + " *";
    for (std::size_t i = 0; i < branches.size(); ++i) {
      const auto& kind = *branches[i].leaves[0].kind;
      if (csv) {
        line += ',' + value_text(kind, row[i], std::string::npos);
      } else {
        line += ' ' + pad_left(value_text(kind, row[i], widths[i]), widths[i]) + " *";
      }
    }
    line += '\n';
    out << line;
  }
  if (!tree.ok()) {
    out.flush();
    err << "q7root: " << tree.error() << "\n";
    return status_trouble;
  }
  if (!csv) {
    const std::int64_t n = tree.entry();
    out << rule << "\n==> " << n << (n == 1 ? " selected entry" : " selected entries") << "\n";
  }
  return status_ok;
}

} // namespace q7root
