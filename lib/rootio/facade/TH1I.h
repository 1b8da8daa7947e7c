// TH1I: a one-dimensional histogram of 32-bit integer bins (a weight adds its integer part), with
// ROOT's calls.
#pragma once

#include "TH1T.h"

class TH1I : public TH1T<rootio::th1i> {
public:
  using TH1T<rootio::th1i>::TH1T;
  const char* ClassName() const override { return "TH1I"; }
};
