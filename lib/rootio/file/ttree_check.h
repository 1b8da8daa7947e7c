// What the structural check knows of trees: a basket record's header counts the basket's own
// fields in fKeylen, and baskets are found through their branches, not through a keys list.
#pragma once

#include "buffer.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rootio {

class reader;
struct key_info;

/// After a key header read from in: when it is a TBasket's, reads the basket fields that follow
/// and counts them in parsed_length, so that it equals fKeylen. Leaves k alone when they are
/// not there or not a basket's (version 2 or 3).
void take_basket_fields(rbuffer& in, key_info& k);

/// What the check found about one tree's baskets.
struct tree_findings {
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
  std::set<std::int64_t> baskets; ///< records its branches name
  bool followed = true;           ///< false for a tree whose record cannot be read
};

/// Follows the branches of the tree of key k to their baskets: each must be a TBasket record of
/// the walk (records, by position) whose header agrees with the branch's tables and holds the
/// entries the branch assigns it; the branches' and the tree's byte counts must add up. The
/// baskets of a tree that is not flat (arrays, texts, objects, split classes) are followed
/// through every branch and sub-branch to records whose headers agree with the tables.
tree_findings check_tree(const reader& file, const key_info& k,
                         const std::map<std::int64_t, key_info>& records);

} // namespace rootio
