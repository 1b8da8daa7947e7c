// TBranch written and read.
#include "tbranch.h"

#include "classes.h"
#include "tleaf_element.h"
#include "tobjarray.h"

namespace rootio {

// Streams one branch record in both directions: bookkeeping fields, leaves, and three parallel
// tables locating its baskets. The writer and reader walk the same field order, with version 13
// adding the small features block that version 12 lacks. The leaf_refs vector outlives a single
// write: each leaf appends its position, and a later leaf finds its count leaf there by index, so
// count leaves must be written first and the same vector passed on. Reading reports trouble
// through the buffer's state, which callers must test before using the model.
void write_tiofeatures(wbuffer& out) {
  const auto frame = out.begin_count();
  out.i16(0);
  out.u32(tiofeatures_class.checksum);
  out.u8(0); // fIOBits
  out.end_count(frame);
}

void read_tiofeatures(rbuffer& in) {
  const std::uint32_t count = in.u32();
  // The flag bits mark the word as a byte count. Without them it gives no length to skip by, so
  // the read stops here.
  if (in.ok() && (count & byte_count_mask) == 0) {
    in.fail("fIOFeatures without a byte count");
    return;
  }
  // Removing the flag bits leaves the length of what follows. For the block written above that is
  // 2 + 4 + 1 = 7 bytes; the contents are passed over unread, so a block of another length is
  // stepped over too.
  in.skip(count & ~byte_count_mask);
}

// TBranch v13 (v12 lacks fIOFeatures): TNamed | TAttFill | fCompress | fBasketSize |
// fEntryOffsetLen | fWriteBasket | fEntryNumber (8) | fIOFeatures | fOffset | fMaxBaskets |
// fSplitLevel | fEntries (8) | fFirstEntry (8) | fTotBytes (8) | fZipBytes (8) | fBranches |
// fLeaves | fBaskets | 1, fBasketBytes[fMaxBaskets] | 1, fBasketEntry[] (8) | 1, fBasketSeek[] (8)
// | fFileName
void write_tbranch(wbuffer& out, const tbranch_model& b, std::vector<std::uint32_t>& leaf_refs) {
  const auto frame = out.begin_object(b.version);
  write_tnamed(out, b.name, b.title, b.bits);
  write_att_fill(out, b.fill);
  out.i32(b.compress);
  out.i32(b.basket_size);
  out.i32(b.entry_offset_len);
  out.i32(b.write_basket);
  out.u64(static_cast<std::uint64_t>(b.entry_number));
  // Has to agree with the version given to begin_object, since the reader decides from the frame's
  // version whether this block is present.
  if (b.version >= 13) {
    write_tiofeatures(out);
  }
  out.i32(b.offset);
  // The size of basket_bytes alone sets fMaxBaskets, and the reader takes that many entries from
  // each table. basket_entry and basket_seek must therefore have the same size.
  const auto max_baskets = static_cast<std::int32_t>(b.basket_bytes.size());
  out.i32(max_baskets);
  out.i32(b.split_level);
  out.u64(static_cast<std::uint64_t>(b.entries));
  out.u64(static_cast<std::uint64_t>(b.first_entry));
  out.u64(static_cast<std::uint64_t>(b.tot_bytes));
  out.u64(static_cast<std::uint64_t>(b.zip_bytes));
  // An empty list, opened and closed at once; b.subbranches is filled by reading and plays no part
  // here.
  out.end_object(begin_tobjarray(out, on_stack, 0)); // fBranches
  const auto leaves = begin_tobjarray(out, on_stack, static_cast<std::int32_t>(b.leaves.size()));
  for (const tleaf_model& leaf : b.leaves) {
    // count_leaf indexes the leaves recorded so far, across earlier branches sharing leaf_refs. If
    // the first leaf written is the counter, a later leaf with count_leaf 0 refers to
    // leaf_refs[0]. A negative index, or one not yet recorded, gives 0, a null reference.
    const std::uint32_t count_ref =
        leaf.count_leaf >= 0 && static_cast<std::size_t>(leaf.count_leaf) < leaf_refs.size()
            ? leaf_refs[static_cast<std::size_t>(leaf.count_leaf)]
            : 0;
    // Taken before begin_count, so that it marks the start of the pointer itself. With an origin
    // of 100 and 50 bytes in the buffer, the entry is 150 plus map_offset.
    leaf_refs.push_back(out.origin() + static_cast<std::uint32_t>(out.size()) + map_offset);
    const auto pointer = out.begin_count();
    out.class_tag(leaf.kind->cls.name);
    if (is_element_leaf(leaf)) {
      write_tleaf_element(out, leaf);
    } else {
      write_tleaf(out, leaf, count_ref);
    }
    out.end_count(pointer);
  }
  out.end_object(leaves);
  // fBaskets: as ROOT leaves it after the baskets went to the file, one null per basket slot
  const auto baskets = begin_tobjarray(out, on_stack, b.write_basket + 1);
  // Inclusive, to match the write_basket + 1 slots announced in the array's head: with
  // write_basket 2, three nulls follow.
  for (std::int32_t i = 0; i <= b.write_basket; ++i) {
    out.u32(0);
  }
  out.end_object(baskets);
  // read_table tests this byte before each table and takes a zero to mean no table. No length
  // follows it; the count is the fMaxBaskets written earlier.
  out.u8(1);
  for (const std::int32_t v : b.basket_bytes) {
    out.i32(v);
  }
  out.u8(1);
  for (const std::int64_t v : b.basket_entry) {
    out.u64(static_cast<std::uint64_t>(v));
  }
  out.u8(1);
  for (const std::int64_t v : b.basket_seek) {
    out.u64(static_cast<std::uint64_t>(v));
  }
  out.string(b.file_name);
  out.end_object(frame);
}

namespace {

// A counted array of fMaxBaskets entries: a byte saying whether it is there, then the values.
template <typename T, typename Read>
void read_table(rbuffer& in, std::vector<T>& out, std::int32_t n, Read read) {
  // Cleared first, so an absent table comes back empty instead of keeping the model's old values.
  out.clear();
  if (in.u8() == 0) {
    return;
  }
  // The size is compared with the bytes left before anything is reserved, so an oversized count
  // fails without a large allocation. Ten 8-byte entries need 80 bytes. This relies on sizeof(T)
  // being the stored size of a value, as it is for the two integer types used.
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(T);
  if (in.ok() && bytes > in.remaining()) {
    in.fail("basket table of " + std::to_string(n) + " entries runs past the record");
    return;
  }
  out.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n && in.ok(); ++i) {
    out.push_back(static_cast<T>(read(in)));
  }
}

} // namespace

