// TH1I: the facade's histogram of 32-bit integer bins (a weight adds its integer part), over
// rootio::th1i.
#include "TH1I.h"

namespace {

// Null is turned into empty text here, because the std::string constructor does not accept a null
// pointer.
std::string text(const char* s) { return s == nullptr ? "" : s; }

} // namespace

// &_hist is passed before _hist is constructed, which holds only while the base stores the pointer
// without using it.
TH1I::TH1I(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xlow, xup) {
  AppendToCurrentFile();
}

TH1I::TH1I(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xbins) {
  AppendToCurrentFile();
}

TH1I::TH1I(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins)
    : TH1(&_hist), _hist(text(name), text(title), nbinsx, xbins) {
  AppendToCurrentFile();
}

rootio::keyed_object TH1I::keyed() const { return rootio::th1x_object(_hist.layout()); }

// The model is made with the record's name and binning and an empty title before load is given the
// record. Joining a directory is left to the caller.
TH1I::TH1I(const rootio::histogram& read)
    : TH1(&_hist), _hist(read.name, "", read.xaxis.nbins, read.xaxis.xmin, read.xaxis.xmax) {
  _hist.load(read);
}
