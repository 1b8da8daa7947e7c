// TH1F: the facade's histogram of float bins, over rootio::th1f.
#include "TH1F.h"

TH1F::TH1F(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup)
    : _hist(name == nullptr ? "" : name, title == nullptr ? "" : title, nbinsx, xlow, xup) {
  AppendToCurrentFile();
}

TH1F::TH1F(const rootio::histogram& read) : _hist(rootio::th1f::from(read)) {}

Double_t TH1F::GetBinContent(Int_t bin) const {
  const int last = _hist.nbins() + 1;
  const int b = bin < 0 ? 0 : (bin > last ? last : bin);
  return static_cast<Double_t>(_hist.contents()[static_cast<std::size_t>(b)]);
}

Double_t TH1F::GetBinWidth(Int_t) const {
  return (_hist.xmax() - _hist.xmin()) / static_cast<double>(_hist.nbins());
}

Double_t TH1F::GetBinLowEdge(Int_t bin) const {
  return _hist.xmin() + static_cast<double>(bin - 1) * GetBinWidth(bin);
}

Double_t TH1F::GetSumOfWeights() const {
  double sum = 0.0;
  for (int bin = 1; bin <= _hist.nbins(); ++bin) {
    sum += static_cast<double>(_hist.contents()[static_cast<std::size_t>(bin)]);
  }
  return sum;
}

void TH1F::GetStats(Double_t* stats) const {
  stats[0] = _hist.tsumw();
  stats[1] = _hist.tsumw2();
  stats[2] = _hist.tsumwx();
  stats[3] = _hist.tsumwx2();
}

rootio::keyed_object TH1F::keyed() const { return rootio::th1x_object(_hist); }
