// Descriptions of the classes a histogram file holds (the StreamerInfo record), kept as a data
// table, and the writer that turns them into ROOT's TList of TStreamerInfo.
#pragma once

#include "wbuffer.h"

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

} // namespace rootio
