// TAxis: the facade's view of one axis of a histogram.
#include "TAxis.h"

#include "taxis.h"

TAxis::TAxis() : TAxis(1, 0.0, 1.0) {}

TAxis::TAxis(Int_t nbins, Double_t xmin, Double_t xmax)
    : _own(std::make_unique<rootio::axis_model>(rootio::axis_model::equal("", nbins, xmin, xmax))) {
  _axis = _own.get();
}

TAxis::TAxis(Int_t nbins, const Double_t* xbins)
    : _own(std::make_unique<rootio::axis_model>(
          rootio::axis_model::variable_bins("", nbins < 1 ? 1 : nbins, xbins))) {
  _axis = _own.get();
}

TAxis::TAxis(rootio::axis_model* axis, rootio::histogram* hist, int a)
    : _axis(axis), _hist(hist), _number(a) {}

TAxis::~TAxis() = default;

const char* TAxis::GetName() const { return _axis->name.c_str(); }
const char* TAxis::GetTitle() const { return _axis->title.c_str(); }
void TAxis::SetTitle(const char* title) { _axis->title = title == nullptr ? "" : title; }
Int_t TAxis::GetNbins() const { return _axis->nbins; }
Double_t TAxis::GetXmin() const { return _axis->xmin; }
Double_t TAxis::GetXmax() const { return _axis->xmax; }
Double_t TAxis::GetBinLowEdge(Int_t bin) const { return _axis->low_edge(bin); }
Double_t TAxis::GetBinUpEdge(Int_t bin) const { return _axis->up_edge(bin); }
Double_t TAxis::GetBinCenter(Int_t bin) const { return _axis->center(bin); }
Double_t TAxis::GetBinWidth(Int_t bin) const { return _axis->width(bin); }
Int_t TAxis::FindBin(Double_t x) const { return _axis->find_bin(x); }
Bool_t TAxis::IsVariableBinSize() const { return _axis->variable(); }

void TAxis::SetRange(Int_t first, Int_t last) {
  rootio::axis_model& a = *_axis;
  const int cells = a.nbins + 1; // the inner bins and the overflow
  if (last < first || (first < 0 && last < 0) || (first < 0 && last > cells) ||
      (first > cells && last > cells) || (first == 0 && last == 0)) {
    a.set_range(false);
    a.first = 0;
    a.last = 0;
    return;
  }
  a.set_range(true);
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

void TAxis::SetTimeDisplay(Int_t value) { _axis->time_display = value != 0; }
Bool_t TAxis::GetTimeDisplay() const { return _axis->time_display; }

Int_t TAxis::GetFirst() const { return _axis->first_bin(); }
Int_t TAxis::GetLast() const { return _axis->last_bin(); }
