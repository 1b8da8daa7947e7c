// TAttLine: the calls that are not one line.
#include "TAttLine.h"

void TAttLine::Copy(TAttLine& attline) const {
  attline.SetLineColor(GetLineColor());
  attline.SetLineStyle(GetLineStyle());
  attline.SetLineWidth(GetLineWidth());
}

void TAttLine::ResetAttLine(Option_t*) {
  SetLineColor(1);
  SetLineStyle(1);
  SetLineWidth(1);
}

void TAttLine::SetLineColorAlpha(Color_t lcolor, Float_t) { SetLineColor(lcolor); }
