// A tree's record as every ROOT release writes it, read for its entries: TTree versions 5 and
// 16 to 20 (TNtuple, TNtupleD around it), TBranch 8 to 13, TBranchElement 8 to 10,
// TBranchObject, every leaf class with its count leaf, and the baskets a tree that was not
// closed keeps inside its own record. The branches of any kind are all listed; which of them
// can be read is the entry reader's business (ttree_reader_columns.h).
#pragma once

#include "buffer.h"
#include "ttree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

/// One leaf as its branch lists it.
struct leaf_layout {
  std::string class_name; ///< TLeafI, TLeafElement, ...
  std::string name;
  std::string title;    ///< "px[n]" for a counted array, "x[3][2]" for a fixed one
  std::int32_t len = 1; ///< values per entry of a fixed array (the product of its dimensions)
  std::int32_t len_type = 0;
  std::int32_t offset = 0;
  bool is_range = false;
  bool is_unsigned = false;
  std::string count;              ///< the name of the count leaf of a counted array, "" when none
  std::int32_t element_id = -1;   ///< TLeafElement: fID
  std::int32_t element_type = -1; ///< TLeafElement: fType
  std::int64_t maximum = 0;       ///< fMaximum of an integer or char* leaf (a count's largest)
};

/// A basket the tree's record holds itself: what a file that was not closed has of the
/// branch's last entries.
struct embedded_basket {
  std::int32_t slot = 0; ///< its place in the branch's baskets
  std::int32_t keylen = 0;
  std::int32_t nevbuf = 0;
  std::int32_t nevbuf_size = 0;
  std::int32_t last = 0;
  std::vector<std::uint8_t> data;    ///< the values, fLast - fKeylen bytes
  std::vector<std::int32_t> offsets; ///< entry starts in data, one per entry; empty when fixed
};

/// One branch and what its class adds.
struct branch_layout {
  std::string class_name; ///< TBranch, TBranchElement, TBranchObject, ...
  std::int16_t version = 0;
  std::string name;
  std::string title;
  std::int32_t entry_offset_len = 0;
  std::int32_t write_basket = 0;
  std::int32_t split_level = 0;
  std::int32_t basket_size = 0;
  std::int64_t entries = 0;
  std::int64_t tot_bytes = 0;
  std::int64_t zip_bytes = 0;
  std::vector<leaf_layout> leaves;
  std::vector<branch_layout> branches; ///< sub-branches (a split class)
  std::vector<std::int32_t> basket_bytes;
  std::vector<std::int64_t> basket_entry;
  std::vector<std::int64_t> basket_seek;
  std::vector<embedded_basket> embedded;
  std::string file_name;
  // TBranchElement and TBranchObject
  std::string element_class; ///< fClassName: "vector<float>", "string", the class of an object
  std::int32_t element_id = -1;
  std::int32_t element_type = 0;
  std::int32_t streamer_type = -1;
  bool has_branch_count = false;
  /// Why this branch was not taken apart: a class of branch or a version not read ("" when it
  /// was). Its entries are then not read; the other branches are.
  std::string unread;
};

/// The tree as its record describes it.
struct tree_layout {
  std::string class_name; ///< TTree, TNtuple, TNtupleD
  std::int16_t version = 0;
  std::string name;
  std::string title;
  std::int64_t entries = 0;
  std::int64_t tot_bytes = 0;
  std::int64_t zip_bytes = 0;
  std::vector<branch_layout> branches;
};

/// TTree, TNtuple and TNtupleD: the classes read_tree_layout takes.
bool is_tree_layout_class(const std::string& class_name);
/// A tree record at the payload's start. A version of TTree not read, or damage, fails the
/// buffer with the class and place named; a branch of a class or version not read is kept
/// with its unread reason, and the reading goes on after it.
void read_tree_layout(rbuffer& in, const std::string& class_name, tree_layout& out,
                      const tree_limits& limits = {});

} // namespace rootio
