// TH1's arithmetic with a function: Add, Multiply and Divide by c1 f at the bins' centres, as
// ROOT computes them.
#include "TF1.h"
#include "TH1.h"
#include "hist_kinds.h"

#include <string>

namespace {

// Calls f on the global bin and centres of every cell (flow bins too) whose centres lie in the
// function's x range.
template <typename F> void each_cell_in_range(const TH1& h, const TF1& fn, F f) {
  const rootio::model_ref m = h.core();
  // The 2 added are the underflow and overflow bins. In one dimension ny is 1, so the outer loop
  // runs once, with y at 0.
  const int nx = m.axis(1).nbins + 2;
  const int ny = m.dimension() > 1 ? m.axis(2).nbins + 2 : 1;
  for (int iy = 0; iy < ny; ++iy) {
    const double y = m.dimension() > 1 ? m.axis(2).center(iy) : 0.0;
    for (int ix = 0; ix < nx; ++ix) {
      const double x = m.axis(1).center(ix);
      // A function whose limits are equal or reversed restricts nothing; otherwise cells outside
      // them keep their contents.
      if (fn.GetXmin() < fn.GetXmax() && (x < fn.GetXmin() || x > fn.GetXmax())) {
        continue;
      }
      // nx counts the flow bins: with 10 inner x bins it is 12, and cell (3, 2) is 3 + 12 * 2 =
      // 27.
      f(ix + nx * iy, ix, x, y);
    }
  }
}

bool no_function(const TH1& h, const TF1* f1, const char* call) {
  if (f1 == nullptr) {
    rootio::say_error(h, call, "the function is a null pointer");
    return true;
  }
  return false;
}

} // namespace

Bool_t TH1::Add(TF1* f1, Double_t c1, Option_t* option) {
  if (no_function(*this, f1, "Add")) {
    return kFALSE;
  }
  const std::string o = option == nullptr ? "" : option;
  const bool integral =
      (o.find('i') != std::string::npos || o.find('I') != std::string::npos) && GetDimension() == 1;
  const rootio::model_ref m = core();
  // The stored sums describe the old contents, so they are cleared. Squared weights are not
  // touched in the loop: the function is added as having no error.
  const double zero[13] = {0};
  m.set_stats(zero);
  m.set_maximum(-1111);
  m.set_minimum(-1111);
  each_cell_in_range(*this, *f1, [&](int g, int ix, double x, double y) {
    const rootio::axis_model& ax = m.axis(1);
    // The integral divided by the width is the function's mean over the bin: x^2 on [0, 2] gives
    // 4/3, against 1 at the centre.
    const double cu = integral ? c1 * f1->Integral(ax.low_edge(ix), ax.up_edge(ix)) / ax.width(ix)
                               : c1 * f1->Eval(x, y);
    m.add_cell(static_cast<std::size_t>(g), cu);
  });
  return kTRUE;
}

Bool_t TH1::Multiply(TF1* f1, Double_t c1) {
  if (no_function(*this, f1, "Multiply")) {
    return kFALSE;
  }
  const rootio::model_ref m = core();
  m.set_maximum(-1111);
  m.set_minimum(-1111);
  each_cell_in_range(*this, *f1, [&](int g, int, double x, double y) {
    const double cu = c1 * f1->Eval(x, y);
    const auto c = static_cast<std::size_t>(g);
    const double e2 = m.sumw2().empty() ? m.cell(c) : m.sumw2()[c];
    m.update_cell(c, m.cell(c) * cu);
    if (!m.sumw2().empty()) {
      // Variances scale with the square of the factor: a factor of 3 turns an error of 2 into 6,
      // stored as 36.
      m.sumw2_to_change()[c] = cu * cu * e2;
    }
  });
  // Has to follow the loop, since the statistics are recomputed from the changed cells.
  m.reset_stats();
  return kTRUE;
}

Bool_t TH1::Divide(TF1* f1, Double_t c1) {
  if (no_function(*this, f1, "Divide")) {
    return kFALSE;
  }
  const rootio::model_ref m = core();
  m.set_maximum(-1111);
  m.set_minimum(-1111);
  each_cell_in_range(*this, *f1, [&](int g, int, double x, double y) {
    const double cu = c1 * f1->Eval(x, y);
    const auto c = static_cast<std::size_t>(g);
    const double e2 = m.sumw2().empty() ? m.cell(c) : m.sumw2()[c];
    // Where the function or c1 is 0, the cell and its squared error become 0 instead of infinite.
    // A factor of 2 turns content 10 with variance 4 into 5 with variance 1.
    m.update_cell(c, cu != 0 ? m.cell(c) / cu : 0.0);
    if (!m.sumw2().empty()) {
      m.sumw2_to_change()[c] = cu != 0 ? e2 / (cu * cu) : 0.0;
    }
  });
  m.reset_stats();
  return kTRUE;
}
