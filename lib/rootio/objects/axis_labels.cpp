// An axis's bin labels (fLabels) written and read: a THashList of TObjString, each label's bin
// in its fUniqueID.
#include "axis_labels.h"

#include "classes.h"
#include "tlist.h"
#include "tobject.h"

namespace rootio {

// fLabels: a null pointer, or a THashList (streamed as TList, its version) of one TObjString per
// label, each through its pointer (byte count, class tag, version 1, TObject with the bin as
// fUniqueID, fString) followed by the list's empty option string.
void write_axis_labels(wbuffer& out, const std::vector<axis_label>& labels) {
  if (labels.empty()) {
    out.u32(0);
    return;
  }
  const auto pointer = out.begin_count();
  out.class_tag(thashlist_class.name);
  const auto list = out.begin_object(tlist_class.version);
  write_tobject(out, on_heap);
  out.string("");
  out.i32(static_cast<std::int32_t>(labels.size()));
  for (const axis_label& l : labels) {
    const auto entry = out.begin_count();
    out.class_tag(tobjstring_class.name);
    const auto str = out.begin_object(tobjstring_class.version);
    out.i16(tobject_class.version);
    out.u32(static_cast<std::uint32_t>(l.bin)); // fUniqueID
    out.u32(on_heap);
    out.string(l.text);
    out.end_object(str);
    out.end_count(entry);
    out.string(""); // the entry's option
  }
  out.end_object(list);
  out.end_count(pointer);
}

// fLabels as written by ROOT: the TObjStrings of the list, other entries skipped; the number of
// entries. Anything but a list is skipped by its byte count.
std::int32_t read_axis_labels(rbuffer& in, std::vector<axis_label>& labels) {
  const rpointer p = read_pointer(in);
  if (p.kind != rpointer::object) {
    return 0;
  }
  std::int32_t n = 1;
  if (is_list_class(p.class_name)) {
    const std::size_t previous = in.limit(p.end);
    const rframe f = read_frame(in, "THashList");
    if (f.version > 3) {
      read_tobject(in);
    }
    if (f.version > 1) {
      in.string();
    }
    n = in.i32();
    if (in.ok() && (n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4)) {
      in.fail("a list of " + std::to_string(n) + " labels cannot fit");
    }
    for (std::int32_t i = 0; in.ok() && i < n; ++i) {
      const rpointer e = read_pointer(in);
      if (e.kind == rpointer::object && e.class_name == tobjstring_class.name) {
        const std::size_t inner = in.limit(e.end);
        read_frame(in, "TObjString");
        std::uint32_t id = 0;
        read_tobject(in, &id);
        const std::string text = in.string();
        if (in.ok()) {
          labels.push_back({static_cast<std::int32_t>(id), text});
        }
        in.restore_limit(inner);
      }
      if (e.kind == rpointer::object) {
        in.seek(e.end);
      }
      if (f.version > 3) {
        in.string();
      }
    }
    in.restore_limit(previous);
  }
  if (in.ok() && in.pos() > p.end) {
    in.fail("fLabels goes past its byte count");
  }
  in.seek(p.end);
  return in.ok() ? n : 0;
}

void keep_inner_labels(std::vector<axis_label>& labels, std::int32_t nbins) {
  std::vector<axis_label> kept;
  for (const axis_label& l : labels) {
    bool taken = false;
    for (const axis_label& k : kept) {
      taken = taken || k.bin == l.bin;
    }
    if (l.bin >= 1 && l.bin <= nbins && !taken) {
      kept.push_back(l);
    }
  }
  labels = std::move(kept);
}

} // namespace rootio
