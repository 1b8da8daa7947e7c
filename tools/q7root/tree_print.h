// The trees of a file for q7root: their branches under ls, and their entries for print, as
// TTree::Scan shows them, as CSV, or as one JSON document for scripts.
#pragma once

#include "commands.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace q7root {

/// What of a tree print shows: --branches a,b and --entries FIRST:LAST.
struct tree_selection {
  std::vector<std::string> branches; ///< empty: every branch
  std::int64_t first = 0;
  std::int64_t last = -1; ///< one past the last entry shown; -1: to the end
};
/// Parses --entries' "FIRST:LAST" (either may be left out; LAST is not shown); false when it
/// is not of that form.
bool parse_entry_range(const std::string& text, tree_selection& out);
/// Splits --branches' "a,b" into names.
std::vector<std::string> split_branches(const std::string& text);

/// How many of the names are keys of trees (TTree, TNtuple, TNtupleD) in path; 0, quietly, for
/// a file that cannot be read.
std::size_t count_trees(const std::string& path, const std::vector<std::string>& names);
/// Under a tree's key: its entries, then one line per branch with ROOT's type name; a branch
/// that is not read says why. A tree that cannot be read is named on err; returns false then.
bool list_tree(const rootio::reader& file, const rootio::key_info& k, std::ostream& out,
               std::ostream& err);
/// print FILE TREE: its entries, read basket by basket as they are printed.
int print_tree_command(const std::string& path, const std::string& name, table_form form,
                       const tree_selection& selection, std::ostream& out, std::ostream& err);

} // namespace q7root
