// TAttAxis: how an axis is drawn (divisions, label and title sizes, offsets, colours, fonts),
// with ROOT's calls and defaults, so that a program's axis settings compile. The values are
// kept in the program only: the file stores ROOT's defaults, and q7plot draws every axis alike.
#pragma once

#include "Rtypes.h"

class TAttAxis {
public:
  TAttAxis() = default;
  virtual ~TAttAxis() = default;

  virtual Int_t GetNdivisions() const { return fNdivisions; }
  virtual Color_t GetAxisColor() const { return fAxisColor; }
  virtual Color_t GetLabelColor() const { return fLabelColor; }
  virtual Style_t GetLabelFont() const { return fLabelFont; }
  virtual Float_t GetLabelOffset() const { return fLabelOffset; }
  virtual Float_t GetLabelSize() const { return fLabelSize; }
  virtual Float_t GetTickLength() const { return fTickLength; }
  virtual Float_t GetTitleOffset() const { return fTitleOffset; }
  virtual Float_t GetTitleSize() const { return fTitleSize; }
  virtual Color_t GetTitleColor() const { return fTitleColor; }
  virtual Style_t GetTitleFont() const { return fTitleFont; }
  /// n = n1 + 100 * n2 + 10000 * n3 primary, secondary and tertiary divisions; optim is accepted.
  virtual void SetNdivisions(Int_t n = 510, Bool_t optim = kTRUE);
  virtual void SetAxisColor(Color_t color = 1, Float_t alpha = 1.F);
  virtual void SetLabelColor(Color_t color = 1, Float_t alpha = 1.F);
  virtual void SetLabelFont(Style_t font = 62) { fLabelFont = font; }
  virtual void SetLabelOffset(Float_t offset = 0.005F) { fLabelOffset = offset; }
  virtual void SetLabelSize(Float_t size = 0.04F) { fLabelSize = size; }
  virtual void SetTickLength(Float_t length = 0.03F) { fTickLength = length; }
  virtual void SetTickSize(Float_t size = 0.03F) { fTickLength = size; }
  virtual void SetTitleOffset(Float_t offset = 1) { fTitleOffset = offset; }
  virtual void SetTitleSize(Float_t size = 0.04F) { fTitleSize = size; }
  virtual void SetTitleColor(Color_t color = 1) { fTitleColor = color; }
  virtual void SetTitleFont(Style_t font = 62) { fTitleFont = font; }
  /// Colour 1, font 42, sizes 0.035, offsets 0.005 and 1, 510 divisions: ROOT's defaults.
  virtual void ResetAttAxis(Option_t* option = "");

protected:
  Int_t fNdivisions = 510;
  Color_t fAxisColor = 1;
  Color_t fLabelColor = 1;
  Style_t fLabelFont = 42;
  Float_t fLabelOffset = 0.005F;
  Float_t fLabelSize = 0.035F;
  Float_t fTickLength = 0.03F;
  Float_t fTitleOffset = 1;
  Float_t fTitleSize = 0.035F;
  Color_t fTitleColor = 1;
  Style_t fTitleFont = 42;
};
