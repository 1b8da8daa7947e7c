// TH2F: a two-dimensional histogram of float cells, with ROOT's calls. (ROOT declares it in TH2.h;
// including either header gives both.)
#pragma once

#include "TH2.h"

class TH2F : public TH2T<rootio::th2f> {
public:
  using TH2T<rootio::th2f>::TH2T;
  const char* ClassName() const override { return "TH2F"; }
};
