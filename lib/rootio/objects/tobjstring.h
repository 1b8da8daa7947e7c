// TObjString: a TObject holding one TString. The library keeps a canvas's layout in one (the
// text of its JSON record), written and read here.
#pragma once

#include "buffer.h"
#include "keyed_object.h"
#include "streamer_info.h"

#include <string>

namespace rootio {

/// TObjString v1: framed, TObject, fString.
void write_tobjstring(wbuffer& out, const std::string& text);
/// The text of a TObjString at the buffer's position; fails the buffer on anything else.
std::string read_tobjstring(rbuffer& in);
/// A TObjString stored under a key of this name.
keyed_object tobjstring_object(const std::string& name, std::string text);

class_desc describe_tobjstring();

} // namespace rootio
