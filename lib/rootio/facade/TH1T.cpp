// TH1T<Model>: the facade's 1-D histograms of float, double and 32-bit integer bins, over their
// model.
#include "TH1T.h"

#include <string>

namespace {

std::string text(const char* s) { return s == nullptr ? "" : s; }

} // namespace

template <class Model>
TH1T<Model>::TH1T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xlow, xup) {
  AppendToCurrentFile();
}

template <class Model>
TH1T<Model>::TH1T(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xbins) {
  AppendToCurrentFile();
}

template <class Model>
TH1T<Model>::TH1T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xbins) {
  AppendToCurrentFile();
}

template <class Model>
TH1T<Model>::TH1T(const rootio::histogram& read)
    : TH1(&_hist), _hist(read.name, "", read.xaxis.nbins, read.xaxis.xmin, read.xaxis.xmax) {
  _hist.load(read);
  SetStoredFunctions(read.functions); // the fitted functions
}

template <class Model> rootio::keyed_object TH1T<Model>::keyed() const {
  auto layout = _hist.layout();
  layout.functions = StoredFunctions(); // the fitted functions, in fFunctions
  return rootio::th1x_object(std::move(layout));
}

template class TH1T<rootio::th1f>;
template class TH1T<rootio::th1d>;
template class TH1T<rootio::th1i>;
