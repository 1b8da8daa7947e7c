// TProfile2D and TProfile3D, read: a TH2D (TProfile2D) or a TH3D (TProfile3D) whose cells are
// sums of w*value, with the sums of weights per cell beside them. Decoded through the file's
// StreamerInfo (every file that holds one describes them); not written.
#pragma once

#include "th1.h"

#include <string>

namespace rootio {

/// TProfile2D, TProfile3D.
bool is_profile_nd_class(const std::string& class_name);

/// Decodes a TProfile2D or TProfile3D at the buffer's position into the reader's model: the TH1
/// block, the y (and z) sums of its TH2 or TH3 base, the cells, fBinEntries, fErrorMode, the
/// value sums and fBinSumw2; checked as every histogram is before its cells are indexed. Fails
/// the buffer without a description of the class's version.
void read_tprofile_nd_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                             histogram& out);

} // namespace rootio
