// TAttMarker: a marker's colour, style and size, as ROOT has them. Histograms keep theirs in the
// file (their TAttMarker block); q7plot draws with them.
#pragma once

#include "Rtypes.h"

class TAttMarker {
public:
  TAttMarker() = default;
  TAttMarker(Color_t color, Style_t style, Size_t msize)
      : fMarkerColor(color), fMarkerStyle(style), fMarkerSize(msize) {}
  virtual ~TAttMarker() = default;

  void Copy(TAttMarker& attmarker) const;
  virtual Color_t GetMarkerColor() const { return fMarkerColor; }
  virtual Style_t GetMarkerStyle() const { return fMarkerStyle; }
  virtual Size_t GetMarkerSize() const { return fMarkerSize; }
  /// Colour 1, style 1, size 1.
  virtual void ResetAttMarker(Option_t* toption = "");
  virtual void SetMarkerColor(Color_t mcolor = 1) { fMarkerColor = mcolor; }
  /// The colour; the transparency is not kept (drawn opaque).
  virtual void SetMarkerColorAlpha(Color_t mcolor, Float_t malpha);
  /// EMarkerStyle: 20 full circle, 21 full square, 24 open circle, ...
  virtual void SetMarkerStyle(Style_t mstyle = 1) { fMarkerStyle = mstyle; }
  virtual void SetMarkerSize(Size_t msize = 1) { fMarkerSize = msize; }

protected:
  Color_t fMarkerColor = 1;
  Style_t fMarkerStyle = 1;
  Size_t fMarkerSize = 1;
};
