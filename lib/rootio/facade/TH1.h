// TH1: the base of the histograms, with ROOT's calls: filling with weights, errors (Sumw2),
// the statistics, integrals, Scale and Add. It holds the histogram's model (rootio::histogram,
// one for every class); the derived classes book it (TH1C/S/I/F/D, TH2, TProfile) and fill it in
// their own cell type. The arithmetic is the operations layer's (hist_ops.h), ROOT's to the last
// bit.
#pragma once

#include "RtypesCore.h"
#include "TAttFill.h"
#include "TAttLine.h"
#include "TAttMarker.h"
#include "TAxis.h"
#include "TFitResultPtr.h"
#include "TObject.h"

#include <cfloat>
#include <memory>
#include <vector>

namespace rootio {
struct histogram;
struct tf1_model;
} // namespace rootio
class TDirectory;
class TF1;

class TH1 : public TObject, public TAttLine, public TAttFill, public TAttMarker {
public:
  /// Adds one entry of weight 1. Returns the bin, or -1 for the underflow and overflow bins.
  virtual Int_t Fill(Double_t x) = 0;
  /// Adds one entry of weight w; a weight other than 1 makes the histogram keep the squared
  /// weights (Sumw2) from then on, as in ROOT. A 2-D histogram and a profile take (x, y).
  virtual Int_t Fill(Double_t x, Double_t w) = 0;
  /// Keeps the sum of squared weights per bin (for a histogram with entries, |content| so far);
  /// false stops it.
  virtual void Sumw2(Bool_t flag = kTRUE);
  Int_t GetSumw2N() const;

  const char* GetName() const override;
  const char* GetTitle() const override;
  virtual void SetName(const char* name);
  /// "title;x title;y title" sets the axis titles too.
  virtual void SetTitle(const char* title);
  Int_t GetDimension() const;

  TAxis* GetXaxis() { return &_xaxis; }
  TAxis* GetYaxis() { return &_yaxis; }
  TAxis* GetZaxis() { return &_zaxis; }
  const TAxis* GetXaxis() const { return &_xaxis; }
  const TAxis* GetYaxis() const { return &_yaxis; }
  const TAxis* GetZaxis() const { return &_zaxis; }
  virtual Int_t GetNbinsX() const;
  virtual Int_t GetNbinsY() const;
  virtual Int_t GetNbinsZ() const { return 1; }
  /// The global bin: binx + (nx + 2) * biny, each clamped to its flow bins.
  virtual Int_t GetBin(Int_t binx, Int_t biny = 0, Int_t binz = 0) const;
  virtual Int_t FindBin(Double_t x, Double_t y = 0, Double_t z = 0) const;
  Int_t FindFixBin(Double_t x, Double_t y = 0, Double_t z = 0) const { return FindBin(x, y, z); }
  /// Of the x axis.
  virtual Double_t GetBinCenter(Int_t bin) const;
  virtual Double_t GetBinLowEdge(Int_t bin) const;
  virtual Double_t GetBinWidth(Int_t bin) const;

  /// Content of a (global) bin, 0 the underflow; outside, the nearest flow bin.
  virtual Double_t GetBinContent(Int_t bin) const;
  virtual Double_t GetBinContent(Int_t binx, Int_t biny) const;
  /// Sets a cell (in its own type), counts one entry, and from then on the statistics come from
  /// the bins, as in ROOT.
  virtual void SetBinContent(Int_t bin, Double_t content);
  virtual void SetBinContent(Int_t binx, Int_t biny, Double_t content);
  /// sqrt(sum of squared weights) when kept, else sqrt(|content|).
  virtual Double_t GetBinError(Int_t bin) const;
  virtual Double_t GetBinError(Int_t binx, Int_t biny) const;
  virtual void SetBinError(Int_t bin, Double_t error);
  virtual void SetBinError(Int_t binx, Int_t biny, Double_t error);

  virtual Double_t GetEntries() const;
  virtual void SetEntries(Double_t n);
  /// (sum of weights)^2 / sum of squared weights.
  virtual Double_t GetEffectiveEntries() const;
  /// Axis 1 x, 2 y, 3 z; 11 to 13 the errors of those.
  virtual Double_t GetMean(Int_t axis = 1) const;
  virtual Double_t GetMeanError(Int_t axis = 1) const;
  virtual Double_t GetStdDev(Int_t axis = 1) const;
  virtual Double_t GetStdDevError(Int_t axis = 1) const;
  Double_t GetRMS(Int_t axis = 1) const { return GetStdDev(axis); }
  Double_t GetRMSError(Int_t axis = 1) const { return GetStdDevError(axis); }
  /// stats[0..3]: sums of w, w*w, w*x, w*x*x; 2-D adds w*y, w*y*y, w*x*y, a profile w*y,
  /// w*y*y. Give room for 13.
  virtual void GetStats(Double_t* stats) const;
  /// Sum of the contents of the inner bins.
  virtual Double_t GetSumOfWeights() const;

