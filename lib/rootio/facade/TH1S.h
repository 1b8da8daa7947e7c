// TH1S: a one-dimensional histogram of 16-bit integer cells (a weight adds its integer part), with
// ROOT's calls.
#pragma once

#include "TH1.h"

class TH1S : public TH1T<std::int16_t> {
public:
  using TH1T<std::int16_t>::TH1T;
};
template <> struct hist_facade<std::int16_t, 1> { using type = TH1S; };
