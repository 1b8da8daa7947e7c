// TH1T<Cell>: the facade's 1-D histograms of every cell type, over the model.
#include "TH1.h"

#include <string>
#include <utility>

namespace {

// Books a 1-D model for the cell type, hands it to TH1, and then calls AppendToCurrentFile from
// the constructor's body. The constructor taking a ready model makes no such call. A null name or
// title is booked as an empty string.
std::string text(const char* s) { return s == nullptr ? "" : s; }

// The lookup is dereferenced directly, so each Cell instantiated below needs a 1-D entry in that
// table.
template <typename Cell> const rootio::hist_class& row() {
  return *rootio::hist_class_of(1, rootio::cell_of<Cell>());
}

} // namespace

template <typename Cell>
TH1T<Cell>::TH1T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup)
    : TH1(rootio::book(row<Cell>(), text(name), text(title),
                       rootio::axis_model::equal("xaxis", nbinsx, xlow, xup))) {
  AppendToCurrentFile();
}

template <typename Cell>
TH1T<Cell>::TH1T(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins)
    : TH1(rootio::book(row<Cell>(), text(name), text(title),
                       rootio::axis_model::variable_bins("xaxis", nbinsx, xbins))) {
  AppendToCurrentFile();
}

template <typename Cell>
TH1T<Cell>::TH1T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins)
    : TH1(rootio::book(row<Cell>(), text(name), text(title),
                       rootio::axis_model::variable_bins("xaxis", nbinsx, xbins))) {
  AppendToCurrentFile();
}

template <typename Cell> TH1T<Cell>::TH1T(rootio::histogram model) : TH1(std::move(model)) {}

// The header declares these extern, so a new cell type needs a line in both places to link.
template class TH1T<std::int8_t>;
template class TH1T<std::int16_t>;
template class TH1T<std::int32_t>;
template class TH1T<float>;
template class TH1T<double>;
