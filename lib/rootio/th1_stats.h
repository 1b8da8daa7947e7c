// The statistics a TH1 carries on disk, held alike by the histogram the writer lays out and the
// histogram the reader models.
#pragma once

#include <cstdint>
#include <vector>

namespace rootio {

/// fEntries, the fill-time sums, fMaximum, fMinimum, fNormFactor, fSumw2, fBinStatErrOpt and
/// fStatOverflows, with the values ROOT gives a fresh histogram.
struct th1_stats {
  double entries = 0.0; ///< fEntries
  double tsumw = 0.0;   ///< fTsumw: sum of weights
  double tsumw2 = 0.0;  ///< fTsumw2: sum of squared weights
  double tsumwx = 0.0;  ///< fTsumwx: sum of weight * x
  double tsumwx2 = 0.0; ///< fTsumwx2: sum of weight * x * x
  double maximum = -1111.0;
  double minimum = -1111.0;
  double norm_factor = 0.0;
  std::vector<double> sumw2;         ///< fSumw2: ncells sums of squared weights, or empty
  std::int32_t bin_stat_err_opt = 0; ///< 0 kNormal, 1 kPoisson, 2 kPoisson2
  std::int32_t stat_overflows = 2;   ///< 0 kIgnore, 1 kConsider, 2 kNeutral (v7 and older)
};

} // namespace rootio
