// TH2D: the facade's 2-D histogram of double cells, over rootio::th2d.
#include "TH2D.h"

namespace {

// A null name or title becomes an empty string, because building a std::string from a null pointer
// is undefined.
std::string text(const char* s) { return s == nullptr ? "" : s; }

} // namespace

TH2D::TH2D(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
           Int_t nbinsy, Double_t ylow, Double_t yup)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xlow, xup, nbinsy, ylow, yup) {
  // Runs in the body, once the model exists. With no file current, the histogram goes on TObject's
  // in-memory list instead, and ~TObject takes it off whichever holds it.
  AppendToCurrentFile();
}

TH2D::TH2D(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Int_t nbinsy,
           Double_t ylow, Double_t yup)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xbins, nbinsy, ylow, yup) {
  AppendToCurrentFile();
}

// Equal bins on x with variable bins on y: for nbinsy = 3, ybins must hold 4 edges.
TH2D::TH2D(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
           Int_t nbinsy, const Double_t* ybins)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xlow, xup, nbinsy, ybins) {
  AppendToCurrentFile();
}

TH2D::TH2D(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Int_t nbinsy,
           const Double_t* ybins)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xbins, nbinsy, ybins) {
  AppendToCurrentFile();
}

// Float edges are accepted only for both axes together, as a Float_t pointer does not convert to a
// Double_t pointer.
TH2D::TH2D(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins, Int_t nbinsy,
           const Float_t* ybins)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xbins, nbinsy, ybins) {
  AppendToCurrentFile();
}

rootio::keyed_object TH2D::keyed() const { return rootio::th2x_object(_hist.layout()); }

TH2D::TH2D(const rootio::histogram& read)
    : TH2(&_hist), _hist(read.name, "", read.xaxis.nbins, read.xaxis.xmin, read.xaxis.xmax,
                         read.yaxis.nbins, read.yaxis.xmin, read.yaxis.xmax) {
  _hist.load(read);
}
