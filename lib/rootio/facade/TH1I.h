// TH1I: a one-dimensional histogram of 32-bit integer cells (a weight adds its integer part), with
// ROOT's calls.
#pragma once

#include "TH1.h"

class TH1I : public TH1T<std::int32_t> {
public:
  using TH1T<std::int32_t>::TH1T;
};
template <> struct hist_facade<std::int32_t, 1> { using type = TH1I; };
