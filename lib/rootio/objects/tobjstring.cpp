// TObjString: written, read and described.
#include "tobjstring.h"

#include "classes.h"
#include "tobject.h"

namespace rootio {

// Writes a string as a TObjString, reads it back, and wraps it as a keyed object whose writing is
// deferred to a callback.
void write_tobjstring(wbuffer& out, const std::string& text) {
  const auto frame = out.begin_object(tobjstring_class.version);
  write_tobject(out, on_heap);
  out.string(text);
  out.end_object(frame);
}

std::string read_tobjstring(rbuffer& in) {
  const rframe f = read_frame(in, "TObjString");
  if (!in.ok()) {
    return {};
  }
  if (f.version != tobjstring_class.version) {
    in.fail("TObjString version " + std::to_string(f.version) + " (this reader knows 1)");
    return {};
  }
  read_tobject(in);
  std::string text = in.string(std::size_t{1} << 24);
  check_frame_end(in, f, "TObjString");
  // The text comes back even if the frame check just failed, so the caller has to ask in.ok()
  // before using it.
  return text;
}

keyed_object tobjstring_object(const std::string& name, std::string text) {
  keyed_object k;
  k.class_name = tobjstring_class.name;
  k.name = name;
  k.title = "Collectable string class";
  // The callback owns the text, so it can run after the caller's string is gone, and more than
  // once.
  k.write = [text = std::move(text)](wbuffer& out) { write_tobjstring(out, text); };
  k.classes = {tobjstring_class.name, tobject_class.name};
  return k;
}

class_desc describe_tobjstring() {
  using namespace desc;
  return describe(tobjstring_class, {base(tobject_class, "Basic ROOT object", t_tobject),
                                     tstring("fString", "wrapped TString")});
}

} // namespace rootio
