// TH1F: a one-dimensional histogram of float cells, with ROOT's calls.
#pragma once

#include "TH1T.h"

class TH1F : public TH1T<float> {
public:
  using TH1T<float>::TH1T;
};
template <> struct hist_facade<float, 1> { using type = TH1F; };
