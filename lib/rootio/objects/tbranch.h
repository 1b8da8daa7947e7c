// TBranch: one column of a flat tree, its leaf, and where its baskets lie in the file, written
// (version 13) and read (versions 12 and 13, as ROOT 5.34 to 6.36 write them).
#pragma once

#include "buffer.h"
#include "streamer_info.h"
#include "tatt.h"
#include "tleaf.h"
#include "tobject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

constexpr std::uint32_t bit_branch_written = 0x00400000; ///< a TBranch bit ROOT always sets
constexpr std::int32_t default_basket_size = 32000;      ///< ROOT's basket buffer size
constexpr std::int32_t first_max_baskets = 10;           ///< ROOT's first size of the tables

/// A branch with its bookkeeping. Basket i holds the entries [basket_entry[i],
/// basket_entry[i + 1]); basket_entry[write_basket] is the number of entries, so the tables
/// always have room for one more than the baskets written.
struct tbranch_model {
  std::int16_t version = 13; ///< 13, or 12 as ROOT 5.34 to 6.10 write it (no fIOFeatures)
  std::string name;
  std::string title; ///< "x/F"; a TNtuple's columns have the bare name
  std::uint32_t bits = on_heap | bit_branch_written;
  att_fill fill;
  std::int32_t compress = 1; ///< the file's compression setting
  std::int32_t basket_size = default_basket_size;
  std::int32_t entry_offset_len = 0; ///< 0: fixed-size leaves, no offset table
  std::int32_t write_basket = 0;     ///< baskets written
  std::int64_t entry_number = 0;
  std::int32_t offset = 0;
  std::int32_t split_level = 0;
  std::int64_t entries = 0;
  std::int64_t first_entry = 0;
  std::int64_t tot_bytes = 0; ///< over the baskets: fKeylen + fObjlen
  std::int64_t zip_bytes = 0; ///< over the baskets: fNbytes
  std::vector<tleaf_model> leaves;
  std::int32_t subbranches = 0;           ///< read: entries of fBranches (a flat tree has none)
  std::vector<std::int32_t> basket_bytes; ///< fMaxBaskets entries: fNbytes of each basket
  std::vector<std::int64_t> basket_entry; ///< first entry of each basket
  std::vector<std::int64_t> basket_seek;  ///< fSeekKey of each basket
  std::string file_name;                  ///< "": the baskets are in the tree's file
  // writing a TBranchElement (a std::vector or std::string branch, tbranch_element.h)
  std::string element_class;              ///< fClassName, "vector<float>"; "" for a TBranch
  std::uint32_t element_checksum = 0;     ///< fCheckSum of that class
  std::int16_t element_class_version = 0; ///< fClassVersion
  std::int32_t element_type = 0;          ///< fType: 0 for a vector, -1 for a string
};

/// The branch, framed, from its byte count, in its version. The buffer positions (kMapOffset added)
/// of its leaves' pointers go to leaf_refs, for the tree's fLeaves to refer back to (and a counted
/// array's fLeafCount to its count leaf, written before it).
void write_tbranch(wbuffer& out, const tbranch_model& b, std::vector<std::uint32_t>& leaf_refs);
/// A TBranch at the buffer's position (after its pointer's class tag); other versions fail the
/// buffer with the class named. The tables are capped at max_baskets entries.
void read_tbranch(rbuffer& in, tbranch_model& out, std::int32_t max_baskets);

/// The StreamerInfo description of TBranch.
class_desc describe_tbranch();
/// ROOT::TIOFeatures: written inside TTree and TBranch from version 20 and 13.
class_desc describe_tiofeatures();
/// fIOFeatures: count, version 0 with the class checksum (ROOT's form for such a class), fIOBits.
void write_tiofeatures(wbuffer& out);
void read_tiofeatures(rbuffer& in);

} // namespace rootio
