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
class TCollection;
class TRandom;
namespace rootio {
struct model_ref;
}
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
  /// unless the option holds "nosw2". "width": each bin divided by its width (and height) too,
  /// the statistics recomputed from the bins.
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

  // ROOT's further calls on histograms: copies (TH1_copy.cpp), arithmetic, rebinning, merging
  // and sampling (TH1_ops.cpp).
  enum { kNstat = 13 }; ///< the size GetStats fills at most
  /// Whether the flow bins count in the statistics: kNeutral follows StatOverflows.
  enum EStatOverflows { kIgnore = 0, kConsider = 1, kNeutral = 2 };
  /// The under- and overflow bins count in the statistics (fills and sums from the bins) of the
  /// histograms that follow the default (kNeutral), from now on; false by default, as in ROOT.
  static void StatOverflows(Bool_t flag = kTRUE);
  static Bool_t GetDefaultSumw2();
  /// Histograms made from now on keep their squared weights (Sumw2) from the start.
  static void SetDefaultSumw2(Bool_t sumw2 = kTRUE);
  EStatOverflows GetStatOverflows() const;
  void SetStatOverflows(EStatOverflows statOverflows);
  /// Whether histograms made from now on join the current directory (true, as in ROOT) or stay
  /// in memory; copies and clones too.
  static void AddDirectory(Bool_t add = kTRUE);
  static Bool_t AddDirectoryStatus();
  /// A copy of the histogram, of its own class, under newname when one is given; it joins the
  /// current directory as a new histogram does.
  virtual TObject* Clone(const char* newname = "") const;
  /// this = c1 * h1 + c2 * h2 (h1 == h2 with c2 < 0: c1 * h1 divided by the bin widths, as in
  /// ROOT). The statistics are added, or recomputed from the bins when a coefficient is negative.
  virtual Bool_t Add(const TH1* h1, const TH1* h2, Double_t c1 = 1, Double_t c2 = 1);
  /// Bin by bin, flow bins included; the errors propagated as for independent histograms, the
  /// statistics recomputed from the bins. False, nothing changed, for different binnings.
  virtual Bool_t Multiply(const TH1* h1);
  virtual Bool_t Multiply(const TH1* h1, const TH1* h2, Double_t c1 = 1, Double_t c2 = 1,
                          Option_t* option = "");
  /// A bin divided by 0 becomes 0. Option "B": binomial errors (h1 a subset of h2), the entries
  /// those of h2.
  virtual Bool_t Divide(const TH1* h1);
  virtual Bool_t Divide(const TH1* h1, const TH1* h2, Double_t c1 = 1, Double_t c2 = 1,
                        Option_t* option = "");
  /// With a function, at each bin's centre (flow bins too) within its range: c1 f added
  /// (option "I": c1 times its mean over the bin, 1-D), the statistics then from the bins; the
  /// contents and errors times c1 f, or over it (0 where it is 0), as ROOT's (TH1_fn.cpp).
  virtual Bool_t Add(TF1* f1, Double_t c1 = 1, Option_t* option = "");
  virtual Bool_t Multiply(TF1* f1, Double_t c1 = 1);
  virtual Bool_t Divide(TF1* f1, Double_t c1 = 1);
  /// "width" (the default): a density of integral 1, each bin divided by its width; "": the
  /// contents summing to 1; "max": the largest content 1.
  virtual void Normalize(Option_t* option = "width");
  /// Groups of ngroup bins merged (the bins left over at the end go into the overflow), or the
  /// bins between xbins' ngroup + 1 edges (which should be edges of this histogram). With a
  /// newname or xbins: a new histogram, this one unchanged; else this one, rebinned.
  virtual TH1* Rebin(Int_t ngroup = 2, const char* newname = "", const Double_t* xbins = nullptr);
  /// Adds the histograms of the list (of the same binning) to this one, or, when every filled
  /// bin of all of them has a label, each bin at its label's bin here; the entries after, or -1
  /// when one cannot be added.
  virtual Long64_t Merge(TCollection* list);
  /// Sets the fill-time sums (as GetStats gives them).
  virtual void PutStats(Double_t* stats);
  /// Linear between the centres of the two bins around x; the first and last bin's content
  /// beyond their centres.
  virtual Double_t Interpolate(Double_t x) const;
  /// The first (last) bin along the axis whose content is above threshold, -1 for none.
  virtual Int_t FindFirstBinAbove(Double_t threshold = 0, Int_t axis = 1, Int_t firstBin = 1,
                                  Int_t lastBin = -1) const;
  virtual Int_t FindLastBinAbove(Double_t threshold = 0, Int_t axis = 1, Int_t firstBin = 1,
                                 Int_t lastBin = -1) const;
  /// The number of cells, flow bins included.
  Int_t GetSize() const;
  virtual Int_t GetNcells() const { return GetSize(); }
  virtual void GetBinXYZ(Int_t binglobal, Int_t& binx, Int_t& biny, Int_t& binz) const;
  /// Adds w to a cell, as a fill does, without the entries and sums.
  virtual void AddBinContent(Int_t bin, Double_t w = 1);
  /// ntimes random values drawn from h (GetRandom) filled in, or, for the same binning and more
  /// than ten draws a bin, Poisson contents corrected to ntimes entries, as ROOT does.
  virtual void FillRandom(const TH1* h, Int_t ntimes = 5000, TRandom* rng = nullptr);
  /// A value distributed as the contents: a bin by the cumulative integral, then uniform in it.
  /// 0 for an empty histogram, NaN when a content is negative. gRandom when rng is nullptr.
  virtual Double_t GetRandom(TRandom* rng = nullptr) const;
  /// The x of each probability of probSum (nprobSum of them) in the cumulative contents, linear
  /// within a bin, into q; without probSum, q gets the upper edges' quantiles, nbins + 1 of them.
  /// Returns how many were set.
  virtual Int_t GetQuantiles(Int_t nprobSum, Double_t* q, const Double_t* probSum = nullptr);
  /// Computes the cumulative integral GetRandom uses, normalised to 1; 0 when empty.
  virtual Double_t ComputeIntegral(Bool_t onlyPositive = false);
  /// The covariance and correlation of the two axes' values, from the fill-time sums.
  virtual Double_t GetCovariance(Int_t axis1 = 1, Int_t axis2 = 2) const;
  virtual Double_t GetCorrelationFactor(Int_t axis1 = 1, Int_t axis2 = 2) const;
  /// The chi-square test of compatibility of two histograms, its p-value: option "UU" (both
  /// unweighted, the default), "UW" (this one unweighted, h2 weighted) or "WW" (both weighted),
  /// "UF"/"OF" to take the under- and overflow bins too, "CHI2" to give the chi-square instead,
  /// "CHI2/NDF" that over the degrees of freedom. res, when given, gets each bin's normalised
  /// residual.
  virtual Double_t Chi2Test(const TH1* h2, Option_t* option = "UU", Double_t* res = nullptr) const;
  /// The Kolmogorov test of compatibility of two 1-D histograms of the same bins, its
  /// probability: "U"/"O" take the under- and overflow, "N" combines the normalisation's
  /// chi-square, "M" gives the largest difference of the cumulative sums instead.
  virtual Double_t KolmogorovTest(const TH1* h2, Option_t* option = "") const;
  /// Adds an entry of weight w to the bin labelled namex (TAxis::FindBin of the label, which may
  /// add it); the x sums are left out once the axis is alphanumeric, as in ROOT.
  virtual Int_t Fill(const char* namex, Double_t w);
  /// The bins cut after the last labelled one (axis "X", "Y"); the contents beyond go into
  /// the overflow, the statistics are recomputed from the bins.
  virtual void LabelsDeflate(Option_t* axis = "X");
  /// Which axes may grow (kXaxis, kYaxis, kZaxis, kAllAxes): a new label then takes a bin.
  enum { kNoAxis = 0, kXaxis = 1, kYaxis = 2, kZaxis = 4, kAllAxes = 7 };
  virtual void SetCanExtend(UInt_t extendBitMask);
  /// Twice the bins on the axis, the contents where they were.
  virtual void LabelsInflate(Option_t* axis = "X");
  /// TAxis::LabelsOption of the axis "X" or "Y".
  virtual void LabelsOption(Option_t* option = "h", Option_t* axis = "X");
  /// Integral over binx1..binx2 (binx2 < binx1, or past the overflow: to the overflow) and its
  /// error, the root of the summed squared errors; "width" weighs each bin by its width.
  virtual Double_t IntegralAndError(Int_t binx1, Int_t binx2, Double_t& err,
                                    Option_t* option = "") const;
  /// One line of the histogram's name, entries and sums; "all" adds a line per bin.
  virtual void Print(Option_t* option = "") const;

  /// The model, to change. Not in ROOT.
  rootio::histogram& model_to_change() { return *_h; }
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
  /// A copy of other's model: the axes point at it; the base is made afresh (an object's
  /// membership is not copied, and TObject stays uncopyable, as the trees are).
  TH1(const TH1& other);
  /// Takes over other's model; the directory stays.
  TH1& operator=(const TH1& other);
  /// Joins the current directory unless AddDirectory(kFALSE) was called; a histogram booked
  /// (not copied) keeps its squared weights from the start after SetDefaultSumw2.
  void AppendToCurrentFile(bool booked = true);
  /// Merge's way for labelled 1-D histograms (each filled bin labelled): each source bin added
  /// at the bin of its label here; false, nothing done, when they are not all labelled. Not in
  /// ROOT (its TH1Merger).
  bool MergeByLabels(const std::vector<const TH1*>& sources);

public:
  /// The model through the calls the histogram operations of the facade use. Not in ROOT.
  rootio::model_ref core() const;

private:
  std::unique_ptr<rootio::histogram> _h;
  TAxis _xaxis, _yaxis, _zaxis;
  std::vector<double> _integral; ///< fIntegral: ComputeIntegral's cumulative sums, or empty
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
