// What a key stores: an object's class, name and title, the writer of its bytes, and the classes
// the file's StreamerInfo record must describe so that a reader can decode them.
#pragma once

#include "buffer.h"

#include <functional>
#include <string>
#include <vector>

namespace rootio {

struct keyed_object {
  std::string class_name;
  std::string name;
  std::string title;
  std::function<void(wbuffer&)> write; ///< appends the object's bytes, from its first byte count
  std::vector<std::string> classes;    ///< to describe, each listed once per file, in this order
};

} // namespace rootio
