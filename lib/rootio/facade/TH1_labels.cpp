// Bin labels: TAxis's labels and their bins, TH1's and TH2's fills by label, and the axis
// deflated, inflated or sorted by its labels, as ROOT does them.
#include "TAxis.h"
#include "TH1.h"
#include "TH2.h"
#include "TProfile.h"
#include "hist_kinds.h"
#include "th1.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using rootio::axis_label;
using bin_axis = rootio::axis_model;

int label_bin(const bin_axis& a, const char* text) {
  for (const axis_label& l : a.labels) {
    if (l.text == text) {
      return l.bin;
    }
  }
  return -1;
}

// "X" 1, "Y" 2, "Z" 3, in any case.
int axis_number(Option_t* axis) {
  const char c = axis == nullptr || *axis == '\0' ? 'x' : axis[0];
  return c == 'y' || c == 'Y' ? 2 : (c == 'z' || c == 'Z' ? 3 : 1);
}

// The global cell of (ix, iy) in a histogram of nx x ny inner bins (ny 0: one-dimensional).
std::size_t cell_at(int ix, int iy, int nx) { return static_cast<std::size_t>(ix + (nx + 2) * iy); }

// The cells, squared weights and, for a profile, the entries per bin, copied from old into
// fresh by each old cell's (x, y) bins, clamped to fresh's flow bins; the statistics kept or,
// with reset, recomputed from the bins; the entries kept.
void refill(const rootio::model_ref& old, const rootio::model_ref& fresh, bool reset) {
  const int onx = old.axis(1).nbins, ony = old.dimension() > 1 ? old.axis(2).nbins : -1;
  const int nnx = fresh.axis(1).nbins, nny = fresh.dimension() > 1 ? fresh.axis(2).nbins : -1;
  std::vector<double> cells(fresh.ncells(), 0.0);
  const rootio::model_ref* p = fresh.profile() ? &fresh : nullptr;
  const rootio::model_ref* q = old.profile() ? &old : nullptr;
  if (!old.sumw2().empty() && p == nullptr) {
    fresh.set_sumw2(); // a profile keeps its sums of w*y*y always; its Sumw2 is of the weights
  }
  if (p != nullptr && q != nullptr && !q->bin_sumw2().empty()) {
    p->set_sumw2();
  }
  for (int iy = 0; iy <= ony + 1; ++iy) {
    for (int ix = 0; ix <= onx + 1; ++ix) {
      const std::size_t g = cell_at(ix, iy, onx);
      const std::size_t n = cell_at(std::min(ix, nnx + 1), std::min(iy, nny + 1), nnx);
      cells[n] += old.cell(g);
      if (!old.sumw2().empty()) {
        fresh.sumw2_to_change()[n] += old.sumw2()[g];
      }
      if (p != nullptr && q != nullptr) {
        p->bin_entries_to_change()[n] += q->bin_entries()[g];
        if (!q->bin_sumw2().empty()) {
          p->bin_sumw2_to_change()[n] += q->bin_sumw2()[g];
        }
      }
    }
  }
  for (std::size_t n = 0; n < cells.size(); ++n) {
    fresh.update_cell(n, cells[n]);
  }
  double s[TH1::kNstat] = {0};
  old.stats(s);
  fresh.set_stats(s);
  if (reset) {
    fresh.reset_stats();
  }
  fresh.set_entries(old.entries());
}

// The histogram rebuilt with axis a of nbins on [xmin, xmax), its labels kept, the contents
// moved by refill.
void rebuild_axis(TH1& h, int a, int nbins, double xmin, double xmax, bool reset) {
  const rootio::model_ref& m = h.core();
  bin_axis x = m.axis(1), y = m.axis(2);
  bin_axis& changed = a == 1 ? x : y;
  changed.nbins = nbins;
  changed.xmin = xmin;
  changed.xmax = xmax;
  changed.edges.clear();
  std::unique_ptr<TH1> fresh(rootio::histogram_like(h, h.GetName(), h.GetTitle(), x, y));
  if (!fresh) {
    return;
  }
  fresh->SetDirectory(nullptr);
  fresh->core().axis(a).labels = m.axis(a).labels;
  fresh->core().axis(a).bits2 = m.axis(a).bits2;
  fresh->core().axis(a).time_display = m.axis(a).time_display;
  refill(m, fresh->core(), reset);
  rootio::assign_histogram(h, *fresh);
}

