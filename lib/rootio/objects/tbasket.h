// TBasket: the record holding one branch's values for a run of entries. Its key header always
// has the 8-byte seeks (version 1004) and counts the basket's own 19 bytes in fKeylen; the
// values follow as the key's payload. No keys list names a basket: its branch does.
#pragma once

#include "buffer.h"

#include <cstdint>
#include <string>

namespace rootio {

constexpr std::int16_t basket_key_version = 1004;
constexpr std::int16_t basket_version = 3;      ///< ROOT 5.34 wrote 2, alike
constexpr std::int32_t basket_fields_size = 19; ///< version, four ints and a flag byte

/// The whole header of a basket record.
///   0..3 fNbytes | 4..5 1004 | 6..9 fObjlen | 10..13 fDatime | 14..15 fKeylen | 16..17 fCycle |
///   18..25 fSeekKey | 26..33 fSeekPdir | "TBasket" | branch name | tree name |
///   version | fBufferSize | fNevBufSize | fNevBuf | fLast | flag 0
struct tbasket_header {
  std::int32_t nbytes = 0; ///< fKeylen + the stored values
  std::int32_t objlen = 0; ///< the values before compression
  std::uint32_t datime = 0;
  std::int16_t cycle = 0;
  std::int64_t seek_key = 0;
  std::int64_t seek_pdir = 0;
  std::string branch; ///< the key's name
  std::string tree;   ///< the key's title
  std::int16_t version = basket_version;
  std::int32_t buffer_size = 0;
  std::int32_t nevbuf_size = 0; ///< bytes per entry
  std::int32_t nevbuf = 0;      ///< entries in the basket
  std::int32_t last = 0;        ///< fKeylen + fObjlen
  std::uint8_t flag = 0;

  /// fKeylen of this branch and tree name.
  std::int32_t keylen() const;
};

/// The header, fKeylen bytes; the stored values follow it.
void write_tbasket_header(wbuffer& out, const tbasket_header& h);
/// The basket fields after a key header of class TBasket (fKeylen - 19 bytes in); a version
/// other than 2 or 3 fails the buffer.
void read_tbasket_fields(rbuffer& in, tbasket_header& out);

} // namespace rootio
