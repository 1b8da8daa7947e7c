// The two-dimensional histograms TH2F and TH2D over their base TH2: the booking and filling of
// th2<Cell>, what a file stores for one (th2_layout), its reading at every version real files
// carry (TH2 3 to 5), and the StreamerInfo descriptions.
#pragma once

#include "th1.h"

namespace rootio {

/// TH2 adds to the TH1 block fScalefactor and the y sums; the cells are (nx + 2) * (ny + 2).
struct th2_layout : th1_layout {
  double scalefactor = 1.0;
  double tsumwy = 0.0;
  double tsumwy2 = 0.0;
  double tsumwxy = 0.0;
};
/// TH2F or TH2D, by the type of the cells.
const root_class& th2_class_of(const th2_layout& h);
/// TH2F/TH2D: the TH2 block (the TH1 block and the y sums), then the cells as the TArray base.
void write_th2x(wbuffer& out, const th2_layout& h);
/// The classes a reader needs described for a TH2F or TH2D, in the order they are listed.
std::vector<std::string> th2x_classes(const root_class& histogram);
keyed_object th2x_object(th2_layout h);

/// TH2C, TH2S, TH2I, TH2F, TH2D: the 2-D classes the reader decodes.
bool is_th2_class(const std::string& class_name);
/// Decodes a 2-D histogram of the key class at the buffer's position: TH2F/TH2D (and TH2C/S/I)
/// v3 and v4 over TH2 v3 to v5, others through the file's StreamerInfo.
void read_th2_object(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                     histogram& out);

/// nx x ny bins with their flow rows and columns; global bin ix + (nx + 2) * iy.
template <typename Cell> class th2 : public hist_cells<Cell> {
public:
  th2(const std::string& name, const std::string& title, int nx, double xlow, double xup, int ny,
      double ylow, double yup);
  th2(const std::string& name, const std::string& title, int nx, const double* xedges, int ny,
      double ylow, double yup);
  th2(const std::string& name, const std::string& title, int nx, double xlow, double xup, int ny,
      const double* yedges);
  th2(const std::string& name, const std::string& title, int nx, const double* xedges, int ny,
      const double* yedges);
  th2(const std::string& name, const std::string& title, int nx, const float* xedges, int ny,
      const float* yedges);

  /// Adds one entry at (x, y); returns the global bin, -1 when either is a flow bin (those
  /// count in the entries but not in the sums).
  int fill(double x, double y);
  /// Adds an entry of weight w; a weight other than 1 starts the squared weights.
  int fill(double x, double y, double w);
  int nbins_y() const { return this->_y.nbins; }
  void stats(double s[13]) const override;

  th2_layout layout() const;
  const root_class& cls() const;

protected:
  void put_stats(const double s[13]) override;

private:
  /// The one way of booking: the axes made, the cells on them.
  th2(const std::string& name, const std::string& title, bin_axis x, bin_axis y);
};

using th2f = th2<float>;
using th2d = th2<double>;
extern template class th2<float>;
extern template class th2<double>;

class_desc describe_th2();
/// TH2F or TH2D: TH2 and the TArray of the cells.
class_desc describe_th2x(const root_class& histogram);

} // namespace rootio
