// The StreamerInfo record, both directions: the descriptions of the classes a file holds as a
// data table and ROOT's TList of TStreamerInfo written from it, and the record read back into plain
// structs.
#pragma once

#include "buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

/// Which TStreamerElement subclass describes a member.
enum class element_kind {
  base,          ///< TStreamerBase
  basic,         ///< TStreamerBasicType
  string,        ///< TStreamerString
  object,        ///< TStreamerObject: TObject-derived member held by value
  object_any,    ///< TStreamerObjectAny: other class held by value
  object_ptr,    ///< TStreamerObjectPointer
  basic_pointer, ///< TStreamerBasicPointer: counted array of a basic type
};

/// One element of a class description.
struct element_desc {
  element_kind kind;
  const char* name;
  const char* title;     ///< the member's comment
  std::int32_t type;     ///< fType code
  std::int32_t size;     ///< bytes in memory
  const char* type_name; ///< "BASE" for a base class
  std::int32_t version;  ///< base: the base's class version; counted array: the counter's class
  std::uint32_t base_checksum;
  const char* count_name;  ///< counted array: the counter member
  const char* count_class; ///< counted array: the counter's class
};

/// One class: what its TStreamerInfo says.
struct class_desc {
  const char* name;
  std::int32_t version;
  std::uint32_t checksum;
  std::vector<element_desc> elements;
};

/// Every class this writer can describe.
const std::vector<class_desc>& class_table();
/// The entry for a class, or nullptr.
const class_desc* find_class(const std::string& name);

/// The StreamerInfo record's payload: a TList of one TStreamerInfo per named class.
void write_streamer_list(wbuffer& out, const std::vector<std::string>& classes);

/// One TStreamerElement.
struct element_info {
  std::string element_class; ///< TStreamerBase, TStreamerBasicType, TStreamerSTL, ...
  std::string name;          ///< member or base class name
  std::string title;         ///< the member's comment
  std::int32_t type = 0;     ///< fType code
  std::int32_t size = 0;
  std::int32_t array_length = 0;
  std::int32_t array_dim = 0;
  std::int32_t max_index[5] = {0, 0, 0, 0, 0};
  std::string type_name;          ///< "BASE" for a base class
  std::int32_t base_version = -1; ///< TStreamerBase: the base's class version
  std::int32_t count_version = 0; ///< TStreamerBasicPointer / TStreamerLoop
  std::string count_name;
  std::string count_class;
  std::uint32_t bits = 0;
  // Double32_t / Float16_t ranges, taken from the title "[xmin,xmax,nbits]"
  double xmin = 0.0;
  double xmax = 0.0;
  double factor = 0.0;
};

/// One TStreamerInfo: a class at one version.
struct class_info {
  std::string name;
  std::uint32_t checksum = 0;
  std::int32_t version = 0;
  std::vector<element_info> elements;
};

/// The StreamerInfo list of a file.
struct streamer_list {
  std::vector<class_info> classes;
  std::vector<std::string> others; ///< classes of other entries (listOfRules TList and so on)

  /// The description of a class at a version, or nullptr.
  const class_info* find(const std::string& name, std::int32_t version) const;
  /// The description whose checksum is this, or nullptr.
  const class_info* find_checksum(const std::string& name, std::uint32_t checksum) const;
  bool describes(const std::string& name) const;
};

/// Decodes the StreamerInfo payload (a TList at the buffer's position). Fails the buffer on
/// anything it cannot make sense of; depth bounds the nesting of objects.
void read_streamer_list(rbuffer& in, streamer_list& out);

} // namespace rootio
