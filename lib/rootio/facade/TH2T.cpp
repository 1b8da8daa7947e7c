// TH2T<Model>: the facade's 2-D histograms of float and double cells, over their model.
#include "TH2.h"

#include <string>

namespace {

std::string text(const char* s) { return s == nullptr ? "" : s; }

} // namespace

// As in TH1T, the base is handed a pointer to a model that is not built yet; registration waits
// for the body, when _hist is complete.
template <class Model>
TH2T<Model>::TH2T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
                  Int_t nbinsy, Double_t ylow, Double_t yup)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xlow, xup, nbinsy, ylow, yup) {
  AppendToCurrentFile();
}

template <class Model>
TH2T<Model>::TH2T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
                  Int_t nbinsy, Double_t ylow, Double_t yup)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xbins, nbinsy, ylow, yup) {
  AppendToCurrentFile();
}

template <class Model>
TH2T<Model>::TH2T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
                  Int_t nbinsy, const Double_t* ybins)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xlow, xup, nbinsy, ybins) {
  AppendToCurrentFile();
}

// Each edge array is read against its own bin count: 2 bins on x and 3 on y need 3 and 4 edges.
template <class Model>
TH2T<Model>::TH2T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
                  Int_t nbinsy, const Double_t* ybins)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xbins, nbinsy, ybins) {
  AppendToCurrentFile();
}

template <class Model>
TH2T<Model>::TH2T(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins,
                  Int_t nbinsy, const Float_t* ybins)
    : TH2(&_hist), _hist(text(name), text(title), nbinsx, xbins, nbinsy, ybins) {
  AppendToCurrentFile();
}

template <class Model>
TH2T<Model>::TH2T(const rootio::histogram& read)
    : TH2(&_hist), _hist(read.name, "", read.xaxis.nbins, read.xaxis.xmin, read.xaxis.xmax,
                         read.yaxis.nbins, read.yaxis.xmin, read.yaxis.xmax) {
  // This constructor does not register the histogram, so a caller that wants it in a directory has
  // to place it there, as MoveTo does.
  _hist.load(read);
}

// The result is a separate object: TObject::Write may put another name on it without renaming the
// histogram.
template <class Model> rootio::keyed_object TH2T<Model>::keyed() const {
  return rootio::th2x_object(_hist.layout());
}

// The constructors and keyed() are defined in this source only, so these two lines supply them to
// code that sees just the extern declarations.
template class TH2T<rootio::th2f>;
template class TH2T<rootio::th2d>;
