// The registry of the ROOT classes the library knows, one line a class: its place in the class
// table, its StreamerInfo description, how an object of it is read from a key, and what the
// structural check needs to know of it. The reader, the writer's StreamerInfo record and the
// check look classes up here by name. The histogram classes' lines come from their class table
// (hist_classes in th1.h).
#pragma once

#include "buffer.h"
#include "classes.h"
#include "hist_io.h"
#include "streamer_info.h"
#include "th1.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace rootio {

/// What a key can be read into: one model per family of classes. A new family (a graph, a
/// function, a tree read whole) is one more alternative here and its rows in class_models().
struct object_model {
  std::variant<std::monostate, histogram> model;
};

/// Decodes an object a key of this class holds, at the buffer's position (the payload's start),
/// into its model. infos may be nullptr (a file without StreamerInfo). Fails the buffer on
/// anything it cannot make sense of.
using read_object_fn = void (*)(rbuffer& in, const std::string& class_name,
                                const streamer_list* infos, object_model& out);

/// One class of the registry.
struct class_model {
  const root_class& cls;                ///< name, version and checksum, from the class table
  std::function<class_desc()> describe; ///< the StreamerInfo description of that version
  read_object_fn read;                  ///< nullptr for a class no key holds (bases and members)
  bool needs_description;               ///< readers decode it through the file's StreamerInfo
};

/// Every class, in the order their descriptions are listed.
const std::vector<class_model>& class_models();
/// The model of a class, or nullptr.
const class_model* find_model(const std::string& name);

/// The descriptions of every class (made once), and one of them by name, or nullptr.
const std::vector<class_desc>& class_table();
const class_desc* find_class(const std::string& name);

/// The StreamerInfo record's payload: a TList of one TStreamerInfo per named class, each a
/// class of the registry.
void write_streamer_list(wbuffer& out, const std::vector<std::string>& classes);

} // namespace rootio
