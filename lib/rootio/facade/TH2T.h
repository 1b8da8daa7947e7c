// TH2T<Model>: what TH2F and TH2D share, one class over their model (rootio::th2f, th2d): the
// booking, the fill and the model. Not in ROOT: ROOT writes each class out; here each is a few
// lines in its own header deriving from this template. TH2.h includes it between TH2 and those
// two, so include TH2.h (TH2F.h, TH2D.h) rather than this header.
#pragma once

#include "RtypesCore.h"
#include "TH2.h"
#include "th2.h"

template <class Model> class TH2T : public TH2 {
public:
  /// Books nbinsx x nbinsy equal bins. Made while a file is open, the histogram belongs to that
  /// file and is written by its Write.
  TH2T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
       Double_t ylow, Double_t yup);
  /// Variable bins on x, on y, or on both (nbins + 1 increasing edges).
  TH2T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Int_t nbinsy,
       Double_t ylow, Double_t yup);
  TH2T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
       const Double_t* ybins);
  TH2T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Int_t nbinsy,
       const Double_t* ybins);
  TH2T(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins, Int_t nbinsy,
       const Float_t* ybins);
  /// The histogram read from a file, in no directory yet (TDirectory::Get puts it in the one it
  /// was read from). Not in ROOT.
  explicit TH2T(const rootio::histogram& read);
  /// A copy, cells, errors and statistics alike; it joins the current directory, as in ROOT.
  TH2T(const TH2T& other) : TH2(other, &_hist), _hist(other._hist) { AppendToCurrentFile(false); }
  /// Takes over other's name, binning, cells and statistics; the directory stays.
  TH2T& operator=(const TH2T& other) {
    TH2::operator=(other);
    _hist = other._hist;
    return *this;
  }

  using TH2::Fill;
  Int_t Fill(Double_t x, Double_t y) final { return _hist.fill(x, y); }
  Int_t Fill(Double_t x, Double_t y, Double_t w) final { return _hist.fill(x, y, w); }

  /// The model. Not in ROOT.
  const Model& histogram() const { return _hist; }
  rootio::keyed_object keyed() const override;

private:
  Model _hist;
};

extern template class TH2T<rootio::th2f>;
extern template class TH2T<rootio::th2d>;
