// TAttFill: an area's colour and style, as ROOT has them. Histograms keep theirs in the file
// (their TAttFill block); q7plot draws with them.
#pragma once

#include "Rtypes.h"

class TAttFill {
public:
  TAttFill() = default;
  TAttFill(Color_t fcolor, Style_t fstyle) : fFillColor(fcolor), fFillStyle(fstyle) {}
  virtual ~TAttFill() = default;

  void Copy(TAttFill& attfill) const;
  virtual Color_t GetFillColor() const { return fFillColor; }
  virtual Style_t GetFillStyle() const { return fFillStyle; }
  /// Style 4000 to 4100: a transparent fill.
  virtual Bool_t IsTransparent() const { return fFillStyle >= 4000 && fFillStyle <= 4100; }
  /// Colour 1, style 0 (hollow).
  virtual void ResetAttFill(Option_t* option = "");
  virtual void SetFillColor(Color_t fcolor) { fFillColor = fcolor; }
  /// The colour; the transparency is not kept (drawn opaque).
  virtual void SetFillColorAlpha(Color_t fcolor, Float_t falpha);
  /// 0 hollow, 1001 solid, 3001 to 3025 hatched (drawn as a lighter solid fill).
  virtual void SetFillStyle(Style_t fstyle) { fFillStyle = fstyle; }

protected:
  Color_t fFillColor = 1;
  Style_t fFillStyle = 0;
};
