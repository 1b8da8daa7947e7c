// Serialisation of TObject, TNamed, the attribute classes, TAxis, TList, the arrays and the
// one-dimensional histograms.
#include "objects.h"

#include <cassert>
#include <iterator>

namespace rootio {

// Turns in-memory layouts into ROOT's byte layout, base classes first and then members in a fixed
// order. Framed classes open with begin_object and pass the result to end_object, so frames nest
// and must close innermost first; TObject and the arrays have no frame. write_th1x puts these
// pieces together for a whole histogram, and th1x_object wraps it as something a key can store.
// The cell type held in the layout's variant picks both the class name and the array overload.
void write_tobject(wbuffer& out, std::uint32_t bits) {
  // 0..1 version | 2..5 fUniqueID | 6..9 fBits; bit 0x10 (referenced) would add a pid index
  assert((bits & 0x10) == 0);
  out.i16(tobject_class.version);
  out.u32(0);
  out.u32(bits);
}

void write_tnamed(wbuffer& out, const std::string& name, const std::string& title,
                  std::uint32_t bits) {
  // The frame remembers where the object begins, and its length is known only once the last field
  // is out. A field written after end_object would fall outside the object.
  const auto frame = out.begin_object(tnamed_class.version);
  write_tobject(out, bits);
  out.string(name);
  out.string(title);
  out.end_object(frame);
}

void write_array(wbuffer& out, const std::vector<std::int8_t>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const std::int8_t v : values) {
    // The cast keeps the bit pattern, so -1 is stored as 0xFF.
    out.u8(static_cast<std::uint8_t>(v));
  }
}

// The values {1, 2} take 8 bytes: a four-byte count of 2, then two bytes each, big-endian. An
// empty vector writes the count alone.
void write_array(wbuffer& out, const std::vector<std::int16_t>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const std::int16_t v : values) {
    out.i16(v);
  }
}

void write_array(wbuffer& out, const std::vector<std::int32_t>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const std::int32_t v : values) {
    out.i32(v);
  }
}

void write_array(wbuffer& out, const std::vector<float>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const float v : values) {
    out.f32(v);
  }
}

// Besides the cells of a TH1D this writes fXbins, fContour and fSumw2, which are arrays of doubles
// in every histogram class.
void write_array(wbuffer& out, const std::vector<double>& values) {
  out.i32(static_cast<std::int32_t>(values.size()));
  for (const double v : values) {
    out.f64(v);
  }
}

// The bits are a parameter because a histogram's function list carries a flag of its own, from
// functions_bits.
void write_empty_tlist(wbuffer& out, std::uint32_t bits) {
  // framed, TObject, fName "", number of entries 0
  const auto frame = out.begin_object(tlist_class.version);
  write_tobject(out, bits);
  out.string("");
  out.i32(0);
  out.end_object(frame);
}

void write_att_line(wbuffer& out, const att_line& a) {
  const auto frame = out.begin_object(tattline_class.version);
  out.i16(a.color);
  out.i16(a.style);
  out.i16(a.width);
  out.end_object(frame);
}

void write_att_fill(wbuffer& out, const att_fill& a) {
  const auto frame = out.begin_object(tattfill_class.version);
  out.i16(a.color);
  out.i16(a.style);
  out.end_object(frame);
}

void write_att_marker(wbuffer& out, const att_marker& a) {
  const auto frame = out.begin_object(tattmarker_class.version);
  out.i16(a.color);
  out.i16(a.style);
  out.f32(a.size);
  out.end_object(frame);
}

// Several neighbours here have the same width, so swapping two of them would leave the byte count
// right and the values wrong. Keep the order when editing.
void write_att_axis(wbuffer& out, const att_axis& a) {
  const auto frame = out.begin_object(tattaxis_class.version);
  out.i32(a.ndivisions);
  out.i16(a.axis_color);
  out.i16(a.label_color);
  out.i16(a.label_font);
  out.f32(a.label_offset);
  out.f32(a.label_size);
  out.f32(a.tick_length);
  out.f32(a.title_offset);
  out.f32(a.title_size);
  out.i16(a.title_color);
  out.i16(a.title_font);
  out.end_object(frame);
}

