// TAxis: an axis of a histogram, with ROOT's calls; it reads and sets the histogram's own axis
// (the model's).
#pragma once

#include "RtypesCore.h"
#include "TAttAxis.h"

#include <memory>

namespace rootio {
struct axis_model;
struct histogram;
} // namespace rootio

class TAxis : public TAttAxis {
public:
  TAxis(const TAxis&) = delete;
  TAxis& operator=(const TAxis&) = delete;
  /// An axis of its own, of no histogram: one bin on [0, 1), nbins equal bins on [xmin, xmax),
  /// or nbins bins between nbins + 1 increasing edges.
  TAxis();
  TAxis(Int_t nbins, Double_t xmin, Double_t xmax);
  TAxis(Int_t nbins, const Double_t* xbins);
  ~TAxis() override;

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

  /// The user range: bins first..last (0 and nbins + 1 the flow bins); integrals, statistics,
  /// extremes and projections take only those. last < first, or both 0, removes it.
  void SetRange(Int_t first = 0, Int_t last = 0);
  /// The range of the bins holding ufirst and ulast (a bin whose edge is the value is left out).
  void SetRangeUser(Double_t ufirst, Double_t ulast);
  /// The values are times: drawn as dates, and a 1-D histogram's SetBinContent past the last bin
  /// doubles the axis until the bin is in it, as in ROOT.
  void SetTimeDisplay(Int_t value);
  Bool_t GetTimeDisplay() const;
  /// The range's first and last bin; 1 and nbins without one.
  Int_t GetFirst() const;
  Int_t GetLast() const;

  // Bin labels (TH1_labels.cpp), kept as ROOT keeps them: one per labelled bin, in the order
  // made, written to the file as fLabels.
  /// Names bin 1..nbins; a bin's label is replaced. Once every bin has one, the axis is
  /// alphanumeric and may grow (TH1::Fill of a new label doubles its bins).
  void SetBinLabel(Int_t bin, const char* label);
  /// The label of a bin, "" for none.
  const char* GetBinLabel(Int_t bin) const;
  /// The bin of a label, -1 for none.
  Int_t FindFixBin(const char* label) const;
  /// The bin of a label; on an axis without labels, or an alphanumeric one with room, a new
  /// label takes the next bin. -1 when it cannot be added, 0 (the underflow) when the axis may
  /// not grow.
  Int_t FindBin(const char* label);
  /// Sorts the labelled bins: "a" by label, ">" by decreasing and "<" by increasing contents
  /// (the contents move with their labels); "h", "v", "u", "d" (drawing) are accepted.
  void LabelsOption(Option_t* option = "h");
  Bool_t IsAlphanumeric() const;
  Bool_t CanExtend() const;
  void SetAlphanumeric(Bool_t alphanumeric = kTRUE);
  void SetCanExtend(Bool_t canExtend);
  /// The number of labels. Not in ROOT (which gives the list itself, GetLabels()).
  Int_t GetNlabels() const;

private:
  friend class TH1;
  /// The histogram's own axis a (1 x, 2 y, 3 z) of hist.
  TAxis(rootio::axis_model* axis, rootio::histogram* hist, int a);

  rootio::axis_model* _axis = nullptr; ///< the histogram's own, or _own
  rootio::histogram* _hist = nullptr;  ///< the histogram, for the calls that move its cells
  int _number = 1;                     ///< 1 x, 2 y, 3 z
  std::unique_ptr<rootio::axis_model> _own;
};
