// TH1::Fit: the bins through TH1's public calls, the fit, and the function kept with the
// histogram.
#include "TF1.h"
#include "TH1.h"
#include "fit_call.h"

#include <cstring>
#include <iostream>

// Fits a function to the inner bins of a 1-D histogram: their centres, edges, contents and errors
// go into a bin_data, run_fit works on it, and a copy of the function joins _functions, where
// GetFunction finds it. The overload taking text picks or builds a TF1 and hands it to the pointer
// overload, so both share its checks.
TFitResultPtr TH1::Fit(TF1* f1, Option_t* option, Option_t*, Double_t xmin, Double_t xmax) {
  if (f1 == nullptr) {
    std::cerr << "Error in <TH1::Fit>: function may not be null\n";
    return TFitResultPtr(-1);
  }
  if (GetDimension() != 1) {
    // ROOT fits a 2-D histogram with a TF2, which this library does not have
    std::cerr << "Error in <TH1::Fit>: " << GetName()
              << " is a 2-D histogram: only 1-D histograms are fitted (TF2 is not supported)\n";
    return TFitResultPtr(-1);
  }
  const rootio::fit_flags flags = rootio::parse_fit_options(option);
  if (flags.range) {
    f1->GetRange(xmin, xmax);
  }
  // Equal or reversed limits mean no restriction. Otherwise the centre decides, ends included:
  // with limits 0 and 1, a bin on [0.9, 1.2) is left out whole.
  const bool ranged = xmin < xmax;
  rootio::bin_data bins;
  const TAxis* axis = GetXaxis();
  for (Int_t bin = 1; bin <= GetNbinsX(); ++bin) {
    const double x = axis->GetBinCenter(bin);
    if (ranged && (x < xmin || x > xmax)) {
      continue;
    }
    bins.x.push_back(x);
    bins.low.push_back(axis->GetBinLowEdge(bin));
    bins.high.push_back(axis->GetBinUpEdge(bin));
    bins.y.push_back(GetBinContent(bin));
    bins.ey.push_back(GetBinError(bin));
  }
  if (!flags.bound) {
    rootio::initial_parameters(*f1, bins);
  }
  TFitResultPtr result = rootio::run_fit(*f1, &bins, nullptr, flags);
  // Returning here leaves the functions kept from earlier fits in place.
  if (static_cast<Int_t>(result) == -1 || flags.no_store) {
    return result;
  }
  if (!flags.add) {
    _functions.clear();
  }
  // Copied after the fit because f1 stays the caller's, and may be the other overload's local.
  auto kept = std::make_shared<TF1>(*f1);
  kept->SetNotGlobal();
  kept->SetNotDraw(flags.no_draw);
  if (!ranged) {
    kept->SetRange(axis->GetXmin(), axis->GetXmax());
  }
  _functions.push_back(std::move(kept));
  return result;
}

TFitResultPtr TH1::Fit(const char* formula, Option_t* option, Option_t* goption, Double_t xmin,
                       Double_t xmax) {
  TF1* own = TF1::FindGlobal(formula);
  if (own != nullptr && !rootio::is_predefined_function(formula == nullptr ? "" : formula)) {
    return Fit(own, option, goption, xmin, xmax);
  }
  const TAxis* axis = GetXaxis();
  const bool ranged = xmin < xmax;
  TF1 f(formula, formula, ranged ? xmin : axis->GetXmin(), ranged ? xmax : axis->GetXmax());
  f.SetNotGlobal();
  return Fit(&f, option, goption, xmin, xmax);
}

// The first match wins; the pointer still belongs to _functions.
TF1* TH1::GetFunction(const char* name) const {
  for (const auto& f : _functions) {
    if (std::strcmp(f->GetName(), name == nullptr ? "" : name) == 0) {
      return f.get();
    }
  }
  return nullptr;
}
