// TH2D: a two-dimensional histogram of double cells, with ROOT's calls. ROOT declares it in TH2.h:
// including either header gives them all.
#pragma once

#include "TH2.h"

class TH2D : public TH2T<double> {
public:
  using TH2T<double>::TH2T;
};
template <> struct hist_facade<double, 2> { using type = TH2D; };
