// TH1T<Model>: what TH1F, TH1D and TH1I share, one class over their model (rootio::th1f, th1d,
// th1i): the booking, the fill and the model. Not in ROOT: ROOT writes each class out; here each
// is a few lines in its own header deriving from this template.
#pragma once

#include "RtypesCore.h"
#include "TH1.h"
#include "th1.h"

template <class Model> class TH1T : public TH1 {
public:
  /// Books nbinsx equal bins on [xlow, xup). Made while a file is open, the histogram belongs to
  /// that file and is written by its Write.
  TH1T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup);
  /// Books nbinsx variable bins between nbinsx + 1 increasing edges.
  TH1T(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins);
  TH1T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins);
  /// The histogram read from a file, in no directory yet (TDirectory::Get puts it in the one it
  /// was read from). Not in ROOT.
  explicit TH1T(const rootio::histogram& read);
  /// A copy, cells, errors and statistics alike; it joins the current directory, as in ROOT.
  TH1T(const TH1T& other) : TH1(other, &_hist), _hist(other._hist) { AppendToCurrentFile(false); }
  /// Takes over other's name, binning, cells and statistics; the directory stays.
  TH1T& operator=(const TH1T& other) {
    TH1::operator=(other);
    _hist = other._hist;
    return *this;
  }

  using TH1::Fill; // Fill(label, w)
  // final: called through a TH1F* (TH1D*, TH1I*), the fill is inlined into the event loop
  Int_t Fill(Double_t x) final { return _hist.fill(x); }
  Int_t Fill(Double_t x, Double_t w) final { return _hist.fill(x, w); }

  /// The model. Not in ROOT.
  const Model& histogram() const { return _hist; }
  rootio::keyed_object keyed() const override;

private:
  Model _hist;
};

extern template class TH1T<rootio::th1f>;
extern template class TH1T<rootio::th1d>;
extern template class TH1T<rootio::th1i>;
