// TH1: the facade's calls, over the model's arithmetic.
#include "TH1.h"

#include "TVirtualPad.h"
#include "th1.h"

#include <cstring>
#include <string>

namespace {

// An option holds a word, in any case.
bool has(Option_t* option, const char* word) {
  if (option == nullptr) {
    return false;
  }
  std::string o;
  for (const char* p = option; *p != '\0'; ++p) {
    o += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
  }
  return o.find(word) != std::string::npos;
}

bool has_width(Option_t* option) { return has(option, "width"); }

} // namespace

TH1::TH1(rootio::hist_core* core)
    : _core(core), _xaxis(core, 1), _yaxis(core, 2), _zaxis(core, 3) {}

void TH1::Sumw2(Bool_t flag) { _core->set_sumw2(flag); }
Int_t TH1::GetSumw2N() const { return static_cast<Int_t>(_core->sumw2().size()); }

const char* TH1::GetName() const { return _core->name().c_str(); }
const char* TH1::GetTitle() const { return _core->title().c_str(); }
void TH1::SetName(const char* name) { _core->set_name(name == nullptr ? "" : name); }
void TH1::SetTitle(const char* title) { _core->set_title(title == nullptr ? "" : title); }
Int_t TH1::GetDimension() const { return _core->dimension(); }

Int_t TH1::GetNbinsX() const { return _core->axis(1).nbins; }
Int_t TH1::GetNbinsY() const { return _core->dimension() == 2 ? _core->axis(2).nbins : 1; }
Int_t TH1::GetBin(Int_t binx, Int_t biny, Int_t) const { return _core->bin(binx, biny); }
Int_t TH1::FindBin(Double_t x, Double_t y, Double_t) const { return _core->find_bin(x, y); }
Double_t TH1::GetBinCenter(Int_t bin) const { return _core->axis(1).center(bin); }
Double_t TH1::GetBinLowEdge(Int_t bin) const { return _core->axis(1).low_edge(bin); }
Double_t TH1::GetBinWidth(Int_t bin) const { return _core->axis(1).width(bin); }

Double_t TH1::GetBinContent(Int_t bin) const { return _core->bin_content(bin); }
Double_t TH1::GetBinContent(Int_t binx, Int_t biny) const {
  return _core->bin_content(_core->bin(binx, biny));
}
void TH1::SetBinContent(Int_t bin, Double_t content) { _core->set_bin_content(bin, content); }
void TH1::SetBinContent(Int_t binx, Int_t biny, Double_t content) {
  _core->set_bin_content(_core->bin(binx, biny), content);
}
Double_t TH1::GetBinError(Int_t bin) const { return _core->bin_error(bin); }
Double_t TH1::GetBinError(Int_t binx, Int_t biny) const {
  return _core->bin_error(_core->bin(binx, biny));
}
void TH1::SetBinError(Int_t bin, Double_t error) { _core->set_bin_error(bin, error); }
void TH1::SetBinError(Int_t binx, Int_t biny, Double_t error) {
  _core->set_bin_error(_core->bin(binx, biny), error);
}

Double_t TH1::GetEntries() const { return _core->entries(); }
void TH1::SetEntries(Double_t n) { _core->set_entries(n); }
Double_t TH1::GetEffectiveEntries() const { return _core->effective_entries(); }
Double_t TH1::GetMean(Int_t axis) const { return _core->mean(axis); }
Double_t TH1::GetMeanError(Int_t axis) const { return _core->mean_error(axis); }
Double_t TH1::GetStdDev(Int_t axis) const { return _core->std_dev(axis); }
Double_t TH1::GetStdDevError(Int_t axis) const { return _core->std_dev_error(axis); }
void TH1::GetStats(Double_t* stats) const {
  double s[13];
  _core->stats(s);
  // as ROOT, only the sums the class has are given
  const int n = _core->dimension() == 2 ? 7 : (std::strcmp(ClassName(), "TProfile") == 0 ? 6 : 4);
  for (int i = 0; i < n; ++i) {
    stats[i] = s[i];
  }
}
Double_t TH1::GetSumOfWeights() const { return _core->sum_of_weights(); }

Double_t TH1::GetMaximum(Double_t maxval) const { return _core->maximum(maxval); }
Double_t TH1::GetMinimum(Double_t minval) const { return _core->minimum(minval); }
Int_t TH1::GetMaximumBin() const { return _core->maximum_bin(); }
Int_t TH1::GetMinimumBin() const { return _core->minimum_bin(); }
void TH1::SetMaximum(Double_t maximum) { _core->set_maximum(maximum); }
void TH1::SetMinimum(Double_t minimum) { _core->set_minimum(minimum); }
Double_t TH1::Integral(Option_t* option) const {
  return _core->integral(1, _core->axis(1).nbins, has_width(option));
}
Double_t TH1::Integral(Int_t binx1, Int_t binx2, Option_t* option) const {
  return _core->integral(binx1, binx2, has_width(option));
}

void TH1::Scale(Double_t c1, Option_t* option) { _core->scale(c1, has(option, "nosw2")); }
Bool_t TH1::Add(const TH1* h1, Double_t c1) { return h1 != nullptr && _core->add(*h1->_core, c1); }
void TH1::Reset(Option_t*) { _core->reset(); }
void TH1::ResetStats() { _core->reset_stats(); }

// -- drawing ---------------------------------------------------------------------------------

Color_t TH1::GetLineColor() const { return _core->drawing().line.color; }
Style_t TH1::GetLineStyle() const { return _core->drawing().line.style; }
Width_t TH1::GetLineWidth() const { return _core->drawing().line.width; }
void TH1::SetLineColor(Color_t lcolor) { _core->drawing().line.color = lcolor; }
void TH1::SetLineStyle(Style_t lstyle) { _core->drawing().line.style = lstyle; }
void TH1::SetLineWidth(Width_t lwidth) { _core->drawing().line.width = lwidth; }
Color_t TH1::GetFillColor() const { return _core->drawing().fill.color; }
Style_t TH1::GetFillStyle() const { return _core->drawing().fill.style; }
void TH1::SetFillColor(Color_t fcolor) { _core->drawing().fill.color = fcolor; }
void TH1::SetFillStyle(Style_t fstyle) { _core->drawing().fill.style = fstyle; }
Color_t TH1::GetMarkerColor() const { return _core->drawing().marker.color; }
Style_t TH1::GetMarkerStyle() const { return _core->drawing().marker.style; }
Size_t TH1::GetMarkerSize() const { return _core->drawing().marker.size; }
void TH1::SetMarkerColor(Color_t mcolor) { _core->drawing().marker.color = mcolor; }
void TH1::SetMarkerStyle(Style_t mstyle) { _core->drawing().marker.style = mstyle; }
void TH1::SetMarkerSize(Size_t msize) { _core->drawing().marker.size = msize; }
void TH1::SetStats(Bool_t stats) { _core->drawing().no_stats = !stats; }
void TH1::SetOption(Option_t* option) { _core->drawing().option = option == nullptr ? "" : option; }
Option_t* TH1::GetOption() const { return _core->drawing().option.c_str(); }

void TH1::Draw(Option_t* option) {
  if (gPad != nullptr && !has(option, "same")) {
    gPad->Clear();
  }
  AppendPad(option);
}
