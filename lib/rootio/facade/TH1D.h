// TH1D: a one-dimensional histogram of double bins, with ROOT's calls.
#pragma once

#include "TH1T.h"

class TH1D : public TH1T<rootio::th1d> {
public:
  using TH1T<rootio::th1d>::TH1T;
  const char* ClassName() const override { return "TH1D"; }
};
