// A tree's record read for its entries, every version real files carry.
#include "ttree_layout.h"

#include "tatt.h"
#include "tobjarray.h"
#include "tobject.h"

#include <map>

namespace rootio {

namespace {

constexpr std::int32_t max_leaves = 10000;     ///< leaves of one branch
constexpr std::int32_t max_embedded = 1 << 20; ///< bytes of one basket inside the record

// What a tree record's reading keeps between its objects: the leaves by their place in the
// buffer, for fLeafCount's references back to them.
struct layout_reader {
  rbuffer& in;
  const tree_limits& limits;
  std::map<std::uint32_t, std::string> leaf_names; ///< map offset (count's position + 2) -> name
  std::int32_t branches_read = 0;
};

// "px[n]": the count "n"; "x[3][2]": the dimensions, multiplied into len by the writer already.
std::string count_in_title(const std::string& title) {
  const std::size_t open = title.find('[');
  if (open == std::string::npos) {
    return "";
  }
  const std::size_t close = title.find(']', open);
  if (close == std::string::npos) {
    return "";
  }
  const std::string inside = title.substr(open + 1, close - open - 1);
  if (inside.empty() || (inside[0] >= '0' && inside[0] <= '9')) {
    return "";
  }
  return inside;
}

void read_leaf(layout_reader& r, const rpointer& p, std::size_t start, leaf_layout& out);

// A pointer to a leaf: null, a reference to one read before, or the leaf itself (read and
// remembered). Gives the leaf's name, "" for null or a reference that is not known.
std::string read_leaf_pointer(layout_reader& r) {
  rbuffer& in = r.in;
  const std::size_t start = in.pos();
  const std::uint32_t word = in.u32();
  if (!in.ok()) {
    return "";
  }
  in.seek(start);
  const rpointer p = read_pointer(in);
  if (!in.ok() || p.kind == rpointer::null) {
    return "";
  }
  if (p.kind == rpointer::reference) {
    const auto it = r.leaf_names.find(word & ~0x80000000U);
    return it == r.leaf_names.end() ? "" : it->second;
  }
  leaf_layout count;
  read_leaf(r, p, start, count);
  in.seek(p.end);
  return count.name;
}

// TLeaf v2 (older: the same): TNamed | fLen | fLenType | fOffset | fIsRange | fIsUnsigned |
// fLeafCount; each kind after it (TLeafI's fMinimum, fMaximum; TLeafElement's fID, fType),
// framed, so that a kind not known is skipped by its count.
void read_leaf(layout_reader& r, const rpointer& p, std::size_t start, leaf_layout& out) {
  rbuffer& in = r.in;
  if (!in.enter("TLeaf")) {
    return;
  }
  out.class_name = p.class_name;
  const rframe frame = read_frame(in, "leaf");
  if (!in.ok() || !frame.counted) {
    in.fail("leaf " + shown(p.class_name) + " without a byte count");
    in.leave();
    return;
  }
  const std::string own = frame.version == 0 ? "" : p.class_name;
  const rframe base = read_frame(in, "TLeaf");
  std::uint32_t bits = 0;
  read_tnamed(in, out.name, out.title, bits);
  r.leaf_names[static_cast<std::uint32_t>(start + 2)] = out.name;
  out.len = in.i32();
  out.len_type = in.i32();
  out.offset = in.i32();
  out.is_range = in.boolean();
  out.is_unsigned = in.boolean();
  out.count = read_leaf_pointer(r);
  if (in.ok() && out.count.empty()) {
    out.count = count_in_title(out.title);
  }
  if (in.ok() && base.counted) {
    skip_frame(in, base, "TLeaf");
  }
  if (in.ok() && p.class_name == "TLeafElement") {
    out.element_id = in.i32();
    out.element_type = in.i32();
  }
  // the integer kinds' fMinimum and fMaximum: a count leaf's maximum bounds its arrays
  const auto limits = [&](auto read) {
    read(); // fMinimum
    out.maximum = static_cast<std::int64_t>(read());
  };
  if (in.ok() && p.class_name == "TLeafB") {
    limits([&] { return static_cast<std::int8_t>(in.u8()); });
  } else if (in.ok() && p.class_name == "TLeafS") {
    limits([&] { return in.i16(); });
  } else if (in.ok() && (p.class_name == "TLeafI" || p.class_name == "TLeafC")) {
    limits([&] { return in.i32(); });
  } else if (in.ok() && (p.class_name == "TLeafL" || p.class_name == "TLeafG")) {
    limits([&] { return in.i64(); });
  }
  if (in.ok()) {
    in.seek(frame.end);
  }
  in.leave();
}

// A counted table of fMaxBaskets entries: a flag byte, then the values (8-byte ones as 4-byte
// in the oldest branches; the basket seeks say which by their flag, 2 for 8 bytes).
template <typename T>
void read_basket_table(rbuffer& in, std::vector<T>& out, std::int32_t n, bool wide,
                       bool seek_flag) {
  out.clear();
  const std::uint8_t flag = in.u8();
  if (!in.ok() || flag == 0) {
    return;
  }
  if (seek_flag && !wide) {
    wide = flag == 2;
  }
  const std::size_t size = wide ? 8 : 4;
  if (static_cast<std::size_t>(n) * size > in.remaining()) {
    in.fail("basket table of " + std::to_string(n) + " entries runs past the record");
    return;
  }
  out.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n && in.ok(); ++i) {
    out.push_back(wide ? static_cast<T>(in.i64()) : static_cast<T>(in.i32()));
  }
}

// A basket inside the record (TBasket::Streamer): its key (the 4- or 8-byte seeks by the key's
// version), the basket fields and flag, then, as the flag says, the entry offsets
// (ReadArray: a count and the values), the displacements, and fLast bytes of which the first
// fKeylen repeat the key.
void read_embedded_basket(rbuffer& in, std::int32_t slot, std::vector<embedded_basket>& out) {
  embedded_basket b;
  b.slot = slot;
  in.i32(); // fNbytes
  const std::int16_t key_version = in.i16();
  in.i32(); // fObjlen
  in.u32(); // fDatime
  b.keylen = in.i16();
  in.i16(); // fCycle
  in.skip(key_version > 1000 ? 16 : 8);
  in.string(1024);
  in.string(1U << 16);
  in.string(1U << 16);
  const std::int16_t version = in.i16();
  in.i32(); // fBufferSize
  b.nevbuf_size = in.i32();
  b.nevbuf = in.i32();
  b.last = in.i32();
  const std::uint8_t flag = in.u8();
  if (!in.ok() || flag == 0) {
    return; // the header alone: the basket's values went to the file
  }
  if (b.nevbuf < 0 || b.keylen < 0 || b.last < b.keylen || b.last - b.keylen > max_embedded) {
    in.fail("basket in the tree's record with fNevBuf " + std::to_string(b.nevbuf) + ", fKeylen " +
            std::to_string(b.keylen) + " and fLast " + std::to_string(b.last));
    return;
  }
  if (flag % 10 != 2 && b.nevbuf > 0) {
    const std::int32_t n = in.i32();
    if (in.ok() && (n < 0 || static_cast<std::size_t>(n) * 4 > in.remaining())) {
      in.fail("basket in the tree's record with " + std::to_string(n) + " entry offsets");
      return;
    }
    for (std::int32_t i = 0; i < n && in.ok(); ++i) {
      b.offsets.push_back(in.i32() - b.keylen);
    }
    if (flag > 40) {
      const std::int32_t d = in.i32();
      if (in.ok() && (d < 0 || static_cast<std::size_t>(d) * 4 > in.remaining())) {
        in.fail("basket in the tree's record with " + std::to_string(d) + " displacements");
        return;
      }
      in.skip(static_cast<std::size_t>(d) * 4);
    }
  }
  if (flag == 1 || flag > 10) {
    if (version <= 1) {
      in.i32(); // ReadArray's count
    }
    in.skip(static_cast<std::size_t>(b.keylen));
    b.data = in.bytes(static_cast<std::size_t>(b.last - b.keylen));
  }
  if (in.ok() && b.nevbuf > 0 && !b.data.empty()) {
    out.push_back(std::move(b));
  }
}

void read_branch(layout_reader& r, const std::string& class_name, branch_layout& out);

// fBranches of a tree or branch: each entry a branch of any class, those not read kept with
// their reason.
void read_branch_array(layout_reader& r, std::vector<branch_layout>& out) {
  rbuffer& in = r.in;
  rframe frame;
  const std::int32_t n = read_tobjarray_head(in, frame, r.limits.max_branches);
  for (std::int32_t i = 0; i < n && in.ok(); ++i) {
    const rpointer p = read_pointer(in);
    if (!in.ok() || p.kind == rpointer::null) {
      continue;
    }
    if (p.kind != rpointer::object) {
      in.fail("branch " + std::to_string(i) + " is a reference, not a branch");
      break;
    }
    if (++r.branches_read > r.limits.max_branches) {
      in.fail("more than " + std::to_string(r.limits.max_branches) + " branches");
      break;
    }
    branch_layout b;
    read_branch(r, p.class_name, b);
    if (in.ok()) {
      in.seek(p.end);
    }
    out.push_back(std::move(b));
  }
  if (in.ok()) {
    check_frame_end(in, frame, "TObjArray");
  }
}

void read_leaf_array(layout_reader& r, branch_layout& b) {
  rbuffer& in = r.in;
  rframe frame;
  const std::int32_t n = read_tobjarray_head(in, frame, max_leaves);
  for (std::int32_t i = 0; i < n && in.ok(); ++i) {
    const std::size_t start = in.pos();
    const std::uint32_t word = in.u32();
    in.seek(start);
    const rpointer p = read_pointer(in);
    if (!in.ok() || p.kind == rpointer::null) {
      continue;
    }
    leaf_layout leaf;
    if (p.kind == rpointer::reference) {
      // a leaf read before, as some other branch's count
      const auto it = r.leaf_names.find(word & ~0x80000000U);
      leaf.name = it == r.leaf_names.end() ? "" : it->second;
      leaf.class_name = "";
    } else {
      read_leaf(r, p, start, leaf);
      if (in.ok()) {
        in.seek(p.end);
      }
    }
    b.leaves.push_back(std::move(leaf));
  }
  if (in.ok()) {
    check_frame_end(in, frame, "TObjArray");
  }
}

// fBaskets: null for every basket that went to the file; a TBasket for one the record holds.
void read_basket_array(layout_reader& r, branch_layout& b) {
  rbuffer& in = r.in;
  rframe frame;
  const std::int32_t n = read_tobjarray_head(in, frame, r.limits.max_baskets + 1);
  for (std::int32_t i = 0; i < n && in.ok(); ++i) {
    const rpointer p = read_pointer(in);
    if (!in.ok() || p.kind != rpointer::object) {
      continue;
    }
    if (p.class_name == "TBasket") {
      const std::size_t previous = in.limit(p.end);
      read_embedded_basket(in, i, b.embedded);
      in.restore_limit(previous);
    }
    if (in.ok()) {
      in.seek(p.end);
    }
  }
  if (in.ok() && frame.counted) {
    skip_frame(in, frame, "TObjArray");
  }
}

// TBranch: v13 | TNamed | TAttFill | fCompress fBasketSize fEntryOffsetLen fWriteBasket |
// fEntryNumber (8) | fIOFeatures | fOffset fMaxBaskets fSplitLevel | fEntries fFirstEntry
// fTotBytes fZipBytes (8 each) | fBranches | fLeaves | fBaskets | the three tables | fFileName.
// v12 and v11 lack fIOFeatures, v10 fFirstEntry too. v6 to v9 (ROOT 3 and 4, and Geant4's own
// writer): fEntryNumber of 4 bytes, fEntries fTotBytes fZipBytes as doubles, the basket
// entries of 4 bytes, no TAttFill before v8 and no fSplitLevel before v7.
void read_tbranch_fields(layout_reader& r, branch_layout& out) {
  rbuffer& in = r.in;
  const rframe frame = read_frame(in, "TBranch");
  out.version = frame.version;
  const std::int16_t v = frame.version;
  if (in.ok() && (v < 6 || v > 13)) {
    in.fail("TBranch version " + std::to_string(v) + " is not read (versions 6 to 13 are)");
    return;
  }
  std::uint32_t bits = 0;
  read_tnamed(in, out.name, out.title, bits);
  att_fill fill;
  if (v > 7) {
    read_att_fill(in, fill);
  }
  in.i32(); // fCompress
  out.basket_size = in.i32();
  out.entry_offset_len = in.i32();
  out.write_basket = in.i32();
  std::int32_t max_baskets = 0;
  if (v >= 10) {
    in.i64(); // fEntryNumber
    if (v >= 13) {
      read_tiofeatures(in);
    }
    in.i32(); // fOffset
    max_baskets = in.i32();
    out.split_level = in.i32();
    out.entries = in.i64();
    if (v >= 11) {
      in.i64(); // fFirstEntry
    }
    out.tot_bytes = in.i64();
    out.zip_bytes = in.i64();
  } else {
    in.i32(); // fEntryNumber
    in.i32(); // fOffset
    max_baskets = in.i32();
    if (v > 6) {
      out.split_level = in.i32();
    }
    out.entries = static_cast<std::int64_t>(in.f64());
    out.tot_bytes = static_cast<std::int64_t>(in.f64());
    out.zip_bytes = static_cast<std::int64_t>(in.f64());
  }
  if (in.ok() && (max_baskets < 0 || max_baskets > r.limits.max_baskets)) {
    in.fail("fMaxBaskets " + std::to_string(max_baskets) + " (at most " +
            std::to_string(r.limits.max_baskets) + " are read)");
    return;
  }
  read_branch_array(r, out.branches);
  read_leaf_array(r, out);
  read_basket_array(r, out);
  read_basket_table(in, out.basket_bytes, max_baskets, false, false);
  read_basket_table(in, out.basket_entry, max_baskets, v >= 10, false);
  read_basket_table(in, out.basket_seek, max_baskets, v >= 10, true);
  out.file_name = in.string();
  if (in.ok() && frame.counted) {
    skip_frame(in, frame, "TBranch");
  }
}

// TBranchElement v8 to v10: the TBranch, then fClassName fParentName fClonesName (TString) |
// fCheckSum | fClassVersion (4 bytes; 2 from v10) | fID fType fStreamerType fMaximum |
// fBranchCount fBranchCount2 (pointers). TBranchObject v1: the TBranch, then fClassName.
void read_branch(layout_reader& r, const std::string& class_name, branch_layout& out) {
  rbuffer& in = r.in;
  if (!in.enter("branch")) {
    return;
  }
  out.class_name = class_name;
  if (class_name == "TBranch") {
    read_tbranch_fields(r, out);
  } else if (class_name == "TBranchElement" || class_name == "TBranchObject") {
    const rframe frame = read_frame(in, class_name.c_str());
    const bool element = class_name == "TBranchElement";
    if (in.ok() && (element ? frame.version < 8 || frame.version > 10 : frame.version != 1)) {
      out.unread = class_name + " version " + std::to_string(frame.version) + " is not read";
      if (frame.counted) {
        skip_frame(in, frame, class_name.c_str());
      } else {
        in.fail(out.unread);
      }
      in.leave();
      return;
    }
    read_tbranch_fields(r, out);
    out.class_name = class_name; // the base's reading named it TBranch
    out.element_class = in.string();
    if (element) {
      in.string(); // fParentName
      in.string(); // fClonesName
      in.u32();    // fCheckSum
      if (frame.version >= 10) {
        in.i16();
      } else {
        in.i32();
      } // fClassVersion
      out.element_id = in.i32();
      out.element_type = in.i32();
      out.streamer_type = in.i32();
      in.i32(); // fMaximum
      for (int count = 0; count < 2; ++count) {
        const rpointer p = read_pointer(in);
        if (count == 0) {
          out.has_branch_count = p.kind != rpointer::null;
        }
        if (in.ok() && p.kind == rpointer::object) {
          in.seek(p.end); // a branch listed in its own place too
        }
      }
    }
    if (in.ok() && frame.counted) {
      skip_frame(in, frame, class_name.c_str());
    }
  } else {
    out.unread = "a branch of class " + shown(class_name.empty() ? "?" : class_name);
    const rframe frame = read_frame(in, "branch");
    if (in.ok() && frame.counted) {
      std::uint32_t bits = 0;
      std::string title;
      read_tnamed(in, out.name, title, bits);
      in.seek(frame.end);
    }
  }
  in.leave();
}

// The counters of a TTree by version, up to fBranches: 4 doubles and 7 ints in v5; from v16
// the 8-byte counters, their sets growing by version (uproot's models list each).
void read_tree_counters(rbuffer& in, std::int16_t v, tree_layout& out, const tree_limits& limits) {
  if (v == 5) {
    out.entries = static_cast<std::int64_t>(in.f64());
    out.tot_bytes = static_cast<std::int64_t>(in.f64());
    out.zip_bytes = static_cast<std::int64_t>(in.f64());
    in.f64();       // fSavedBytes
    in.skip(7 * 4); // fTimerInterval fScanField fUpdate fMaxEntryLoop fMaxVirtualSize
                    // fAutoSave fEstimate
    return;
  }
  out.entries = in.i64();
  out.tot_bytes = in.i64();
  out.zip_bytes = in.i64();
  in.i64(); // fSavedBytes
  if (v >= 18) {
    in.i64(); // fFlushedBytes
  }
  in.f64();       // fWeight
  in.skip(3 * 4); // fTimerInterval fScanField fUpdate
  if (v >= 17) {
    in.i32(); // fDefaultEntryOffsetLen
  }
  std::int32_t ranges = 0;
  if (v >= 19) {
    ranges = in.i32();
    if (in.ok() && (ranges < 0 || ranges > limits.max_baskets)) {
      in.fail("fNClusterRange " + std::to_string(ranges));
      return;
    }
  }
  in.skip(4 * 8); // fMaxEntries fMaxEntryLoop fMaxVirtualSize fAutoSave
  if (v >= 18) {
    in.i64(); // fAutoFlush
  }
  in.i64(); // fEstimate
  if (v >= 19) {
    for (int array = 0; array < 2; ++array) { // fClusterRangeEnd, fClusterSize
      if (in.u8() != 0) {
        in.skip(static_cast<std::size_t>(ranges) * 8);
      }
    }
  }
  if (v >= 20) {
    read_tiofeatures(in);
  }
}

} // namespace

