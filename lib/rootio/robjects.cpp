// Decoding TObject, TNamed, the attribute classes, TAxis, TList, the arrays and the TH1 classes.
#include "robjects.h"

namespace rootio {

bool is_th1_class(const std::string& c) {
  return c == "TH1C" || c == "TH1S" || c == "TH1I" || c == "TH1F" || c == "TH1D";
}

void read_th1_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out) {
  (void)infos;
  out = {};
  out.class_name = class_name;
  in.fail("reading histograms is not implemented yet");
}

} // namespace rootio
