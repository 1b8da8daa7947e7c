// The structural check's own parts, shared by its files: the checker, which walks a file's
// records (check_records.cpp), its directories and keys lists (check_directories.cpp) and what
// the objects need described and hold (check_contents.cpp); check.cpp runs it.
#pragma once

#include "free_segments.h"
#include "reader.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rootio {
struct check_report; // check.h
} // namespace rootio

namespace rootio::checking {

constexpr std::int64_t start_big_file = 2000000000; ///< seeks beyond this need 64 bits
constexpr std::uint32_t max_zip_block = 0xFFFFFF;   ///< the largest block 3-byte sizes allow
constexpr std::uint32_t is_referenced = 0x10;       ///< TObject::kIsReferenced
constexpr std::size_t key_header_read = 65536;      ///< enough for any key header

/// Classes the readers decode without a StreamerInfo entry; ROOT still writes one for most.
extern const std::set<std::string> built_in;
/// Classes with custom streamers that ROOT never describes.
bool never_described(const std::string& name);
std::string hex(std::uint32_t v);
/// A name from the file in quotes, with bytes that do not print as \xNN and long ones cut.
std::string quoted(const std::string& s);

class checker {
public:
  checker(const reader& file, check_report& rep) : _file(file), _hdr(file.header()), _rep(rep) {}

  void run();

private:
  void problem(const std::string& s);
  void warn(const std::string& s);
  std::size_t header_size() const { return _hdr.large ? 75 : 63; }

  // -- the header ------------------------------------------------------------------------
  void check_header();

  // -- records ---------------------------------------------------------------------------
  bool read_key_at(std::int64_t pos, key_info& k, std::string& error) const;
  // The record of k, its payload decompressed; false (and a problem) when that fails.
  bool payload(const key_info& k, object_data& obj);
  // A reader's message without the file's name in front: the report is about this file.
  std::string own(const std::string& error) const;
  void read_free_list();
  void walk();
  void check_record(std::int64_t pos, key_info& k, std::int64_t end);

  // -- directories and the records the header points at -----------------------------------
  void check_top_directory();
  const key_info* expect_record(std::int64_t seek, std::int64_t nbytes, const std::string& what,
                                const std::string& class_name, const std::string* name, bool raw,
                                std::int64_t pdir);
  void check_pointers();
  // A directory's keys list, its entries against the records, then its subdirectories.
  void check_directory(const directory_listing& dir, const std::string& path, std::int64_t seek_dir,
                       const std::string* record_name);
  // The keys list record holds the key count and the listed headers, nothing more.
  void check_keys_record(const key_info& k, const directory_listing& dir, const std::string& label);

  // -- the free segments -----------------------------------------------------------------
  void check_free_list();

  // -- the StreamerInfo record -------------------------------------------------------------
  void check_streamers();
  // Every class an object is made of, its bases and the objects it holds, should be described
  // (not the classes it points to: a null pointer writes nothing). Missing bases and missing
  // histogram classes are problems, since readers decode those through the StreamerInfo.
  void check_coverage(const std::string& name, std::int32_t version, const std::string& needed_by,
                      bool base, std::set<std::string>& done);

  // -- the objects the keys lists name -----------------------------------------------------
  void check_objects();

  // -- trees: their baskets, found through their branches ---------------------------------
  void check_trees();

  const reader& _file;
  const file_header& _hdr;
  check_report& _rep;
  bool _have_free = false;
  std::vector<free_segment> _segments;
  std::map<std::int64_t, std::int64_t> _declared; ///< free segments before fEND: first, last
  std::map<std::int64_t, key_info> _keys;         ///< the records found by the walk
  std::map<std::int64_t, std::string> _special;   ///< records the header or a directory names
  std::set<std::int64_t> _listed;                 ///< records a keys list names
  std::vector<const key_info*> _objects;          ///< listed keys that are not directories
  streamer_list _infos;
  bool _infos_read = false;
};

} // namespace rootio::checking
