// Bin edges, errors and the statistics of a histogram read from a file, computed as ROOT does.
#include "histogram.h"

#include <cmath>

namespace rootio {

// Computes bin positions, errors and summary statistics from a histogram's stored fields, caching
// nothing. The central choice is in stats: it returns the sums saved at fill time when they apply,
// and otherwise adds them up again from content, error and center. The mean and standard deviation
// are both derived from those four sums. A user range on the x axis narrows the statistics and the
// integral alike.
double axis_model::low_edge(std::int32_t bin) const {
  // Bin nbins + 1 is allowed because the last edge is where overflow begins. With edges {0, 1, 4},
  // bin 3 gives 4, while bin 0 falls to the formula and gives -2.
  if (variable() && bin >= 1 && bin <= nbins + 1) {
    return edges[static_cast<std::size_t>(bin - 1)];
  }
  return xmin + (xmax - xmin) * static_cast<double>(bin - 1) / static_cast<double>(nbins);
}

double axis_model::center(std::int32_t bin) const {
  // One bin fewer than in low_edge, as a centre needs an edge on both sides. In the formula below,
  // 5 bins over 0 to 10 put bin 1 at 1 and underflow at -1.
  if (variable() && bin >= 1 && bin <= nbins) {
    return 0.5 * (edges[static_cast<std::size_t>(bin - 1)] + edges[static_cast<std::size_t>(bin)]);
  }
  const double width = (xmax - xmin) / static_cast<double>(nbins);
  return xmin + (static_cast<double>(bin) - 0.5) * width;
}

double histogram::content(std::int32_t bin) const {
  if (bin < 0 || static_cast<std::size_t>(bin) >= contents.size()) {
    return 0.0;
  }
  return contents[static_cast<std::size_t>(bin)];
}

// The index is tested against contents alone, so a filled sumw2 must have as many cells.
double histogram::error(std::int32_t bin) const {
  if (bin < 0 || static_cast<std::size_t>(bin) >= contents.size()) {
    return 0.0;
  }
  if (!sumw2.empty()) {
    return std::sqrt(sumw2[static_cast<std::size_t>(bin)]);
  }
  return std::sqrt(std::fabs(contents[static_cast<std::size_t>(bin)]));
}

std::int32_t histogram::buffered_entries() const {
  // Written as a negated comparison so that NaN also counts as no buffered entries.
  if (buffer.empty() || !(buffer[0] > 0.0)) {
    return 0;
  }
  // Clamped first, because converting a double beyond the int32 range is undefined behaviour.
  return buffer[0] < 2147483647.0 ? static_cast<std::int32_t>(buffer[0]) : 2147483647;
}

void histogram::stats(double s[4]) const {
  const bool range = xaxis.range_set();
  // The saved sums cover all fills, so they cannot serve a user range. A zero tsumw with entries
  // present means they were not kept, and the bins are used.
  if (!range && !(tsumw == 0.0 && entries > 0.0)) {
    s[0] = tsumw;
    s[1] = tsumw2;
    s[2] = tsumwx;
    s[3] = tsumwx2;
    return;
  }
  s[0] = s[1] = s[2] = s[3] = 0.0;
  std::int32_t first = 1;
  std::int32_t last = nbins();
  if (range) {
    // The range is cut to 1..nbins, which keeps the under- and overflow cells out even when
    // kConsider is set.
    first = xaxis.first < 1 ? 1 : xaxis.first;
    last = xaxis.last > nbins() ? nbins() : xaxis.last;
  } else if (stat_overflows == 1) {
    // kConsider: the under- and overflow cells count too
    first = 0;
    last = nbins() + 1;
  }
  // an alphanumeric axis that can extend has no meaningful x
  const bool labels = xaxis.nlabels > 0 && (xaxis.bits2 & 0x2) != 0;
  for (std::int32_t bin = first; bin <= last; ++bin) {
    const double w = content(bin);
    const double e = error(bin);
    const double x = xaxis.center(bin);
    s[0] += w;
    // Squaring the error gives back sumw2 for the bin, or |content| when no weights are stored.
    s[1] += e * e;
    if (!labels) {
      s[2] += w * x;
      s[3] += w * x * x;
    }
  }
}

double histogram::mean() const {
  double s[4];
  stats(s);
  return s[0] == 0.0 ? 0.0 : s[2] / s[0];
}

double histogram::std_dev() const {
  double s[4];
  stats(s);
  if (s[0] == 0.0) {
    return 0.0;
  }
  // Unit weights at x = 1 and x = 3 give the sums 2, 2, 4, 10, so the mean is 2, the variance 5 -
  // 4 = 1 and the result 1.
  const double m = s[2] / s[0];
  const double v = s[3] / s[0] - m * m;
  // Rounding can push the variance of a narrow distribution slightly below zero, where sqrt would
  // return NaN.
  return v > 0.0 ? std::sqrt(v) : 0.0;
}

// Leaves out under- and overflow whatever stat_overflows says, unlike stats.
double histogram::integral() const {
  std::int32_t first = 1;
  std::int32_t last = nbins();
  if (xaxis.range_set()) {
    first = xaxis.first < 1 ? 1 : xaxis.first;
    last = xaxis.last > nbins() ? nbins() : xaxis.last;
  }
  double sum = 0.0;
  for (std::int32_t bin = first; bin <= last; ++bin) {
    sum += content(bin);
  }
  return sum;
}

} // namespace rootio
