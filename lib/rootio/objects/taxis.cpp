// TAxis: made, written and read, and the edges and centres of its bins as ROOT computes them.
#include "taxis.h"

#include "classes.h"
#include "tarray.h"

namespace rootio {

// Converts between an axis_model and the streamed TAxis record, builds axes in memory and works
// out the limits, centre and width of a bin. Reading ends in the same fields by two routes:
// straight from the buffer, or through a map of named values that axis_from unpacks. The bin
// methods choose their arithmetic by whether edges is empty, and index it on the strength of
// nbins, so an axis with edges needs nbins + 1 of them.
void write_taxis(wbuffer& out, const axis_model& a) {
  const auto frame = out.begin_object(taxis_class.version);
  write_tnamed(out, a.name, a.title, a.bits);
  write_att_axis(out, a.att);
  out.i32(a.nbins);
  out.f64(a.xmin);
  out.f64(a.xmax);
  write_array(out, a.edges); // fXbins: empty for equal-width bins
  out.i32(a.first);
  out.i32(a.last);
  out.u16(a.bits2);
  out.boolean(false); // fTimeDisplay
  out.string("");     // fTimeFormat
  out.u32(0);         // fLabels: null pointer
  out.u32(0);         // fModLabs: null pointer
  out.end_object(frame);
}

axis_model axis_model::equal(const char* name, std::int32_t nbins, double low, double up) {
  axis_model a;
  a.name = name;
  // At least one bin keeps the divisions by nbins in the bin methods away from zero. Leaving edges
  // empty is what marks the axis as equal-width.
  a.nbins = nbins < 1 ? 1 : nbins;
  a.xmin = low;
  a.xmax = up;
  return a;
}

axis_model axis_model::variable_bins(const char* name, std::int32_t nbins, const double* edges) {
  axis_model a = equal(name, nbins, 0.0, 1.0);
  if (edges != nullptr) {
    // Uses the raised a.nbins, not the argument, so the caller's array must hold that many values
    // plus one: a request for 0 bins still copies two edges, and 3 bins copy four.
    a.edges.assign(edges, edges + a.nbins + 1);
    a.xmin = a.edges.front();
    a.xmax = a.edges.back();
  }
  return a;
}

axis_model axis_model::variable_bins(const char* name, std::int32_t nbins, const float* edges) {
  if (edges == nullptr) {
    // The cast selects the double overload; a bare nullptr would be ambiguous between the two.
    return variable_bins(name, nbins, static_cast<const double*>(nullptr));
  }
  // The minimum of one bin is repeated here because this copy is made before equal() applies it,
  // and the double overload will read that many edges plus one.
  const std::vector<double> wide(edges, edges + (nbins < 1 ? 1 : nbins) + 1);
  return variable_bins(name, nbins, wide.data());
}

double axis_model::low_edge(std::int32_t bin) const {
  if (variable() && bin > 0 && bin <= nbins) {
    return edges[static_cast<std::size_t>(bin - 1)];
  }
  // The underflow, the overflow and equal bins step by the mean width. With 4 bins on 0 to 2 the
  // width is 0.5, so bin 0 starts at -0.5 and bin 5 at 2.0.
  const double w = (xmax - xmin) / static_cast<double>(nbins);
  return xmin + static_cast<double>(bin - 1) * w;
}

double axis_model::up_edge(std::int32_t bin) const {
  if (!variable() || bin < 1 || bin > nbins) {
    const double w = (xmax - xmin) / static_cast<double>(nbins);
    return xmin + static_cast<double>(bin) * w;
  }
  // Bin n lies between edges[n - 1] and edges[n], so this is also the low edge of the next bin.
  return edges[static_cast<std::size_t>(bin)];
}

double axis_model::center(std::int32_t bin) const {
  if (!variable() || bin < 1 || bin > nbins) {
    const double w = (xmax - xmin) / static_cast<double>(nbins);
    // Keep this order of operations: xmin + (bin - 0.5) * w is equal on paper but can round
    // differently in the last bit.
    return xmin + static_cast<double>(bin - 1) * w + 0.5 * w;
  }
  const auto i = static_cast<std::size_t>(bin);
  const double w = edges[i] - edges[i - 1];
  return edges[i - 1] + 0.5 * w;
}

double axis_model::width(std::int32_t bin) const {
  // Also protects the variable case: with nbins 0 the clamp below would give b = 0 and index edges
  // at -1.
  if (nbins <= 0) {
    return 0.0;
  }
  if (!variable()) {
    return (xmax - xmin) / static_cast<double>(nbins);
  }
  // Here an outside bin takes the width of the nearest real one, not the mean. With edges 0, 1, 3,
  // bin 0 is 1 wide and bin 3 is 2 wide.
  const std::int32_t b = bin > nbins ? nbins : (bin < 1 ? 1 : bin);
  return edges[static_cast<std::size_t>(b)] - edges[static_cast<std::size_t>(b - 1)];
}

void axis_from(const values& v, axis_model& a) {
  a.name = text(v, "fName");
  a.title = text(v, "fTitle");
  a.bits = static_cast<std::uint32_t>(number(v, "fBits"));
  a.nbins = int_of(number(v, "fNbins", 1.0));
  a.xmin = number(v, "fXmin");
  a.xmax = number(v, "fXmax", 1.0);
  const auto xb = v.find("fXbins");
  // Without fXbins in the map, a.edges keeps whatever the caller's model held.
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
    // Replaces the version axis_from took from the map, so both routes report the frame's.
    a.version = f.version;
    in.leave();
    return;
  }
  read_tnamed(in, a.name, a.title, a.bits);
  // The attributes are read only to move past them; a.att is not changed.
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
  in.u8();     // fTimeDisplay
  in.string(); // fTimeFormat
  if (f.version >= 9) {
    a.nlabels = static_cast<std::int32_t>(read_pointer_member(in));
  }
  if (f.version >= 10) {
    read_pointer_member(in); // fModLabs
  }
  check_frame_end(in, f, "TAxis");
  in.leave();
}

// The elements follow the order in which write_taxis emits them. Change both together, or a
// decoder working from the description loses step with the bytes.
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
