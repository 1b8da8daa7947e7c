// TH2: what the 2-D classes (TH2C/S/I/F/D) add to TH1, fScalefactor and the y sums, written and
// read at every version real files carry (TH2 3 to 5), and described.
#pragma once

#include "th1.h"

namespace rootio {

/// TH2C/S/I/F/D: the TH2 block (the TH1 block and the y sums), then the cells as the TArray base,
/// framed in the class's version.
void write_th2x(wbuffer& out, const histogram& h);
/// Decodes a 2-D histogram of the row's class at the buffer's position: v3 and v4 over TH2 v3 to
/// v5, others through the file's StreamerInfo.
void read_th2_object(rbuffer& in, const hist_class& row, const streamer_list* infos,
                     histogram& out);
class_desc describe_th2();

} // namespace rootio
