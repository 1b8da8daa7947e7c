// TAxis: the facade's view of one axis of a histogram.
#include "TAxis.h"

#include "th1.h"

// Answers questions about one axis from the histogram core's own bin_axis, looked up again on each
// use, so nothing is cached here and SetTitle changes the histogram itself. The histogram must
// outlive this view.
const rootio::bin_axis& TAxis::axis() const { return _hist->axis(_axis); }

const char* TAxis::GetName() const {
  return _axis == 1 ? "xaxis" : (_axis == 2 ? "yaxis" : "zaxis");
}
// The pointer reaches into the stored title and holds only until that title changes.
const char* TAxis::GetTitle() const { return axis().title.c_str(); }
void TAxis::SetTitle(const char* title) {
  _hist->axis(_axis).title = title == nullptr ? "" : title;
}
Int_t TAxis::GetNbins() const { return axis().nbins; }
Double_t TAxis::GetXmin() const { return axis().xmin; }
Double_t TAxis::GetXmax() const { return axis().xmax; }
Double_t TAxis::GetBinLowEdge(Int_t bin) const { return axis().low_edge(bin); }
Double_t TAxis::GetBinUpEdge(Int_t bin) const { return axis().up_edge(bin); }
Double_t TAxis::GetBinCenter(Int_t bin) const { return axis().center(bin); }
Double_t TAxis::GetBinWidth(Int_t bin) const { return axis().width(bin); }
Int_t TAxis::FindBin(Double_t x) const { return axis().find_bin(x); }
// Equal-width axes keep no edge list.
Bool_t TAxis::IsVariableBinSize() const { return !axis().edges.empty(); }
