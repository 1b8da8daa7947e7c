// TProfile: the mean of y per bin of x and its error, with ROOT's calls. Derived from TH1D as in
// ROOT; its cells are sums of w*y, its squared weights sums of w*y*y.
#pragma once

#include "RtypesCore.h"
#include "TH1D.h"

#include <string>
#include <utility>

class TProfile : public TH1D {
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

  /// A profile read from a file (in no directory yet: TDirectory::Get puts it in the one it was
  /// read from), with every part of it. Not in ROOT.
  explicit TProfile(rootio::histogram model) : TH1D(std::move(model)) {}

  /// A profile takes (x, y): Fill(x) adds nothing and returns -1.
  Int_t Fill(Double_t) override { return -1; }
  Int_t Fill(Double_t x, Double_t y) override { return rootio::fill_profile(own_model(), x, y); }
  virtual Int_t Fill(Double_t x, Double_t y, Double_t w) {
    return rootio::fill_profile(own_model(), x, y, w);
  }

  /// The sum of weights in a bin.
  virtual Double_t GetBinEntries(Int_t bin) const { return rootio::bin_entries(model(), bin); }
  virtual void SetErrorOption(Option_t* option = "");
  /// "", "s", "i" or "g".
  Option_t* GetErrorOption() const;
  virtual Double_t GetYmin() const { return model().ymin; }
  virtual Double_t GetYmax() const { return model().ymax; }
};
