// TH2: the base of the two-dimensional histograms, with ROOT's calls: nx x ny bins with their
// flow rows and columns, global bin binx + (nx + 2) * biny.
#pragma once

#include "RtypesCore.h"
#include "TH1.h"

class TH2 : public TH1 {
public:
  /// A 2-D histogram takes one value on each axis: Fill(x) adds nothing and returns -1.
  Int_t Fill(Double_t) override { return -1; }
  /// Adds one entry of weight 1 at (x, y); returns the global bin, -1 when either is a flow bin.
  Int_t Fill(Double_t x, Double_t y) override = 0;
  /// Adds an entry of weight w; a weight other than 1 starts the squared weights.
  virtual Int_t Fill(Double_t x, Double_t y, Double_t w) = 0;
  using TH1::GetBinContent;
  using TH1::GetBinError;
  using TH1::Integral;
  using TH1::SetBinContent;
  using TH1::SetBinError;
  /// Sum over binx1..binx2 x biny1..biny2 (0 the underflow, n + 1 the overflow).
  virtual Double_t Integral(Int_t binx1, Int_t binx2, Int_t biny1, Int_t biny2,
                            Option_t* option = "") const;

protected:
  explicit TH2(rootio::histogram model);
};

// TH2T, the template of TH2C/S/I/F/D, first: they derive from it.
#include "TH2T.h"

// ROOT declares TH2C, TH2S, TH2I, TH2F and TH2D here: either way of including gives them.
#include "TH2C.h"
#include "TH2D.h"
#include "TH2F.h"
#include "TH2I.h"
#include "TH2S.h"
