// TGraph: points (x, y) with ROOT's calls, fitted by a TF1 as ROOT fits it (a chi2 of weight 1
// per point, or of the errors of TGraphErrors and TGraphAsymmErrors); the fitted function is
// kept in the graph's list of functions and written with it.
#pragma once

#include "RtypesCore.h"
#include "TFitResultPtr.h"
#include "TObject.h"
#include "tgraph.h"

#include <memory>
#include <vector>

class TF1;

class TGraph : public TObject {
public:
  TGraph();
  explicit TGraph(Int_t n);
  TGraph(Int_t n, const Double_t* x, const Double_t* y);
  TGraph(Int_t n, const Float_t* x, const Float_t* y);
  /// A graph as a file stores it (Not in ROOT).
  explicit TGraph(const rootio::tgraph_model& stored);
  ~TGraph() override;

  const char* GetName() const override { return _g.name.c_str(); }
  const char* GetTitle() const override { return _g.title.c_str(); }
  const char* ClassName() const override { return "TGraph"; }
  virtual void SetName(const char* name);
  /// "title;x title;y title" as ROOT keeps it: whole, split when drawn.
  virtual void SetTitle(const char* title);

  Int_t GetN() const { return static_cast<Int_t>(_g.x.size()); }
  Double_t* GetX() { return _g.x.data(); }
  Double_t* GetY() { return _g.y.data(); }
  const Double_t* GetX() const { return _g.x.data(); }
  const Double_t* GetY() const { return _g.y.data(); }
  /// Sets point i, growing the graph to i + 1 points when needed (new errors 0).
  virtual void SetPoint(Int_t i, Double_t x, Double_t y);
  void AddPoint(Double_t x, Double_t y) { SetPoint(GetN(), x, y); }
  /// Point i into x and y; -1 (and no change) when there is no such point.
  Int_t GetPoint(Int_t i, Double_t& x, Double_t& y) const;
  Double_t GetPointX(Int_t i) const;
  Double_t GetPointY(Int_t i) const;
  virtual Double_t GetErrorX(Int_t i) const;
  virtual Double_t GetErrorY(Int_t i) const;
  virtual Double_t GetErrorXlow(Int_t i) const;
  virtual Double_t GetErrorXhigh(Int_t i) const;
  virtual Double_t GetErrorYlow(Int_t i) const;
  virtual Double_t GetErrorYhigh(Int_t i) const;
  /// The mean of x (axis 1) or y (axis 2) over the points.
  Double_t GetMean(Int_t axis = 1) const;
  /// y at x, linear between the two points of x around it (the points taken in order of x),
  /// and beyond the ends along the line of the last two, as ROOT's default; 0 without points.
  Double_t Eval(Double_t x) const;

  void SetLineColor(Short_t color) { _g.line.color = color; }
  void SetLineWidth(Short_t width) { _g.line.width = width; }
  void SetMarkerColor(Short_t color) { _g.marker.color = color; }
  void SetMarkerStyle(Short_t style) { _g.marker.style = style; }
  void SetMarkerSize(Float_t size) { _g.marker.size = size; }

  /// Options as TH1::Fit's (Q, S, R, E, N, 0, +, W, EX0, M); the range [xmin, xmax] of x when
  /// xmin < xmax.
  TFitResultPtr Fit(TF1* f1, Option_t* option = "", Option_t* goption = "", Double_t xmin = 0,
                    Double_t xmax = 0);
  TFitResultPtr Fit(const char* formula, Option_t* option = "", Option_t* goption = "",
                    Double_t xmin = 0, Double_t xmax = 0);
  TF1* GetFunction(const char* name) const;

  rootio::keyed_object keyed() const override;
  /// What a file stores for the graph, functions included (Not in ROOT).
  rootio::tgraph_model stored() const;

protected:
  explicit TGraph(rootio::graph_kind kind) { _g.kind = kind; }
  rootio::tgraph_model _g; ///< the points; the functions are in _functions
  std::vector<std::shared_ptr<TF1>> _functions;
};
