// TH1's arithmetic between histograms (Add of two, Multiply, Divide, Normalize), Rebin, Merge,
// PutStats, Interpolate, the searches for bins above a threshold, sampling (GetRandom,
// FillRandom) and Print, over the model's cells, as ROOT computes them.
#include "TCollection.h"
#include "TH1.h"
#include "TH2.h"
#include "TProfile.h"
#include "TRandom.h"
#include "hist_kinds.h"
#include "th1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

namespace {

// A null option reads as an empty string, so callers can pass their Option_t* straight through.
// Only the ASCII letters A to Z are changed, whatever the locale.
std::string lower(Option_t* option) {
  std::string o = option == nullptr ? "" : option;
  for (char& c : o) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return o;
}

// The cast also succeeds for classes derived from TProfile, so these take the profile branches
// too.
bool is_profile(const TH1& h) { return dynamic_cast<const TProfile*>(&h) != nullptr; }

// ROOT's GetBinErrorSqUnchecked: the squared weights when kept, else the content itself.
double error_sq(const rootio::model_ref& h, std::size_t g) {
  // Without kept weights a bin holding 9 has the squared error 9, thus the error 3. Since this
  // reads the cell itself, callers that overwrite the cell must fetch the value first.
  return h.sumw2().empty() ? h.cell(g) : h.sumw2()[g];
}

// The histograms can be combined bin by bin: the same dimension and bins on every axis.
bool consistent(const TH1& self, const TH1* other, const char* call) {
  // Reports the mismatch itself under the caller's name in call, so callers only have to return.
  // The null test has to stay first because everything below dereferences other.
  if (other == nullptr) {
    rootio::say_error(self, call, "the histogram is a null pointer");
    return false;
  }
  const auto& a = self.core();
  const auto& b = other->core();
  // The dimensions are compared before the axes, so the loop below asks both histograms only for
  // axes that both have.
  if (a.dimension() != b.dimension() || a.ncells() != b.ncells()) {
    rootio::say_error(self, call,
                      std::string("the histograms have different numbers of bins: ") +
                          self.GetName() + " and " + other->GetName());
    return false;
  }
  for (int axis = 1; axis <= a.dimension(); ++axis) {
    if (!a.axis(axis).same_bins(b.axis(axis))) {
      rootio::say_error(self, call,
                        std::string("the histograms have different bin limits: ") + self.GetName() +
                            " and " + other->GetName());
      return false;
    }
  }
  return true;
}

// The statistics of a histogram whose cells were set one by one: the sums from the bins.
void stats_from_bins(const rootio::model_ref& h) {
  // ROOT takes -1111 as "no limit set". A fixed maximum or minimum from before the operation would
  // no longer fit the new contents.
  h.set_maximum(-1111);
  h.set_minimum(-1111);
  h.reset_stats();
}

} // namespace

// Sets this histogram to c1*h1 + c2*h2, cell by cell with the flow bins included. This histogram
// may itself be h1 or h2, so whatever is needed from the sources is read before the matching cell
// is written. False means that nothing was changed.
Bool_t TH1::Add(const TH1* h1, const TH1* h2, Double_t c1, Double_t c2) {
  bool norm_width = false;
  // As in ROOT, the same histogram given twice with a negative c2 is no subtraction but a request
  // for c1*h1 divided by the bin widths. The comparison is of pointers, so two equal copies are
  // still subtracted.
  if (h1 == h2 && c2 < 0) {
    c2 = 0;
    norm_width = true;
  }
  if (!consistent(*this, h1, "Add") || (h1 != h2 && !consistent(*this, h2, "Add"))) {
    return kFALSE;
  }
  const rootio::model_ref& m = core();
  if (is_profile(*this)) {
    if (!is_profile(*h1) || !is_profile(*h2) || norm_width) {
      rootio::say_error(*this, "Add", "a profile adds profiles only");
      return kFALSE;
    }
    // the same sums as ROOT's TProfile::Add(h1, h2, c1, c2), one profile at a time; copies
    // first, for this being one of them
    TProfile a(*static_cast<const TProfile*>(h1));
    TProfile b(*static_cast<const TProfile*>(h2));
    a.SetDirectory(nullptr);
    b.SetDirectory(nullptr);
    // The target is emptied and then built up from the copies. Resetting without the copies would
    // wipe a source that is this same profile.
    m.reset();
    m.add(a.core(), c1);
    m.add(b.core(), c2);
    return kTRUE;
  }
  const rootio::model_ref& a = h1->core();
  const rootio::model_ref& b = h2->core();
  // Weights must exist here before the cells change and before sw2 is taken below, since an empty
  // sw2 makes the loops skip the errors.
  if (m.sumw2().empty() && (!a.sumw2().empty() || !b.sumw2().empty())) {
    m.set_sumw2();
  }
  // Entries and statistics of the sources are collected before the loop, which may overwrite one
  // of them.
  const double entries = std::fabs(c1 * a.entries() + c2 * b.entries());
  // With coefficients of opposite sign, such as 1 and -1, or with division by width, the sums of
  // the sources do not combine into meaningful ones, so they are rebuilt from the bins at the end.
  const bool reset = c1 * c2 < 0 || norm_width;
  double s3[kNstat] = {0};
  if (!reset) {
    double s1[kNstat] = {0};
    double s2[kNstat] = {0};
    a.stats(s1);
    b.stats(s2);
    for (int i = 0; i < kNstat; ++i) {
      // Element 1 is the sum of squared weights and scales with the square of the coefficient: c1
      // = 2 multiplies it by 4, while the other sums are multiplied by 2.
      s3[i] = i == 1 ? c1 * c1 * s1[i] + c2 * c2 * s2[i] : c1 * s1[i] + c2 * s2[i];
    }
  }
  const std::size_t n = m.ncells();
  std::vector<double>& sw2 = m.sumw2_to_change();
  if (norm_width) {
    const int nx = m.axis(1).nbins + 2;
    const int ny = m.dimension() > 1 ? m.axis(2).nbins + 2 : 1;
    for (int iy = 0; iy < ny; ++iy) {
      const double wy = a.axis(2).width(iy);
      for (int ix = 0; ix < nx; ++ix) {
        const double w = a.axis(1).width(ix) * wy;
        // Cells are numbered row by row with the flow bins counted. With 10 bins in x, nx is 12
        // and the cell at ix = 3, iy = 2 is 3 + 12 * 2 = 27.
        const auto g = static_cast<std::size_t>(ix + nx * iy);
        // The error is read before the cell is written, since a may be this histogram. A content
        // of 8 with squared error 8 in a bin of width 2 becomes 4, with squared error 8 / 4 = 2
        // when c1 is 1.
        const double e1 = a.bin_error(static_cast<int>(g)) / w;
        m.update_cell(g, c1 * a.cell(g) / w);
        if (!sw2.empty()) {
          sw2[g] = c1 * c1 * e1 * e1;
        }
      }
    }
  } else {
    for (std::size_t g = 0; g < n; ++g) {
      const double y = c1 * a.cell(g) + c2 * b.cell(g);
      // Both errors are fetched before update_cell, because a or b may be the histogram being
      // written.
      const double e1 = a.bin_error(static_cast<int>(g));
      const double e2 = b.bin_error(static_cast<int>(g));
      m.update_cell(g, y);
      if (!sw2.empty()) {
        // Independent errors add in quadrature even when subtracting: errors 3 and 4 with
        // coefficients 1 and -1 give 9 + 16 = 25, thus an error of 5.
        sw2[g] = c1 * c1 * e1 * e1 + c2 * c2 * e2 * e2;
      }
    }
  }
  m.set_maximum(-1111);
  m.set_minimum(-1111);
  if (reset) {
    m.reset_stats();
  } else {
    m.set_stats(s3);
    // The entry count comes from the sources and is set after the statistics, so that it is the
    // value that stays.
    m.set_entries(entries);
  }
  return kTRUE;
}

