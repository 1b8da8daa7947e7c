// TTree and TNtuple written and read.
#include "ttree.h"

#include "classes.h"
#include "tbranch_element.h"
#include "tobjarray.h"

#include <algorithm>

namespace rootio {

namespace {

// Writes trees and ntuples, reads flat ones back, and describes their classes. ttree_object lists
// a model's classes and keeps the model in a callback that later runs write_ttree. There the
// branches go out first and collect references to their leaves, from which the leaf array is then
// made. read_ttree follows the same field order up to the end of the branches and skips the rest
// by byte count. An ntuple is a complete tree inside one more frame, with its column count last.
// Signed 64-bit fields are written as unsigned words, so -1 becomes 64 set bits.
void i64(wbuffer& out, std::int64_t v) { out.u64(static_cast<std::uint64_t>(v)); }

} // namespace

// TTree v20 (v19 lacks fIOFeatures): TNamed | TAttLine | TAttFill | TAttMarker | fEntries fTotBytes
// fZipBytes fSavedBytes fFlushedBytes (8 each) | fWeight | fTimerInterval fScanField fUpdate
// fDefaultEntryOffsetLen fNClusterRange | fMaxEntries fMaxEntryLoop fMaxVirtualSize fAutoSave
// fAutoFlush fEstimate (8 each) | 0: no fClusterRangeEnd | 0: no fClusterSize | fIOFeatures |
// fBranches | fLeaves (references to the branches' leaves) | fAliases | fIndexValues | fIndex |
// fTreeIndex | fFriends | fUserInfo | fBranchRef (null pointers and empty arrays)
void write_ttree(wbuffer& out, const ttree_model& t) {
  // The ntuple's frame encloses the tree's, so it opens first and closes last. For a plain tree
  // the value is a placeholder that is not used, since the closing code tests the same flag.
  const auto ntuple =
      t.ntuple ? out.begin_object(t.ntupled ? tntupled_class.version : tntuple_class.version)
               : wbuffer::frame{0};
  // The version comes from the model, not from the class table, and it also decides whether
  // fIOFeatures is written below. The two must agree, because a reader tells from the version
  // whether those bytes are there.
  const auto frame = out.begin_object(t.version);
  write_tnamed(out, t.name, t.title, t.bits);
  write_att_line(out, t.line);
  write_att_fill(out, t.fill);
  write_att_marker(out, t.marker);
  i64(out, t.entries);
  i64(out, t.tot_bytes);
  i64(out, t.zip_bytes);
  i64(out, t.saved_bytes);
  i64(out, t.flushed_bytes);
  out.f64(t.weight);
  out.i32(t.timer_interval);
  out.i32(t.scan_field);
  out.i32(t.update);
  out.i32(t.default_entry_offset_len);
  out.i32(0); // fNClusterRange
  i64(out, t.max_entries);
  i64(out, t.max_entry_loop);
  i64(out, t.max_virtual_size);
  i64(out, t.auto_save);
  i64(out, t.auto_flush);
  i64(out, t.estimate);
  // With fNClusterRange 0, each of the two arrays is just this flag byte. read_ttree expects the
  // same byte and skips 8 bytes per range when it is not 0.
  out.u8(0); // fClusterRangeEnd
  out.u8(0); // fClusterSize
  if (t.version >= 20) {
    write_tiofeatures(out);
  }
  // Filled while the branches are written, one after the other. The leaf array can therefore be
  // written only after the branches, when the references are known and point back at objects
  // already in the buffer.
  std::vector<std::uint32_t> leaf_refs;
  const auto branches =
      begin_tobjarray(out, on_stack | 0x4000, static_cast<std::int32_t>(t.branches.size()));
  for (const tbranch_model& b : t.branches) {
    // Each entry is a byte count, a class tag and the object, in that order. The count lets a
    // reader step over a branch whose class it does not decode.
    const auto pointer = out.begin_count();
    // An empty element_class marks a plain branch; otherwise the branch is written as a
    // TBranchElement. ttree_classes uses the same test, so the listed classes match what is
    // written here.
    if (b.element_class.empty()) {
      out.class_tag(tbranch_class.name);
      write_tbranch(out, b, leaf_refs);
    } else {
      out.class_tag(tbranchelement_class.name);
      write_tbranch_element(out, b, leaf_refs);
    }
    out.end_count(pointer);
  }
  out.end_object(branches);
  const auto leaves = begin_tobjarray(out, on_stack, static_cast<std::int32_t>(leaf_refs.size()));
  // A bare 4-byte reference stands for each leaf, so no leaf is streamed twice: three branches
  // with one leaf each add 12 bytes here.
  for (const std::uint32_t ref : leaf_refs) {
    out.u32(ref);
  }
  out.end_object(leaves);
  out.u32(0); // fAliases
  out.i32(0); // fIndexValues
  out.i32(0); // fIndex
  out.u32(0); // fTreeIndex
  out.u32(0); // fFriends
  out.u32(0); // fUserInfo
  out.u32(0); // fBranchRef
  out.end_object(frame);
  if (t.ntuple) {
    // fNvar is a member of the ntuple, not of its tree base, so it follows the end of the tree's
    // frame. One branch counts as one column.
    out.i32(static_cast<std::int32_t>(t.branches.size())); // fNvar
    out.end_object(ntuple);
  }
}

// Builds the list in a fixed order with no name twice: the ntuple class if there is one, the tree
// and its bases, the leaf classes, the collections, then the vector classes.
std::vector<std::string> ttree_classes(const ttree_model& t) {
  std::vector<std::string> out;
  if (t.ntuple) {
    out.emplace_back(t.ntupled ? tntupled_class.name : tntuple_class.name);
  }
  const bool elements =
      std::any_of(t.branches.begin(), t.branches.end(),
                  [](const tbranch_model& b) { return !b.element_class.empty(); });
  for (const char* c : {"TTree", "TNamed", "TObject", "TAttLine", "TAttFill", "TAttMarker",
                        "ROOT::TIOFeatures", "TBranchElement", "TBranch"}) {
    // TBranchElement is listed only if at least one branch is written as one; the other names in
    // this row go in regardless.
    if (elements || std::string(c) != tbranchelement_class.name) {
      out.emplace_back(c);
    }
  }
  // the leaf classes in use, in the order of their first branch, TLeaf after the first
  for (const tbranch_model& b : t.branches) {
    for (const tleaf_model& l : b.leaves) {
      // The leaf's kind is dereferenced without a test, so each leaf must have its kind set before
      // this is called.
      if (std::find(out.begin(), out.end(), l.kind->cls.name) == out.end()) {
        out.emplace_back(l.kind->cls.name);
        // TLeaf, the common base, goes in once behind the first leaf class. Leaves of classes A, A
        // and B add A, TLeaf, B.
        if (std::find(out.begin(), out.end(), "TLeaf") == out.end()) {
          out.emplace_back("TLeaf");
        }
      }
    }
  }
  for (const char* c : {"TList", "TSeqCollection", "TCollection", "TString", "TObjArray"}) {
    out.emplace_back(c);
  }
  // the vector classes the branches hold, as ROOT 6.2x describes them
  for (const tbranch_model& b : t.branches) {
    // Searching from position 0 makes this a test for the prefix, so a class name with vector<
    // further inside does not match.
    if (b.element_class.rfind("vector<", 0) == 0 &&
        std::find(out.begin(), out.end(), b.element_class) == out.end()) {
      out.push_back(b.element_class);
    }
  }
  return out;
}

keyed_object ttree_object(ttree_model t) {
  keyed_object o;
  o.class_name = !t.ntuple   ? ttree_class.name
                 : t.ntupled ? tntupled_class.name
                             : tntuple_class.name;
  o.name = t.name;
  o.title = t.title;
  // Must run before the next statement, which moves the model away; the name and title are copied
  // above for the same reason.
  o.classes = ttree_classes(t);
  // The callback owns the model, so it can be run after the caller's model is gone.
  o.write = [t = std::move(t)](wbuffer& out) { write_ttree(out, t); };
  return o;
}

bool is_tree_class(const std::string& class_name) {
  return class_name == ttree_class.name || class_name == tntuple_class.name ||
         class_name == tntupled_class.name;
}

// There are two ways to stop early. Bad data or an unread version fails the buffer, while a branch
// of another class leaves the buffer good, sets out.unsupported and keeps the branches read before
// it. Callers need to look at both. Nothing here clears out.unsupported, so a fresh model should
// be passed.
void read_ttree(rbuffer& in, const std::string& class_name, ttree_model& out,
                const tree_limits& limits) {
  if (!is_tree_class(class_name)) {
    in.fail("class " + shown(class_name) + " is not a tree (TTree, TNtuple)");
    return;
  }
  out.ntupled = class_name == tntupled_class.name;
  out.ntuple = out.ntupled || class_name == tntuple_class.name;
  rframe ntuple;
  if (out.ntuple) {
    const root_class& cls = out.ntupled ? tntupled_class : tntuple_class;
    ntuple = read_frame(in, cls.name);
    // The ntuple's version must match the class table exactly, unlike the tree's, for which two
    // versions are accepted.
    if (in.ok() && ntuple.version != cls.version) {
      in.fail(std::string(cls.name) + " version " + std::to_string(ntuple.version) +
              " is not read");
      return;
    }
  }
  const rframe frame = read_frame(in, "TTree");
  out.version = frame.version;
  if (in.ok() && frame.version != 19 && frame.version != 20) {
    in.fail("TTree version " + std::to_string(frame.version) +
            " is not read (versions 19 and 20 are)");
    return;
  }
  // The members after the branches are not decoded but skipped by this count, so without it the
  // end of the tree could not be found.
  if (in.ok() && !frame.counted) {
    in.fail("TTree without a byte count");
    return;
  }
  read_tnamed(in, out.name, out.title, out.bits);
  read_att_line(in, out.line);
  read_att_fill(in, out.fill);
  read_att_marker(in, out.marker);
  out.entries = in.i64();
  out.tot_bytes = in.i64();
  out.zip_bytes = in.i64();
  out.saved_bytes = in.i64();
  out.flushed_bytes = in.i64();
  out.weight = in.f64();
  out.timer_interval = in.i32();
  out.scan_field = in.i32();
  out.update = in.i32();
  out.default_entry_offset_len = in.i32();
  const std::int32_t ranges = in.i32();
  // Bounded before it is used as a size: a negative count cast to std::size_t below would become
  // an enormous skip.
  if (in.ok() && (ranges < 0 || ranges > limits.max_baskets)) {
    in.fail("fNClusterRange " + std::to_string(ranges));
    return;
  }
  out.max_entries = in.i64();
  out.max_entry_loop = in.i64();
  out.max_virtual_size = in.i64();
  out.auto_save = in.i64();
  out.auto_flush = in.i64();
  out.estimate = in.i64();
  for (int array = 0; array < 2; ++array) { // fClusterRangeEnd, fClusterSize
    // A flag of 0 means no array follows. Otherwise there are 8 bytes per range, so 3 ranges skip
    // 24 bytes.
    if (in.u8() != 0) {
      in.skip(static_cast<std::size_t>(ranges) * 8);
    }
  }
  // A version 19 tree goes straight on to its branches; reading these bytes there would shift
  // everything after them.
  if (frame.version >= 20) {
    read_tiofeatures(in);
  }
  rframe branches;
  // A failed head returns -1, so the loop below does not run and the branch list stays empty.
  const std::int32_t n = read_tobjarray_head(in, branches, limits.max_branches);
  out.branches.clear();
  for (std::int32_t i = 0; i < n && in.ok(); ++i) {
    const rpointer p = read_pointer(in);
    // A null pointer or a reference in this place is bad data and fails the buffer, in contrast to
    // a branch object of another class just below.
    if (p.kind != rpointer::object) {
      in.fail("branch " + std::to_string(i) + " of the tree is not an object");
      break;
    }
    if (p.class_name != tbranch_class.name) {
      // The buffer stays good, so the frame skips at the end still run and leave it behind the
      // tree.
      out.unsupported = "branch " + std::to_string(i) + " is a " + shown(p.class_name) +
                        ", not a TBranch of a flat tree";
      break;
    }
    tbranch_model b;
    read_tbranch(in, b, limits.max_baskets);
    if (in.ok()) {
      // The next entry is found from this one's byte count, not from where read_tbranch happened
      // to stop.
      in.seek(p.end);
    }
    // The branch is kept even if reading it failed, so after a failure the last one may be
    // incomplete.
    out.branches.push_back(std::move(b));
  }
  // fLeaves and the rest repeat or extend what the branches say: skipped by the byte count
  if (in.ok()) {
    // The inner frame is skipped before the ntuple's. fNvar goes unread with the latter, and the
    // number of columns is that of the branches.
    skip_frame(in, frame, "TTree");
  }
  if (out.ntuple && in.ok()) {
    skip_frame(in, ntuple, out.ntupled ? tntupled_class.name : tntuple_class.name);
  }
}

// The elements follow the order in which write_ttree streams them. fIOFeatures is listed
// unconditionally, so this is the layout of a version 20 tree; a version 19 one lacks that member.
class_desc describe_ttree() {
  using namespace desc;
  using k = element_kind;
  const auto l64 = [](const char* name, const char* title) {
    return basic(name, title, 16, 8, "Long64_t");
  };
  // A cluster array has no length of its own on file. The description names fNClusterRange as its
  // counter, which is why that member is described ahead of both arrays and typed t_counter.
  const auto cluster = [](const char* name, const char* title) {
    return element_desc{
        k::basic_pointer, name, title, 56, 8, "Long64_t*", ttree_class.version, 0, "fNClusterRange",
        ttree_class.name};
  };
  // The 8 is the size of the pointer in memory. On file a null one takes 4 bytes, as write_ttree's
  // zero words show.
  const auto pointer = [](const char* name, const char* title, const char* type) {
    return member(k::object_ptr, name, title, t_objectP, 8, type);
  };
  return describe(
      ttree_class,
      {base(tnamed_class, named_title, t_tnamed),
       base(tattline_class, "Line attributes"),
       base(tattfill_class, "Fill area attributes"),
       base(tattmarker_class, "Marker attributes"),
       l64("fEntries", "Number of entries"),
       l64("fTotBytes", "Total number of bytes in all branches before compression"),
       l64("fZipBytes", "Total number of bytes in all branches after compression"),
       l64("fSavedBytes", "Number of autosaved bytes"),
       l64("fFlushedBytes", "Number of auto-flushed bytes"),
       basic("fWeight", "Tree weight (see TTree::SetWeight)", t_double, 8, "double"),
       basic("fTimerInterval", "Timer interval in milliseconds", t_int, 4, "int"),
       basic("fScanField", "Number of runs before prompting in Scan", t_int, 4, "int"),
       basic("fUpdate", "Update frequency for EntryLoop", t_int, 4, "int"),
       basic("fDefaultEntryOffsetLen", "Initial Length of fEntryOffset table in the basket buffers",
             t_int, 4, "int"),
       basic("fNClusterRange",
             "Number of Cluster range in addition to the one defined by 'AutoFlush'", t_counter, 4,
             "int"),
       l64("fMaxEntries", "Maximum number of entries in case of circular buffers"),
       l64("fMaxEntryLoop", "Maximum number of entries to process"),
       l64("fMaxVirtualSize", "Maximum total size of buffers kept in memory"),
       l64("fAutoSave",
           "Autosave tree when fAutoSave entries written or -fAutoSave (compressed) bytes "
           "produced"),
       l64("fAutoFlush",
           "Auto-flush tree when fAutoFlush entries written or -fAutoFlush (compressed) bytes "
           "produced"),
       l64("fEstimate", "Number of entries to estimate histogram limits"),
       cluster("fClusterRangeEnd", "[fNClusterRange] Last entry of a cluster range."),
       cluster("fClusterSize",
               "[fNClusterRange] Number of entries in each cluster for a given range."),
       member(k::object_any, "fIOFeatures",
              "IO features to define for newly-written baskets and branches.", t_any, 1,
              "ROOT::TIOFeatures"),
       member(k::object, "fBranches", "List of Branches", t_object, 64, "TObjArray"),
       member(k::object, "fLeaves", "Direct pointers to individual branch leaves", t_object, 64,
              "TObjArray"),
       pointer("fAliases", "List of aliases for expressions based on the tree branches.", "TList*"),
       member(k::object_any, "fIndexValues", "Sorted index values", t_any, 24, "TArrayD"),
       member(k::object_any, "fIndex", "Index of sorted values", t_any, 24, "TArrayI"),
       pointer("fTreeIndex", "Pointer to the tree Index (if any)", "TVirtualIndex*"),
       pointer("fFriends", "pointer to list of friend elements", "TList*"),
       pointer("fUserInfo", "pointer to a list of user objects associated to this Tree", "TList*"),
       pointer("fBranchRef", "Branch supporting the TRefTable (if any)", "TBranchRef*")});
}

// The tree base comes first and fNvar second, matching write_ttree, which puts the column count
// behind the whole tree frame.
class_desc describe_tntuple() {
  using namespace desc;
  return describe(tntuple_class, {base(ttree_class, "Tree descriptor (the main ROOT I/O class)"),
                                  basic("fNvar", "Number of columns", t_int, 4, "int")});
}

} // namespace rootio

namespace rootio {

// The elements are the same as for TNtuple; only the class described differs, just as write_ttree
// changes only the version of the outer frame between the two.
class_desc describe_tntupled() {
  using namespace desc;
  return describe(tntupled_class, {base(ttree_class, "Tree descriptor (the main ROOT I/O class)"),
                                   basic("fNvar", "Number of columns", t_int, 4, "int")});
}

} // namespace rootio
