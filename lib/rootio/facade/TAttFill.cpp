// TAttFill: the calls that are not one line.
#include "TAttFill.h"

void TAttFill::Copy(TAttFill& attfill) const {
  attfill.SetFillColor(GetFillColor());
  attfill.SetFillStyle(GetFillStyle());
}

void TAttFill::ResetAttFill(Option_t*) {
  SetFillColor(1);
  SetFillStyle(0);
}

void TAttFill::SetFillColorAlpha(Color_t fcolor, Float_t) { SetFillColor(fcolor); }
