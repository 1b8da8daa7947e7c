// TH1F: a one-dimensional histogram of float cells, with ROOT's calls. ROOT declares it in TH1.h:
// including either header gives them all.
#pragma once

#include "TH1.h"

class TH1F : public TH1T<float> {
public:
  using TH1T<float>::TH1T;
};
template <> struct hist_facade<float, 1> { using type = TH1F; };
