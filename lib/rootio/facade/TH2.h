// TH2: the base of the two-dimensional histograms, with ROOT's calls: nx x ny bins with their
// flow rows and columns, global bin binx + (nx + 2) * biny.
#pragma once

#include "RtypesCore.h"
#include "TH1.h"

class TH1D;
class TProfile;

class TH2 : public TH1 {
public:
  /// A 2-D histogram takes one value on each axis: Fill(x) adds nothing and returns -1.
  Int_t Fill(Double_t) override { return -1; }
  /// Adds one entry of weight 1 at (x, y); returns the global bin, -1 when either is a flow bin.
  Int_t Fill(Double_t x, Double_t y) override = 0;
  /// Adds an entry of weight w; a weight other than 1 starts the squared weights.
  virtual Int_t Fill(Double_t x, Double_t y, Double_t w) = 0;
  /// With bin labels on x, on y, or on both (TH1_labels.cpp).
  Int_t Fill(const char*, Double_t) override { return -1; }
  virtual Int_t Fill(const char* namex, Double_t y, Double_t w);
  virtual Int_t Fill(Double_t x, const char* namey, Double_t w);
  virtual Int_t Fill(const char* namex, const char* namey, Double_t w);
  using TH1::GetBinContent;
  using TH1::GetBinError;
  using TH1::Integral;
  using TH1::SetBinContent;
  using TH1::SetBinError;
  /// Sum over binx1..binx2 x biny1..biny2 (0 the underflow, n + 1 the overflow).
  virtual Double_t Integral(Int_t binx1, Int_t binx2, Int_t biny1, Int_t biny2,
                            Option_t* option = "") const;

  // ROOT's further calls on 2-D histograms (TH2_ops.cpp).
  /// The contents summed over the y bins firstybin..lastybin (default: all, the flow bins too)
  /// into a new TH1D on the x axis, named name, or the histogram's name and "_px"; with errors
  /// when this has them or option holds "e". It joins the current directory.
  virtual TH1D* ProjectionX(const char* name = "_px", Int_t firstybin = 0, Int_t lastybin = -1,
                            Option_t* option = "") const;
  virtual TH1D* ProjectionY(const char* name = "_py", Int_t firstxbin = 0, Int_t lastxbin = -1,
                            Option_t* option = "") const;
  /// The mean of y in each x bin, the cells weighted by their contents, as a new TProfile
  /// (option: its error option, "s" and so on).
  virtual TProfile* ProfileX(const char* name = "_pfx", Int_t firstybin = 1, Int_t lastybin = -1,
                             Option_t* option = "") const;
  virtual TProfile* ProfileY(const char* name = "_pfy", Int_t firstxbin = 1, Int_t lastxbin = -1,
                             Option_t* option = "") const;
  /// Groups of nxgroup x nygroup cells merged; the bins left over go into the overflow. With a
  /// newname: a new histogram; else this one, rebinned.
  virtual TH2* Rebin2D(Int_t nxgroup = 2, Int_t nygroup = 2, const char* newname = "");
  virtual TH2* RebinX(Int_t ngroup = 2, const char* newname = "");
  virtual TH2* RebinY(Int_t ngroup = 2, const char* newname = "");
  /// RebinX, as in ROOT (variable new edges are not supported in two dimensions).
  TH1* Rebin(Int_t ngroup = 2, const char* newname = "", const Double_t* xbins = nullptr) override;
  using TH1::IntegralAndError;
  /// Over the cells binx1..binx2 x biny1..biny2 (each range as TH1's), with its error.
  virtual Double_t IntegralAndError(Int_t binx1, Int_t binx2, Int_t biny1, Int_t biny2,
                                    Double_t& err, Option_t* option = "") const;
  using TH1::Interpolate;
  /// Bilinear between the centres of the four cells around (x, y); 0 outside the inner bins.
  virtual Double_t Interpolate(Double_t x, Double_t y) const;

protected:
  explicit TH2(rootio::histogram model);
  TH2(const TH2& other) : TH1(other) {}
  TH2& operator=(const TH2& other) {
    TH1::operator=(other);
    return *this;
  }
};

// TH2T, the template of TH2C/S/I/F/D, first: they derive from it.
#include "TH2T.h"

// ROOT declares TH2C, TH2S, TH2I, TH2F and TH2D here: either way of including gives them.
#include "TH2C.h"
#include "TH2D.h"
#include "TH2F.h"
#include "TH2I.h"
#include "TH2S.h"
