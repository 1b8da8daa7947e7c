// TAxis: the facade's view of one axis of a histogram.
#include "TAxis.h"

#include "th1.h"

TAxis::TAxis() : TAxis(1, 0.0, 1.0) {}

TAxis::TAxis(rootio::hist_core* hist, int axis) : _hist(hist), _axis(axis) {}

TAxis::TAxis(Int_t nbins, Double_t xmin, Double_t xmax) : _own(new rootio::bin_axis) {
  _own->nbins = nbins < 1 ? 1 : nbins;
  _own->xmin = xmin;
  _own->xmax = xmax;
}

TAxis::TAxis(Int_t nbins, const Double_t* xbins) : _own(new rootio::bin_axis) {
  _own->nbins = nbins < 1 ? 1 : nbins;
  if (xbins != nullptr && nbins >= 1) {
    _own->edges.assign(xbins, xbins + nbins + 1);
    _own->xmin = xbins[0];
    _own->xmax = xbins[nbins];
  }
}

TAxis::~TAxis() = default;

const rootio::bin_axis& TAxis::axis() const { return _own ? *_own : _hist->axis(_axis); }
rootio::bin_axis& TAxis::axis_to_change() { return _own ? *_own : _hist->axis(_axis); }

const char* TAxis::GetName() const {
  if (_own) {
    return "";
  }
  return _axis == 1 ? "xaxis" : (_axis == 2 ? "yaxis" : "zaxis");
}
const char* TAxis::GetTitle() const { return axis().title.c_str(); }
void TAxis::SetTitle(const char* title) { axis_to_change().title = title == nullptr ? "" : title; }
Int_t TAxis::GetNbins() const { return axis().nbins; }
Double_t TAxis::GetXmin() const { return axis().xmin; }
Double_t TAxis::GetXmax() const { return axis().xmax; }
Double_t TAxis::GetBinLowEdge(Int_t bin) const { return axis().low_edge(bin); }
Double_t TAxis::GetBinUpEdge(Int_t bin) const { return axis().up_edge(bin); }
Double_t TAxis::GetBinCenter(Int_t bin) const { return axis().center(bin); }
Double_t TAxis::GetBinWidth(Int_t bin) const { return axis().width(bin); }
Int_t TAxis::FindBin(Double_t x) const { return axis().find_bin(x); }
Bool_t TAxis::IsVariableBinSize() const { return !axis().edges.empty(); }

void TAxis::SetRange(Int_t first, Int_t last) {
  rootio::bin_axis& a = axis_to_change();
  const int cells = a.nbins + 1; // the inner bins and the overflow
  if (last < first || (first < 0 && last < 0) || (first < 0 && last > cells) ||
      (first > cells && last > cells) || (first == 0 && last == 0)) {
    a.range = false;
    a.first = 1;
    a.last = a.nbins;
    return;
  }
  a.range = true;
  a.first = first < 0 ? 0 : first;
  a.last = last > cells ? cells : last;
}

void TAxis::SetRangeUser(Double_t ufirst, Double_t ulast) {
  int first = FindFixBin(ufirst);
  int last = FindFixBin(ulast);
  if (GetBinUpEdge(first) <= ufirst) {
    ++first;
  }
  if (GetBinLowEdge(last) >= ulast) {
    --last;
  }
  SetRange(first, last);
}

void TAxis::SetTimeDisplay(Int_t value) { axis_to_change().time_display = value != 0; }
Bool_t TAxis::GetTimeDisplay() const { return axis().time_display; }

Int_t TAxis::GetFirst() const { return axis().first_bin(); }
Int_t TAxis::GetLast() const { return axis().last_bin(); }
