// TProfile: the mean of y per bin of x and its error, with ROOT's calls. Derived from TH1 here
// (ROOT derives it from TH1D); its cells are sums of w*y, its squared weights sums of w*y*y.
#pragma once

#include "RtypesCore.h"
#include "TH1.h"
#include "tprofile.h"

#include <string>

class TProfile : public TH1 {
public:
  /// Books nbinsx equal bins on [xlow, xup). option sets the error of a bin: "" the error of the
  /// mean, "s" the spread, "i", "g" as in ROOT. Made while a file is open, the profile belongs
  /// to that file and is written by its Write.
  TProfile(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
           Option_t* option = "");
  /// Only y within [ylow, yup] is counted.
  TProfile(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
           Double_t ylow, Double_t yup, Option_t* option = "");
  TProfile(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins,
           Option_t* option = "");
  TProfile(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
           Option_t* option = "");
  TProfile(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Double_t ylow,
           Double_t yup, Option_t* option = "");

  /// A copy, sums and bin entries alike; it joins the current directory, as in ROOT.
  TProfile(const TProfile& other) : TH1(other, &_prof), _prof(other._prof) {
    AppendToCurrentFile(false);
  }
  /// Takes over other's name, binning, sums and statistics; the directory stays.
  TProfile& operator=(const TProfile& other) {
    TH1::operator=(other);
    _prof = other._prof;
    return *this;
  }

  /// A profile takes (x, y): Fill(x) adds nothing and returns -1.
  Int_t Fill(Double_t) override { return -1; }
  Int_t Fill(Double_t x, Double_t y) override { return _prof.fill(x, y); }
  virtual Int_t Fill(Double_t x, Double_t y, Double_t w) { return _prof.fill(x, y, w); }
  /// y at the bin labelled namex (TH1_labels.cpp).
  Int_t Fill(const char* namex, Double_t y) override;
  const char* ClassName() const override { return "TProfile"; }

  /// The sum of weights in a bin.
  virtual Double_t GetBinEntries(Int_t bin) const { return _prof.bin_entries(bin); }
  /// Sets it (TH1_ops.cpp); bins outside the cells are ignored.
  virtual void SetBinEntries(Int_t bin, Double_t w);
  virtual void SetErrorOption(Option_t* option = "");
  /// "", "s", "i" or "g".
  Option_t* GetErrorOption() const;
  virtual Double_t GetYmin() const { return _prof.ymin(); }
  virtual Double_t GetYmax() const { return _prof.ymax(); }

  /// The model. Not in ROOT.
  const rootio::tprofile& histogram() const { return _prof; }
  rootio::keyed_object keyed() const override;

private:
  rootio::tprofile _prof;
};
