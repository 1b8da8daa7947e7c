// TH2F: a two-dimensional histogram of float cells, with ROOT's calls. ROOT declares it in TH2.h:
// including either header gives them all.
#pragma once

#include "TH2.h"

class TH2F : public TH2T<float> {
public:
  using TH2T<float>::TH2T;
};
template <> struct hist_facade<float, 2> { using type = TH2F; };
