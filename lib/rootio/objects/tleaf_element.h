// TLeafElement: the leaf of a TBranchElement (a std::vector or std::string branch), written
// (version 1, as ROOT 6 writes it).
#pragma once

#include "buffer.h"
#include "streamer_info.h"
#include "tleaf.h"

namespace rootio {

/// The kind a TLeafElement's tleaf_model carries: class TLeafElement, no letter, no fixed size.
const leaf_kind& element_leaf_kind();
/// The leaf has the element kind.
bool is_element_leaf(const tleaf_model& leaf);

/// TLeafElement framed: the TLeaf block, then fID and fType, both -1 for the leaf of a top-level
/// std::vector or std::string branch.
void write_tleaf_element(wbuffer& out, const tleaf_model& leaf);

/// The StreamerInfo description of TLeafElement.
class_desc describe_tleaf_element();

} // namespace rootio
