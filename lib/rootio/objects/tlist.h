// TList and THashList (with their bases TSeqCollection and TCollection): the lists a histogram
// carries, written empty and read with their entries skipped by their byte counts.
#pragma once

#include "buffer.h"
#include "streamer_info.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rootio {

/// A TList without entries.
void write_empty_tlist(wbuffer& out, std::uint32_t bits);
/// TList, THashList: byte count + version, TObject (v > 3), fName (v > 1), the number of
/// entries, then each entry's pointer and (v > 3) its option string. Entries are skipped by
/// their byte counts; returns how many there are.
std::int32_t read_tlist(rbuffer& in);
/// The same frame, read in place: `object` is called at each entry that is an object, with the
/// buffer at its start; the buffer is then set past it. The number of entries.
std::int32_t read_tlist_entries(rbuffer& in, const std::function<void(const rpointer&)>& object);
/// TList, THashList and TSortedList, which stream alike.
bool is_list_class(const std::string& name);

/// The StreamerInfo descriptions of THashList, TList and their bases.
class_desc describe_thashlist();
class_desc describe_tlist();
class_desc describe_tseqcollection();
class_desc describe_tcollection();

} // namespace rootio
