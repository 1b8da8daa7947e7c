// TObjArray, the array of object pointers a tree holds its branches and leaves in: its head
// written and read, the entries left to the caller.
#pragma once

#include "buffer.h"
#include "streamer_info.h"

#include <cstdint>

namespace rootio {

/// Count and version 3, TObject, fName "", the number of entries and fLowerBound 0; the entries'
/// pointers follow, then end_object closes the frame.
wbuffer::frame begin_tobjarray(wbuffer& out, std::uint32_t bits, std::int32_t entries);

/// The head of a TObjArray (versions 2 and 3, and older ones without fName): the number of
/// entries that follow, -1 after a failure. frame is where the array ends.
std::int32_t read_tobjarray_head(rbuffer& in, rframe& frame, std::int32_t max_entries);

/// The StreamerInfo description of TObjArray.
class_desc describe_tobjarray();

} // namespace rootio
