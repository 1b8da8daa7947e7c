// TH1C: a one-dimensional histogram of 8-bit integer cells (a weight adds its integer part; a
// cell holds at +-127), with ROOT's calls.
#pragma once

#include "TH1T.h"

class TH1C : public TH1T<std::int8_t> {
public:
  using TH1T<std::int8_t>::TH1T;
};
template <> struct hist_facade<std::int8_t, 1> { using type = TH1C; };
