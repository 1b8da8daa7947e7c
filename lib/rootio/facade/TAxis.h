// TAxis: an axis of a histogram, with ROOT's calls; it reads and sets the histogram's own axis
// (the model's).
#pragma once

#include "RtypesCore.h"
#include "TAttAxis.h"

namespace rootio {
struct axis_model;
} // namespace rootio

class TAxis : public TAttAxis {
public:
  TAxis(const TAxis&) = delete;
  TAxis& operator=(const TAxis&) = delete;

  const char* GetName() const;
  const char* GetTitle() const;
  void SetTitle(const char* title = "");
  Int_t GetNbins() const;
  Double_t GetXmin() const;
  Double_t GetXmax() const;
  /// The low edge of a bin; for the flow bins of variable bins, the equal-width formula, as ROOT.
  Double_t GetBinLowEdge(Int_t bin) const;
  Double_t GetBinUpEdge(Int_t bin) const;
  Double_t GetBinCenter(Int_t bin) const;
  Double_t GetBinWidth(Int_t bin) const;
  /// 0 below the range, nbins + 1 at or above its end and for NaN.
  Int_t FindBin(Double_t x) const;
  Int_t FindFixBin(Double_t x) const { return FindBin(x); }
  /// Variable bins (the edges are kept).
  Bool_t IsVariableBinSize() const;

private:
  friend class TH1;
  explicit TAxis(rootio::axis_model* axis) : _axis(axis) {}

  rootio::axis_model* _axis; ///< the histogram's own
};
