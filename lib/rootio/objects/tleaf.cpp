// The leaf classes written and read.
#include "tleaf.h"

#include "tobject.h"

#include <cassert>
#include <string>

namespace rootio {

namespace {

// the signed kind of a class first: a reader finds it by the class and reads fIsUnsigned
const leaf_kind kinds[] = {{'I', tleafi_class, 4, "Int_t"},     {'L', tleafl_class, 8, "Long64_t"},
                           {'F', tleaff_class, 4, "Float_t"},   {'D', tleafd_class, 8, "Double_t"},
                           {'O', tleafo_class, 1, "Bool_t"},    {'B', tleafb_class, 1, "Char_t"},
                           {'b', tleafb_class, 1, "UChar_t"},   {'S', tleafs_class, 2, "Short_t"},
                           {'s', tleafs_class, 2, "UShort_t"},  {'i', tleafi_class, 4, "UInt_t"},
                           {'l', tleafl_class, 8, "ULong64_t"}, {'C', tleafc_class, 1, "Char_t"}};

// Signed and unsigned letters of one width share a case, since both take the same number of bytes
// in the file. The widths must stay in step with read_limit and with the sizes describe_tleafx
// declares.
void write_limit(wbuffer& out, char code, double v) {
  switch (code) {
  case 'B':
  case 'b':
    // Going through a 32-bit integer keeps the low byte of negative values too: -1 becomes 0xFF,
    // which read_limit turns back into -1 for 'B'.
    out.u8(static_cast<std::uint8_t>(static_cast<std::int32_t>(v)));
    break;
  case 'S':
  case 's':
    out.i16(static_cast<std::int16_t>(v));
    break;
  case 'I':
  case 'i':
  case 'C':
    out.i32(static_cast<std::int32_t>(v));
    break;
  case 'L':
  case 'l':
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

// Takes the letter of a row found by leaf_kind_of_class, so only signed letters have cases here.
// 'D' is what the default serves; an unsigned letter would also land there and consume eight bytes
// whatever its width.
double read_limit(rbuffer& in, char code) {
  switch (code) {
  case 'B':
    return static_cast<std::int8_t>(in.u8());
  case 'S':
    return in.i16();
  case 'C':
  case 'I':
    return in.i32();
  case 'L':
    // A double holds integers exactly up to 2^53; larger 64-bit limits are rounded.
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

// The match is case-sensitive ('b' and 'B' are different rows), and the pointer refers to the
// static table, so callers may keep it and never free it.
const leaf_kind* leaf_kind_of(char code) {
  for (const leaf_kind& k : kinds) {
    if (k.code == code) {
      return &k;
    }
  }
  return nullptr;
}

bool is_unsigned_code(char code) {
  return code == 'b' || code == 's' || code == 'i' || code == 'l';
}

// Floating-point, boolean and character-string letters (F, D, O, C) give false.
bool is_integer_code(char code) {
  return code != '\0' && std::string("BbSsIiLl").find(code) != std::string::npos;
}

// Returns the first row with that class name, so "TLeafI" gives the 'I' row and never the 'i' one.
// Reordering the table would change which letter read_limit receives.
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
void write_tleaf_base(wbuffer& out, const tleaf_model& leaf, std::uint32_t count_ref) {
  const auto base = out.begin_object(tleaf_class.version);
  write_tnamed(out, leaf.name, leaf.title, on_heap);
  out.i32(leaf.len);
  out.i32(leaf.len_type);
  out.i32(leaf.offset);
  out.boolean(leaf.is_range);
  out.boolean(leaf.is_unsigned);
  out.u32(count_ref); // fLeafCount: null, or a reference to a leaf written before
  out.end_object(base);
}

// The leaf must have its kind set: the class version and the width of both limits come from it,
// and the assert is gone in builds with NDEBUG. The limits follow the closed TLeaf frame but lie
// inside the outer one.
void write_tleaf(wbuffer& out, const tleaf_model& leaf, std::uint32_t count_ref) {
  assert(leaf.kind != nullptr);
  const auto frame = out.begin_object(leaf.kind->cls.version);
  write_tleaf_base(out, leaf, count_ref);
  write_limit(out, leaf.kind->code, leaf.minimum);
  write_limit(out, leaf.kind->code, leaf.maximum);
  out.end_object(frame);
}

void read_tleaf(rbuffer& in, const std::string& class_name, tleaf_model& out) {
  out.class_name = class_name;
  out.kind = leaf_kind_of_class(class_name);
  if (out.kind == nullptr) {
    return;
  }
  const rframe frame = read_frame(in, out.kind->cls.name);
  // The version is judged only while the buffer is good, so an earlier failure is not reported as
  // an unsupported version.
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
  // The object's bits are read to move past them and then dropped, as the model has no place for
  // them.
  read_tnamed(in, out.name, out.title, bits);
  out.len = in.i32();
  out.len_type = in.i32();
  out.offset = in.i32();
  out.is_range = in.boolean();
  // The kind chosen above is the signed row even for an unsigned leaf, so this flag alone tells a
  // UInt_t leaf from an Int_t one.
  out.is_unsigned = in.boolean();
  const rpointer count = read_pointer(in);
  out.has_count = count.kind != rpointer::null;
  // A count leaf stored in place is skipped whole, leaving the position at the end of the TLeaf
  // block; only its presence is kept.
  if (count.kind == rpointer::object) {
    in.seek(count.end);
  }
  check_frame_end(in, base, "TLeaf");
  out.minimum = read_limit(in, out.kind->code);
  out.maximum = read_limit(in, out.kind->code);
  check_frame_end(in, frame, out.kind->cls.name);
}

// The members are listed in the order write_tleaf_base writes them, and the two must change
// together.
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
  // The double preset is what 'D' keeps, as the switch has no case for it.
  limit l{t_double, "double"};
  switch (kind.code) {
  case 'B':
  case 'b':
    l = {1, "char"};
    break;
  case 'S':
  case 's':
    l = {t_short, "short"};
    break;
  case 'C':
  case 'I':
  case 'i':
    l = {t_int, "int"};
    break;
  case 'L':
  case 'l':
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
  const std::int32_t size = kind.code == 'C' ? 4 : kind.size; // TLeafC's limits are int
  return describe(
      kind.cls,
      {base(tleaf_class, "Leaf: description of a Branch data type"),
       basic("fMinimum", "Minimum value if leaf range is specified", l.type, size, l.name),
       basic("fMaximum", "Maximum value if leaf range is specified", l.type, size, l.name)});
}

} // namespace rootio