// Multiplies this histogram in place by h1, flow bins included. The statistics are then taken from
// the new bins, as a product of two histograms has no sums of its own to carry over.
Bool_t TH1::Multiply(const TH1* h1) {
  if (!consistent(*this, h1, "Multiply")) {
    return kFALSE;
  }
  if (is_profile(*this)) {
    rootio::say_error(*this, "Multiply", "not implemented for profiles, as in ROOT");
    return kFALSE;
  }
  const rootio::model_ref& m = core();
  const rootio::model_ref& a = h1->core();
  if (m.sumw2().empty() && !a.sumw2().empty()) {
    m.set_sumw2();
  }
  std::vector<double>& sw2 = m.sumw2_to_change();
  for (std::size_t g = 0; g < m.ncells(); ++g) {
    // The old content and squared error are saved before update_cell. Both enter the new error,
    // and without kept weights error_sq would return the product instead.
    const double c0 = m.cell(g);
    const double c1 = a.cell(g);
    const double e0 = error_sq(m, g);
    m.update_cell(g, c0 * c1);
    if (!sw2.empty()) {
      // The propagation for a product of independent factors: contents 10 and 2 with squared
      // errors 10 and 2 give 10 * 4 + 2 * 100 = 240 for the content 20.
      sw2[g] = e0 * c1 * c1 + error_sq(a, g) * c0 * c0;
    }
  }
  stats_from_bins(m);
  return kTRUE;
}

// Replaces the contents by (c1*h1) * (c2*h2); the old ones do not enter. The option is accepted
// for the signature and ignored.
Bool_t TH1::Multiply(const TH1* h1, const TH1* h2, Double_t c1, Double_t c2, Option_t*) {
  if (!consistent(*this, h1, "Multiply") || !consistent(*this, h2, "Multiply")) {
    return kFALSE;
  }
  if (is_profile(*this)) {
    rootio::say_error(*this, "Multiply", "not implemented for profiles, as in ROOT");
    return kFALSE;
  }
  const rootio::model_ref& m = core();
  const rootio::model_ref& a = h1->core();
  const rootio::model_ref& b = h2->core();
  if (m.sumw2().empty() && (!a.sumw2().empty() || !b.sumw2().empty())) {
    m.set_sumw2();
  }
  std::vector<double>& sw2 = m.sumw2_to_change();
  const double c1sq = c1 * c1, c2sq = c2 * c2;
  for (std::size_t g = 0; g < m.ncells(); ++g) {
    const double b1 = a.cell(g), b2 = b.cell(g);
    m.update_cell(g, c1 * b1 * c2 * b2);
    if (!sw2.empty()) {
      // The propagation of the in-place Multiply, with both coefficients squared: c1 = 2 and c2 =
      // 3 multiply the content by 6 and the squared error by 36.
      sw2[g] = c1sq * c2sq * (error_sq(a, g) * b2 * b2 + error_sq(b, g) * b1 * b1);
    }
  }
  stats_from_bins(m);
  return kTRUE;
}