void write_taxis(wbuffer& out, const axis_layout& a) {
  const auto frame = out.begin_object(taxis_class.version);
  write_tnamed(out, a.name, a.title, a.bits);
  write_att_axis(out, a.att);
  out.i32(a.nbins);
  out.f64(a.xmin);
  out.f64(a.xmax);
  // With no edges stored, a reader derives them from nbins, xmin and xmax, as axis_model::low_edge
  // does when edges is empty.
  write_array(out, std::vector<double>{}); // fXbins: empty for equal-width bins
  out.i32(0);                              // fFirst
  out.i32(0);                              // fLast
  out.u16(0);                              // fBits2
  out.boolean(false);                      // fTimeDisplay
  out.string("");                          // fTimeFormat
  out.u32(0);                              // fLabels: null pointer
  out.u32(0);                              // fModLabs: null pointer
  out.end_object(frame);
}

namespace {

// Writes only the part the five histogram classes share. The bin contents are not in it:
// write_th1x adds them after this frame has closed.
void write_th1(wbuffer& out, const th1_layout& h) {
  const auto frame = out.begin_object(th1_class.version);
  write_tnamed(out, h.name, h.title, h.bits);
  write_att_line(out, h.line);
  write_att_fill(out, h.fill);
  write_att_marker(out, h.marker);
  // Taken from the cells themselves, so fNcells equals the count of the array written later.
  // Matching it to the x axis is up to whoever fills the layout: 100 bins need 102 cells.
  const auto ncells = std::visit([](const auto& c) { return c.size(); }, h.contents);
  out.i32(static_cast<std::int32_t>(ncells)); // fNcells
  // All three axes are members of TH1, so the unused y and z are written too, with one bin each by
  // default.
  write_taxis(out, h.xaxis);
  write_taxis(out, h.yaxis);
  write_taxis(out, h.zaxis);
  out.i16(h.bar_offset);
  out.i16(h.bar_width);
  out.f64(h.entries);
  out.f64(h.tsumw);
  out.f64(h.tsumw2);
  out.f64(h.tsumwx);
  out.f64(h.tsumwx2);
  out.f64(h.maximum);
  out.f64(h.minimum);
  out.f64(h.norm_factor);
  write_array(out, std::vector<double>{}); // fContour
  // Either empty or one value for each cell, underflow first.
  write_array(out, h.sumw2);               // fSumw2
  out.string("");                          // fOption
  // fFunctions is a never-null pointer member: the list is written in place, without a tag
  write_empty_tlist(out, h.functions_bits);
  // A variable-length array member is stored as a marker byte followed by its values. The size of
  // 0 and the zero marker together say that none follow.
  out.i32(0); // fBufferSize
  out.u8(0);  // fBuffer: no entry buffer
  out.i32(h.bin_stat_err_opt);
  out.i32(h.stat_overflows);
  out.end_object(frame);
}

} // namespace

// The histogram classes, in the order of the th1_cells alternatives.
constexpr root_class th1x_classes_by_cells[] = {th1c_class, th1s_class, th1i_class, th1f_class,
                                                th1d_class};
// Catches a cell type added without its class, or the reverse. It compares only the counts, so the
// order still has to be kept by hand.
static_assert(std::variant_size_v<th1_cells> == std::size(th1x_classes_by_cells));

// A layout with float cells has index 3 and gives TH1F. The reference points into the constant
// table, not into h, so it stays valid after h is gone.
const root_class& th1_class_of(const th1_layout& h) {
  return th1x_classes_by_cells[h.contents.index()];
}

void write_th1x(wbuffer& out, const th1_layout& h) {
  const auto frame = out.begin_object(th1_class_of(h).version);
  // The TH1 base has its own frame inside the outer one and comes before the array, following the
  // order of the base classes.
  write_th1(out, h);
  // the TArray base, inside the histogram's count
  std::visit([&out](const auto& cells) { write_array(out, cells); }, h.contents);
  out.end_object(frame);
}

// write_streamer_list looks each of these names up in the registry, so a class added here also
// needs a line in class_models.
std::vector<std::string> th1x_classes(const root_class& histogram) {
  return {histogram.name,         th1_class.name,      tnamed_class.name,
          tobject_class.name,     tattline_class.name, tattfill_class.name,
          tattmarker_class.name,  taxis_class.name,    tattaxis_class.name,
          thashlist_class.name,   tlist_class.name,    tseqcollection_class.name,
          tcollection_class.name, tstring_class.name};
}

keyed_object th1x_object(th1_layout h) {
  const root_class& cls = th1_class_of(h);
  // Name and title are copied here, before h is moved into the writer below; the other order would
  // store empty or unspecified strings.
  keyed_object o{cls.name, h.name, h.title, nullptr, th1x_classes(cls)};
  // The lambda owns the layout, so the object can be written after the caller's histogram is gone,
  // and more than once with the same bytes.
  o.write = [layout = std::move(h)](wbuffer& out) { write_th1x(out, layout); };
  return o;
}

} // namespace rootio
