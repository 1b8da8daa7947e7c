// The reader's records and objects: a key's record read whole, its payload decompressed under
// guards (the sizes checked before anything is allocated, each block's ratio against what its
// algorithm can give, a framed object's head checked on the first block), the StreamerInfo
// record, and histograms decoded into the model.
#include "reader.h"
#include "reader_parts.h"
#include "registry.h"
#include "tprofile2d.h"

#include <algorithm>

namespace rootio {

using reading::check_key;
using reading::shown_path;

bool reader::read_record(const key_info& k, std::vector<std::uint8_t>& out,
                         std::string& error) const {
  const std::string bad = check_key(k, _header.begin, _size);
  if (!bad.empty()) {
    error = where(k) + " " + bad;
    return false;
  }
  if (!read_at(k.seek_key, static_cast<std::size_t>(k.nbytes), out)) {
    error = where(k) + ": cannot read its record";
    return false;
  }
  return true;
}

namespace {

// MiB with one decimal, for messages about sizes.
std::string mib(std::size_t n) {
  const std::size_t tenths = (n * 10 + (std::size_t{1} << 19)) >> 20;
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") +
         " MiB";
}

// The most bytes one byte of a block can decompress to, by the block's algorithm: deflate
// codes 258 bytes in two bits at best (1032); an LZ4 length byte adds 255; a zstd block of at
// most 128 KiB takes at least 4 bytes (an RLE block); LZMA needs about 0.3 bits for a repeated
// match of 273 bytes (some 7000). 0 when the tag is none of these.
std::uint64_t max_ratio(const std::string& tag) {
  if (tag == "ZL" || tag == "CS") {
    return 1032;
  }
  if (tag == "L4") {
    return 256;
  }
  if (tag == "ZS") {
    return 32768;
  }
  if (tag == "XZ") {
    return 16384;
  }
  return 0;
}

// The payload at keylen starts as every object a key holds does, by ROOT's rule for a version
// head: a byte count (its flag bit set, the class-reference bit clear) that takes it to its end,
// or, when the flag bit is clear, a class version alone (1 or more), as ROOT 4's writers and
// Geant4's leave the outermost objects.
bool counts_object(const std::vector<std::uint8_t>& b, std::size_t keylen, std::size_t objlen) {
  if (b.size() < keylen + 4 || objlen < 6) {
    return false;
  }
  const std::uint32_t w = std::uint32_t{b[keylen]} << 24 | std::uint32_t{b[keylen + 1]} << 16 |
                          std::uint32_t{b[keylen + 2]} << 8 | b[keylen + 3];
  if ((w & byte_count_mask) == 0) {
    return (w >> 16) >= 1 && (w & 0x80000000U) == 0;
  }
  return (w & 0x80000000U) == 0 && (w & ~byte_count_mask) == objlen - 4;
}

// A message about the blocks after the first few, numbered as in the whole payload.
std::string renumbered(const std::string& why, std::size_t before) {
  const std::string head = "compression block ";
  std::size_t end = head.size();
  while (end < why.size() && why[end] >= '0' && why[end] <= '9') {
    ++end;
  }
  if (why.rfind(head, 0) != 0 || end == head.size() || end - head.size() > 9) {
    return why;
  }
  return head + std::to_string(std::stoul(why.substr(head.size(), end - head.size())) + before) +
         why.substr(end);
}

std::string uncounted(std::size_t objlen) {
  return "the object starts with neither a byte count of its stated size (fObjlen " +
         std::to_string(objlen) +
         ") nor a class version: its size is false, or the record is "
         "damaged";
}

} // namespace

bool reader::read_object(const key_info& k, object_data& out, std::string& error,
                         bool framed) const {
  out = {};
  const std::string bad = check_key(k, _header.begin, _size);
  if (!bad.empty()) {
    error = where(k) + " " + bad;
    return false;
  }
  // the sizes are checked before anything is read or allocated
  const auto keylen = static_cast<std::size_t>(k.keylen);
  const auto stored = static_cast<std::size_t>(k.nbytes) - keylen;
  const auto objlen = static_cast<std::size_t>(k.objlen);
  if (objlen < stored) {
    error = where(k) + ": fObjlen " + std::to_string(objlen) + " is smaller than the " +
            std::to_string(stored) + " bytes stored";
    return false;
  }
  if (objlen > _limits.max_object) {
    error = where(k) + ": the object states " + mib(objlen) + " (" + std::to_string(objlen) +
            " bytes), more than the " + mib(_limits.max_object) + " one object may take; " +
            _limits.raise_object_cap;
    return false;
  }
  if (objlen == stored) {
    // stored raw: the record is the object's buffer, read in place
    if (!read_record(k, out.buffer, error)) {
      return false;
    }
  } else {
    std::vector<std::uint8_t> rec;
    if (!read_record(k, rec, error)) {
      return false;
    }
    // What the blocks say they hold must be what blocks of their size can give, before the
    // output is allocated; the output then takes exactly the stated size.
    std::vector<compression_block> blocks;
    std::string why;
    if (!list_blocks(rec.data() + keylen, stored, objlen, blocks, why)) {
      error = where(k) + ": " + why;
      return false;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const compression_block& bl = blocks[i];
      const std::uint64_t ratio = max_ratio(bl.tag);
      if (ratio != 0 && std::uint64_t{bl.plain} > ratio * bl.compressed) {
        error = where(k) + ": compression block " + std::to_string(i + 1) + " (\"" + shown(bl.tag) +
                "\") of " + std::to_string(bl.compressed) + " bytes says it holds " +
                std::to_string(bl.plain) + ", more than its algorithm can give (" +
                std::to_string(ratio) + " to 1 at most): the object's stated size is false";
        return false;
      }
    }
    out.buffer.reserve(keylen + objlen);
    out.buffer.assign(rec.begin(), rec.begin() + static_cast<std::ptrdiff_t>(keylen));
    // a framed object's first block alone, its count checked, then the rest
    const std::uint8_t* payload = rec.data() + keylen;
    const std::size_t first = framed ? block_header_size + blocks[0].compressed : stored;
    bool good =
        decompress_payload(payload, first, framed ? blocks[0].plain : objlen, out.buffer, why);
    if (good && framed && !counts_object(out.buffer, keylen, objlen)) {
      error = where(k) + ": " + uncounted(objlen);
      out.buffer = {};
      return false;
    }
    if (good && first < stored) {
      good = decompress_payload(payload + first, stored - first, objlen - blocks[0].plain,
                                out.buffer, why);
      why = renumbered(why, 1);
    }
    if (!good) {
      error = where(k) + ": " + why;
      out.buffer = {};
      return false;
    }
    out.blocks = std::move(blocks);
  }
  if (framed && objlen == stored && !counts_object(out.buffer, keylen, objlen)) {
    error = where(k) + ": " + uncounted(objlen);
    out.buffer = {};
    return false;
  }
  out.payload_begin = keylen;
  rbuffer in(out.buffer);
  read_key_header(in, out.record_key);
  if (!in.ok()) {
    error = where(k) + ": its record header: " + in.error();
    out = {};
    return false;
  }
  return true;
}

bool reader::read_streamer_key(key_info& out, std::string& error) const {
  out = {};
  if (_header.seek_info == 0) {
    return true;
  }
  if (_header.seek_info < 0 || _header.seek_info >= _size) {
    error = shown_path(_path) + ": the StreamerInfo record is said to be at byte " +
            std::to_string(_header.seek_info) + ", outside the file of " + std::to_string(_size) +
            " bytes";
    return false;
  }
  std::vector<std::uint8_t> b;
  const auto n = static_cast<std::size_t>(std::max<std::int64_t>(
      0, std::min<std::int64_t>(_header.nbytes_info,
                                std::min<std::int64_t>(_size - _header.seek_info, 4096))));
  if (!read_at(_header.seek_info, n, b)) {
    error = shown_path(_path) + ": cannot read the StreamerInfo record at byte " +
            std::to_string(_header.seek_info);
    return false;
  }
  rbuffer in(b, static_cast<std::size_t>(_header.seek_info));
  read_key_header(in, out);
  std::string bad = in.ok() ? check_key(out, _header.begin, _size) : in.error();
  if (bad.empty() && out.seek_key != _header.seek_info) {
    bad = "says it is at byte " + std::to_string(out.seek_key);
  }
  if (!bad.empty()) {
    error = shown_path(_path) + ": the StreamerInfo record at byte " +
            std::to_string(_header.seek_info) + " " + bad;
    return false;
  }
  return true;
}

bool reader::read_streamers(streamer_list& out, std::string& error) const {
  if (!_streamers_read) {
    _streamers_read = true;
    key_info k;
    object_data data;
    if (read_streamer_key(k, _streamers_error) && k.nbytes != 0 &&
        read_object(k, data, _streamers_error)) {
      rbuffer in(data.buffer);
      in.set_unit(data.blocks.empty() ? " of the record" : " of the record once decompressed");
      in.seek(data.payload_begin);
      read_streamer_list(in, _streamers);
      if (in.ok() && in.pos() != in.end()) {
        in.fail("the list ends before its record");
      }
      if (!in.ok()) {
        _streamers_error = shown_path(_path) + ": the StreamerInfo record: " + in.error();
        _streamers = {};
      }
    }
  }
  out = _streamers;
  error = _streamers_error;
  return _streamers_error.empty();
}

bool reader::decode(const key_info& k, std::string& error, array_taker* taker,
                    const std::function<void(rbuffer&, const streamer_list*)>& read) const {
  object_data data;
  if (!read_object(k, data, error, true)) {
    return false;
  }
  // The file's class descriptions are needed only for class versions without a hand-written
  // layout; a broken StreamerInfo record does not stop the others.
  streamer_list infos;
  std::string ignored;
  const bool have_infos = has_streamer_info() && read_streamers(infos, ignored);
  rbuffer in(data.buffer);
  in.set_unit(data.blocks.empty() ? " of the record" : " of the record once decompressed");
  in.seek(data.payload_begin);
  in.set_array_taker(taker);
  read(in, have_infos ? &infos : nullptr);
  if (in.ok() && in.pos() != in.end()) {
    in.fail(std::to_string(in.end() - in.pos()) + " bytes follow the object");
  }
  if (!in.ok()) {
    error = where(k) + ": " + in.error();
    return false;
  }
  return true;
}

bool reader::read_model(const key_info& k, object_model& out, std::string& error,
                        array_taker* taker) const {
  out = {};
  const class_model* model = find_model(k.class_name);
  if (model == nullptr || model->read == nullptr) {
    error = where(k) + ": not a class this reader decodes";
    return false;
  }
  return decode(k, error, taker, [&](rbuffer& in, const streamer_list* infos) {
    model->read(in, k.class_name, infos, out);
  });
}

bool reader::read_histogram(const key_info& k, histogram& out, std::string& error,
                            array_taker* taker) const {
  out = {};
  if (is_profile_nd_class(k.class_name)) {
    return decode(k, error, taker, [&](rbuffer& in, const streamer_list* infos) {
      read_tprofile_nd_object(in, k.class_name, infos, out);
    });
  }
  if (find_hist_class(k.class_name) == nullptr) {
    error = where(k) + ": not a histogram this reader knows";
    return false;
  }
  // into out itself, as read_model would into its histogram: a taker may look at what is read
  // before the arrays (diff compares the second histogram's axes with the first's)
  return decode(k, error, taker, [&](rbuffer& in, const streamer_list* infos) {
    read_histogram_object(in, k.class_name, infos, out);
  });
}

} // namespace rootio
