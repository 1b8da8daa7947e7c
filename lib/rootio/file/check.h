// The structural check of a ROOT file: header, every record between fBEGIN and fEND, the keys
// lists, the seeks and byte counts that tie them together, the compression frames, the free
// segments and the StreamerInfo record, which must describe every class the objects use.
#pragma once

#include <string>
#include <vector>

namespace rootio {

struct read_limits;

struct check_report {
  /// false when the file could not be read at all (missing, a folder, no permission); problems
  /// then holds the one message
  bool readable = true;
  std::vector<std::string> problems; ///< what readers would refuse or get wrong
  std::vector<std::string> warnings; ///< departures from ROOT's habits that readers accept
};

/// Checks the file at path. A consistent file has no problems.
check_report check_file(const std::string& path);
/// The same, reading with other bounds (a larger object cap).
check_report check_file(const std::string& path, const read_limits& limits);

} // namespace rootio
