// TH1D: the facade's histogram of double bins, over rootio::th1d.
#include "TH1D.h"

namespace {

// Constructing a std::string from a null pointer is undefined, so null becomes the empty text.
std::string text(const char* s) { return s == nullptr ? "" : s; }

} // namespace

// The base is built before _hist and so may only keep its address.
TH1D::TH1D(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xlow, xup) {
  // Called in the body, when _hist is complete and can be used through the base.
  AppendToCurrentFile();
}

TH1D::TH1D(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xbins) {
  AppendToCurrentFile();
}

TH1D::TH1D(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xbins) {
  AppendToCurrentFile();
}

rootio::keyed_object TH1D::keyed() const { return rootio::th1x_object(_hist.layout()); }

// Unlike the constructors above, this one does not call AppendToCurrentFile, so reading does not
// add the histogram to whichever directory is current.
TH1D::TH1D(const rootio::histogram& read)
    : TH1(&_hist), _hist(read.name, "", read.xaxis.nbins, read.xaxis.xmin, read.xaxis.xmax) {
  _hist.load(read);
}
