// A ROOT file opened for reading: the header, the directory tree with every key, the objects'
// bytes (decompressed), the histograms and the StreamerInfo record. Any file written by ROOT 4
// on, by Geant4's writer, by uproot or by this library. Keys are read as ROOT and uproot read them,
// each header from its own record. A file whose header or top directory lies is refused with one
// message naming it and the place; a bad key, object or subdirectory spoils only itself, and what
// could not be listed is named in skipped(). Only regular files are opened. The public header of
// reading; beside it, a program includes what it uses of the rest: the histogram model a key is
// read into (th1.h), the tree reader (ttree_reader.h) and the structural check (check.h).
#pragma once

#include "buffer.h"
#include "compress.h"
#include "directory.h"
#include "key.h"
#include "streamer_info.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rootio {

struct histogram;    // th1.h
struct object_model; // registry.h

/// Bounds for what a file may make the reader do.
struct read_limits {
  std::size_t max_object = std::size_t{256} << 20; ///< largest uncompressed payload read
  /// How the refusal of a larger object says to raise max_object (a program names its option).
  std::string raise_object_cap = "a larger read_limits::max_object reads it";
  std::size_t max_keys_record = std::size_t{64} << 20; ///< largest keys list read
  int max_directory_depth = 64;
  int max_directories = 10000; ///< subdirectories listed in one file, all levels together
};

/// The file header.
///   small: 0..3 "root" | 4..7 fVersion | 8..11 fBEGIN | 12..15 fEND | 16..19 fSeekFree |
///   20..23 fNbytesFree | 24..27 nfree | 28..31 fNbytesName | 32 fUnits | 33..36 fCompress |
///   37..40 fSeekInfo | 41..44 fNbytesInfo | 45..62 UUID
///   large (fVersion >= 1000000): fEND, fSeekFree and fSeekInfo take 8 bytes; fields end at 75
struct file_header {
  std::int32_t version = 0; ///< as stored, 1000000 added in the large layout
  bool large = false;
  std::int32_t begin = 0;
  std::int64_t end = 0;
  std::int64_t seek_free = 0;
  std::int32_t nbytes_free = 0;
  std::int32_t nfree = 0;
  std::int32_t nbytes_name = 0;
  std::uint8_t units = 0;
  std::int32_t compress = 0;
  std::int64_t seek_info = 0;
  std::int32_t nbytes_info = 0;
  std::int16_t uuid_version = 0;
  std::array<std::uint8_t, 16> uuid{};

  /// The ROOT release that wrote the file: 10000 * major + 100 * minor + patch.
  std::int32_t release() const { return version % 1000000; }
};

/// The histogram classes read_histogram decodes: those of the registry with a reader of their
/// own, and TProfile2D and TProfile3D (read through the file's description).
bool is_histogram_class(const std::string& class_name);
/// Their names, ", " between them.
std::string histogram_class_list();

/// TDirectory or TDirectoryFile: ROOT reads the two names as one class.
bool is_directory_class(const std::string& class_name);

/// A key header as read from a keys list or from in front of a record (the layout of
/// key_fields), with the version and length it states.
struct key_info : key_fields {
  std::int16_t version = 0;
  std::int16_t keylen = 0;
  std::size_t parsed_length = 0; ///< bytes the header took; equals keylen in sound files

  /// Stored compressed: fObjlen > fNbytes - fKeylen.
  bool compressed() const { return std::int64_t{objlen} > std::int64_t{nbytes} - keylen; }
  /// A subdirectory key (class TDirectory or TDirectoryFile).
  bool is_directory() const;
};

/// A TDatime as year, month, day, hour, minute, second.
struct datime_fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
datime_fields split_datime(std::uint32_t d);

/// A directory, its fields as read (the layout of directory_fields), and the keys it lists.
struct directory_listing : directory_fields {
  std::string path;         ///< "" for the top directory, "a" and "a/b" below it
  key_info key;             ///< the directory's own key (the top one: the record at fBEGIN)
  std::int16_t version = 0; ///< of the fields
  key_info keys_key;        ///< header of the keys list record (when seek_keys != 0)
  /// The keys as listed, each header taken from its own record at fSeekKey, as ROOT and uproot
  /// take it; a listed key whose record cannot be read is left out (and named in skipped()).
  std::vector<key_info> keys;
  /// The keys list's own copies of the headers, every one that could be parsed, in order: what
  /// the structural check compares with the records.
  std::vector<key_info> entries;
  /// One per subdirectory key, in the order of the keys; key_index points into keys.
  std::vector<directory_listing> subdirs;
  std::size_t key_index = 0;
  /// Why this subdirectory could not be listed ("<file>: directory 'a/b': <what>"), "" when it
  /// was. Its keys and subdirectories are then empty.
  std::string error;

