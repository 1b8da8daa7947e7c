// TH2T<Cell>: what TH2C, TH2S, TH2I, TH2F and TH2D share, one class over the cell type: the
// booking and the fill in that type. Not in ROOT: ROOT writes each class out; here each is a few
// lines in its own header deriving from this template. TH2.h includes it between TH2 and those
// classes, so include TH2.h (TH2F.h, ...) rather than this header.
#pragma once

#include "RtypesCore.h"
#include "TH2.h"
#include "hist_ops.h"
#include "th1.h"

#include <variant>
#include <vector>

template <typename Cell> class TH2T : public TH2 {
public:
  /// Books nbinsx x nbinsy equal bins. Made while a file is open, the histogram belongs to that
  /// file and is written by its Write.
  TH2T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
       Double_t ylow, Double_t yup);
  /// Variable bins on x, on y, or on both (nbins + 1 increasing edges).
  TH2T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Int_t nbinsy,
       Double_t ylow, Double_t yup);
  TH2T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
       const Double_t* ybins);
  TH2T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins, Int_t nbinsy,
       const Double_t* ybins);
  TH2T(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins, Int_t nbinsy,
       const Float_t* ybins);
  /// A histogram of this class's cells as a model holds it (read from a file, in no directory
  /// yet: TDirectory::Get puts it in the one it was read from). Not in ROOT.
  explicit TH2T(rootio::histogram model);

  using TH2::Fill;
  Int_t Fill(Double_t x, Double_t y) final {
    return rootio::fill_2d(own_model(), cells(), x, y, 1.0);
  }
  Int_t Fill(Double_t x, Double_t y, Double_t w) final {
    return rootio::fill_2d(own_model(), cells(), x, y, w);
  }

private:
  std::vector<Cell>& cells() { return std::get<std::vector<Cell>>(own_model().contents.cells()); }
};

extern template class TH2T<std::int8_t>;
extern template class TH2T<std::int16_t>;
extern template class TH2T<std::int32_t>;
extern template class TH2T<float>;
extern template class TH2T<double>;