void read_tbranch(rbuffer& in, tbranch_model& out, std::int32_t max_baskets) {
  if (!in.enter("TBranch")) {
    return;
  }
  const rframe frame = read_frame(in, "TBranch");
  out.version = frame.version;
  // Other versions stop here, before any field is read, because the fixed order below fits only
  // these two.
  if (in.ok() && frame.version != 12 && frame.version != 13) {
    in.fail("TBranch version " + std::to_string(frame.version) +
            " is not read (versions 12 and 13 are)");
    in.leave();
    return;
  }
  read_tnamed(in, out.name, out.title, out.bits);
  read_att_fill(in, out.fill);
  out.compress = in.i32();
  out.basket_size = in.i32();
  out.entry_offset_len = in.i32();
  out.write_basket = in.i32();
  out.entry_number = in.i64();
  if (frame.version >= 13) {
    read_tiofeatures(in);
  }
  out.offset = in.i32();
  const std::int32_t m = in.i32();
  // A count equal to max_baskets is still accepted. Failing does not return: the later loops,
  // seeks and frame checks are guarded by in.ok(), and leave() is still reached at the end.
  if (in.ok() && (m < 0 || m > max_baskets)) {
    in.fail("fMaxBaskets " + std::to_string(m) + " (at most " + std::to_string(max_baskets) +
            " are read)");
  }
  out.split_level = in.i32();
  out.entries = in.i64();
  out.first_entry = in.i64();
  out.tot_bytes = in.i64();
  out.zip_bytes = in.i64();
  rframe sub;
  // Only the number of sub-branches is kept; their contents are skipped as one frame, so a caller
  // that needs a flat tree can test for zero.
  out.subbranches = read_tobjarray_head(in, sub, max_baskets);
  if (in.ok()) {
    skip_frame(in, sub, "TObjArray");
  }
  rframe leaves;
  const std::int32_t nleaves = read_tobjarray_head(in, leaves, 1000);
  out.leaves.clear();
  for (std::int32_t i = 0; i < nleaves && in.ok(); ++i) {
    const rpointer p = read_pointer(in);
    // Each leaf must be stored in place. A null or a reference to an earlier object has no body to
    // read here, so it fails the branch.
    if (p.kind != rpointer::object) {
      in.fail("leaf " + std::to_string(i) + " of branch " + shown(out.name) + " is not an object");
      break;
    }
    tleaf_model leaf;
    read_tleaf(in, p.class_name, leaf);
    if (in.ok()) {
      // Moves to the end recorded for the pointer, however much of the leaf read_tleaf consumed,
      // so the next leaf starts at the right byte.
      in.seek(p.end);
    }
    out.leaves.push_back(std::move(leaf));
  }
  if (in.ok()) {
    check_frame_end(in, leaves, "TObjArray");
  }
  rframe baskets;
  read_tobjarray_head(in, baskets, max_baskets + 1);
  if (in.ok()) {
    skip_frame(in, baskets, "TObjArray"); // baskets held in memory: none in a closed file
  }
  // The three tables share the one length m and carry none of their own, so they must be read in
  // the order write_tbranch puts them.
  read_table(in, out.basket_bytes, m, [](rbuffer& r) { return r.i32(); });
  read_table(in, out.basket_entry, m, [](rbuffer& r) { return r.i64(); });
  read_table(in, out.basket_seek, m, [](rbuffer& r) { return r.i64(); });
  out.file_name = in.string();
  if (in.ok()) {
    skip_frame(in, frame, "TBranch");
  }
  in.leave();
}

