// TH2's projections onto an axis, profiles, rebinning by groups of cells and interpolation, as
// ROOT computes them.
#include "TH1D.h"
#include "TH2.h"
#include "TProfile.h"
#include "hist_kinds.h"
#include "th1.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// Reduces a 2-D histogram to 1-D histograms and profiles, merges its cells into coarser bins, and
// interpolates between cell centres. The public projection and profile calls only choose the axis
// and the default name; project() and profile() do the work, both booking the result on the axis
// that booked_axis() cuts to the user range. Rebin2D gathers the grouped cells in plain arrays,
// writes them to a fresh histogram, and either returns that or copies it back over this one.
// Statistics are carried over where they still hold and recomputed otherwise.
bool has_letter(Option_t* option, char letter) {
  for (const char* p = option; p != nullptr && *p != '\0'; ++p) {
    // The letter must be passed in lower case: 'o' - 'a' + 'A' is 'O', so "o" and "O" both match.
    if (*p == letter || *p == letter - 'a' + 'A') {
      return true;
    }
  }
  return false;
}

// The name of a projection: the one given, or the histogram's followed by the default suffix.
std::string projection_name(const TH2& h, const char* name, const char* suffix) {
  const std::string n = name == nullptr ? "" : name;
  // A name equal to the bare suffix counts as no name: for a histogram "h", both "" and "_px" give
  // "h_px".
  return n.empty() || n == suffix ? std::string(h.GetName()) + suffix : n;
}

// A 1-D axis of out's bins, to book a projection on.
rootio::axis_model copy_axis(const rootio::axis_model& out) {
  rootio::axis_model a = out;
  a.title.clear();
  return a;
}

// The axis a projection is booked on: the whole of out with option "o" or without a user range,
// else the bins of its range.
rootio::axis_model booked_axis(const rootio::axis_model& out, bool original) {
  rootio::axis_model a = copy_axis(out);
  // The result starts without a user range, even when the source axis has one.
  a.set_range(false);
  if (original || !out.range_set()) {
    return a;
  }
  // With 10 unit bins on 0..10 and a range of 3..5, this books 3 bins from 2 to 5.
  const int fo = out.first_bin(), lo = out.last_bin();
  a.nbins = lo - fo + 1;
  a.xmin = out.low_edge(fo);
  a.xmax = out.up_edge(lo);
  a.edges.clear();
  // Bins fo..lo need the edges at indices fo - 1 to lo, so 3..5 copies four edges for three bins.
  // The test keeps both ends inside the edge list, which has none for the flow bins.
  if (!out.edges.empty() && fo >= 1 && lo <= out.nbins) {
    a.edges.assign(out.edges.begin() + (fo - 1), out.edges.begin() + lo + 1);
  }
  return a;
}

TH1D* book_1d(const std::string& name, const char* title, const rootio::axis_model& a) {
  if (a.edges.empty()) {
    return new TH1D(name.c_str(), title, a.nbins, a.xmin, a.xmax);
  }
  return new TH1D(name.c_str(), title, a.nbins, a.edges.data());
}