// Divides this histogram in place by h1. A bin where h1 is 0 gets content 0 and error 0 rather
// than an infinity or NaN, so an empty denominator cannot be told from a true ratio of 0.
Bool_t TH1::Divide(const TH1* h1) {
  if (!consistent(*this, h1, "Divide")) {
    return kFALSE;
  }
  if (is_profile(*this)) {
    rootio::say_error(*this, "Divide", "not implemented for profiles");
    return kFALSE;
  }
  const rootio::model_ref& m = core();
  const rootio::model_ref& a = h1->core();
  if (m.sumw2().empty() && !a.sumw2().empty()) {
    m.set_sumw2();
  }
  std::vector<double>& sw2 = m.sumw2_to_change();
  for (std::size_t g = 0; g < m.ncells(); ++g) {
    const double c0 = m.cell(g);
    const double c1 = a.cell(g);
    // Read before update_cell for the same reason as in Multiply: without kept weights the squared
    // error is the content about to be replaced.
    const double e0 = error_sq(m, g);
    m.update_cell(g, c1 != 0 ? c0 / c1 : 0.0);
    if (!sw2.empty()) {
      const double c1sq = c1 * c1;
      // Contents 10 and 2 with squared errors 10 and 2 give the ratio 5 and the squared error (10
      // * 4 + 2 * 100) / 16 = 15.
      sw2[g] = c1 == 0 ? 0.0 : (e0 * c1sq + error_sq(a, g) * c0 * c0) / (c1sq * c1sq);
    }
  }
  stats_from_bins(m);
  return kTRUE;
}

// Replaces the contents by (c1*h1) / (c2*h2). An option containing the letter b, in either case,
// selects binomial errors, meant for h1 being a subset of h2, as with passed over total.
Bool_t TH1::Divide(const TH1* h1, const TH1* h2, Double_t c1, Double_t c2, Option_t* option) {
  if (!consistent(*this, h1, "Divide") || !consistent(*this, h2, "Divide")) {
    return kFALSE;
  }
  if (is_profile(*this)) {
    rootio::say_error(*this, "Divide", "not implemented for profiles");
    return kFALSE;
  }
  if (c2 == 0) {
    rootio::say_error(*this, "Divide", "the coefficient of the dividing histogram is 0");
    return kFALSE;
  }
  const bool binomial = lower(option).find('b') != std::string::npos;
  const rootio::model_ref& m = core();
  const rootio::model_ref& a = h1->core();
  const rootio::model_ref& b = h2->core();
  // Binomial errors cannot be derived from the ratio in the cell, so they need stored squared
  // errors even if neither source keeps any.
  if (m.sumw2().empty() && (!a.sumw2().empty() || !b.sumw2().empty() || binomial)) {
    m.set_sumw2();
  }
  // Saved before the loop, because h2 may be this histogram and its statistics are rebuilt below.
  const double b2_entries = b.entries();
  std::vector<double>& sw2 = m.sumw2_to_change();
  for (std::size_t g = 0; g < m.ncells(); ++g) {
    const double b1 = a.cell(g), b2 = b.cell(g);
    // Contents and squared errors of both sources are taken before the cell is written, so that h1
    // or h2 may be this histogram.
    const double e1sq = error_sq(a, g), e2sq = error_sq(b, g);
    m.update_cell(g, b2 != 0 ? c1 * b1 / (c2 * b2) : 0.0);
    if (sw2.empty()) {
      continue;
    }
    if (b2 == 0) {
      sw2[g] = 0.0;
      continue;
    }
    const double b1sq = b1 * b1, b2sq = b2 * b2, c1sq = c1 * c1, c2sq = c2 * c2;
    // The coefficients scale the content but do not enter the binomial error. Unweighted contents
    // 3 and 4 give ((1 - 1.5) * 3 + 9 * 4 / 16) / 16 = 0.046875, which equals p(1 - p)/n for p =
    // 0.75 and n = 4. The absolute value keeps the result usable as a squared error.
    if (binomial) {
      // the variance of the efficiency, valid for weighted histograms too; 0 when all pass
      sw2[g] = b1 != b2 ? std::fabs(((1. - 2. * b1 / b2) * e1sq + b1sq * e2sq / b2sq) / b2sq) : 0.0;
    } else {
      // The coefficients reduce to c1 squared over c2 squared; the rest is the propagation used by
      // the one-argument Divide.
      sw2[g] = c1sq * c2sq * (e1sq * b2sq + e2sq * b1sq) / (c2sq * c2sq * b2sq * b2sq);
    }
  }
  stats_from_bins(m);
  // An efficiency is based on the number of trials, so the entries of the denominator replace the
  // count left by the reset.
  if (binomial) {
    m.set_entries(b2_entries);
  }
  return kTRUE;
}

// Scales the contents to a sum of 1, or to a highest bin of 1 with "max". The option is compared
// whole after lowering, so "Width" is accepted and "width max" is refused without any change.
void TH1::Normalize(Option_t* option) {
  const std::string o = lower(option);
  if (!o.empty() && o != "width" && o != "max") {
    rootio::say_error(*this, "Normalize",
                      "the option '" + o + "' is none of \"width\", \"max\" and \"\"");
    return;
  }
  // Contents 2 and 6 have the sum 8 and become 0.25 and 0.75; with "max" they become 1/3 and 1. A
  // norm of 0 is refused below because its inverse is the scale factor.
  const double norm = o == "max" ? GetMaximum() : Integral();
  if (norm == 0) {
    rootio::say_error(*this, "Normalize", o == "max" ? "the maximum is 0" : "the integral is 0");
    return;
  }
  // With "width" the norm is still the plain sum of contents. Scale then also divides by the bin
  // widths, so that content times width adds up to 1.
  Scale(1. / norm, o == "width" ? "width" : "");
}

