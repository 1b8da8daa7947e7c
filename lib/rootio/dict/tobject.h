// TObject and TNamed, the bases every stored object and every StreamerInfo entry starts with:
// their fBits as ROOT writes them, and their bytes written and read.
#pragma once

#include "buffer.h"
#include "streamer_info.h"

#include <cstdint>
#include <string>

namespace rootio {

// TObject::fBits as ROOT up to 6.28 writes them, as they are in memory: kNotDeleted on every
// object, and kIsOnHeap on those made with new. ROOT before 6.30 reads them back unchanged, so an
// object stored without kNotDeleted would look already deleted to it; ROOT 6.30 and later, uproot
// and JSROOT read either form.
constexpr std::uint32_t bit_is_on_heap = 0x01000000;
constexpr std::uint32_t bit_not_deleted = 0x02000000;
constexpr std::uint32_t on_stack = bit_not_deleted;                 ///< a live object on the stack
constexpr std::uint32_t on_heap = bit_is_on_heap | bit_not_deleted; ///< a live object made by new
constexpr std::uint32_t bit_must_cleanup = 0x00000008; ///< object registered in a directory
constexpr std::uint32_t bit_use_rwlock = 0x00010000;   ///< a histogram's function list
constexpr std::uint32_t bit_is_compiled = 0x00010000;  ///< a TStreamerInfo

/// TObject: version 1 (no byte count), fUniqueID 0, fBits.
void write_tobject(wbuffer& out, std::uint32_t bits);
/// TObject: version (a byte count in front is accepted), fUniqueID, fBits, and the pid index that
/// follows when fBits has kIsReferenced (0x10). Returns fBits.
std::uint32_t read_tobject(rbuffer& in, std::uint32_t* unique_id = nullptr);

/// TNamed: framed TObject, fName, fTitle.
void write_tnamed(wbuffer& out, const std::string& name, const std::string& title,
                  std::uint32_t bits);
void read_tnamed(rbuffer& in, std::string& name, std::string& title, std::uint32_t& bits);

/// The StreamerInfo descriptions of TObject, TNamed and TString.
class_desc describe_tobject();
class_desc describe_tnamed();
class_desc describe_tstring();

} // namespace rootio
