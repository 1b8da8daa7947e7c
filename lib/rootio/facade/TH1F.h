// TH1F: a one-dimensional histogram of float bins, with ROOT's calls.
#pragma once

#include "RtypesCore.h"
#include "TObject.h"
#include "th1.h"

class TDirectory;

class TH1F : public TObject {
public:
  /// Books nbins equal bins on [xlow, xup). Made while a file is open, the histogram belongs to
  /// that file and is written by its Write.
  TH1F(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup);
  /// The histogram read from a file, in no directory yet (TDirectory::Get puts it in the one it
  /// was read from). Not in ROOT.
  explicit TH1F(const rootio::histogram& read);

  /// Adds one entry of weight 1. Returns the bin, or -1 for the underflow and overflow bins.
  Int_t Fill(Double_t x) { return _hist.fill(x); }
  Int_t FindBin(Double_t x) const { return _hist.find_bin(x); }

  const char* GetName() const override { return _hist.name().c_str(); }
  const char* GetTitle() const override { return _hist.title().c_str(); }
  const char* ClassName() const override { return "TH1F"; }
  Int_t GetNbinsX() const { return _hist.nbins(); }
  /// Content of a bin, 0 the underflow and nbins + 1 the overflow; outside, the nearest of them.
  Double_t GetBinContent(Int_t bin) const;
  Double_t GetBinLowEdge(Int_t bin) const;
  Double_t GetBinWidth(Int_t bin) const;
  Double_t GetEntries() const { return _hist.entries(); }
  /// Sum of the bin contents without underflow and overflow.
  Double_t GetSumOfWeights() const;
  /// stats[0..3]: sum of weights, of squared weights, of w*x and of w*x*x.
  void GetStats(Double_t* stats) const;
  /// The directory (the file) the histogram belongs to, or nullptr.
  TDirectory* GetDirectory() const { return directory(); }

  const rootio::th1f& histogram() const { return _hist; }
  rootio::keyed_object keyed() const override;

private:
  rootio::th1f _hist;
};
