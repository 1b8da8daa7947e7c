// TLeafElement written.
#include "tleaf_element.h"

#include "classes.h"

#include <cstring>

namespace rootio {

// Supplies the one shared kind that marks a leaf as a TLeafElement, tests leaves for it, and
// writes and describes such a leaf.
const leaf_kind& element_leaf_kind() {
  static const leaf_kind kind{'\0', tleafelement_class, 0, ""};
  return kind;
}

bool is_element_leaf(const tleaf_model& leaf) {
  // Class names are compared, not addresses, so a copy of the kind matches too; a leaf without a
  // kind counts as not an element leaf.
  return leaf.kind != nullptr && std::strcmp(leaf.kind->cls.name, tleafelement_class.name) == 0;
}

// TLeafElement v1: TLeaf | fID | fType
void write_tleaf_element(wbuffer& out, const tleaf_model& leaf) {
  const auto frame = out.begin_object(tleafelement_class.version);
  write_tleaf_base(out, leaf);
  out.i32(-1); // fID
  out.i32(-1); // fType
  out.end_object(frame);
}

class_desc describe_tleaf_element() {
  using namespace desc;
  return describe(tleafelement_class,
                  {base(tleaf_class, "Leaf: description of a Branch data type"),
                   basic("fID", "element serial number in fInfo", t_int, 4, "int"),
                   basic("fType", "leaf type", t_int, 4, "int")});
}

} // namespace rootio
