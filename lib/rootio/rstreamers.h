// Reading the StreamerInfo record: the TList of TStreamerInfo that describes every class a file
// holds, read back into plain structs.
#pragma once

#include "rbuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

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
