// The trees of a file for q7root: their branches under ls -l, and their entries for print, as
// TTree::Scan shows them or as CSV.
#pragma once

#include "commands.h"

#include <ostream>
#include <string>
#include <vector>

namespace q7root {

/// How many of the names are keys of trees (TTree, TNtuple) in path; 0, quietly, for a file that
/// cannot be read.
std::size_t count_trees(const std::string& path, const std::vector<std::string>& names);
/// ls -l, under a tree's key: its entries, then one line per branch with its type (a tree that
/// is not flat: its entries only). A tree that cannot be read is named on err; returns false
/// then.
bool list_tree(const rootio::reader& file, const rootio::key_info& k, std::ostream& out,
               std::ostream& err);
/// print FILE TREE: every entry, read basket by basket as it is printed.
int print_tree_command(const std::string& path, const std::string& name, table_form form,
                       std::ostream& out, std::ostream& err);

} // namespace q7root
