// TH1D: a one-dimensional histogram of double bins, with ROOT's calls.
#pragma once

#include "RtypesCore.h"
#include "TH1.h"
#include "th1.h"

#include <string>

class TH1D : public TH1 {
public:
  /// Books nbinsx equal bins on [xlow, xup). Made while a file is open, the histogram belongs to
  /// that file and is written by its Write.
  TH1D(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup);
  /// Books nbinsx variable bins between nbinsx + 1 increasing edges.
  TH1D(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins);
  TH1D(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins);

  // final: called through a TH1D*, the fill is inlined into the event loop
  Int_t Fill(Double_t x) final { return _hist.fill(x); }
  Int_t Fill(Double_t x, Double_t w) final { return _hist.fill(x, w); }
  /// The histogram read from a file, in no directory yet (TDirectory::Get puts it in the one it
  /// was read from). Not in ROOT.
  explicit TH1D(const rootio::histogram& read);
  const char* ClassName() const override { return "TH1D"; }

  /// The model. Not in ROOT.
  const rootio::th1d& histogram() const { return _hist; }
  rootio::keyed_object keyed() const override;

private:
  rootio::th1d _hist;
};
