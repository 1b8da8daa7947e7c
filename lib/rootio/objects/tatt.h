// The attribute classes TAttLine, TAttFill, TAttMarker and TAttAxis: members in streamer order
// with the values of ROOT's default style, written and read. Readers take versions 1 and 2 of the
// first three and 1 to 4 of TAttAxis, and skip any other by its byte count (drawing attributes
// only).
#pragma once

#include "buffer.h"
#include "streamer_info.h"

#include <cstdint>

namespace rootio {

struct att_line {
  std::int16_t color = 602; // kBlue+2
  std::int16_t style = 1;
  std::int16_t width = 1;
};
struct att_fill {
  std::int16_t color = 0;
  std::int16_t style = 1001;
};
struct att_marker {
  std::int16_t color = 1;
  std::int16_t style = 1;
  float size = 1.0F;
};
/// TAttAxis with the values of ROOT's default style.
struct att_axis {
  std::int32_t ndivisions = 510;
  std::int16_t axis_color = 1;
  std::int16_t label_color = 1;
  std::int16_t label_font = 42;
  float label_offset = 0.005F;
  float label_size = 0.035F;
  float tick_length = 0.03F;
  float title_offset = 1.0F;
  float title_size = 0.035F;
  std::int16_t title_color = 1;
  std::int16_t title_font = 42;
};

void write_att_line(wbuffer& out, const att_line& a);
void write_att_fill(wbuffer& out, const att_fill& a);
void write_att_marker(wbuffer& out, const att_marker& a);
void write_att_axis(wbuffer& out, const att_axis& a);

void read_att_line(rbuffer& in, att_line& a);
void read_att_fill(rbuffer& in, att_fill& a);
void read_att_marker(rbuffer& in, att_marker& a);
/// TAttAxis is read past: nothing of it is shown.
void read_att_axis(rbuffer& in);

/// The StreamerInfo descriptions of the four classes.
class_desc describe_tattline();
class_desc describe_tattfill();
class_desc describe_tattmarker();
class_desc describe_tattaxis();

} // namespace rootio
