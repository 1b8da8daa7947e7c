// TBranchElement written, and the vector classes described.
#include "tbranch_element.h"

#include "classes.h"

#include <cassert>

namespace rootio {

// TBranchElement v10: TBranch | fClassName | fParentName | fClonesName | fCheckSum |
// fClassVersion | fID | fType | fStreamerType | fMaximum | fBranchCount | fBranchCount2
void write_tbranch_element(wbuffer& out, const tbranch_model& b,
                           std::vector<std::uint32_t>& leaf_refs) {
  // This frame is opened before the TBranch and closed after the last field, so its byte count
  // covers both. write_tbranch opens a frame of its own inside it.
  const auto frame = out.begin_object(tbranchelement_class.version);
  // Passing leaf_refs through records the leaf positions just as for a plain branch, so later
  // references to them work alike.
  write_tbranch(out, b, leaf_refs);
  out.string(b.element_class);
  out.string(""); // fParentName
  out.string(""); // fClonesName
  // The checksum and the version below belong to the class named in element_class. Nothing here
  // derives or compares them, so the caller has to set all three together.
  out.u32(b.element_checksum);
  out.i16(b.element_class_version);
  out.i32(-1); // fID: the branch is the whole object
  out.i32(b.element_type);
  out.i32(-1); // fStreamerType
  out.i32(0);  // fMaximum
  out.u32(0);  // fBranchCount
  out.u32(0);  // fBranchCount2
  out.end_object(frame);
}

namespace {

// Ties a leaf kind's code to its vector class. The class is held by reference, so it must outlive
// the table.
struct vector_row {
  char code;
  const root_class& cls;
  const char* title;
  std::int32_t ctype; ///< the values' fType code
};

const vector_row vector_rows[] = {
    {'B', vector_char_class, "<Char_t> Used to call the proper TStreamerInfo case", 1},
    {'b', vector_uchar_class, "<UChar_t> Used to call the proper TStreamerInfo case", 11},
    {'S', vector_short_class, "<Short_t> Used to call the proper TStreamerInfo case", 2},
    {'s', vector_ushort_class, "<UShort_t> Used to call the proper TStreamerInfo case", 12},
    {'I', vector_int_class, "<Int_t> Used to call the proper TStreamerInfo case", 3},
    {'i', vector_uint_class, "<UInt_t> Used to call the proper TStreamerInfo case", 13},
    {'L', vector_long64_class, "<Long64_t> Used to call the proper TStreamerInfo case", 16},
    {'l', vector_ulong64_class, "<ULong64_t> Used to call the proper TStreamerInfo case", 17},
    {'F', vector_float_class, "<Float_t> Used to call the proper TStreamerInfo case", 5},
    {'D', vector_double_class, "<Double_t> Used to call the proper TStreamerInfo case", 8},
    {'O', vector_bool_class, "<Bool_t> Used to call the proper TStreamerInfo case", 18}};

const vector_row* vector_row_of(char code) {
  for (const vector_row& r : vector_rows) {
    if (r.code == code) {
      return &r;
    }
  }
  // A code without a row, such as C, ends here, and vector_class_of passes the null on to its
  // caller.
  return nullptr;
}

} // namespace

const root_class* vector_class_of(const leaf_kind& kind) {
  const vector_row* r = vector_row_of(kind.code);
  // Points at the shared class object itself, not at a copy or the row; the caller does not own
  // it.
  return r == nullptr ? nullptr : &r->cls;
}

class_desc describe_vector_of(const leaf_kind& kind) {
  const vector_row* r = vector_row_of(kind.code);
  // The kind must have a row. The assert disappears when NDEBUG is defined, so callers need to
  // rule out a null from vector_class_of first.
  assert(r != nullptr);
  // For code F this gives the vector_float_class description, with one element carrying that
  // class's name and value type 5.
  return desc::describe(r->cls, {desc::stl_this(r->title, r->cls.name, r->ctype)});
}

class_desc describe_tbranch_element() {
  using namespace desc;
  using k = element_kind;
  // The TBranch comes first as a base, then the members in the order write_tbranch_element emits
  // them; keep the two in step.
  return describe(
      tbranchelement_class,
      {base(tbranch_class, "Branch descriptor"),
       tstring("fClassName", "Class name of referenced object"),
       tstring("fParentName", "Name of parent class"),
       tstring("fClonesName", "Name of class in TClonesArray (if any)"),
       basic("fCheckSum", "CheckSum of class", t_uint, 4, "unsigned int"),
       basic("fClassVersion", "Version number of class", t_short, 2, "short"),
       basic("fID", "element serial number in fInfo", t_int, 4, "int"),
       basic("fType", "branch type", t_int, 4, "int"),
       basic("fStreamerType", "branch streamer type", t_int, 4, "int"),
       basic("fMaximum", "Maximum entries for a TClonesArray or variable array", t_int, 4, "int"),
       member(k::object_ptr, "fBranchCount", "pointer to primary branchcount branch", t_objectP, 8,
              "TBranchElement*"),
       member(k::object_ptr, "fBranchCount2", "pointer to secondary branchcount branch", t_objectP,
              8, "TBranchElement*")});
}

} // namespace rootio