  /// The key of a name: the highest cycle when cycle is 0, else exactly that cycle.
  const key_info* find(const std::string& name, int cycle = 0) const;
  const directory_listing* subdir(const std::string& name) const;
};

/// An object's bytes as ROOT decodes them: the record's key header followed by the payload,
/// decompressed. Buffer positions (class tags, references) are indices into buffer.
struct object_data {
  key_info record_key; ///< the header found at fSeekKey
  std::vector<std::uint8_t> buffer;
  std::size_t payload_begin = 0;         ///< fKeylen: where the payload starts in buffer
  std::vector<compression_block> blocks; ///< empty when the payload is stored raw
};

/// One reader serves one thread at a time (the StreamerInfo record is read when first needed).
class reader {
public:
  /// Opens a file from disk. Check ok(); error() then says what is wrong.
  explicit reader(const std::string& path, read_limits limits = {});
  /// Opens bytes held in memory; name stands for the file in messages.
  reader(std::string name, std::vector<std::uint8_t> bytes, read_limits limits = {});
  ~reader();
  reader(const reader&) = delete;
  reader& operator=(const reader&) = delete;

  /// The file could be opened: header and top directory read (subdirectories may still carry
  /// their own error).
  bool ok() const { return _error.empty(); }
  /// "<file>: <what is wrong> [at byte N]"; "<file>: not a ROOT file" for anything that does not
  /// start with the magic.
  const std::string& error() const { return _error; }
  /// Oddities that do not stop reading ("fEND is 120 bytes before the end of the file").
  const std::vector<std::string>& warnings() const { return _warnings; }
  /// The parts of the file that could not be listed, one line each, "<file>: <place>: <what>":
  /// listed keys whose records cannot be read, subdirectories that cannot be listed (their
  /// error), the rest of a keys list that ends early. Empty for a sound file.
  const std::vector<std::string>& skipped() const { return _skipped; }
  const std::string& path() const { return _path; }
  std::int64_t size() const { return _size; }
  const file_header& header() const { return _header; }
  const directory_listing& top() const { return _top; }
  const read_limits& limits() const { return _limits; }

  /// A key by path: "name", "dir/name", with ";cycle" for one cycle (else the highest).
  const key_info* find(const std::string& path) const;

  /// The record of a key: its header at fSeekKey and the payload, decompressed. Errors name the
  /// file, the key and the place.
  /// framed: the payload is one object that starts with its byte count (a histogram's is), so
  /// that count must say fObjlen: checked on the first block, before the others are decompressed.
  bool read_object(const key_info& k, object_data& out, std::string& error,
                   bool framed = false) const;
  /// The record's bytes as stored (header and payload, compressed or not).
  bool read_record(const key_info& k, std::vector<std::uint8_t>& out, std::string& error) const;
  /// A key decoded into the model of its class, as the registry reads it. A taker, when given,
  /// is offered the arrays as they are read (array_taker).
  bool read_model(const key_info& k, object_model& out, std::string& error,
                  array_taker* taker = nullptr) const;
  /// A histogram key decoded into the histogram model: a class of the histogram class table
  /// (through read_model), or TProfile2D and TProfile3D (read only).
  bool read_histogram(const key_info& k, histogram& out, std::string& error,
                      array_taker* taker = nullptr) const;
  /// The StreamerInfo record (read once, then kept). A file without one gives an empty list and
  /// true; has_streamer_info() tells the two apart.
  bool read_streamers(streamer_list& out, std::string& error) const;
  bool has_streamer_info() const { return _header.seek_info != 0; }
  /// The StreamerInfo record's key, as found at fSeekInfo (nbytes 0 when absent).
  bool read_streamer_key(key_info& out, std::string& error) const;

  /// Reads n bytes at a position of the file; false when they are not all there.
  bool read_at(std::int64_t at, std::size_t n, std::vector<std::uint8_t>& out) const;

private:
  friend struct directory_walk;
  void open();
  void list_directories(const std::string& cut);
  void fail(const std::string& what);
  std::string where(const key_info& k) const;
  /// The payload of k decoded by read at its start, the file's descriptions given when it has
  /// them; the bytes must end with the object.
  bool decode(const key_info& k, std::string& error, array_taker* taker,
              const std::function<void(rbuffer&, const streamer_list*)>& read) const;

  std::string _path;
  read_limits _limits;
  int _fd = -1;
  std::vector<std::uint8_t> _memory;
  bool _in_memory = false;
  std::int64_t _size = 0;
  std::string _error;
  std::vector<std::string> _warnings;
  std::vector<std::string> _skipped;
  file_header _header;
  directory_listing _top;
  mutable bool _streamers_read = false;
  mutable streamer_list _streamers;
  mutable std::string _streamers_error;
};

/// Parses one key header at the buffer's position.
void read_key_header(rbuffer& in, key_info& out);

} // namespace rootio
