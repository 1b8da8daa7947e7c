// The facade's histogram classes by name: a copy of a histogram in its own class, one of the
// same class made empty on other axes, and assignment between two of one class. Not in ROOT,
// where the dictionary makes objects of a class (TClass::New).
#pragma once

#include "TH1.h"
#include "hist_ops.h"
#include "th1.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace rootio {

/// The model of a histogram through the calls the facade's histogram operations make of it: the
/// cells in their own type, the squared weights, the statistics, the axes and a profile's sums
/// per bin. Not in ROOT.
struct model_ref {
  histogram* h;

  int dimension() const { return h->dimension(); }
  std::size_t ncells() const { return h->contents.size(); }
  /// The cell as stored (a profile's: its sum of w*y).
  double cell(std::size_t g) const { return h->contents[g]; }
  /// Stored in the cell's type, as ROOT's UpdateBinContent stores it.
  void update_cell(std::size_t g, double v) const { h->contents[g] = v; }
  /// Added as the class's AddBinContent adds it.
  void add_cell(std::size_t g, double w) const {
    std::visit([g, w](auto& c) { add_to_cell(c[g], w); }, h->contents.cells());
  }
  const std::vector<double>& sumw2() const { return h->sumw2; }
  std::vector<double>& sumw2_to_change() const { return h->sumw2; }
  /// Sumw2 (a profile: of its weights).
  void set_sumw2(bool on = true) const { rootio::set_sumw2(*h, on); }
  void stats(double s[13]) const { get_stats(*h, s); }
  /// PutStats: the fill-time sums the class has from s.
  void set_stats(const double s[13]) const {
    h->tsumw = s[0];
    h->tsumw2 = s[1];
    h->tsumwx = s[2];
    h->tsumwx2 = s[3];
    if (h->dimension() == 2 || h->is_profile()) {
      h->tsumwy = s[4];
      h->tsumwy2 = s[5];
    }
    if (h->dimension() == 2) {
      h->tsumwxy = s[6];
    }
  }
  void reset_stats() const { rootio::reset_stats(*h); }
  double entries() const { return h->entries; }
  void set_entries(double e) const { h->entries = e; }
  double tsumw() const { return h->tsumw; }
  double bin_content(int g) const { return h->content(g); }
  double bin_error(int g) const { return h->error(g); }
  int bin(int ix, int iy = 0) const { return global_bin(*h, ix, iy); }
  axis_model& axis(int a) const { return axis_of(*h, a); }
  void set_maximum(double v) const { h->maximum = v; }
  void set_minimum(double v) const { h->minimum = v; }
  bool stats_with_overflows() const { return rootio::stats_with_overflows(*h); }
  int stat_overflows() const { return h->stat_overflows; }
  void set_stat_overflows(int mode) const { h->stat_overflows = mode; }
  void reset() const { rootio::reset(*h); }
  bool add(const model_ref& o, double c) const { return rootio::add(*h, *o.h, c); }
  // a profile's
  bool profile() const { return h->is_profile(); }
  const std::vector<double>& bin_entries() const { return h->bin_entries; }
  std::vector<double>& bin_entries_to_change() const { return h->bin_entries; }
  const std::vector<double>& bin_sumw2() const { return h->bin_sumw2; }
  std::vector<double>& bin_sumw2_to_change() const { return h->bin_sumw2; }
  int fill_profile(double x, double y, double w) const { return rootio::fill_profile(*h, x, y, w); }
};

/// A new copy of h, of h's class (it joins the current directory); nullptr for a class the
/// table does not know.
TH1* copy_histogram(const TH1& h);
/// A new, empty histogram of h's class (for a 1-D class, on x alone) with h's axis titles and,
/// for a profile, its error option; it joins the current directory.
TH1* histogram_like(const TH1& h, const std::string& name, const std::string& title,
                    const axis_model& x, const axis_model& y);
/// to = from, of one class; false when their classes differ.
bool assign_histogram(TH1& to, const TH1& from);
/// "Error in <TH1D::Divide>: what", on standard error, as ROOT says it.
void say_error(const TH1& h, const char* call, const std::string& what);
void say_warning(const TH1& h, const char* call, const std::string& what);

} // namespace rootio
