// TH1F: the facade's histogram of float bins, over rootio::th1f.
#include "TH1F.h"

namespace {

// A null name or title becomes empty text, as std::string must not be built from a null pointer.
std::string text(const char* s) { return s == nullptr ? "" : s; }

} // namespace

TH1F::TH1F(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xlow, xup) {
  // The registration comes last: by then the base and _hist both exist, so the object can be asked
  // for its name.
  AppendToCurrentFile();
}

TH1F::TH1F(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xbins) {
  AppendToCurrentFile();
}

TH1F::TH1F(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xbins) {
  AppendToCurrentFile();
}

rootio::keyed_object TH1F::keyed() const { return rootio::th1x_object(_hist.layout()); }

// The name and x axis limits build the model first, then load takes the whole record. The current
// directory is left alone, as AppendToCurrentFile is not called.
TH1F::TH1F(const rootio::histogram& read)
    : TH1(&_hist), _hist(read.name, "", read.xaxis.nbins, read.xaxis.xmin, read.xaxis.xmax) {
  _hist.load(read);
}
