// TGraphAsymmErrors: a graph with lower and upper errors in x and y; a fit takes the upper y
// error where the function passes above a point and the lower one below, as ROOT does.
#pragma once

#include "TGraph.h"

class TGraphAsymmErrors : public TGraph {
public:
  TGraphAsymmErrors() : TGraph(rootio::graph_kind::asymm_errors) {}
  explicit TGraphAsymmErrors(Int_t n);
  /// Any error array may be nullptr (errors 0).
  TGraphAsymmErrors(Int_t n, const Double_t* x, const Double_t* y, const Double_t* exl = nullptr,
                    const Double_t* exh = nullptr, const Double_t* eyl = nullptr,
                    const Double_t* eyh = nullptr);
  explicit TGraphAsymmErrors(const rootio::tgraph_model& stored) : TGraph(stored) {}
  const char* ClassName() const override { return "TGraphAsymmErrors"; }

  void SetPointError(Int_t i, Double_t exl, Double_t exh, Double_t eyl, Double_t eyh);
  Double_t* GetEXlow() { return _g.exl.data(); }
  Double_t* GetEXhigh() { return _g.exh.data(); }
  Double_t* GetEYlow() { return _g.eyl.data(); }
  Double_t* GetEYhigh() { return _g.eyh.data(); }
};
