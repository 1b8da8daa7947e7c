// TH2D: a two-dimensional histogram of double cells, with ROOT's calls. (ROOT declares it in TH2.h;
// including either header gives both.)
#pragma once

#include "TH2.h"

class TH2D : public TH2T<rootio::th2d> {
public:
  using TH2T<rootio::th2d>::TH2T;
  const char* ClassName() const override { return "TH2D"; }
};