// The bins of a 2-D axis a summed over the other axis: what ">" and "<" sort by.
double line_sum(const rootio::model_ref& m, int a, int bin) {
  if (m.dimension() < 2) {
    return m.bin_content(bin);
  }
  double sum = 0;
  const int other = a == 1 ? 2 : 1;
  for (int o = 0; o <= m.axis(other).nbins + 1; ++o) {
    sum += m.bin_content(a == 1 ? m.bin(bin, o) : m.bin(o, bin));
  }
  return sum;
}

// Sorts the labels of axis a and moves the rows (columns) of cells with them.
void sort_labels(const rootio::model_ref& m, int a, Option_t* option) {
  bin_axis& ax = m.axis(a);
  const std::string opt = option == nullptr ? "" : option;
  const bool by_name = opt.find('a') != std::string::npos;
  const bool down = opt.find('>') != std::string::npos, up = opt.find('<') != std::string::npos;
  if (!by_name && !down && !up) {
    return; // drawing options only
  }
  const std::size_t n = std::min(ax.labels.size(), static_cast<std::size_t>(ax.nbins));
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::vector<double> sums(n);
  for (std::size_t i = 0; i < n; ++i) {
    sums[i] = line_sum(m, a, ax.labels[i].bin);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    if (by_name) {
      return ax.labels[i].text < ax.labels[j].text;
    }
    return down ? sums[i] > sums[j] : sums[i] < sums[j];
  });
  // the cells of each old bin, then written at the label's new bin
  const int nx = m.axis(1).nbins;
  const int other_n = m.dimension() > 1 ? m.axis(a == 1 ? 2 : 1).nbins : -1;
  const bool errors = !m.sumw2().empty();
  const rootio::model_ref* p = m.profile() ? &m : nullptr;
  struct line {
    std::vector<double> cells, sumw2, entries, bin_sumw2;
  };
  auto cell_of = [&](int bin, int o) {
    return a == 1 ? cell_at(bin, o < 0 ? 0 : o, nx) : cell_at(o, bin, nx);
  };
  std::vector<line> lines(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int bin = ax.labels[order[i]].bin;
    for (int o = other_n < 0 ? -1 : 0; o <= (other_n < 0 ? -1 : other_n + 1); ++o) {
      const std::size_t g = cell_of(bin, o);
      lines[i].cells.push_back(m.cell(g));
      lines[i].sumw2.push_back(errors ? m.sumw2()[g] : 0.0);
      if (p != nullptr) {
        lines[i].entries.push_back(p->bin_entries()[g]);
        lines[i].bin_sumw2.push_back(p->bin_sumw2().empty() ? 0.0 : p->bin_sumw2()[g]);
      }
    }
  }
  std::vector<axis_label> sorted(ax.labels.begin(), ax.labels.end());
  for (std::size_t i = 0; i < n; ++i) {
    sorted[i] = ax.labels[order[i]];
    sorted[i].bin = static_cast<std::int32_t>(i + 1);
    std::size_t k = 0;
    for (int o = other_n < 0 ? -1 : 0; o <= (other_n < 0 ? -1 : other_n + 1); ++o, ++k) {
      const std::size_t g = cell_of(static_cast<int>(i + 1), o);
      m.update_cell(g, lines[i].cells[k]);
      if (errors) {
        m.sumw2_to_change()[g] = lines[i].sumw2[k];
      }
      if (p != nullptr) {
        p->bin_entries_to_change()[g] = lines[i].entries[k];
        if (!p->bin_sumw2().empty()) {
          p->bin_sumw2_to_change()[g] = lines[i].bin_sumw2[k];
        }
      }
    }
  }
  ax.labels = sorted;
}

} // namespace

// -- TAxis ------------------------------------------------------------------------------------

void TAxis::SetBinLabel(Int_t bin, const char* label) {
  bin_axis& a = *_axis;
  if (bin <= 0 || bin > a.nbins) {
    std::fprintf(stderr, "Error in <TAxis::SetBinLabel>: Illegal bin number: %d\n", bin);
    return;
  }
  const std::string text = label == nullptr ? "" : label;
  for (axis_label& l : a.labels) {
    if (l.bin == bin) {
      l.text = text;
      return;
    }
  }
  a.labels.push_back({bin, text});
  if ((a.bits2 & rootio::axis_not_alpha) == 0 &&
      a.labels.size() == static_cast<std::size_t>(a.nbins)) {
    a.bits2 |= rootio::axis_alphanumeric | rootio::axis_can_extend;
  }
}

