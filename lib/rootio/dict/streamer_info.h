// The StreamerInfo record, both directions: the descriptions of the classes a file holds as a
// data table and ROOT's TList of TStreamerInfo written from it, and the record read back into plain
// structs.
#pragma once

#include "buffer.h"
#include "classes.h"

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
  stl,           ///< TStreamerSTL: an STL container; version holds fSTLtype, base_checksum fCtype
  // the members of the function classes
  object_any_ptr, ///< TStreamerObjectAnyPointer: pointer to a class not derived from TObject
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
                         ///< version; STL collection: fSTLtype (1 for a vector)
  std::uint32_t base_checksum; ///< base: its checksum; STL collection: fCtype, the fType code
                               ///< of the values
  const char* count_name;      ///< counted array: the counter member
  const char* count_class;     ///< counted array: the counter's class
};

/// One class: what its TStreamerInfo says.
struct class_desc {
  const char* name;
  std::int32_t version;
  std::uint32_t checksum;
  std::vector<element_desc> elements;
};

/// What the models describe their classes with: the fType codes and the element helpers, apart
/// so that their short names stay out of the library's namespace.
namespace desc {

// fType codes
constexpr std::int32_t t_base = 0;
constexpr std::int32_t t_short = 2;
constexpr std::int32_t t_int = 3;
constexpr std::int32_t t_float = 5;
constexpr std::int32_t t_counter = 6;
constexpr std::int32_t t_double = 8;
constexpr std::int32_t t_ushort = 12;
constexpr std::int32_t t_uint = 13;
constexpr std::int32_t t_bits = 15;
constexpr std::int32_t t_bool = 18;
constexpr std::int32_t t_double_ptr = 48;
constexpr std::int32_t t_object = 61;
constexpr std::int32_t t_any = 62;
constexpr std::int32_t t_objectp = 63;
constexpr std::int32_t t_objectP = 64;
constexpr std::int32_t t_tstring = 65;
constexpr std::int32_t t_tobject = 66;
constexpr std::int32_t t_tnamed = 67;

/// Elements of a description. A base's version and checksum come from its own entry in the
/// class table.
inline element_desc base(const root_class& b, const char* title, std::int32_t type = t_base) {
  return {element_kind::base, b.name, title, type, 0, "BASE", b.version, b.checksum, "", ""};
}
inline element_desc basic(const char* name, const char* title, std::int32_t type, std::int32_t size,
                          const char* type_name) {
  return {element_kind::basic, name, title, type, size, type_name, 0, 0, "", ""};
}
inline element_desc tstring(const char* name, const char* title) {
  return {element_kind::string, name, title, t_tstring, 24, "TString", 0, 0, "", ""};
}
inline element_desc member(element_kind kind, const char* name, const char* title,
                           std::int32_t type, std::int32_t size, const char* type_name) {
  return {kind, name, title, type, size, type_name, 0, 0, "", ""};
}

/// The one element of a std::vector of a basic type's own description: "This", of fType 500,
/// its fCtype the values' fType code; title "<Float_t> Used to call the proper TStreamerInfo
/// case" as ROOT writes it.
inline element_desc stl_this(const char* title, const char* type_name, std::int32_t ctype) {
  return {element_kind::stl,
          "This",
          title,
          500,
          0,
          type_name,
          1,
          static_cast<std::uint32_t>(ctype),
          "",
          ""};
}

/// An STL container member (TStreamerSTL, written with fType 500): stl_type 1 for a vector,
/// ctype the element's fType code (8 double, 61 an object such as std::string).
inline element_desc stl(const char* name, const char* title, const char* type_name,
                        std::int32_t stl_type, std::int32_t ctype) {
  return {element_kind::stl,
          name,
          title,
          500,
          24,
          type_name,
          stl_type,
          static_cast<std::uint32_t>(ctype),
          "",
          ""};
}

/// A class of the class table with its elements.
inline class_desc describe(const root_class& c, std::vector<element_desc> elements) {
  return {c.name, c.version, c.checksum, std::move(elements)};
}

constexpr const char* named_title = "The basis for a named object (name, title)";

} // namespace desc

/// The StreamerInfo record's payload: a TList of one TStreamerInfo per named class.
void write_streamer_record(wbuffer& out, const std::vector<const class_desc*>& classes);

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
