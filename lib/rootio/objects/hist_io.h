// Every histogram class of the table written, read and described by its row: the 1-D classes
// (th1.h), the 2-D ones (th2.h) and TProfile (tprofile.h), one entry point each.
#pragma once

#include "keyed_object.h"
#include "th1.h"

#include <string>

namespace rootio {

/// Any histogram: framed in its class's version, the TH1 block (TH2 block, TH1D base), cells,
/// and the profile's part.
void write_histogram(wbuffer& out, const histogram& h);
/// A histogram as a file stores it, under its name and title.
keyed_object histogram_object(histogram h);

/// Decodes a histogram of the key class at the buffer's position (the start of the key's
/// payload), by its row: infos may be nullptr (a file without StreamerInfo); it is needed only
/// for class versions the reader has no hand-written layout for. Fails the buffer on any
/// inconsistency, and before anyone indexes the cells.
void read_histogram_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                           histogram& out);

/// The StreamerInfo description of a class of the table.
class_desc describe_histogram(const hist_class& row);

} // namespace rootio
