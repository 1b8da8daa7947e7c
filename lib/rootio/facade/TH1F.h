// TH1F: a one-dimensional histogram of float bins, with ROOT's calls.
#pragma once

#include "TH1T.h"

class TH1F : public TH1T<rootio::th1f> {
public:
  using TH1T<rootio::th1f>::TH1T;
  const char* ClassName() const override { return "TH1F"; }
};
