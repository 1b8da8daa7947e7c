// The attribute classes written and read.
#include "tatt.h"

#include "classes.h"

namespace rootio {

// The members go between begin_object and end_object, in the order describe_tattline lists them.
// The two must change together, since a reader that follows the description takes the bytes in
// that order.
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

// The size is a float after two 16-bit members, so the members take 2 + 2 + 4 = 8 bytes.
void write_att_marker(wbuffer& out, const att_marker& a) {
  const auto frame = out.begin_object(tattmarker_class.version);
  out.i16(a.color);
  out.i16(a.style);
  out.f32(a.size);
  out.end_object(frame);
}

// The members take 4 + 3 * 2 + 5 * 4 + 2 * 2 = 34 bytes, the same amount read_att_axis passes over
// for version 4.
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

// Versions 1 and 2 are read with one layout, and check_frame_end then compares the position with
// the frame. For any other version a keeps the values it came with, so the caller's defaults
// remain.
void read_att_line(rbuffer& in, att_line& a) {
  const rframe f = read_frame(in, "TAttLine");
  if (f.version >= 1 && f.version <= 2) {
    a.color = in.i16();
    a.style = in.i16();
    a.width = in.i16();
    check_frame_end(in, f, "TAttLine");
  } else {
    skip_frame(in, f, "TAttLine"); // drawing attributes only
  }
}

void read_att_fill(rbuffer& in, att_fill& a) {
  const rframe f = read_frame(in, "TAttFill");
  if (f.version >= 1 && f.version <= 2) {
    a.color = in.i16();
    a.style = in.i16();
    check_frame_end(in, f, "TAttFill");
  } else {
    skip_frame(in, f, "TAttFill");
  }
}

// Works as read_att_line does, but with a float as its last member. The order of the reads has to
// follow write_att_marker.
void read_att_marker(rbuffer& in, att_marker& a) {
  const rframe f = read_frame(in, "TAttMarker");
  if (f.version >= 1 && f.version <= 2) {
    a.color = in.i16();
    a.style = in.i16();
    a.size = in.f32();
    check_frame_end(in, f, "TAttMarker");
  } else {
    skip_frame(in, f, "TAttMarker");
  }
}

// TAttAxis v4: fNdivisions | fAxisColor, fLabelColor, fLabelFont | fLabelOffset, fLabelSize,
// fTickLength, fTitleOffset, fTitleSize | fTitleColor, fTitleFont. v1..v3 lack the later ones.
void read_att_axis(rbuffer& in) {
  // The version decides how many bytes are passed over: 26 for version 1, 30 for version 2, and 34
  // for versions 3 and 4. Nothing is stored, but the count must be exact because read_taxis goes
  // on with fNbins right behind this frame.
  const rframe f = read_frame(in, "TAttAxis");
  if (f.version >= 1 && f.version <= 4) {
    in.i32();
    // The axis colour, label colour and label font, 16 bits each.
    in.skip(3 * 2);
    // The label offset, label size and tick length, all floats.
    in.skip(3 * 4);
    in.f32(); // fTitleOffset
    if (f.version >= 2) {
      in.f32(); // fTitleSize
    }
    if (f.version >= 3) {
      // The title colour and title font.
      in.skip(2 * 2);
    }
    check_frame_end(in, f, "TAttAxis");
  } else {
    skip_frame(in, f, "TAttAxis");
  }
}

// Each entry gives a member's name, title, type code, size in bytes and C++ type. The size and
// type must agree with the call that writes the member: t_short with 2 goes with i16.
class_desc describe_tattline() {
  using namespace desc;
  return describe(tattline_class, {basic("fLineColor", "Line color", t_short, 2, "short"),
                                   basic("fLineStyle", "Line style", t_short, 2, "short"),
                                   basic("fLineWidth", "Line width", t_short, 2, "short")});
}

class_desc describe_tattfill() {
  using namespace desc;
  return describe(tattfill_class, {basic("fFillColor", "Fill area color", t_short, 2, "short"),
                                   basic("fFillStyle", "Fill area style", t_short, 2, "short")});
}

class_desc describe_tattmarker() {
  using namespace desc;
  return describe(tattmarker_class, {basic("fMarkerColor", "Marker color", t_short, 2, "short"),
                                     basic("fMarkerStyle", "Marker style", t_short, 2, "short"),
                                     basic("fMarkerSize", "Marker size", t_float, 4, "float")});
}

// Lists the members in the order write_att_axis writes them. A member added here needs a write in
// the same place and a matching step in read_att_axis, or the members behind it shift.
class_desc describe_tattaxis() {
  using namespace desc;
  return describe(
      tattaxis_class,
      {basic("fNdivisions", "Number of divisions(10000*n3 + 100*n2 + n1)", t_int, 4, "int"),
       basic("fAxisColor", "Color of the line axis", t_short, 2, "short"),
       basic("fLabelColor", "Color of labels", t_short, 2, "short"),
       basic("fLabelFont", "Font for labels", t_short, 2, "short"),
       basic("fLabelOffset", "Offset of labels", t_float, 4, "float"),
       basic("fLabelSize", "Size of labels", t_float, 4, "float"),
       basic("fTickLength", "Length of tick marks", t_float, 4, "float"),
       basic("fTitleOffset", "Offset of axis title", t_float, 4, "float"),
       basic("fTitleSize", "Size of axis title", t_float, 4, "float"),
       basic("fTitleColor", "Color of axis title", t_short, 2, "short"),
       basic("fTitleFont", "Font for axis title", t_short, 2, "short")});
}

} // namespace rootio
