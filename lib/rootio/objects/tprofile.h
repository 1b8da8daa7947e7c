// TProfile: a TH1D whose cells are sums of w*y, with the sums of weights per bin beside them;
// what it adds to TH1D written (v7), read at every version real files carry (4 to 7), and
// described.
#pragma once

#include "th1.h"

namespace rootio {

/// TProfile (v7) | TH1D (v3): TH1 block, TArrayD Σw·y | fBinEntries | fErrorMode | fYmin | fYmax
/// | fTsumwy | fTsumwy2 | fBinSumw2.
void write_tprofile(wbuffer& out, const histogram& p);
/// Decodes a TProfile at the buffer's position: v6 and v7 by hand, v4 and v5 (which end before
/// fBinSumw2) from the file's description when it has one and else by hand, others through the
/// file's StreamerInfo.
void read_tprofile_object(rbuffer& in, const hist_class& row, const streamer_list* infos,
                          histogram& out);

/// The error modes by option letter: "" 0, "s" 1, "i" 2, "g" 3 (any case).
std::int32_t profile_error_mode(const std::string& option);

class_desc describe_tprofile();

} // namespace rootio