const char* TAxis::GetBinLabel(Int_t bin) const {
  for (const axis_label& l : _axis->labels) {
    if (l.bin == bin) {
      return l.text.c_str();
    }
  }
  return "";
}

Int_t TAxis::FindFixBin(const char* label) const {
  return label == nullptr ? -1 : label_bin(*_axis, label);
}

Int_t TAxis::FindBin(const char* label) {
  if (label == nullptr) {
    return -1;
  }
  bin_axis& a = *_axis;
  const bool can_be_alpha = (a.bits2 & rootio::axis_not_alpha) == 0;
  if (a.labels.empty() && can_be_alpha) {
    a.bits2 |= rootio::axis_alphanumeric | rootio::axis_can_extend;
    if (a.xmax <= a.xmin) {
      a.xmin = 0;
      a.xmax = a.nbins;
    }
  }
  const int found = label_bin(a, label);
  if (found >= 0) {
    return found;
  }
  if ((a.bits2 & rootio::axis_alphanumeric) == 0) {
    if (a.labels.size() < static_cast<std::size_t>(a.nbins) || !can_be_alpha) {
      return -1; // bins without labels, or numbers only: the label is not added
    }
    a.bits2 |= rootio::axis_alphanumeric | rootio::axis_can_extend;
  }
  if ((a.bits2 & rootio::axis_can_extend) == 0 ||
      a.labels.size() >= static_cast<std::size_t>(a.nbins)) {
    return 0; // no room: the underflow, as ROOT does without extending
  }
  const auto bin = static_cast<std::int32_t>(a.labels.size() + 1);
  a.labels.push_back({bin, label});
  return bin;
}

void TAxis::LabelsOption(Option_t* option) {
  if (_hist == nullptr) {
    return;
  }
  sort_labels(rootio::model_ref{_hist}, _number, option);
}

Bool_t TAxis::IsAlphanumeric() const { return (_axis->bits2 & rootio::axis_alphanumeric) != 0; }
Bool_t TAxis::CanExtend() const { return (_axis->bits2 & rootio::axis_can_extend) != 0; }
void TAxis::SetAlphanumeric(Bool_t alphanumeric) {
  std::uint16_t& b = _axis->bits2;
  b = alphanumeric ? static_cast<std::uint16_t>(b | rootio::axis_alphanumeric)
                   : static_cast<std::uint16_t>(b & ~rootio::axis_alphanumeric);
}
void TAxis::SetCanExtend(Bool_t canExtend) {
  std::uint16_t& b = _axis->bits2;
  b = canExtend ? static_cast<std::uint16_t>(b | rootio::axis_can_extend)
                : static_cast<std::uint16_t>(b & ~rootio::axis_can_extend);
}
Int_t TAxis::GetNlabels() const { return static_cast<Int_t>(_axis->labels.size()); }

// -- TH1 --------------------------------------------------------------------------------------

namespace {

// The bin of a label on an axis of h, doubling the axis first when a new label needs room.
int label_bin_growing(TH1& h, int a, const char* label) {
  TAxis* ax = a == 1 ? h.GetXaxis() : h.GetYaxis();
  const bin_axis& m = h.core().axis(a);
  if (label != nullptr && label_bin(m, label) < 0 && (m.bits2 & rootio::axis_can_extend) != 0 &&
      (m.bits2 & rootio::axis_alphanumeric) != 0 &&
      m.labels.size() >= static_cast<std::size_t>(m.nbins)) {
    h.LabelsInflate(a == 1 ? "X" : "Y");
    ax = a == 1 ? h.GetXaxis() : h.GetYaxis();
  }
  return ax->FindBin(label);
}

// What Fill adds at one cell, with the sums of the axes given (x and y, each when known).
int fill_cell(const rootio::model_ref& m, int g, double w, const double* x, const double* y,
              bool inner) {
  double s[TH1::kNstat] = {0};
  m.stats(s); // the sums before this entry
  m.set_entries(m.entries() + 1);
  m.add_cell(static_cast<std::size_t>(g), w);
  if (!m.sumw2().empty()) {
    m.sumw2_to_change()[static_cast<std::size_t>(g)] += w * w;
  }
  if (!inner) {
    return -1;
  }
  s[0] += w;
  s[1] += w * w;
  if (x != nullptr) {
    s[2] += w * *x;
    s[3] += w * *x * *x;
  }
  if (y != nullptr && m.dimension() > 1) {
    s[4] += w * *y;
    s[5] += w * *y * *y;
    if (x != nullptr) {
      s[6] += w * *x * *y;
    }
  }
  m.set_stats(s);
  return g;
}

// The x (y) of a labelled bin for the sums: its centre, unless the axis is alphanumeric and
// may grow (the bins then mean nothing as numbers).
const double* centre_for_sums(const bin_axis& a, int bin, double& store) {
  if ((a.bits2 & rootio::axis_can_extend) != 0 && (a.bits2 & rootio::axis_alphanumeric) != 0) {
    return nullptr;
  }
  store = a.center(bin);
  return &store;
}

} // namespace

