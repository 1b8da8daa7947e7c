// TAttLine: a line's colour, style and width, as ROOT has them. Histograms keep theirs in the
// file (their TAttLine block); q7plot draws with them.
#pragma once

#include "Rtypes.h"

class TAttLine {
public:
  TAttLine() = default;
  TAttLine(Color_t lcolor, Style_t lstyle, Width_t lwidth)
      : fLineColor(lcolor), fLineStyle(lstyle), fLineWidth(lwidth) {}
  virtual ~TAttLine() = default;

  void Copy(TAttLine& attline) const;
  virtual Color_t GetLineColor() const { return fLineColor; }
  virtual Style_t GetLineStyle() const { return fLineStyle; }
  virtual Width_t GetLineWidth() const { return fLineWidth; }
  /// Colour 1, style 1, width 1.
  virtual void ResetAttLine(Option_t* option = "");
  virtual void SetLineColor(Color_t lcolor) { fLineColor = lcolor; }
  /// The colour; the transparency is not kept (drawn opaque).
  virtual void SetLineColorAlpha(Color_t lcolor, Float_t lalpha);
  /// 1 solid, 2 dashed, 3 dotted, 4 dash-dotted (ELineStyle), up to 10 as in ROOT.
  virtual void SetLineStyle(Style_t lstyle) { fLineStyle = lstyle; }
  virtual void SetLineWidth(Width_t lwidth) { fLineWidth = lwidth; }

protected:
  Color_t fLineColor = 1;
  Style_t fLineStyle = 1;
  Width_t fLineWidth = 1;
};
