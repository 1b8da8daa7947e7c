// TH2 and TH2C/S/I/F/D: written, and read back at every version real files carry.
#include "th2.h"

#include "tarray.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

namespace rootio {

// -- writing ------------------------------------------------------------------------------

// TH2x (v4) | TH2 (v5): TH1 block, fScalefactor, fTsumwy, fTsumwy2, fTsumwxy | TArray
void write_th2x(wbuffer& out, const histogram& h) {
  const auto frame = out.begin_object(h.kind->cls.version);
  const auto th2_frame = out.begin_object(th2_class.version);
  write_th1_block(out, h);
  out.f64(h.scalefactor);
  out.f64(h.tsumwy);
  out.f64(h.tsumwy2);
  out.f64(h.tsumwxy);
  out.end_object(th2_frame);
  std::visit([&out](const auto& cells) { write_array(out, cells); }, h.contents.cells());
  out.end_object(frame);
}

// -- reading ------------------------------------------------------------------------------

namespace {

// What TH2 adds to TH1, as the file's description gave it.
void th2_sums_from(const values& v, histogram& out) {
  // A description without a scale factor gives 1, which leaves the contents unscaled.
  out.scalefactor = number(v, "fScalefactor", 1.0);
  out.tsumwy = number(v, "fTsumwy");
  out.tsumwy2 = number(v, "fTsumwy2");
  out.tsumwxy = number(v, "fTsumwxy");
}

} // namespace

void read_th2_object(rbuffer& in, const hist_class& row, const streamer_list* infos,
                     histogram& out) {
  const std::string class_name = row.cls.name;
  // TH2x v3 and v4 (ROOT 5 and 6): the TH2 base, then the TArray base with the cells
  const rframe f = read_frame(in, class_name.c_str());
  out.class_version = f.version;
  if (in.ok() && (f.version < 3 || f.version > 4)) {
    values v;
    read_histogram_by_info(in, class_name, f, infos, v, out);
    const auto base = v.find("@TH2");
    out.th2_version = base == v.end() ? 1 : short_of(base->second.number);
    th2_sums_from(v, out);
  } else {
    // TH2 v3 to v5 have the same members; they differ in the TH1 they hold
    const rframe base = read_frame(in, "TH2");
    out.th2_version = base.version;
    if (in.ok() && (base.version < 3 || base.version > 5)) {
      values v;
      read_by_info(in, "TH2", base, infos, v);
      histogram_from(v, out);
      th2_sums_from(v, out);
    } else {
      read_th1(in, infos, out);
      out.scalefactor = in.f64();
      out.tsumwy = in.f64();
      out.tsumwy2 = in.f64();
      out.tsumwxy = in.f64();
      check_frame_end(in, base, "TH2");
    }
    out.contents = read_cells(in, row.cells, "the bin contents");
    check_frame_end(in, f, class_name.c_str());
  }
  if (out.th2_version == 0) {
    out.th2_version = 1;
  }
  check_histogram_2d(in, out);
}

// -- descriptions -------------------------------------------------------------------------

class_desc describe_th2() {
  using namespace desc;
  // The members are listed in the order write_th2x() writes them, since a reader follows this list
  // to decode the bytes.
  return describe(th2_class, {base(th1_class, "1-Dim histogram base class"),
                              basic("fScalefactor", "Scale factor", t_double, 8, "double"),
                              basic("fTsumwy", "Total Sum of weight*Y", t_double, 8, "double"),
                              basic("fTsumwy2", "Total Sum of weight*Y*Y", t_double, 8, "double"),
                              basic("fTsumwxy", "Total Sum of weight*X*Y", t_double, 8, "double")});
}

} // namespace rootio