Int_t TH1::Fill(const char* namex, Double_t w) {
  const int bin = label_bin_growing(*this, 1, namex);
  if (bin < 0) {
    core().set_entries(core().entries() + 1);
    return -1;
  }
  double cx = 0;
  const double* x = centre_for_sums(core().axis(1), bin, cx);
  const bool inner = bin > 0 && bin <= core().axis(1).nbins;
  const int g = fill_cell(core(), bin, w, x, nullptr, inner);
  return g < 0 ? -1 : bin;
}

void TH1::LabelsDeflate(Option_t* axis) {
  const int a = axis_number(axis);
  if (a > GetDimension()) {
    return;
  }
  const bin_axis& ax = core().axis(a);
  if (ax.labels.empty()) {
    return;
  }
  int nbins = 1;
  for (const axis_label& l : ax.labels) {
    nbins = std::max(nbins, static_cast<int>(l.bin));
  }
  if (nbins == ax.nbins) {
    return;
  }
  const double xmin = ax.xmin;
  double xmax = ax.up_edge(nbins);
  if (xmax <= xmin) {
    xmax = xmin + nbins;
  }
  rebuild_axis(*this, a, nbins, xmin, xmax, true);
}

void TH1::LabelsInflate(Option_t* axis) {
  const int a = axis_number(axis);
  if (a > GetDimension()) {
    return;
  }
  const bin_axis& ax = core().axis(a);
  rebuild_axis(*this, a, 2 * ax.nbins, ax.xmin, ax.xmin + 2 * (ax.xmax - ax.xmin), false);
}

// SetBinContent beside the axis growth it may need.
void TH1::SetBinContent(Int_t bin, Double_t content) {
  // a time axis grows (twice the bins at a time) until a bin past its end is inside it
  const int limit = 1 << 24; // bins: a slip of a bin number does not take the memory
  while (_h->dimension() == 1 && _h->xaxis.time_display && bin >= _h->xaxis.nbins + 1 &&
         2 * _h->xaxis.nbins <= limit) {
    LabelsInflate("X");
  }
  rootio::set_bin_content(*_h, bin, content);
}

void TH1::LabelsOption(Option_t* option, Option_t* axis) {
  const int a = axis_number(axis);
  if (a > GetDimension() || core().axis(a).labels.empty()) {
    rootio::say_warning(*this, "LabelsOption", "the axis has no labels");
    return;
  }
  sort_labels(core(), a, option);
}

// -- TH2 --------------------------------------------------------------------------------------

Int_t TH2::Fill(const char* namex, Double_t y, Double_t w) {
  const int bx = label_bin_growing(*this, 1, namex);
  const rootio::model_ref& m = core();
  if (bx < 0) {
    m.set_entries(m.entries() + 1);
    return -1;
  }
  const int by = m.axis(2).find_bin(y);
  double cx = 0;
  const double* x = centre_for_sums(m.axis(1), bx, cx);
  const bool inner = bx > 0 && bx <= m.axis(1).nbins && by > 0 && by <= m.axis(2).nbins;
  return fill_cell(m, m.bin(bx, by), w, x, &y, inner);
}

Int_t TH2::Fill(Double_t x, const char* namey, Double_t w) {
  const int by = label_bin_growing(*this, 2, namey);
  const rootio::model_ref& m = core();
  if (by < 0) {
    m.set_entries(m.entries() + 1);
    return -1;
  }
  const int bx = m.axis(1).find_bin(x);
  double cy = 0;
  const double* y = centre_for_sums(m.axis(2), by, cy);
  const bool inner = bx > 0 && bx <= m.axis(1).nbins && by > 0 && by <= m.axis(2).nbins;
  return fill_cell(m, m.bin(bx, by), w, &x, y, inner);
}