// ROOT's TH2::DoProjection: the cells of one axis summed over a range of the other.
TH1D* project(const TH2& h, bool on_x, const std::string& name, int first, int last,
              Option_t* option) {
  const rootio::model_ref& m = h.core();
  const rootio::axis_model& out = m.axis(on_x ? 1 : 2);
  const rootio::axis_model& in = m.axis(on_x ? 2 : 1);
  const int nin = in.nbins;
  // A last bin below the first asks for the default range. Without a user range, 0, -1 on 10 bins
  // becomes 0..11 below, flow bins included.
  if (last < first && in.range_set()) {
    first = in.first_bin(); // the other axis's user range, by default
    last = in.last_bin();
  }
  if (first < 0) {
    first = 0;
  }
  if (last < 0 || last > nin + 1) {
    last = nin + 1;
  }
  if (last < first) {
    first = 0;
    last = nin + 1;
  }
  TH1D* p = book_1d(name, h.GetTitle(), booked_axis(out, has_letter(option, 'o')));
  p->GetXaxis()->SetTitle(out.title.c_str());
  // Errors are also carried without "e" when the source keeps squared weights.
  const bool errors = has_letter(option, 'e') || h.GetSumw2N() != 0;
  if (errors) {
    p->Sumw2();
  }
  double total = 0;
  for (int o = 0; o <= out.nbins + 1; ++o) {
    if (out.range_set() && (o < out.first_bin() || o > out.last_bin())) {
      continue;
    }
    double cont = 0, err2 = 0;
    for (int i = first; i <= last; ++i) {
      // m.bin takes x first, so the kept bin o and the summed bin i swap places with the
      // direction.
      const int g = on_x ? m.bin(o, i) : m.bin(i, o);
      cont += m.bin_content(g);
      if (errors) {
        const double e = m.bin_error(g);
        // Errors add in quadrature: cells with errors 3 and 4 give 5.
        err2 += e * e;
      }
    }
    // The target is found by the bin's centre because the booked axis may start later: with unit
    // bins from 0 and a range of 3..5, source bin 3 (centre 2.5) is bin 1 of the result, but stays
    // bin 3 with "o".
    const int at = p->GetXaxis()->FindBin(out.center(o));
    p->SetBinContent(at, cont);
    if (errors) {
      p->SetBinError(at, std::sqrt(err2));
    }
    total += cont;
  }
  // the sums of this histogram still hold when the whole range was taken, or when the contents
  // add up to the same total
  bool reuse = m.stats_with_overflows() ? first == 0 && last == nin + 1 : first == 1 && last == nin;
  // The tolerance is relative to the sum of weights and looser for float cells: a sum of 100
  // against a total of 100.00005 passes for TH2F only.
  const double eps = std::string(h.ClassName()) == "TH2F" ? 1.E-6 : 1.E-12;
  if (!reuse && m.tsumw() != 0 && std::fabs(m.tsumw() - total) < std::fabs(m.tsumw()) * eps) {
    reuse = true;
  }
  if (reuse) {
    double s[TH1::kNstat] = {0};
    m.stats(s);
    // A 1-D histogram reads its axis sums from slots 2 and 3, so a projection on y moves the y
    // sums there.
    if (!on_x) {
      s[2] = s[4];
      s[3] = s[5];
    }
    p->PutStats(s);
  } else {
    p->SetEntries(p->GetEffectiveEntries());
  }
  if (reuse && first == 0 && last == nin + 1) {
    p->SetEntries(m.entries());
  } else {
    // Without squared weights the entry count is the total rounded to the nearest integer: 41.7
    // gives 42.
    p->SetEntries(p->GetSumw2N() != 0 ? p->GetEffectiveEntries() : std::floor(total + 0.5));
  }
  return p;
}

// ROOT's TH2::DoProfile: each cell fills the profile at its centres with its content as weight.
TProfile* profile(const TH2& h, bool on_x, const std::string& name, int first, int last,
                  Option_t* option) {
  const rootio::model_ref& m = h.core();
  const rootio::axis_model& out = m.axis(on_x ? 1 : 2);
  const rootio::axis_model& in = m.axis(on_x ? 2 : 1);
  const int nin = in.nbins;
  if (last < first && in.range_set()) {
    first = in.first_bin(); // the other axis's user range, by default
    last = in.last_bin();
  }
  // Unlike project(), negative limits here stop at the real bins: first becomes 1 and last becomes
  // nin, leaving out the flow bins.
  if (first < 0) {
    first = 1;
  }
  if (last < 0 || last > nin + 1) {
    last = nin;
  }
  std::string error_option;
  // The last match in this order wins, so "si" gives "i" and "sg" gives "g".
  for (char c : {'s', 'i', 'g'}) {
    if (has_letter(option, c)) {
      error_option = std::string(1, c);
    }
  }
  const rootio::axis_model b = booked_axis(out, has_letter(option, 'o'));
  TProfile* p = nullptr;
  if (b.edges.empty()) {
    p = new TProfile(name.c_str(), h.GetTitle(), b.nbins, b.xmin, b.xmax, error_option.c_str());
  } else {
    p = new TProfile(name.c_str(), h.GetTitle(), b.nbins, b.edges.data(), error_option.c_str());
  }
  p->GetXaxis()->SetTitle(out.title.c_str());
  p->GetYaxis()->SetTitle(in.title.c_str());
  const bool weights = h.GetSumw2N() != 0;
  const rootio::model_ref pm = p->core();
  // Squared weights must be on before the fill loop, which corrects them bin by bin.
  if (weights) {
    pm.set_sumw2();
  }
  for (int o = 0; o <= out.nbins + 1; ++o) {
    if (out.range_set() && (o < out.first_bin() || o > out.last_bin())) {
      continue;
    }
    const double x = out.center(o);
    const int at = p->GetXaxis()->FindBin(x);
    for (int i = first; i <= last; ++i) {
      const int g = on_x ? m.bin(o, i) : m.bin(i, o);
      const double c = m.cell(static_cast<std::size_t>(g));
      // An empty cell has no weight to give its bin.
      if (c == 0) {
        continue;
      }
      pm.fill_profile(x, in.center(i), c);
      if (weights) {
        // a cell is many entries: their squared weights are the cell's, not c * c
        pm.bin_sumw2_to_change()[static_cast<std::size_t>(at)] +=
            m.sumw2()[static_cast<std::size_t>(g)] - c * c;
      }
    }
  }
  if (!weights) {
    pm.set_sumw2(false); // filled with the cells as weights, but not a weighted profile
  }
  // The entry count below is derived from the statistics, so they are recomputed from the filled
  // bins first.
  p->ResetStats();
  p->SetEntries(p->GetEffectiveEntries());
  return p;
}

