// TH2C: a two-dimensional histogram of 8-bit integer cells, with ROOT's calls. ROOT declares it in
// TH2.h: including either header gives them all.
#pragma once

#include "TH2.h"

class TH2C : public TH2T<std::int8_t> {
public:
  using TH2T<std::int8_t>::TH2T;
};
template <> struct hist_facade<std::int8_t, 2> { using type = TH2C; };
