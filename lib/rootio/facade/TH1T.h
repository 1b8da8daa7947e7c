// TH1T<Cell>: what TH1C, TH1S, TH1I, TH1F and TH1D share, one class over the cell type: the
// booking and the fill in that type. Not in ROOT: ROOT writes each class out; here each is a few
// lines in its own header deriving from this template. TH1.h includes it between TH1 and those
// classes, so include TH1.h (TH1F.h, ...) rather than this header.
#pragma once

#include "RtypesCore.h"
#include "TH1.h"
#include "hist_ops.h"
#include "th1.h"

#include <variant>
#include <vector>

template <typename Cell> class TH1T : public TH1 {
public:
  /// Books nbinsx equal bins on [xlow, xup). Made while a file is open, the histogram belongs to
  /// that file and is written by its Write.
  TH1T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup);
  /// Books nbinsx variable bins between nbinsx + 1 increasing edges.
  TH1T(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins);
  TH1T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins);
  /// A histogram of this class's cells as a model holds it (read from a file, in no directory
  /// yet: TDirectory::Get puts it in the one it was read from). Not in ROOT.
  explicit TH1T(rootio::histogram model);

  Int_t Fill(Double_t x) override { return rootio::fill_1d(own_model(), cells(), x); }
  Int_t Fill(Double_t x, Double_t w) override {
    return rootio::fill_1d(own_model(), cells(), x, w);
  }

protected:
  std::vector<Cell>& cells() { return std::get<std::vector<Cell>>(own_model().contents.cells()); }
};

extern template class TH1T<std::int8_t>;
extern template class TH1T<std::int16_t>;
extern template class TH1T<std::int32_t>;
extern template class TH1T<float>;
extern template class TH1T<double>;
