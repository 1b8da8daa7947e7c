// TH1C: a one-dimensional histogram of 8-bit integer cells (a weight adds its integer part; a
// cell holds at +-127), with ROOT's calls. ROOT declares it in TH1.h: including either header gives
// them all.
#pragma once

#include "TH1.h"

class TH1C : public TH1T<std::int8_t> {
public:
  using TH1T<std::int8_t>::TH1T;
};
template <> struct hist_facade<std::int8_t, 1> { using type = TH1C; };