// Groups old bins into wider ones. Without a name and without edges the result replaces this
// histogram and this is returned; otherwise a new histogram is returned and this one stays as it
// was. Null means refused, with nothing changed.
TH1* TH1::Rebin(Int_t ngroup, const char* newname, const Double_t* xbins) {
  const rootio::model_ref& m = core();
  const rootio::axis_model& ax = m.axis(1);
  const int nbins = ax.nbins;
  if (GetDimension() != 1) {
    rootio::say_error(*this, "Rebin", "only 1-D histograms are rebinned here; TH2 has Rebin2D");
    return nullptr;
  }
  // The limit also holds when edges are given. There ngroup is the new number of bins, so the
  // result can never have more bins than the original.
  if (ngroup <= 0 || ngroup > nbins) {
    rootio::say_error(*this, "Rebin", "illegal value of ngroup=" + std::to_string(ngroup));
    return nullptr;
  }
  // The division rounds down: 10 bins with ngroup 3 make 3 new bins, and the tenth old bin ends up
  // in the overflow.
  int newbins = nbins / ngroup;
  if (xbins != nullptr) {
    // ngroup is the new number of bins; the old ones are grouped by their edges
    newbins = ngroup;
    // With edges, a group may hold any number of old bins, so the count limit is raised to all of
    // them and only the edges end a group.
    ngroup = nbins;
  } else if (newbins * ngroup != nbins) {
    rootio::say_warning(*this, "Rebin",
                        "ngroup=" + std::to_string(ngroup) +
                            " is not an exact divider of nbins=" + std::to_string(nbins) + ".");
  }
  rootio::axis_model nx;
  nx.nbins = newbins;
  bool reset_stat = false;
  if (xbins != nullptr) {
    // The caller must supply ngroup + 1 edges, the last being the upper limit of the axis.
    nx.edges.assign(xbins, xbins + newbins + 1);
    nx.xmin = xbins[0];
    nx.xmax = xbins[newbins];
  } else if (!ax.edges.empty()) {
    // One more edge than bins is taken: with 10 old bins and ngroup 3 these are the low edges of
    // old bins 1, 4, 7 and 10, the last closing the third new bin.
    for (int i = 0; i <= newbins; ++i) {
      nx.edges.push_back(ax.low_edge(1 + i * ngroup));
    }
    nx.xmin = nx.edges.front();
    nx.xmax = nx.edges.back();
    reset_stat = newbins * ngroup != nbins;
  } else {
    nx.xmin = ax.xmin;
    // When bins are left over, the axis ends where the last full group ends, at the upper edge of
    // old bin 9 in the case of 10 bins by 3.
    nx.xmax = newbins * ngroup != nbins ? ax.up_edge(newbins * ngroup) : ax.xmax;
    // Bins pushed into the overflow no longer belong to the range, so the old sums cannot be kept
    // and are recomputed from the new bins.
    reset_stat = newbins * ngroup != nbins;
  }
  const bool in_place = (newname == nullptr || *newname == '\0') && xbins == nullptr;
  const std::string name = in_place ? GetName() : newname;
  std::unique_ptr<TH1> fresh(rootio::histogram_like(*this, name, GetTitle(), nx, m.axis(2)));
  if (!fresh) {
    rootio::say_error(*this, "Rebin", "this class cannot be rebinned");
    return nullptr;
  }
  // the new bin of each old one, as ROOT groups them: from the first old bin whose centre is at
  // or above the new low edge, ngroup at a time (with edges: while the centres stay below each
  // new bin's upper edge); below that the underflow, after the last group the overflow
  std::vector<int> to(static_cast<std::size_t>(nbins) + 2, newbins + 1);
  // The map starts with every old cell, flow bins included, going to the new overflow; the loops
  // below redirect the others. For 10 bins by 3 in place it ends as 0, 1, 1, 1, 2, 2, 2, 3, 3, 3,
  // 4, 4.
  int startbin = 1;
  while (startbin <= nbins && ax.center(startbin) < nx.low_edge(1)) {
    ++startbin;
  }
  // As startbin is at least 1, the old underflow cell always goes to the new underflow.
  for (int i = 0; i < startbin; ++i) {
    to[static_cast<std::size_t>(i)] = 0;
  }
  int oldbin = startbin;
  for (int bin = 1; bin <= newbins; ++bin) {
    const double xbinmax = nx.up_edge(bin);
    int i = 0;
    for (; i < ngroup; ++i) {
      // In place the grouping is by count alone. For a new histogram a centre above the upper edge
      // also ends the group, and the bin stays empty if its first candidate is already too high.
      if (oldbin + i > nbins || (!in_place && ax.center(oldbin + i) > xbinmax)) {
        break;
      }
      to[static_cast<std::size_t>(oldbin + i)] = bin;
    }
    // Moves on by the bins actually taken, which may be fewer than ngroup, so no old bin is
    // skipped or counted twice.
    oldbin += i;
  }
  double stat[kNstat] = {0};
  GetStats(stat);
  const rootio::model_ref& f = fresh->core();
  const bool errors = !m.sumw2().empty();
  const rootio::model_ref* p = f.profile() ? &f : nullptr;
  const rootio::model_ref* q = m.profile() ? &m : nullptr;
  if (errors && p == nullptr) {
    f.set_sumw2(); // a profile keeps its sums of w*y*y always; its Sumw2 is of the weights
  }
  // The weights of the entries in each bin are a separate array from the sums of w*y*y, and are
  // created only if the source keeps them.
  if (p != nullptr && q != nullptr && !q->bin_sumw2().empty()) {
    p->set_sumw2();
  }
  std::vector<double> cells(static_cast<std::size_t>(newbins) + 2, 0.0);
  for (std::size_t g = 0; g < to.size(); ++g) {
    const auto n = static_cast<std::size_t>(to[g]);
    // Each old cell goes into exactly one new cell, so the total over all cells, flow bins
    // included, is unchanged. Squared errors add in the same way: 4 and 5 give 9, an error of 3.
    cells[n] += m.cell(g);
    if (errors) {
      f.sumw2_to_change()[n] += m.sumw2()[g];
    }
    if (p != nullptr && q != nullptr) {
      p->bin_entries_to_change()[n] += q->bin_entries()[g];
      if (!q->bin_sumw2().empty()) {
        p->bin_sumw2_to_change()[n] += q->bin_sumw2()[g];
      }
    }
  }
  for (std::size_t n = 0; n < cells.size(); ++n) {
    f.update_cell(n, cells[n]);
  }
  if (reset_stat) {
    f.reset_stats();
  } else {
    f.set_stats(stat);
  }
  // Grouping bins fills nothing, so the old entry count is kept whichever branch set the
  // statistics.
  f.set_entries(m.entries());
  if (!in_place) {
    return fresh.release();
  }
  // fresh is destroyed on return, so it must not stay listed in a directory. The contents are
  // copied into this object, which keeps pointers held by callers valid.
  fresh->SetDirectory(nullptr);
  rootio::assign_histogram(*this, *fresh);
  return this;
}

