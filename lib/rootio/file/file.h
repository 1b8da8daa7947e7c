// A ROOT file being written: the OS file, the header, where every record goes, and the order in
// which a write and a close put them on disk.
#pragma once

#include "directory.h"
#include "key.h"
#include "keyed_object.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rootio {

constexpr std::int32_t file_begin = 100;      ///< first record; the header fits before it
constexpr std::int64_t big_file = 2000000000; ///< beyond this, seeks need 64 bits
/// The ROOT release the files claim, 6.28/00: the last series that writes fBits as every release
/// from 5.34 on reads them back (objects.h), and its class versions and checksums are those of
/// classes.h, which the 6.2x releases and 6.32 write alike.
constexpr std::int32_t root_version = 62800;
constexpr std::size_t max_key_title = 32000; ///< longer titles are cut in the key, as in ROOT

/// A TDatime: (year-1995)<<26 | month<<22 | day<<17 | hour<<12 | minute<<6 | second.
std::uint32_t to_datime(const std::tm& t);
/// The local time now, as a TDatime.
std::uint32_t datime_now();
/// A new time-based (version 1) UUID with a random clock sequence and node.
uuid make_uuid_v1();

/// Where the time stamps and the file's UUID come from; tests pin them.
struct file_options {
  std::function<std::uint32_t()> clock = datime_now;
  std::function<uuid()> make_uuid = make_uuid_v1;
  /// Write a regular file (or a link, or a name not yet taken) as a new file beside it, which
  /// commit() renames over the name: until then the old file stays as it was. Other targets (a
  /// device, a FIFO) are written in place. Off: the file is made under its name at once.
  bool beside = false;
  /// The new file beside the name is an unnamed one (O_TMPFILE in the target's folder), linked
  /// under a name only by commit(), so that a process killed before it leaves nothing behind.
  /// Where the file system has no unnamed files, or with this off (for tests), it is a named
  /// file "NAME.tmp-PID-XXXXXX"; such files of writers that are gone are removed when the next
  /// file of that name is made.
  bool unnamed = true;
  /// Refuse a name already taken ("NEW"): the file is a zombie, and commit() never replaces a
  /// file that appeared under the name meanwhile.
  bool exclusive = false;
};

/// Removes the unfinished new files of every file written beside its name. Safe in a signal
/// handler: a program ended by a signal leaves no half-written file behind.
void remove_unfinished_files() noexcept;

/// Removes the named new files beside path ("NAME.tmp-PID-XXXXXX") whose writer has ended: only
/// regular files of exactly that pattern, empty or starting with the ROOT magic. Returns how
/// many went.
int remove_stale_files(const std::string& path);

/// The options TFile uses for the files it makes: the real clock and UUIDs unless a test pins
/// them.
file_options& default_file_options();

/// A file opened for writing. Construction writes the header and the directory record; write()
/// adds objects and leaves a complete file, close() completes it if nothing was written since. A
/// failure is kept (the first one only) and stops all further writing: the file then reports
/// zombie() (it could not be made) or write_error().
class file {
public:
  file(std::string path, std::string title, int compression, file_options opt = {});
  ~file();
  file(const file&) = delete;
  file& operator=(const file&) = delete;

