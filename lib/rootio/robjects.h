// Decoding the ROOT classes a histogram file holds, next to their writers in objects.h: one
// read function per class, each knowing the class versions ROOT 5.34 to 6.3x write, with the
// file's own StreamerInfo as the authority for any other version.
#pragma once

#include "histogram.h"
#include "rbuffer.h"
#include "rstreamers.h"

#include <cstdint>
#include <string>

namespace rootio {

/// TObject: version (a byte count in front is accepted), fUniqueID, fBits, and the pid index that
/// follows when fBits has kIsReferenced (0x10). Returns fBits.
std::uint32_t read_tobject(rbuffer& in, std::uint32_t* unique_id = nullptr);
/// TNamed: framed TObject, fName, fTitle.
void read_tnamed(rbuffer& in, std::string& name, std::string& title, std::uint32_t& bits);

/// TH1C, TH1S, TH1I, TH1F, TH1D: the 1-D histogram classes the reader decodes.
bool is_th1_class(const std::string& class_name);

/// Decodes a histogram of the given key class at the buffer's position (the start of the key's
/// payload). infos may be nullptr (a file without StreamerInfo); it is needed only for class
/// versions the reader has no hand-written layout for. Fails the buffer on any inconsistency.
void read_th1_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out);

} // namespace rootio
