// TAttMarker: the calls that are not one line.
#include "TAttMarker.h"

// Copying and resetting go through the virtual getters and setters, so a subclass's overrides take
// part; the alpha argument is ignored.
void TAttMarker::Copy(TAttMarker& attmarker) const {
  attmarker.SetMarkerColor(GetMarkerColor());
  attmarker.SetMarkerStyle(GetMarkerStyle());
  attmarker.SetMarkerSize(GetMarkerSize());
}

void TAttMarker::ResetAttMarker(Option_t*) {
  SetMarkerColor(1);
  SetMarkerStyle(1);
  SetMarkerSize(1);
}

void TAttMarker::SetMarkerColorAlpha(Color_t mcolor, Float_t) { SetMarkerColor(mcolor); }