// Old bin b of an axis of n bins grouped by k into nb bins: its new bin (the leftover bins and
// the overflow go into the new overflow).
int grouped(int b, int k, int nb) {
  // The underflow needs its own case: for k of 2 or more, (0 - 1) / k truncates to 0 and would put
  // it in group 1.
  if (b == 0) {
    return 0;
  }
  // With 10 bins in groups of 3, nb is 3: bin 9 goes to 3, while bin 10 and the overflow 11 both
  // give 4, the new overflow.
  const int g = (b - 1) / k + 1;
  return g > nb ? nb + 1 : g;
}

// Raises reset when k does not divide the bins, and never lowers it, so one flag can serve both
// axes.
rootio::axis_model grouped_axis(const rootio::axis_model& a, int k, bool& reset) {
  rootio::axis_model r;
  r.nbins = a.nbins / k;
  if (!a.edges.empty()) {
    for (int i = 0; i <= r.nbins; ++i) {
      r.edges.push_back(a.low_edge(1 + i * k));
    }
    r.xmin = r.edges.front();
    r.xmax = r.edges.back();
  } else {
    r.xmin = a.xmin;
    // Leftover bins shorten the axis: 10 unit bins from 0 in groups of 3 give 3 bins ending at 9.
    r.xmax = r.nbins * k == a.nbins ? a.xmax : a.up_edge(r.nbins * k);
  }
  reset = reset || r.nbins * k != a.nbins;
  return r;
}

} // namespace

// The bin range is on y, the axis summed over; in ProjectionY it is on x.
TH1D* TH2::ProjectionX(const char* name, Int_t firstybin, Int_t lastybin, Option_t* option) const {
  return project(*this, true, projection_name(*this, name, "_px"), firstybin, lastybin, option);
}

TH1D* TH2::ProjectionY(const char* name, Int_t firstxbin, Int_t lastxbin, Option_t* option) const {
  return project(*this, false, projection_name(*this, name, "_py"), firstxbin, lastxbin, option);
}

TProfile* TH2::ProfileX(const char* name, Int_t firstybin, Int_t lastybin, Option_t* option) const {
  return profile(*this, true, projection_name(*this, name, "_pfx"), firstybin, lastybin, option);
}

TProfile* TH2::ProfileY(const char* name, Int_t firstxbin, Int_t lastxbin, Option_t* option) const {
  return profile(*this, false, projection_name(*this, name, "_pfy"), firstxbin, lastxbin, option);
}

// Returns a new histogram when newname is given, else changes this one and returns it; a bad group
// size or a class that cannot be rebinned gives nullptr and leaves this one as it was.
TH2* TH2::Rebin2D(Int_t nxgroup, Int_t nygroup, const char* newname) {
  const rootio::model_ref& m = core();
  const rootio::axis_model& ax = m.axis(1);
  const rootio::axis_model& ay = m.axis(2);
  if (nxgroup <= 0 || nxgroup > ax.nbins) {
    rootio::say_error(*this, "Rebin2D", "illegal value of nxgroup=" + std::to_string(nxgroup));
    return nullptr;
  }
  if (nygroup <= 0 || nygroup > ay.nbins) {
    rootio::say_error(*this, "Rebin2D", "illegal value of nygroup=" + std::to_string(nygroup));
    return nullptr;
  }
  bool reset = false;
  const rootio::axis_model nx = grouped_axis(ax, nxgroup, reset);
  const rootio::axis_model ny = grouped_axis(ay, nygroup, reset);
  const bool named = newname != nullptr && *newname != '\0';
  std::unique_ptr<TH1> fresh(
      rootio::histogram_like(*this, named ? newname : GetName(), GetTitle(), nx, ny));
  if (!fresh) {
    rootio::say_error(*this, "Rebin2D", "this class cannot be rebinned");
    return nullptr;
  }
  double stat[kNstat] = {0};
  GetStats(stat);
  const bool errors = !m.sumw2().empty();
  std::vector<double> cells(fresh->core().ncells(), 0.0), errs(cells.size(), 0.0);
  const int nnx = nx.nbins + 2;
  for (int iy = 0; iy <= ay.nbins + 1; ++iy) {
    for (int ix = 0; ix <= ax.nbins + 1; ++ix) {
      const auto g = static_cast<std::size_t>(m.bin(ix, iy));
      // The new global bin uses the new row length, flow bins included. For 4 x 4 bins grouped 2
      // by 2, nnx is 4 and old cell (3, 2) goes to 2 + 4 * 1 = 6.
      const auto n = static_cast<std::size_t>(grouped(ix, nxgroup, nx.nbins) +
                                              nnx * grouped(iy, nygroup, ny.nbins));
      cells[n] += m.cell(g);
      if (errors) {
        errs[n] += m.sumw2()[g];
      }
    }
  }
  const rootio::model_ref& f = fresh->core();
  for (std::size_t n = 0; n < cells.size(); ++n) {
    f.update_cell(n, cells[n]);
  }
  if (errors) {
    f.set_sumw2();
    f.sumw2_to_change() = errs;
  }
  // Leftover bins have moved into the overflow, so the old sums no longer describe the bins in
  // range. When the groups fit exactly, the old sums are kept, being finer than any recomputed
  // from bin centres.
  if (reset) {
    f.reset_stats();
  } else {
    fresh->PutStats(stat);
  }
  fresh->SetEntries(m.entries());
  // Ownership leaves the unique_ptr here; on the other paths it deletes the temporary.
  if (named) {
    return static_cast<TH2*>(fresh.release());
  }
  // The temporary bears this histogram's own name and dies on return, so it is detached from any
  // directory before the copy. Pointers to this histogram stay valid.
  fresh->SetDirectory(nullptr);
  rootio::assign_histogram(*this, *fresh);
  return this;
}