// Adds every histogram of the list to this one and returns the resulting entries, or -1 on
// failure. A null list adds nothing. MergeByLabels gets the first try, and only if it declines are
// the histograms added bin by bin.
Long64_t TH1::Merge(TCollection* list) {
  if (list == nullptr) {
    return static_cast<Long64_t>(GetEntries());
  }
  std::vector<const TH1*> sources;
  for (TObject* obj : *list) {
    if (const auto* h = dynamic_cast<const TH1*>(obj); h != nullptr && h != this) {
      sources.push_back(h);
    }
  }
  if (MergeByLabels(sources)) {
    return static_cast<Long64_t>(GetEntries());
  }
  for (TObject* obj : *list) {
    const auto* h = dynamic_cast<const TH1*>(obj);
    if (h == nullptr) {
      rootio::say_error(*this, "Merge",
                        std::string("the object ") + (obj == nullptr ? "(null)" : obj->GetName()) +
                            " is not a histogram");
      return -1;
    }
    // This histogram may be in its own list; adding it would double its contents.
    if (h == this) {
      continue;
    }
    // Checked here first so that a mismatch is reported as coming from Merge. Histograms added
    // before the failing one stay added.
    if (!consistent(*this, h, "Merge") || !Add(h, 1)) {
      return -1;
    }
  }
  return static_cast<Long64_t>(GetEntries());
}

void TH1::PutStats(Double_t* stats) { core().set_stats(stats); }

// Draws a straight line between the centres of the two bins around x. Left of the first centre and
// right of the last the content of that bin is returned, so the flow bins never take part.
Double_t TH1::Interpolate(Double_t x) const {
  const rootio::model_ref& m = core();
  const rootio::axis_model& ax = m.axis(1);
  const int n = ax.nbins;
  if (x <= ax.center(1)) {
    return m.bin_content(1);
  }
  if (x >= ax.center(n)) {
    return m.bin_content(n);
  }
  int xbin = ax.find_bin(x);
  // Picks the left one of the two centres that enclose x. With bins of width 1 from 0 and contents
  // 2 and 6, x = 1.2 lies in bin 2 but below its centre 1.5, so bins 1 and 2 are used: 2 + 0.7 * 4
  // = 4.8.
  if (x <= ax.center(xbin)) {
    --xbin;
  }
  const double x0 = ax.center(xbin), x1 = ax.center(xbin + 1);
  const double y0 = m.bin_content(xbin), y1 = m.bin_content(xbin + 1);
  return y0 + (x - x0) * ((y1 - y0) / (x1 - x0));
}

namespace {

// The bins of one axis from first to last (down when step is -1), each over every inner bin of
// the other axis, for the first content above threshold.
int find_above(const rootio::model_ref& m, double threshold, int axis, int first, int last,
               int step) {
  const int other = axis == 1 ? 2 : 1;
  const int nother = m.dimension() > 1 ? m.axis(other).nbins : 1;
  // An empty range, with first above last, runs no pass in either direction and ends in -1.
  for (int b = step > 0 ? first : last; step > 0 ? b <= last : b >= first; b += step) {
    for (int o = 1; o <= nother; ++o) {
      // b is on the searched axis and o on the other, so their order in bin() depends on the axis.
      // The result is b, a number along that axis and not a global cell.
      const int g = m.dimension() > 1 ? (axis == 1 ? m.bin(b, o) : m.bin(o, b)) : b;
      if (m.bin_content(g) > threshold) {
        return b;
      }
    }
  }
  return -1;
}

// A wrong axis is no failure: the search goes on along x after a warning.
int checked_axis(const TH1& h, int axis, const char* call) {
  if (axis < 1 || axis > h.GetDimension()) {
    rootio::say_warning(h, call,
                        "invalid axis number " + std::to_string(axis) + ", the x axis is used");
    return 1;
  }
  return axis;
}

} // namespace

// The range is confined to the inner bins: a first bin below 1 becomes 1, and a negative or too
// large last bin becomes the last inner one. The flow bins are thus never searched, and -1 means
// nothing was above the threshold.
Int_t TH1::FindFirstBinAbove(Double_t threshold, Int_t axis, Int_t firstBin, Int_t lastBin) const {
  axis = checked_axis(*this, axis, "FindFirstBinAbove");
  const int n = core().axis(axis).nbins;
  firstBin = std::max(firstBin, 1);
  if (lastBin < 0 || lastBin > n) {
    lastBin = n;
  }
  return find_above(core(), threshold, axis, firstBin, lastBin, 1);
}

// Takes the same range as FindFirstBinAbove but scans it downwards, so the first hit is the
// highest bin.
Int_t TH1::FindLastBinAbove(Double_t threshold, Int_t axis, Int_t firstBin, Int_t lastBin) const {
  axis = checked_axis(*this, axis, "FindLastBinAbove");
  const int n = core().axis(axis).nbins;
  firstBin = std::max(firstBin, 1);
  if (lastBin < 0 || lastBin > n) {
    lastBin = n;
  }
  return find_above(core(), threshold, axis, firstBin, lastBin, -1);
}

Int_t TH1::GetSize() const { return static_cast<Int_t>(core().ncells()); }

