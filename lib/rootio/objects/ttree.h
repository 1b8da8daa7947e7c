// TTree and TNtuple: a flat tree (one leaf per branch) with its counters and defaults as ROOT
// writes them (TTree 20, TNtuple 2), and read back from TTree versions 19 and 20.
#pragma once

#include "buffer.h"
#include "keyed_object.h"
#include "streamer_info.h"
#include "tatt.h"
#include "tbranch.h"
#include "tobject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

/// Everything a flat TTree carries on disk.
struct ttree_model {
  std::string name;
  std::string title;
  std::uint32_t bits = on_heap | bit_must_cleanup;
  att_line line;
  att_fill fill;
  att_marker marker;
  std::int64_t entries = 0;
  std::int64_t tot_bytes = 0; ///< sums over the branches
  std::int64_t zip_bytes = 0;
  std::int64_t saved_bytes = 0;
  std::int64_t flushed_bytes = 0;
  double weight = 1.0;
  std::int32_t timer_interval = 0;
  std::int32_t scan_field = 25;
  std::int32_t update = 0;
  std::int32_t default_entry_offset_len = 1000;
  std::int64_t max_entries = 1000000000000;
  std::int64_t max_entry_loop = 1000000000000;
  std::int64_t max_virtual_size = 0;
  std::int64_t auto_save = -300000000;
  std::int64_t auto_flush = -30000000;
  std::int64_t estimate = 1000000;
  std::vector<tbranch_model> branches;
  bool ntuple = false;       ///< a TNtuple: the tree inside, then fNvar
  std::int16_t version = 20; ///< 20, or 19 as ROOT 5.34 to 6.10 write it (no fIOFeatures)
  std::string unsupported;   ///< read: why the branches are not all read ("" when they are)
  bool ntupled = false;      ///< writing: a TNtupleD (ntuple set as well)
};

/// TTree, or TNtuple around it, framed from the first byte count, in the tree's version (its
/// branches in theirs).
void write_ttree(wbuffer& out, const ttree_model& t);
/// The classes a reader needs described for this tree, in the order ROOT lists them.
std::vector<std::string> ttree_classes(const ttree_model& t);
/// The tree as a file stores it, under its name and title.
keyed_object ttree_object(ttree_model t);

/// TTree, TNtuple, TNtupleD: the tree classes the reader decodes.
bool is_tree_class(const std::string& class_name);
/// Limits of what a tree record may make the reader allocate.
struct tree_limits {
  std::int32_t max_branches = 10000;
  std::int32_t max_baskets = 1 << 24; ///< entries of one branch's basket tables
};
/// A TTree or TNtuple at the payload's start; the branches' own sub-branches are counted, not
/// read. A branch of another class than TBranch (TBranchElement) ends the reading of branches,
/// with unsupported saying so. Other classes and versions fail the buffer with the class named.
void read_ttree(rbuffer& in, const std::string& class_name, ttree_model& out,
                const tree_limits& limits = {});

/// The StreamerInfo descriptions of TTree and TNtuple.
class_desc describe_ttree();
class_desc describe_tntuple();
class_desc describe_tntupled();

} // namespace rootio
