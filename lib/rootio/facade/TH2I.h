// TH2I: a two-dimensional histogram of 32-bit integer cells, with ROOT's calls. ROOT declares it in
// TH2.h: including either header gives them all.
#pragma once

#include "TH2.h"

class TH2I : public TH2T<std::int32_t> {
public:
  using TH2T<std::int32_t>::TH2T;
};
template <> struct hist_facade<std::int32_t, 2> { using type = TH2I; };
