// TH2D: a two-dimensional histogram of double cells, with ROOT's calls. (ROOT declares it in TH2.h;
// including either header gives both.)
#pragma once

#include "RtypesCore.h"
#include "TH2.h"
#include "th2.h"

#include <string>

class TH2D : public TH2 {
public:
  /// Books nbinsx x nbinsy equal bins. Made while a file is open, the histogram belongs to that
  /// file and is written by its Write.
  TH2D(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
       Double_t ylow, Double_t yup);
  /// Variable bins on x, on y, or on both (nbins + 1 increasing edges).
  TH2D(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Int_t nbinsy,
       Double_t ylow, Double_t yup);
  TH2D(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
       const Double_t* ybins);
  TH2D(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Int_t nbinsy,
       const Double_t* ybins);
  TH2D(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins, Int_t nbinsy,
       const Float_t* ybins);

  using TH2::Fill;
  Int_t Fill(Double_t x, Double_t y) final { return _hist.fill(x, y); }
  Int_t Fill(Double_t x, Double_t y, Double_t w) final { return _hist.fill(x, y, w); }
  /// The histogram read from a file, in no directory yet (TDirectory::Get puts it in the one it
  /// was read from). Not in ROOT.
  explicit TH2D(const rootio::histogram& read);
  const char* ClassName() const override { return "TH2D"; }

  /// The model. Not in ROOT.
  const rootio::th2d& histogram() const { return _hist; }
  rootio::keyed_object keyed() const override;

private:
  rootio::th2d _hist;
};