// Undoes the row by row cell numbering. With 10 bins in x, cell 27 gives binx = 27 % 12 = 3 and
// biny = (27 - 3) / 12 = 2. In 1-D ny is 1, which makes biny 0.
void TH1::GetBinXYZ(Int_t binglobal, Int_t& binx, Int_t& biny, Int_t& binz) const {
  const int nx = core().axis(1).nbins + 2;
  const int ny = core().dimension() > 1 ? core().axis(2).nbins + 2 : 1;
  binx = binglobal % nx;
  biny = ((binglobal - binx) / nx) % ny;
  binz = ((binglobal - binx) / nx - biny) / ny;
}

void TH1::AddBinContent(Int_t bin, Double_t w) {
  // A bin outside the cells is ignored silently; 0 and the overflow cell are accepted.
  if (bin >= 0 && bin < GetSize()) {
    core().add_cell(static_cast<std::size_t>(bin), w);
  }
}

// Fills _integral with the running sums of the inner bins, x fastest, divided by their total.
// Contents 1, 3 and 4 give 0, 0.125, 0.5, 1, followed by one extra slot with the entry count.
// GetRandom and GetQuantiles compare that slot with the current entries to decide whether the sums
// can be reused.
Double_t TH1::ComputeIntegral(Bool_t onlyPositive) {
  const rootio::model_ref& m = core();
  const int nx = m.axis(1).nbins;
  const int ny = m.dimension() > 1 ? m.axis(2).nbins : 1;
  const int nbins = nx * ny;
  _integral.assign(static_cast<std::size_t>(nbins) + 2, 0.0);
  int ibin = 0;
  for (int iy = 1; iy <= ny; ++iy) {
    for (int ix = 1; ix <= nx; ++ix) {
      ++ibin;
      const double y = m.bin_content(m.dimension() > 1 ? m.bin(ix, iy) : ix);
      // Sampling needs sums that never fall, since it searches them as a sorted array; a negative
      // content would break that order.
      if (onlyPositive && y < 0) {
        rootio::say_error(*this, "ComputeIntegral", "a bin content is negative: NaN");
        _integral[static_cast<std::size_t>(nbins)] = std::numeric_limits<double>::quiet_NaN();
        return _integral[static_cast<std::size_t>(nbins)];
      }
      _integral[static_cast<std::size_t>(ibin)] = _integral[static_cast<std::size_t>(ibin) - 1] + y;
    }
  }
  const double total = _integral[static_cast<std::size_t>(nbins)];
  // Returns before the division, which would turn all the sums into NaN.
  if (total == 0) {
    rootio::say_error(*this, "ComputeIntegral", "the integral is 0");
    return 0;
  }
  for (int b = 1; b <= nbins; ++b) {
    _integral[static_cast<std::size_t>(b)] /= total;
  }
  _integral[static_cast<std::size_t>(nbins) + 1] = m.entries();
  return _integral[static_cast<std::size_t>(nbins)];
}

// Draws by inverting the running sums: a uniform number picks the bin, and its position between
// the two sums picks the place inside. Returns 0 when there is nothing to draw from, and NaN for
// negative contents.
Double_t TH1::GetRandom(TRandom* rng) const {
  if (GetDimension() > 1) {
    rootio::say_error(*this, "GetRandom", "only 1-D histograms are sampled");
    return 0;
  }
  const int nbinsx = GetNbinsX();
  const auto n = static_cast<std::size_t>(nbinsx);
  double integral = 0;
  auto* self = const_cast<TH1*>(this);
  // The size test comes first, as it guards the read of slot n + 1. If either test fails, the sums
  // are computed anew; the cast is needed because ComputeIntegral is not const.
  if (_integral.size() == n + 2 && _integral[n + 1] == core().entries()) {
    integral = _integral[n];
  } else {
    integral = self->ComputeIntegral(true);
  }
  if (integral == 0) {
    return 0;
  }
  if (std::isnan(integral)) {
    return integral;
  }
  TRandom* r = rng != nullptr ? rng : gRandom;
  if (r == nullptr) {
    rootio::say_error(*this, "GetRandom", "no generator: gRandom has been deleted");
    return 0;
  }
  const double r1 = r->Rndm();
  // the last cumulative sum <= r1 (ROOT's TMath::BinarySearch over the first nbinsx sums)
  const double* first = _integral.data();
  // lower_bound gives the first sum not below r1, so one step back is taken unless it is equal.
  // With the sums 0, 0.125, 0.5, 1 and r1 = 0.3 it finds index 2 and ibin becomes 1, which is bin
  // 2. Leaving out the last sum keeps ibin + 1 inside the inner bins.
  const double* pos = std::lower_bound(first, first + nbinsx, r1);
  const auto ibin =
      static_cast<int>(pos != first + nbinsx && *pos == r1 ? pos - first : pos - first - 1);
  const auto i = static_cast<std::size_t>(ibin);
  double x = GetBinLowEdge(ibin + 1);
  // When r1 equals the sum, x is the low edge itself and the division is skipped. Otherwise the
  // next sum is larger, so the divisor is positive: r1 = 0.3 lies (0.3 - 0.125) / 0.375, about
  // 0.47, of the way into the bin.
  if (r1 > _integral[i]) {
    x += GetBinWidth(ibin + 1) * (r1 - _integral[i]) / (_integral[i + 1] - _integral[i]);
  }
  return x;
}