  virtual Double_t GetMaximum(Double_t maxval = static_cast<Double_t>(FLT_MAX)) const;
  virtual Double_t GetMinimum(Double_t minval = -static_cast<Double_t>(FLT_MAX)) const;
  virtual Int_t GetMaximumBin() const;
  virtual Int_t GetMinimumBin() const;
  virtual void SetMaximum(Double_t maximum = -1111);
  virtual void SetMinimum(Double_t minimum = -1111);
  /// Sum of bins 1..nbins; option "width" multiplies each by its width.
  virtual Double_t Integral(Option_t* option = "") const;
  /// Bins binx1..binx2 (0 the underflow, nbins + 1 the overflow).
  virtual Double_t Integral(Int_t binx1, Int_t binx2, Option_t* option = "") const;

  /// Contents and errors times c1; the entries stay. Keeps the squared weights from then on,
  /// unless the option holds "nosw2". (ROOT's option "width" is not supported: it scales alike.)
  virtual void Scale(Double_t c1 = 1, Option_t* option = "");
  /// Adds c1 times h1, which must have the same binning: false and no change otherwise.
  virtual Bool_t Add(const TH1* h1, Double_t c1 = 1);
  /// Empties the cells, squared weights and statistics.
  virtual void Reset(Option_t* option = "");
  /// The statistics recomputed from the bins.
  virtual void ResetStats();

  // -- drawing: the attributes, the statistics box and the draw option, all kept in the file
  Color_t GetLineColor() const override;
  Style_t GetLineStyle() const override;
  Width_t GetLineWidth() const override;
  void SetLineColor(Color_t lcolor) override;
  void SetLineStyle(Style_t lstyle) override;
  void SetLineWidth(Width_t lwidth) override;
  Color_t GetFillColor() const override;
  Style_t GetFillStyle() const override;
  void SetFillColor(Color_t fcolor) override;
  void SetFillStyle(Style_t fstyle) override;
  Color_t GetMarkerColor() const override;
  Style_t GetMarkerStyle() const override;
  Size_t GetMarkerSize() const override;
  void SetMarkerColor(Color_t mcolor = 1) override;
  void SetMarkerStyle(Style_t mstyle = 1) override;
  void SetMarkerSize(Size_t msize = 1) override;
  /// kFALSE: no statistics box when drawn (the kNoStats bit, kept in the file).
  virtual void SetStats(Bool_t stats = kTRUE);
  /// The draw option kept with the histogram (fOption), used when Draw is given none.
  virtual void SetOption(Option_t* option = " ");
  virtual Option_t* GetOption() const;
  /// Into the current pad (gPad; a canvas c1 is made when there is none), which is cleared
  /// first unless the option holds "SAME". ROOT's options: HIST, E, E1, P, L, C, COLZ, BOX,
  /// TEXT, SAME (any case, combined as in ROOT).
  void Draw(Option_t* option = "") override;

  /// The directory (the file) the histogram belongs to, or nullptr.
  TDirectory* GetDirectory() const { return directory(); }

  // Fits (TH1Fit.cpp). Options as ROOT's: Q quiet, S the result behind the pointer, R the
  // function's range, L Poisson likelihood, WL weighted likelihood, I the function's mean over
  // each bin, E asymmetric errors, 0 / N not drawn / not stored, + added to the stored ones,
  // W weights 1, M accepted, B the predefined function's parameters as set. A fit over
  // [xmin, xmax] when xmin < xmax. The fitted function (a copy) goes into the histogram's list of
  // functions and is written with it.
  TFitResultPtr Fit(TF1* f1, Option_t* option = "", Option_t* goption = "", Double_t xmin = 0,
                    Double_t xmax = 0);
  /// A predefined function ("gaus", "expo", "pol1", "gaus(0)+pol1(3)"), a formula, or the name
  /// of a TF1 the program made.
  TFitResultPtr Fit(const char* formula, Option_t* option = "", Option_t* goption = "",
                    Double_t xmin = 0, Double_t xmax = 0);
  /// The stored function of that name, or nullptr.
  TF1* GetFunction(const char* name) const;
  /// The stored functions as a file stores them, and set from what a file stored. Not in ROOT.
  std::vector<rootio::tf1_model> StoredFunctions() const;
  void SetStoredFunctions(const std::vector<rootio::tf1_model>& functions);

  ~TH1() override;
  /// The model. Not in ROOT.
  const rootio::histogram& model() const { return *_h; }
  /// What a key stores for the histogram: its model, as its class writes it.
  rootio::keyed_object keyed() const override;
  const char* ClassName() const override;

protected:
  /// The model booked (or read) by the derived class, taken over whole.
  explicit TH1(rootio::histogram model);
  rootio::histogram& own_model() { return *_h; }

private:
  std::unique_ptr<rootio::histogram> _h;
  TAxis _xaxis, _yaxis, _zaxis;
  std::vector<std::shared_ptr<TF1>> _functions; ///< ROOT's fFunctions: the fitted functions
};

/// The facade class of a histogram class's cells and dimension (TH1F for float cells, 1-D),
/// which each class's header names. Not in ROOT: Get makes the class a key holds from it.
template <typename Cell, int Dimension> struct hist_facade;

// TH1T, the template of TH1C/S/I/F/D, and those classes: ROOT declares them in TH1.h, so that
// either way of including gives them.
#include "TH1T.h"

#include "TH1C.h"
#include "TH1D.h"
#include "TH1F.h"
#include "TH1I.h"
#include "TH1S.h"
