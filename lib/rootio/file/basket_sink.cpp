// The baskets of a tree written into its file.
#include "basket_sink.h"

#include "compress.h"

namespace rootio {

// Compresses a basket first, since fNbytes needs the stored size before the write is asked for;
// the seek arrives only in the callback, so the header is serialized there. A negative position
// returns false.
basket_sink basket_sink_into(file& f, std::int64_t seek_pdir) {
  return [&f, seek_pdir](tbasket_header& h, const std::vector<std::uint8_t>& data) {
    const std::vector<std::uint8_t> stored = compress_payload(data, f.compression());
    h.datime = f.now();
    h.seek_pdir = seek_pdir;
    h.nbytes = h.keylen() + static_cast<std::int32_t>(stored.size());
    const std::int64_t at = f.write_unlisted(h.nbytes, [&](std::int64_t seek) {
      h.seek_key = seek;
      wbuffer out;
      write_tbasket_header(out, h);
      out.bytes(stored);
      return out.take();
    });
    return at >= 0;
  };
}

} // namespace rootio