bool is_tree_layout_class(const std::string& class_name) {
  return class_name == "TTree" || class_name == "TNtuple" || class_name == "TNtupleD";
}

void read_tree_layout(rbuffer& in, const std::string& class_name, tree_layout& out,
                      const tree_limits& limits) {
  if (!is_tree_layout_class(class_name)) {
    in.fail("class " + shown(class_name) + " is not a tree (TTree, TNtuple, TNtupleD)");
    return;
  }
  out = {};
  out.class_name = class_name;
  rframe outer;
  if (class_name != "TTree") {
    outer = read_frame(in, class_name.c_str());
  }
  const rframe frame = read_frame(in, "TTree");
  out.version = frame.version;
  const std::int16_t v = frame.version;
  if (in.ok() && v != 5 && (v < 16 || v > 20)) {
    in.fail("TTree version " + std::to_string(v) + " is not read (versions 5 and 16 to 20 are)");
    return;
  }
  if (in.ok() && !frame.counted) {
    in.fail("TTree without a byte count");
    return;
  }
  std::uint32_t bits = 0;
  read_tnamed(in, out.name, out.title, bits);
  att_line line;
  att_fill fill;
  att_marker marker;
  read_att_line(in, line);
  read_att_fill(in, fill);
  read_att_marker(in, marker);
  read_tree_counters(in, v, out, limits);
  layout_reader r{in, limits, {}, 0};
  read_branch_array(r, out.branches);
  // fLeaves and the rest repeat or extend what the branches say: skipped by the byte count
  if (in.ok()) {
    skip_frame(in, frame, "TTree");
  }
  if (in.ok() && outer.counted) {
    skip_frame(in, outer, class_name.c_str());
  }
}

} // namespace rootio
