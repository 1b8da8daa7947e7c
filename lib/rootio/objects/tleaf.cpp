// The leaf classes written and read.
#include "tleaf.h"

#include "tobject.h"

#include <cassert>

namespace rootio {

namespace {

// Both lookups search this table and return pointers into it, which stay valid for the whole run
// and are not to be freed. A new kind also needs a case in write_limit(), read_limit() and
// describe_tleafx(), where an unlisted letter is treated as a double.
const leaf_kind kinds[] = {{'I', tleafi_class, 4, "Int_t"},
                           {'L', tleafl_class, 8, "Long64_t"},
                           {'F', tleaff_class, 4, "Float_t"},
                           {'D', tleafd_class, 8, "Double_t"},
                           {'O', tleafo_class, 1, "Bool_t"}};

// The model holds limits as doubles, but the file holds them in the leaf's own type, so the letter
// decides how many bytes go out.
void write_limit(wbuffer& out, char code, double v) {
  switch (code) {
  case 'I':
    out.i32(static_cast<std::int32_t>(v));
    break;
  case 'L':
    // The signed step comes first because converting a negative double straight to unsigned is
    // undefined; this way -1 is written as eight 0xFF bytes.
    out.u64(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    break;
  case 'F':
    out.f32(static_cast<float>(v));
    break;
  case 'O':
    out.boolean(v != 0.0);
    break;
  default:
    out.f64(v);
  }
}

double read_limit(rbuffer& in, char code) {
  switch (code) {
  case 'I':
    return in.i32();
  case 'L':
    // A double holds integers exactly only up to 2^53, so larger limits may be rounded.
    return static_cast<double>(in.i64());
  case 'F':
    return static_cast<double>(in.f32());
  case 'O':
    return in.boolean() ? 1.0 : 0.0;
  default:
    return in.f64();
  }
}

} // namespace

const leaf_kind* leaf_kind_of(char code) {
  for (const leaf_kind& k : kinds) {
    if (k.code == code) {
      return &k;
    }
  }
  return nullptr;
}

const leaf_kind* leaf_kind_of_class(const std::string& class_name) {
  for (const leaf_kind& k : kinds) {
    if (class_name == k.cls.name) {
      return &k;
    }
  }
  return nullptr;
}

// TLeafX: count, version 1 | TLeaf: count, version 2 | TNamed | fLen | fLenType | fOffset |
// fIsRange | fIsUnsigned | fLeafCount (null) | fMinimum | fMaximum
void write_tleaf(wbuffer& out, const tleaf_model& leaf) {
  assert(leaf.kind != nullptr);
  // Two frames are nested: the inner one ends after fLeafCount, and the limits belong to the outer
  // one.
  const auto frame = out.begin_object(leaf.kind->cls.version);
  const auto base = out.begin_object(tleaf_class.version);
  write_tnamed(out, leaf.name, leaf.title, on_heap);
  out.i32(leaf.len);
  out.i32(leaf.len_type);
  out.i32(leaf.offset);
  out.boolean(leaf.is_range);
  out.boolean(leaf.is_unsigned);
  // A zero word is a null pointer, which read_tleaf() takes as a leaf without a counter.
  out.u32(0); // fLeafCount
  out.end_object(base);
  write_limit(out, leaf.kind->code, leaf.minimum);
  write_limit(out, leaf.kind->code, leaf.maximum);
  out.end_object(frame);
}

void read_tleaf(rbuffer& in, const std::string& class_name, tleaf_model& out) {
  out.class_name = class_name;
  out.kind = leaf_kind_of_class(class_name);
  // Nothing has been read from the buffer yet, so the caller can still skip the whole leaf.
  if (out.kind == nullptr) {
    return;
  }
  const rframe frame = read_frame(in, out.kind->cls.name);
  // Testing ok() first keeps an earlier read error from being reported as a wrong version.
  if (in.ok() && frame.version != 1) {
    in.fail(std::string(out.kind->cls.name) + " version " + std::to_string(frame.version) +
            " is not read");
    return;
  }
  const rframe base = read_frame(in, "TLeaf");
  if (in.ok() && base.version != 2) {
    in.fail("TLeaf version " + std::to_string(base.version) + " is not read");
    return;
  }
  std::uint32_t bits = 0;
  // The bits are read to move past them and then dropped.
  read_tnamed(in, out.name, out.title, bits);
  out.len = in.i32();
  out.len_type = in.i32();
  out.offset = in.i32();
  out.is_range = in.boolean();
  out.is_unsigned = in.boolean();
  const rpointer count = read_pointer(in);
  out.has_count = count.kind != rpointer::null;
  // Only a counter leaf stored in place has a body to step over; its contents are not decoded,
  // just its presence noted.
  if (count.kind == rpointer::object) {
    in.seek(count.end);
  }
  check_frame_end(in, base, "TLeaf");
  // Both limits have the width of the kind, so a TLeafI reads 8 bytes here and a TLeafD 16. A
  // wrong kind would make the frame check below fail.
  out.minimum = read_limit(in, out.kind->code);
  out.maximum = read_limit(in, out.kind->code);
  check_frame_end(in, frame, out.kind->cls.name);
}

class_desc describe_tleaf() {
  using namespace desc;
  return describe(
      tleaf_class,
      {base(tnamed_class, named_title, t_tnamed),
       basic("fLen", "Number of fixed length elements in the leaf's data.", t_int, 4, "int"),
       basic("fLenType", "Number of bytes for this data type", t_int, 4, "int"),
       basic("fOffset", "Offset in ClonesArray object (if one)", t_int, 4, "int"),
       basic("fIsRange",
             "(=kTRUE if leaf has a range, kFALSE otherwise).  This is equivalent to being a "
             "'leafcount'.  For a TLeafElement the range information is actually store in the "
             "TBranchElement.",
             t_bool, 1, "bool"),
       basic("fIsUnsigned", "(=kTRUE if unsigned, kFALSE otherwise)", t_bool, 1, "bool"),
       member(element_kind::object_ptr, "fLeafCount",
              "Pointer to Leaf count if variable length (we do not own the counter)", t_objectP, 8,
              "TLeaf*")});
}

class_desc describe_tleafx(const leaf_kind& kind) {
  using namespace desc;
  struct limit {
    std::int32_t type;
    const char* name;
  };
  // Starts as a double, which serves 'D' through the default case. The type chosen must match what
  // write_limit() writes for the same letter.
  limit l{t_double, "double"};
  switch (kind.code) {
  case 'I':
    l = {t_int, "int"};
    break;
  case 'L':
    l = {16, "Long64_t"};
    break;
  case 'F':
    l = {t_float, "float"};
    break;
  case 'O':
    l = {t_bool, "bool"};
    break;
  default:
    break;
  }
  return describe(
      kind.cls,
      {base(tleaf_class, "Leaf: description of a Branch data type"),
       basic("fMinimum", "Minimum value if leaf range is specified", l.type, kind.size, l.name),
       basic("fMaximum", "Maximum value if leaf range is specified", l.type, kind.size, l.name)});
}

} // namespace rootio
