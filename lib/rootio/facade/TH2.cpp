// TH2: the calls a 2-D histogram adds to TH1.
#include "TH2.h"

#include "hist_ops.h"
#include "th1.h"

#include <string>
#include <utility>

// Hands the model up to TH1 and leaves the sum over a rectangle of bins to rootio::integral,
// passing a flag for "width" or "WIDTH" in the option.
TH2::TH2(rootio::histogram model) : TH1(std::move(model)) {}

Double_t TH2::Integral(Int_t binx1, Int_t binx2, Int_t biny1, Int_t biny2, Option_t* option) const {
  const std::string o = option == nullptr ? "" : option;
  const bool width = o.find("width") != std::string::npos || o.find("WIDTH") != std::string::npos;
  return rootio::integral(model(), binx1, binx2, biny1, biny2, width);
}
