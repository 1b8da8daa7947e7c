// TH1D: a one-dimensional histogram of double cells, with ROOT's calls. ROOT declares it in TH1.h:
// including either header gives them all.
#pragma once

#include "TH1.h"

class TH1D : public TH1T<double> {
public:
  using TH1T<double>::TH1T;
};
template <> struct hist_facade<double, 1> { using type = TH1D; };
