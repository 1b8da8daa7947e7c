// Every histogram class written, read and described by its row of the class table.
#include "hist_io.h"

#include "th2.h"
#include "tprofile.h"

#include <cassert>
#include <utility>

namespace rootio {

// The class row in h.kind has to be set before the call, since it alone picks the writer. The
// profile flag is tested before the dimension, so a profile never reaches the plain writers, and
// whatever is neither a profile nor 2-D goes to the 1-D one.
void write_histogram(wbuffer& out, const histogram& h) {
  assert(h.kind != nullptr && "a histogram without its class");
  if (h.kind->profile) {
    write_tprofile(out, h);
  } else if (h.kind->dimension == 2) {
    write_th2x(out, h);
  } else {
    write_th1x(out, h);
  }
}

keyed_object histogram_object(histogram h) {
  // Names and class list are taken from h here, while it is still whole; the move into the writer
  // below comes last for that reason.
  keyed_object o{h.class_name, h.name, h.title, nullptr, histogram_classes(*h.kind)};
  if (!h.xaxis.labels.empty() || !h.yaxis.labels.empty() || !h.zaxis.labels.empty()) {
    o.classes.emplace_back(tobjstring_class.name); // the labels' class
  }
  if (!h.functions.empty()) { // the fitted functions in fFunctions
    o.classes.push_back(tf1_class.name);
    o.classes.push_back(tf1parameters_class.name);
  }
  // The closure owns the histogram, so the bytes can be written long after this function has
  // returned. Copying the keyed_object copies the model with it.
  o.write = [model = std::move(h)](wbuffer& out) { write_histogram(out, model); };
  return o;
}

void read_histogram_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                           histogram& out) {
  // Cleared before the class is looked up, so that a failed read leaves nothing of an earlier
  // histogram behind.
  out = {};
  const hist_class* row = find_hist_class(class_name);
  if (row == nullptr) {
    in.fail(shown(class_name) + " is not a histogram class");
    return;
  }
  out.set_class(*row);
  if (row->profile) {
    read_tprofile_object(in, *row, infos, out);
  } else if (row->dimension == 2) {
    read_th2_object(in, *row, infos, out);
  } else {
    read_th1_object(in, *row, infos, out);
  }
}

class_desc describe_histogram(const hist_class& row) {
  return row.profile ? describe_tprofile() : describe_th1x(row);
}

} // namespace rootio
