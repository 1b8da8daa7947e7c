// The StreamerInfo record read back: TList, TStreamerInfo, TObjArray and the element classes.
#include "rstreamers.h"

namespace rootio {

// Name and version must both match exactly, and the first match wins. The result points into
// classes, so adding to or clearing that vector can leave it dangling.
const class_info* streamer_list::find(const std::string& name, std::int32_t version) const {
  for (const auto& c : classes) {
    if (c.name == name && c.version == version) {
      return &c;
    }
  }
  return nullptr;
}

// Ignores the version, so a layout is found by its checksum alone among the entries of that name.
const class_info* streamer_list::find_checksum(const std::string& name,
                                               std::uint32_t checksum) const {
  for (const auto& c : classes) {
    if (c.name == name && c.checksum == checksum) {
      return &c;
    }
  }
  return nullptr;
}

bool streamer_list::describes(const std::string& name) const {
  for (const auto& c : classes) {
    if (c.name == name) {
      return true;
    }
  }
  return false;
}

void read_streamer_list(rbuffer& in, streamer_list& out) {
  out = {};
  in.fail("reading the StreamerInfo record is not implemented yet");
}

} // namespace rootio