  /// Writes each object as a new key (cycle 1, or the next one of its name), then the keys list,
  /// the directory, the class descriptions, the free segments and the header. Returns the bytes
  /// the objects' records take, 0 when nothing could be written.
  int write(const std::vector<keyed_object>& objects);
  /// Makes a subdirectory of directory parent (0 the top one, then the ids this returned): its
  /// record (class TDirectory) is written at once and listed in parent. Returns its id, or -1
  /// after a failure (kept as the file's error).
  int mkdir(int parent, const std::string& name, const std::string& title);
  /// Writes each object as a new key of a directory, without finishing the file. Overwrite:
  /// the highest cycle of the name is taken off and its record freed, so that the new key takes
  /// its place and cycle (ROOT's kOverwrite). Returns the bytes the records take, 0 on failure.
  int add(int dir, const std::vector<keyed_object>& objects, bool overwrite = false);
  /// The keys lists of the directories changed, the class descriptions, the free segments and
  /// the header: the file on disk is complete. False after a failure.
  bool finish();
  /// A directory by id; the top one for 0.
  const directory& dir(int id) const;
  /// Finishes the file if it has changed since the last write, and closes the OS file. A file
  /// written beside its name is then committed; one never written is discarded when it would
  /// replace something, so that a run that wrote nothing leaves an old file as it was.
  void close();
  /// Renames a new file written beside its name over the name; true when the file is under its
  /// name (also when written in place). A file with a write error is discarded instead.
  bool commit();
  /// Removes the new file written beside the name, if any; the old file stays.
  void discard();

  /// Writes a record that no keys list names (a tree's basket) at the first place nbytes fit:
  /// make(seek) gives its bytes for that place. Returns the seek, -1 after a failure. The file
  /// is unfinished until the next write or the close.
  std::int64_t write_unlisted(std::int32_t nbytes,
                              const std::function<std::vector<std::uint8_t>(std::int64_t)>& make);
  int compression() const { return _compression; }
  /// The time stamp for a record written now.
  std::uint32_t now() const { return _opt.clock(); }

  bool is_open() const { return _fd >= 0; }
  bool zombie() const { return _zombie; }
  bool write_error() const { return _write_error; }
  /// The first failure as one line, "" when there was none.
  const std::string& error() const { return _error; }
  const std::string& path() const { return _path; }
  const directory& top() const { return _dir; }
  std::int64_t end() const;

private:
  struct subdir {
    directory d;
    std::pair<std::int32_t, std::int32_t> keys{0, 0}; ///< seek, nbytes of its keys list
    bool changed = true;                              ///< its keys list needs saving
  };
  directory& dir_of(int id);
  bool open_target();
  bool open_unnamed();
  bool open_named();
  bool link_unnamed();
  void settle(bool never_written);
  void fail(const std::string& where, const std::string& what, bool system = true);
  bool put(const std::vector<std::uint8_t>& bytes, std::int64_t at);
  std::int32_t allocate(std::int32_t nbytes);
  void release(std::int32_t at, std::int32_t nbytes);
  bool put_record(record& r);
  void save_keys();
  void save_keys(directory& d, std::pair<std::int32_t, std::int32_t>& keys);
  void save_subdir_keys();
  void write_streamers();
  void write_free_segments();
  void write_header();
  void sync();

  std::string _path;
  int _compression;
  file_options _opt;
  directory _dir;
  int _fd = -1;
  std::string _new_path;  ///< the file written beside _path until commit(); "" when none
  bool _unnamed = false;  ///< the file written beside _path is unnamed (O_TMPFILE) until commit()
  bool _replaces = false; ///< something was under _path when the file was made
  bool _zombie = false;
  bool _write_error = false;
  std::string _error;
  bool _dirty = true;  ///< the last write left the file unfinished, or there was none
  bool _added = false; ///< an object or a directory was written
  std::vector<std::pair<std::int64_t, std::int64_t>> _free; ///< [first, last] byte ranges
  std::vector<std::string> _classes; ///< classes the objects written so far need described
  std::size_t _described = 0;        ///< how many of them the StreamerInfo record describes
  bool _has_streamers = false;
  bool _header_written = false;
  std::pair<std::int32_t, std::int32_t> _info{0, 0};  ///< seek, nbytes of the StreamerInfo
  std::pair<std::int32_t, std::int32_t> _keys{0, 0};  ///< of the keys list
  std::pair<std::int32_t, std::int32_t> _frees{0, 0}; ///< of the free segments
  std::vector<subdir> _subdirs;                       ///< id 1, 2, ... in the order made
};

} // namespace rootio