// A group size of 1 maps each bin of the other axis to itself.
TH2* TH2::RebinX(Int_t ngroup, const char* newname) { return Rebin2D(ngroup, 1, newname); }
TH2* TH2::RebinY(Int_t ngroup, const char* newname) { return Rebin2D(1, ngroup, newname); }

// Only x is grouped; y keeps its bins.
TH1* TH2::Rebin(Int_t ngroup, const char* newname, const Double_t* xbins) {
  if (xbins != nullptr) {
    rootio::say_error(*this, "Rebin", "new edges are not supported for 2-D histograms");
    return nullptr;
  }
  return RebinX(ngroup, newname);
}

Double_t TH2::Interpolate(Double_t x, Double_t y) const {
  const rootio::model_ref& m = core();
  const rootio::axis_model& ax = m.axis(1);
  const rootio::axis_model& ay = m.axis(2);
  // Flow bins are refused, so a point outside either axis reports an error and returns 0.
  const int bx = ax.find_bin(x), by = ay.find_bin(y);
  if (bx < 1 || bx > ax.nbins || by < 1 || by > ay.nbins) {
    rootio::say_error(*this, "Interpolate", "cannot interpolate outside the histogram's domain");
    return 0;
  }
  // the quadrant of the cell (x, y) lies in picks the four cell centres around it
  const bool right = ax.up_edge(bx) - x <= ax.width(bx) / 2;
  const bool up = ay.up_edge(by) - y <= ay.width(by) / 2;
  // With unit bins from 0, x = 3.7 lies in the right half of bin 4, so the centres are 3.5 and
  // 4.5; x = 3.2 would take 2.5 and 3.5.
  const double x1 = ax.center(right ? bx : bx - 1), x2 = ax.center(right ? bx + 1 : bx);
  const double y1 = ay.center(up ? by : by - 1), y2 = ay.center(up ? by + 1 : by);
  // At the border one centre falls in a flow bin, and the clamp uses the edge cell for it: at x =
  // 0.2 both columns are bin 1, so the value does not vary with x there.
  const int bx1 = std::max(ax.find_bin(x1), 1), bx2 = std::min(ax.find_bin(x2), ax.nbins);
  const int by1 = std::max(ay.find_bin(y1), 1), by2 = std::min(ay.find_bin(y2), ay.nbins);
  const double q11 = m.bin_content(m.bin(bx1, by1)), q12 = m.bin_content(m.bin(bx1, by2));
  const double q21 = m.bin_content(m.bin(bx2, by1)), q22 = m.bin_content(m.bin(bx2, by2));
  const double d = 1.0 * (x2 - x1) * (y2 - y1);
  // Each content is weighted by the closeness of its centre, and the four weights add up to 1. At
  // x = 3.7 the columns at 3.5 and 4.5 count 0.8 and 0.2.
  return 1.0 * q11 / d * (x2 - x) * (y2 - y) + 1.0 * q21 / d * (x - x1) * (y2 - y) +
         1.0 * q12 / d * (x2 - x) * (y - y1) + 1.0 * q22 / d * (x - x1) * (y - y1);
}