// Adds ntimes draws from h to what this histogram already holds. For few draws each one goes
// through Fill; for many on equal bins the contents are generated bin by bin, which costs far
// fewer random numbers.
void TH1::FillRandom(const TH1* h, Int_t ntimes, TRandom* rng) {
  if (h == nullptr) {
    rootio::say_error(*this, "FillRandom", "the histogram is a null pointer");
    return;
  }
  if (GetDimension() != h->GetDimension() || GetDimension() != 1) {
    rootio::say_error(*this, "FillRandom", "only 1-D histograms are filled from a 1-D histogram");
    return;
  }
  auto* src = const_cast<TH1*>(h);
  // Checks that h can be sampled at all, and leaves its running sums ready for the GetRandom calls
  // below.
  const double integral = src->ComputeIntegral(true);
  if (integral == 0 || std::isnan(integral)) {
    return;
  }
  TRandom* r = rng != nullptr ? rng : gRandom;
  if (r == nullptr) {
    rootio::say_error(*this, "FillRandom", "no generator: gRandom has been deleted");
    return;
  }
  const rootio::model_ref& m = core();
  const int first = 1, last = m.axis(1).nbins;
  const int nbins = last - first + 1;
  // With 100 bins the fast way starts above 1000 draws. It needs equal axes because contents are
  // carried over by bin number.
  if (ntimes > 10 * nbins && m.axis(1).same_bins(h->core().axis(1))) {
    // the same bins and many draws a bin: Poisson contents, then entries added or taken off
    // one at a time until there are ntimes, as ROOT does
    const double sumw = h->Integral(first, last);
    if (sumw == 0) {
      return;
    }
    double sumgen = 0;
    std::vector<double>& sw2 = m.sumw2_to_change();
    for (int bin = first; bin <= last; ++bin) {
      // The expected share of the bin: a content of 5 out of 50 with 2000 draws gives a mean of
      // 200.
      const double mean = h->core().cell(static_cast<std::size_t>(bin)) * ntimes / sumw;
      const double cont = r->Poisson(mean);
      sumgen += cont;
      AddBinContent(bin, cont);
      if (!sw2.empty()) {
        // Each generated entry has weight 1, so the squared weights grow by the same number as the
        // content.
        sw2[static_cast<std::size_t>(bin)] += cont;
      }
    }
    // sumgen is a sum of whole numbers held as a double; the added 0.5 protects the conversion
    // from cutting off a value just below one.
    int i = static_cast<int>(sumgen + 0.5);
    if (sumgen < ntimes) {
      for (; i < ntimes; ++i) {
        Fill(h->GetRandom(rng));
      }
    } else if (sumgen > ntimes) {
      while (i > ntimes) {
        const int ibin = m.axis(1).find_bin(h->GetRandom(rng));
        const double y = m.cell(static_cast<std::size_t>(ibin));
        // Only a bin with something in it can lose an entry. A draw that hits an empty one is
        // repeated and not counted, so i falls only when an entry was really removed.
        if (y > 0) {
          SetBinContent(ibin, y - 1.);
          --i;
        }
      }
    }
    // The Poisson contents were added without Fill, so the statistics have to be rebuilt from the
    // bins.
    ResetStats();
    return;
  }
  for (int loop = 0; loop < ntimes; ++loop) {
    Fill(h->GetRandom(rng));
  }
}

// Works from the stored sums, not from the bins: s[0] is the sum of weights, s[2] and s[3] those
// of x and x squared, s[4] and s[5] the same for y, and s[6] that of x*y.
Double_t TH1::GetCovariance(Int_t axis1, Int_t axis2) const {
  if (axis1 < 1 || axis2 < 1 || axis1 > 2 || axis2 > 2) {
    rootio::say_error(*this, "GetCovariance", "the axes are 1 (x) and 2 (y)");
    return 0;
  }
  double s[kNstat] = {0};
  core().stats(s);
  const double sumw = s[0];
  if (sumw == 0) {
    return 0;
  }
  if (axis1 == 1 && axis2 == 1) {
    // The mean of the squares less the square of the mean: sums 4, 8 and 20 give 5 - 4 = 1. fabs
    // keeps rounding from making a variance slightly negative.
    return std::fabs(s[3] / sumw - s[2] / sumw * s[2] / sumw);
  }
  if (axis1 == 2 && axis2 == 2) {
    return std::fabs(s[5] / sumw - s[4] / sumw * s[4] / sumw);
  }
  // No fabs here, since a negative covariance is a real result: y falling as x rises.
  return s[6] / sumw - s[2] / sumw * s[4] / sumw;
}

Double_t TH1::GetCorrelationFactor(Int_t axis1, Int_t axis2) const {
  if (axis1 < 1 || axis2 < 1 || axis1 > 2 || axis2 > 2) {
    rootio::say_error(*this, "GetCorrelationFactor", "the axes are 1 (x) and 2 (y)");
    return 0;
  }
  if (axis1 == axis2) {
    return 1;
  }
  const double sx = GetStdDev(axis1);
  const double sy = GetStdDev(axis2);
  // An axis without spread has no defined correlation; 0 is returned instead of dividing by 0.
  if (sx == 0 || sy == 0) {
    return 0;
  }
  return GetCovariance(axis1, axis2) / sx / sy;
}

void TH1::Print(Option_t* option) const {
  std::printf("TH1.Print Name  = %s, Entries= %d, Total sum= %g\n", GetName(),
              static_cast<int>(GetEntries()), GetSumOfWeights());
  const std::string o = lower(option);
  // "all": the flow bins too; "range" and "base": the inner bins
  const bool all = o.find("all") != std::string::npos;
  if (!all && o.find("range") == std::string::npos && o.find("base") == std::string::npos) {
    return;
  }
  const int first = all ? 0 : 1;
  const int nx = GetNbinsX();
  const bool errors = GetSumw2N() != 0;
  const bool two = GetDimension() > 1;
  const int ny = two ? GetNbinsY() : 0;
  // A 1-D histogram makes a single pass with iy = 0, which is then not used as a bin number.
  for (int iy = two ? first : 0; iy <= (two ? (all ? ny + 1 : ny) : 0); ++iy) {
    for (int ix = first; ix <= (all ? nx + 1 : nx); ++ix) {
      const int g = two ? core().bin(ix, iy) : ix;
      const double x = core().axis(1).center(ix);
      const double w = GetBinContent(g);
      if (two) {
        const double y = core().axis(2).center(iy);
        if (errors) {
          std::printf(" fSumw[%d][%d]=%g, x=%g, y=%g, error=%g\n", ix, iy, w, x, y, GetBinError(g));
        } else {
          std::printf(" fSumw[%d][%d]=%g, x=%g, y=%g\n", ix, iy, w, x, y);
        }
      } else if (errors) {
        std::printf(" fSumw[%d]=%g, x=%g, error=%g\n", ix, w, x, GetBinError(g));
      } else {
        std::printf(" fSumw[%d]=%g, x=%g\n", ix, w, x);
      }
    }
  }
}

