// TH2S: a two-dimensional histogram of 16-bit integer cells, with ROOT's calls. ROOT declares it in
// TH2.h: including either header gives them all.
#pragma once

#include "TH2.h"

class TH2S : public TH2T<std::int16_t> {
public:
  using TH2T<std::int16_t>::TH2T;
};
template <> struct hist_facade<std::int16_t, 2> { using type = TH2S; };