Int_t TH2::Fill(const char* namex, const char* namey, Double_t w) {
  const int bx = label_bin_growing(*this, 1, namex);
  const int by = label_bin_growing(*this, 2, namey);
  const rootio::model_ref& m = core();
  if (bx < 0 || by < 0) {
    m.set_entries(m.entries() + 1);
    return -1;
  }
  double cx = 0, cy = 0;
  const double* x = centre_for_sums(m.axis(1), bx, cx);
  const double* y = centre_for_sums(m.axis(2), by, cy);
  const bool inner = bx > 0 && bx <= m.axis(1).nbins && by > 0 && by <= m.axis(2).nbins;
  return fill_cell(m, m.bin(bx, by), w, x, y, inner);
}

// -- TProfile ---------------------------------------------------------------------------------

Int_t TProfile::Fill(const char* namex, Double_t y) {
  const int bin = label_bin_growing(*this, 1, namex);
  if (bin < 0) {
    return -1;
  }
  return Fill(GetXaxis()->GetBinCenter(bin), y);
}

// -- merging by labels ------------------------------------------------------------------------

namespace {

// Every inner bin with a content has a label, and there is at least one.
bool all_labelled(const rootio::model_ref& m) {
  const bin_axis& a = m.axis(1);
  if (a.labels.empty()) {
    return false;
  }
  for (int b = 1; b <= a.nbins; ++b) {
    bool named = false;
    for (const axis_label& l : a.labels) {
      named = named || l.bin == b;
    }
    if (!named && m.cell(static_cast<std::size_t>(b)) != 0) {
      return false;
    }
  }
  return true;
}

} // namespace

void TH1::SetCanExtend(UInt_t extendBitMask) {
  for (int a = 1; a <= 3; ++a) {
    std::uint16_t& b = core().axis(a).bits2;
    b = (extendBitMask & (1U << (a - 1))) != 0
            ? static_cast<std::uint16_t>(b | rootio::axis_can_extend)
            : static_cast<std::uint16_t>(b & ~rootio::axis_can_extend);
  }
}

bool TH1::MergeByLabels(const std::vector<const TH1*>& sources) {
  if (GetDimension() != 1 || dynamic_cast<const TProfile*>(this) != nullptr || sources.empty() ||
      !all_labelled(core())) {
    return false;
  }
  for (const TH1* h : sources) {
    if (h->GetDimension() != 1 || dynamic_cast<const TProfile*>(h) != nullptr ||
        !all_labelled(h->core())) {
      return false;
    }
  }
  double s[kNstat] = {0};
  core().stats(s);
  double entries = core().entries();
  for (const TH1* h : sources) {
    const rootio::model_ref& src = h->core();
    if (!src.sumw2().empty()) {
      core().set_sumw2();
    }
    double t[kNstat] = {0};
    src.stats(t);
    for (int i = 0; i < kNstat; ++i) {
      s[i] += t[i];
    }
    entries += src.entries();
    const int n = src.axis(1).nbins;
    for (int b = 0; b <= n + 1; ++b) {
      const char* label = b >= 1 && b <= n ? h->GetXaxis()->GetBinLabel(b) : "";
      int to = b == 0 ? 0 : core().axis(1).nbins + 1;
      if (*label != '\0') {
        // the label's bin here, made (and the axis grown) when it is new
        rootio::axis_model& ax = core().axis(1);
        ax.bits2 |= rootio::axis_alphanumeric | rootio::axis_can_extend;
        to = label_bin_growing(*this, 1, label);
      } else if (b >= 1 && b <= n) {
        continue; // an empty inner bin without a label
      }
      if (to < 0) {
        continue;
      }
      const auto g = static_cast<std::size_t>(b);
      core().add_cell(static_cast<std::size_t>(to), src.cell(g));
      if (!core().sumw2().empty()) {
        const double e2 = src.sumw2().empty() ? std::fabs(src.cell(g)) : src.sumw2()[g];
        core().sumw2_to_change()[static_cast<std::size_t>(to)] += e2;
      }
    }
  }
  core().set_stats(s);
  core().set_entries(entries);
  core().set_maximum(-1111);
  core().set_minimum(-1111);
  return true;
}
