// TList and THashList written and read.
#include "tlist.h"

#include "classes.h"
#include "tobject.h"

namespace rootio {

// Writes a list without entries, reads lists back entry by entry, and describes the list classes.
// read_tlist runs read_tlist_entries with a callback that does nothing, so counting and visiting
// share one decoder.
void write_empty_tlist(wbuffer& out, std::uint32_t bits) {
  // framed, TObject, fName "", number of entries 0
  const auto frame = out.begin_object(tlist_class.version);
  write_tobject(out, bits);
  out.string("");
  out.i32(0);
  out.end_object(frame);
}

std::int32_t read_tlist_entries(rbuffer& in, const std::function<void(const rpointer&)>& object) {
  const rframe f = read_frame(in, "TList");
  if (f.version > 3) {
    read_tobject(in);
  }
  if (f.version > 1) {
    in.string();
  }
  const std::int32_t n = in.i32();
  // An entry takes at least the 4 bytes of its pointer, so 40 remaining bytes can hold 10 entries
  // at most. Checking this first keeps a corrupt count from driving the loop.
  if (in.ok() && (n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4)) {
    in.fail("a list of " + std::to_string(n) + " entries cannot fit");
  }
  for (std::int32_t i = 0; in.ok() && i < n; ++i) {
    const rpointer p = read_pointer(in);
    // An entry that is no object gets no callback, yet it still counts in n and its option string
    // is still consumed.
    if (p.kind == rpointer::object) {
      object(p);
      // The callback may read the object wholly, partly or not at all; the option string is found
      // from p.end regardless.
      in.seek(p.end);
    }
    if (f.version > 3) {
      in.string();
    }
  }
  check_frame_end(in, f, "TList");
  return n;
}

std::int32_t read_tlist(rbuffer& in) {
  if (!in.enter("TList")) {
    in.leave();
    return 0;
  }
  const std::int32_t n = read_tlist_entries(in, [](const rpointer&) {});
  in.leave();
  // A failed read gives 0 here, whereas read_tlist_entries returns the count it read even then.
  return in.ok() ? n : 0;
}

bool is_list_class(const std::string& name) {
  return name == "TList" || name == "THashList" || name == "TSortedList";
}

class_desc describe_thashlist() {
  using namespace desc;
  return describe(thashlist_class, {base(tlist_class, "Doubly linked list")});
}

class_desc describe_tlist() {
  using namespace desc;
  return describe(tlist_class, {base(tseqcollection_class, "Sequenceable collection ABC")});
}

class_desc describe_tseqcollection() {
  using namespace desc;
  return describe(tseqcollection_class,
                  {base(tcollection_class, "Collection abstract base class")});
}

class_desc describe_tcollection() {
  using namespace desc;
  return describe(tcollection_class,
                  {base(tobject_class, "Basic ROOT object", t_tobject),
                   tstring("fName", "name of the collection"),
                   basic("fSize", "number of elements in collection", t_int, 4, "int")});
}

} // namespace rootio
