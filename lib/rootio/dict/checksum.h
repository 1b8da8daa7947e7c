// The checksum of a class: TClass::GetCheckSum's recipe over its members, computed here once for
// the descriptions the writer holds and for those a file carries.
#pragma once

#include "streamer_info.h"

#include <cstdint>
#include <string>

namespace rootio {

/// A C++ basic type name and the fType and fSize a member of that type has.
struct basic_type {
  const char* name;
  std::int32_t type;
  std::int32_t size;
};
/// The entry of a type name, or nullptr when it is not a basic type.
const basic_type* find_basic_type(const std::string& name);

/// h = 3h + c over the class name, each base's name and checksum, each member's name, type name
/// and the text in its comment's [..] (an enum member first adds 1), and the members ROOT counts
/// although it does not stream them.
std::uint32_t class_checksum(const class_info& c);
/// The same for a description of the class table.
std::uint32_t class_checksum(const class_desc& c);

} // namespace rootio
