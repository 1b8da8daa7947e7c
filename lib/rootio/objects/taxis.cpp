// TAxis written and read, and the edges and centres of its bins as ROOT computes them.
#include "taxis.h"

#include "classes.h"
#include "tarray.h"
#include "tlist.h"

namespace rootio {

namespace {

// fLabels: a null pointer, or a THashList (streamed as TList, its version) of one TObjString per
// label, each through its pointer (byte count, class tag, version 1, TObject with the bin as
// fUniqueID, fString) followed by the list's empty option string.
void write_labels(wbuffer& out, const std::vector<axis_label>& labels) {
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
std::int32_t read_labels(rbuffer& in, std::vector<axis_label>& labels) {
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

} // namespace

void write_taxis(wbuffer& out, const axis_layout& a) {
  const auto frame = out.begin_object(taxis_class.version);
  write_tnamed(out, a.name, a.title, a.bits);
  write_att_axis(out, a.att);
  out.i32(a.nbins);
  out.f64(a.xmin);
  out.f64(a.xmax);
  write_array(out, a.edges);   // fXbins: empty for equal-width bins
  out.i32(a.first);            // fFirst
  out.i32(a.last);             // fLast
  out.u16(a.bits2);            // fBits2
  out.boolean(a.time_display); // fTimeDisplay
  out.string("");              // fTimeFormat
  write_labels(out, a.labels);
  out.u32(0); // fModLabs: null pointer
  out.end_object(frame);
}

double axis_model::low_edge(std::int32_t bin) const {
  if (variable() && bin >= 1 && bin <= nbins + 1) {
    return edges[static_cast<std::size_t>(bin - 1)];
  }
  return xmin + (xmax - xmin) * static_cast<double>(bin - 1) / static_cast<double>(nbins);
}

double axis_model::center(std::int32_t bin) const {
  if (variable() && bin >= 1 && bin <= nbins) {
    return 0.5 * (edges[static_cast<std::size_t>(bin - 1)] + edges[static_cast<std::size_t>(bin)]);
  }
  const double width = (xmax - xmin) / static_cast<double>(nbins);
  return xmin + (static_cast<double>(bin) - 0.5) * width;
}

void axis_from(const values& v, axis_model& a) {
  a.name = text(v, "fName");
  a.title = text(v, "fTitle");
  a.bits = static_cast<std::uint32_t>(number(v, "fBits"));
  a.nbins = int_of(number(v, "fNbins", 1.0));
  a.xmin = number(v, "fXmin");
  a.xmax = number(v, "fXmax", 1.0);
  const auto xb = v.find("fXbins");
  if (xb != v.end()) {
    a.edges = xb->second.array;
  }
  a.first = int_of(number(v, "fFirst"));
  a.last = int_of(number(v, "fLast"));
  a.bits2 = static_cast<std::uint16_t>(int_of(number(v, "fBits2")));
  a.nlabels = int_of(number(v, "fLabels"));
  a.version = short_of(number(v, "@TAxis"));
}

// Versions 6 to 10 by hand (TNamed, TAttAxis, fNbins, fXmin, fXmax, fXbins, fFirst, fLast,
// fBits2 from v9, fTimeDisplay, fTimeFormat, fLabels from v9, fModLabs from v10); versions
// before 9 and any other from the file's description when it has one.
void read_taxis(rbuffer& in, const streamer_list* infos, axis_model& a) {
  if (!in.enter("TAxis")) {
    in.leave();
    return;
  }
  const rframe f = read_frame(in, "TAxis");
  a.version = f.version;
  const bool described = infos != nullptr && infos->find("TAxis", f.version) != nullptr;
  if (in.ok() && (f.version < 6 || f.version > 10 || (f.version < 9 && described))) {
    values v;
    read_by_info(in, "TAxis", f, infos, v);
    axis_from(v, a);
    a.version = f.version;
    in.leave();
    return;
  }
  read_tnamed(in, a.name, a.title, a.bits);
  read_att_axis(in);
  a.nbins = in.i32();
  a.xmin = in.f64();
  a.xmax = in.f64();
  a.edges = read_tarray(in, cell::f64, "fXbins");
  a.first = in.i32();
  a.last = in.i32();
  if (f.version >= 9) {
    a.bits2 = in.u16();
  }
  a.time_display = in.u8() != 0; // fTimeDisplay
  in.string();                   // fTimeFormat
  if (f.version >= 9) {
    a.nlabels = read_labels(in, a.labels);
    // a label names one inner bin: others (a damaged or hostile file) are dropped, so that no
    // bin number read here indexes the cells
    std::vector<axis_label> kept;
    for (const axis_label& l : a.labels) {
      bool taken = false;
      for (const axis_label& k : kept) {
        taken = taken || k.bin == l.bin;
      }
      if (l.bin >= 1 && l.bin <= a.nbins && !taken) {
        kept.push_back(l);
      }
    }
    a.labels = std::move(kept);
  }
  if (f.version >= 10) {
    read_pointer_member(in); // fModLabs
  }
  check_frame_end(in, f, "TAxis");
  in.leave();
}

class_desc describe_tobjstring() {
  using namespace desc;
  return describe(tobjstring_class, {base(tobject_class, "Basic ROOT object", t_tobject),
                                     tstring("fString", "wrapped TString")});
}

class_desc describe_taxis() {
  using namespace desc;
  using k = element_kind;
  return describe(
      taxis_class,
      {base(tnamed_class, named_title, t_tnamed), base(tattaxis_class, "Axis attributes"),
       basic("fNbins", "Number of bins", t_int, 4, "int"),
       basic("fXmin", "low edge of first bin", t_double, 8, "double"),
       basic("fXmax", "upper edge of last bin", t_double, 8, "double"),
       member(k::object_any, "fXbins", "Bin edges array in X", t_any, 24, "TArrayD"),
       basic("fFirst", "first bin to display", t_int, 4, "int"),
       basic("fLast", "last bin to display", t_int, 4, "int"),
       basic("fBits2", "second bit status word", t_ushort, 2, "unsigned short"),
       basic("fTimeDisplay", "on/off displaying time values instead of numerics", t_bool, 1,
             "bool"),
       tstring("fTimeFormat", "Date&time format, ex: 09/12/99 12:34:00"),
       member(k::object_ptr, "fLabels", "List of labels", t_objectP, 8, "THashList*"),
       member(k::object_ptr, "fModLabs", "List of modified labels", t_objectP, 8, "TList*")});
}

} // namespace rootio
