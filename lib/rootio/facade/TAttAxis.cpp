// TAttAxis: the calls that are not one line.
#include "TAttAxis.h"

void TAttAxis::SetNdivisions(Int_t n, Bool_t) { fNdivisions = n; }
void TAttAxis::SetAxisColor(Color_t color, Float_t) { fAxisColor = color; }
void TAttAxis::SetLabelColor(Color_t color, Float_t) { fLabelColor = color; }

void TAttAxis::ResetAttAxis(Option_t*) { *this = TAttAxis(); }