void TProfile::SetBinEntries(Int_t bin, Double_t w) {
  // Bins outside the cells are ignored. Only the entries of the bin change here, not its summed
  // contents.
  if (bin >= 0 && bin < GetSize()) {
    core().bin_entries_to_change()[static_cast<std::size_t>(bin)] = w;
  }
}

namespace {

// ROOT's DoIntegral: the contents (times the bins' widths with "width") over two ranges of
// cells, each clamped as ROOT clamps it, and the root of the summed squared errors.
double integral_and_error(const rootio::model_ref& m, int x1, int x2, int y1, int y2, bool width,
                          double& err) {
  const int nx = m.axis(1).nbins + 2;
  const int ny = m.dimension() > 1 ? m.axis(2).nbins + 2 : 1;
  x1 = std::max(x1, 0);
  // An upper bin below the lower one means "to the end", overflow included: with 10 bins, the
  // range 0 to -1 covers cells 0 to 11.
  if (x2 >= nx || x2 < x1) {
    x2 = nx - 1;
  }
  if (m.dimension() > 1) {
    y1 = std::max(y1, 0);
    if (y2 >= ny || y2 < y1) {
      y2 = ny - 1;
    }
  } else {
    y1 = y2 = 0;
  }
  double sum = 0, err2 = 0;
  for (int iy = y1; iy <= y2; ++iy) {
    const double dy = width && m.dimension() > 1 ? m.axis(2).width(iy) : 1.0;
    for (int ix = x1; ix <= x2; ++ix) {
      const double dv = width ? m.axis(1).width(ix) * dy : 1.0;
      const auto g = static_cast<std::size_t>(ix + nx * iy);
      sum += m.bin_content(static_cast<int>(g)) * dv;
      const double e = m.bin_error(static_cast<int>(g));
      // The width multiplies the error as it does the content, so it enters squared: error 3 in a
      // bin of width 2 adds 36.
      err2 += e * e * dv * dv;
    }
  }
  err = std::sqrt(err2);
  return sum;
}

} // namespace

Double_t TH1::IntegralAndError(Int_t binx1, Int_t binx2, Double_t& err, Option_t* option) const {
  // The y range 0 to -1 selects all y cells if the histogram has a second axis, and is ignored in
  // 1-D.
  return integral_and_error(core(), binx1, binx2, 0, -1,
                            lower(option).find("width") != std::string::npos, err);
}

Double_t TH2::IntegralAndError(Int_t binx1, Int_t binx2, Int_t biny1, Int_t biny2, Double_t& err,
                               Option_t* option) const {
  return integral_and_error(core(), binx1, binx2, biny1, biny2,
                            lower(option).find("width") != std::string::npos, err);
}

// Writes to q the x values below which the given fractions of the contents lie, and returns how
// many were written. With a null probSum, nprobSum is ignored and one value per bin edge is
// produced, so q must then have room for nbins + 1 values.
Int_t TH1::GetQuantiles(Int_t nprobSum, Double_t* q, const Double_t* probSum) {
  if (GetDimension() > 1) {
    rootio::say_error(*this, "GetQuantiles", "only 1-D histograms have quantiles");
    return 0;
  }
  const int nbins = GetNbinsX();
  const auto n = static_cast<std::size_t>(nbins);
  if (_integral.size() != n + 2 || _integral[n + 1] != core().entries()) {
    ComputeIntegral();
  }
  // ComputeIntegral sizes the array itself, so this guards the reads below in case the sums are
  // still not there.
  if (_integral.size() != n + 2) {
    return 0;
  }
  std::vector<double> all;
  const double* prob = probSum;
  int nq = nprobSum;
  if (probSum == nullptr) {
    nq = nbins + 1;
    all.assign(n + 1, 0.0);
    for (std::size_t i = 1; i <= n; ++i) {
      all[i] = _integral[i] / _integral[n];
    }
    prob = all.data();
  }
  const double* first = _integral.data();
  for (int i = 0; i < nq; ++i) {
    const double p = prob[i];
    const double* pos = std::lower_bound(first, first + nbins, p);
    // The same search as in GetRandom: an exact match keeps its index, otherwise the sum just
    // below p is taken.
    int ibin = static_cast<int>(pos != first + nbins && *pos == p ? pos - first : pos - first - 1);
    // a run of equal sums (empty bins): the quantile at the last of them
    while (ibin < nbins - 1 && _integral[static_cast<std::size_t>(ibin + 1)] == p) {
      // The loop condition keeps ibin + 2 at nbins or less, so this reads no further than the last
      // sum and never the entry count behind it.
      if (_integral[static_cast<std::size_t>(ibin + 2)] == p) {
        ++ibin;
      } else {
        break;
      }
    }
    const auto b = static_cast<std::size_t>(ibin);
    q[i] = GetBinLowEdge(ibin + 1);
    const double dint = _integral[b + 1] - _integral[b];
    // An empty bin has no slope to interpolate with, so the quantile stays at its low edge.
    // Otherwise p = 0.3 between the sums 0.125 and 0.5 lands about 0.47 of the width into the bin.
    if (dint > 0) {
      q[i] += GetBinWidth(ibin + 1) * (p - _integral[b]) / dint;
    }
  }
  return nq;
}
