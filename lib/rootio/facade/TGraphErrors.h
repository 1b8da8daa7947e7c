// TGraphErrors: a graph with symmetric errors in x and y; a fit takes the x errors into the
// chi2 through the effective variance ey^2 + (ex f'(x))^2, as ROOT does (option EX0 leaves
// them out).
#pragma once

#include "TGraph.h"

class TGraphErrors : public TGraph {
public:
  TGraphErrors() : TGraph(rootio::graph_kind::errors) {}
  explicit TGraphErrors(Int_t n);
  /// ex and ey may be nullptr (errors 0).
  TGraphErrors(Int_t n, const Double_t* x, const Double_t* y, const Double_t* ex = nullptr,
               const Double_t* ey = nullptr);
  TGraphErrors(Int_t n, const Float_t* x, const Float_t* y, const Float_t* ex = nullptr,
               const Float_t* ey = nullptr);
  explicit TGraphErrors(const rootio::tgraph_model& stored) : TGraph(stored) {}
  const char* ClassName() const override { return "TGraphErrors"; }

  void SetPointError(Int_t i, Double_t ex, Double_t ey);
  Double_t* GetEX() { return _g.exl.data(); }
  Double_t* GetEY() { return _g.eyl.data(); }
  const Double_t* GetEX() const { return _g.exl.data(); }
  const Double_t* GetEY() const { return _g.eyl.data(); }
};
