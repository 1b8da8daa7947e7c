// TBranchElement as ROOT writes it for a top-level std::vector of a basic type or a std::string
// (version 10 around a TBranch 13, one TLeafElement), and the StreamerInfo of the vector classes.
#pragma once

#include "buffer.h"
#include "streamer_info.h"
#include "tbranch.h"
#include "tleaf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

/// TBranchElement framed: the TBranch (its leaves and tables, as write_tbranch), then
/// fClassName, fParentName and fClonesName (""), fCheckSum, fClassVersion, fID -1, fType,
/// fStreamerType -1, fMaximum 0 and two null branch counts.
void write_tbranch_element(wbuffer& out, const tbranch_model& b,
                           std::vector<std::uint32_t>& leaf_refs);

/// The class of a std::vector of the values of a leaf kind ("vector<float>"), nullptr for C.
const root_class* vector_class_of(const leaf_kind& kind);
/// The StreamerInfo description of that vector class: one TStreamerSTL "This".
class_desc describe_vector_of(const leaf_kind& kind);

/// The StreamerInfo description of TBranchElement.
class_desc describe_tbranch_element();

} // namespace rootio