class_desc describe_tbranch() {
  using namespace desc;
  using k = element_kind;
  // Builds the element for an array whose length is held in another member: it names fMaxBaskets
  // as the counter, together with the class and version that declare it.
  const auto table = [](const char* name, const char* title, std::int32_t type, std::int32_t size,
                        const char* type_name) {
    return element_desc{k::basic_pointer,
                        name,
                        title,
                        type,
                        size,
                        type_name,
                        tbranch_class.version,
                        0,
                        "fMaxBaskets",
                        tbranch_class.name};
  };
  // Describes the version 13 layout, fIOFeatures included, in the order write_tbranch uses; a
  // model written as version 12 does not match it.
  return describe(
      tbranch_class,
      {base(tnamed_class, named_title, t_tnamed),
       base(tattfill_class, "Fill area attributes"),
       basic("fCompress", "Compression level and algorithm", t_int, 4, "int"),
       basic("fBasketSize", "Initial Size of  Basket Buffer", t_int, 4, "int"),
       basic("fEntryOffsetLen", "Initial Length of fEntryOffset table in the basket buffers", t_int,
             4, "int"),
       basic("fWriteBasket", "Last basket number written", t_int, 4, "int"),
       basic("fEntryNumber", "Current entry number (last one filled in this branch)", 16, 8,
             "Long64_t"),
       member(k::object_any, "fIOFeatures", "IO features for newly-created baskets.", t_any, 1,
              "ROOT::TIOFeatures"),
       basic("fOffset", "Offset of this branch", t_int, 4, "int"),
       basic("fMaxBaskets", "Maximum number of Baskets so far", t_counter, 4, "int"),
       basic("fSplitLevel", "Branch split level", t_int, 4, "int"),
       basic("fEntries", "Number of entries", 16, 8, "Long64_t"),
       basic("fFirstEntry", "Number of the first entry in this branch", 16, 8, "Long64_t"),
       basic("fTotBytes", "Total number of bytes in all leaves before compression", 16, 8,
             "Long64_t"),
       basic("fZipBytes", "Total number of bytes in all leaves after compression", 16, 8,
             "Long64_t"),
       member(k::object, "fBranches", "-> List of Branches of this branch", t_object, 64,
              "TObjArray"),
       member(k::object, "fLeaves", "-> List of leaves of this branch", t_object, 64, "TObjArray"),
       member(k::object, "fBaskets", "-> List of baskets of this branch", t_object, 64,
              "TObjArray"),
       table("fBasketBytes", "[fMaxBaskets] Length of baskets on file", 43, 4, "int*"),
       table("fBasketEntry", "[fMaxBaskets] Table of first entry in each basket", 56, 8,
             "Long64_t*"),
       table("fBasketSeek", "[fMaxBaskets] Addresses of baskets on file", 56, 8, "Long64_t*"),
       tstring("fFileName",
               "Name of file where buffers are stored (\"\" if in same file as Tree header)")});
}

class_desc describe_tiofeatures() {
  using namespace desc;
  // The single described member is the one byte write_tiofeatures emits after the version and
  // checksum.
  return describe(tiofeatures_class, {basic("fIOBits", "", 11, 1, "unsigned char")});
}

} // namespace rootio
