// TAxis: the facade's view of one axis of a histogram.
#include "TAxis.h"

#include "taxis.h"

// Each call forwards through _axis to the histogram's own axis model and keeps no copy, so a title
// set here changes the histogram itself.
const char* TAxis::GetName() const { return _axis->name.c_str(); }
const char* TAxis::GetTitle() const { return _axis->title.c_str(); }
// A null title is stored as empty, since a std::string cannot be assigned from a null pointer.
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
