// TProfile: a TH1D whose cells are sums of w*y, with the sums of weights per bin beside them;
// filled, written (v7), read at every version real files carry (4 to 7), and described.
#pragma once

#include "th1.h"

namespace rootio {

/// What a file stores for a profile: the TH1D (cells Σw·y, fSumw2 Σw·y²), then fBinEntries
/// (Σw), fErrorMode, fYmin, fYmax, fTsumwy, fTsumwy2 and fBinSumw2 (Σw², or empty).
struct tprofile_layout : th1_layout {
  std::vector<double> bin_entries;
  std::int32_t error_mode = 0;
  double ymin = 0.0;
  double ymax = 0.0;
  double tsumwy = 0.0;
  double tsumwy2 = 0.0;
  std::vector<double> bin_sumw2;
};
void write_tprofile(wbuffer& out, const tprofile_layout& p);
std::vector<std::string> tprofile_classes();
keyed_object tprofile_object(tprofile_layout p);

/// Decodes a TProfile at the buffer's position: v6 and v7 by hand, v4 and v5 (which end before
/// fBinSumw2) from the file's description when it has one and else by hand, others through the
/// file's StreamerInfo.
void read_tprofile_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                          histogram& out);

/// The error of a bin of a profile (TProfileHelper's rules): cells Σw·y (h), Σw·y² (e), Σw (w)
/// and Σw² (w2, negative when not kept), by error mode 0 "", 1 "s", 2 "i", 3 "g".
double profile_bin_error(double h, double e, double w, double w2, std::int32_t mode);

/// The error modes by option letter: "" 0, "s" 1, "i" 2, "g" 3 (any case).
std::int32_t profile_error_mode(const std::string& option);

/// A profile of y against x: per bin the mean of y and its error.
class tprofile : public hist_cells<double> {
public:
  tprofile(const std::string& name, const std::string& title, int nbins, double xlow, double xup,
           double ylow = 0.0, double yup = 0.0, const std::string& option = "");
  tprofile(const std::string& name, const std::string& title, int nbins, const double* edges,
           double ylow = 0.0, double yup = 0.0, const std::string& option = "");
  tprofile(const std::string& name, const std::string& title, int nbins, const float* edges,
           double ylow = 0.0, double yup = 0.0, const std::string& option = "");

  /// Adds y at x with weight w; y outside the limits (when set) is not counted at all. Returns
  /// the bin, -1 for the flow bins and for a y refused.
  int fill(double x, double y, double w = 1.0);
  int find_bin(double x) const { return _x.find_bin(x); }

  const std::vector<double>& bin_entries() const { return _bin_entries; }
  const std::vector<double>& bin_sumw2() const { return _bin_sumw2; }
  double bin_entries(int g) const;
  std::int32_t error_mode() const { return _error_mode; }
  void set_error_option(const std::string& option) { _error_mode = profile_error_mode(option); }
  double ymin() const { return _ymin; }
  double ymax() const { return _ymax; }

  void set_sumw2(bool on = true) override;
  double bin_content(int g) const override;
  double bin_error(int g) const override;
  void stats(double s[13]) const override;
  void scale(double c, bool nosw2 = false) override;
  bool add(const hist_core& h, double c) override;
  void reset() override;

  tprofile_layout layout() const;

  // For the histogram operations over the model (Not in ROOT): fBinEntries and fBinSumw2 to
  // change.
  std::vector<double>& bin_entries_to_change() { return _bin_entries; }
  std::vector<double>& bin_sumw2_to_change() { return _bin_sumw2; }

protected:
  void put_stats(const double s[13]) override;

private:
  void init(double ylow, double yup, const std::string& option);

  std::vector<double> _bin_entries; ///< Σw per cell
  std::vector<double> _bin_sumw2;   ///< Σw² per cell, or empty
  std::int32_t _error_mode = 0;
  double _ymin = 0.0;
  double _ymax = 0.0;
};

class_desc describe_tprofile();

} // namespace rootio
