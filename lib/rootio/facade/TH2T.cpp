// TH2T<Cell>: the facade's 2-D histograms of every cell type, over the model.
#include "TH2.h"

#include <string>
#include <utility>

namespace {

// Builds the model of a 2-D histogram from ROOT's constructor arguments and instantiates the class
// for five cell types. Each booking constructor makes an x and a y axis, passes them through
// booked() for the model, gives that to TH2, and registers the finished object with the current
// file. The constructor that takes a ready model skips both the booking and the registration. A
// null name or title becomes an empty string, since std::string cannot be made from a null
// pointer.
std::string text(const char* s) { return s == nullptr ? "" : s; }

template <typename Cell>
rootio::histogram booked(const char* name, const char* title, rootio::axis_model x,
                         rootio::axis_model y) {
  // The class is looked up by dimension 2 and cell type, and the result is dereferenced unchecked,
  // so each instantiated Cell needs its 2-D entry.
  return rootio::book(*rootio::hist_class_of(2, rootio::cell_of<Cell>()), text(name), text(title),
                      std::move(x), std::move(y));
}

using axis = rootio::axis_model;

} // namespace

template <typename Cell>
TH2T<Cell>::TH2T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
                 Int_t nbinsy, Double_t ylow, Double_t yup)
    : TH2(booked<Cell>(name, title, axis::equal("xaxis", nbinsx, xlow, xup),
                       axis::equal("yaxis", nbinsy, ylow, yup))) {
  AppendToCurrentFile();
}

template <typename Cell>
TH2T<Cell>::TH2T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
                 Int_t nbinsy, Double_t ylow, Double_t yup)
    : TH2(booked<Cell>(name, title, axis::variable_bins("xaxis", nbinsx, xbins),
                       axis::equal("yaxis", nbinsy, ylow, yup))) {
  AppendToCurrentFile();
}

template <typename Cell>
TH2T<Cell>::TH2T(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
                 Int_t nbinsy, const Double_t* ybins)
    : TH2(booked<Cell>(name, title, axis::equal("xaxis", nbinsx, xlow, xup),
                       axis::variable_bins("yaxis", nbinsy, ybins))) {
  AppendToCurrentFile();
}

template <typename Cell>
TH2T<Cell>::TH2T(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
                 Int_t nbinsy, const Double_t* ybins)
    : TH2(booked<Cell>(name, title, axis::variable_bins("xaxis", nbinsx, xbins),
                       axis::variable_bins("yaxis", nbinsy, ybins))) {
  AppendToCurrentFile();
}

template <typename Cell>
TH2T<Cell>::TH2T(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins,
                 Int_t nbinsy, const Float_t* ybins)
    : TH2(booked<Cell>(name, title, axis::variable_bins("xaxis", nbinsx, xbins),
                       axis::variable_bins("yaxis", nbinsy, ybins))) {
  AppendToCurrentFile();
}

template <typename Cell> TH2T<Cell>::TH2T(rootio::histogram model) : TH2(std::move(model)) {}

// The member definitions are visible only here, and TH2T.h declares these instantiations extern: a
// new cell type needs a line in both places or it fails to link.
template class TH2T<std::int8_t>;
template class TH2T<std::int16_t>;
template class TH2T<std::int32_t>;
template class TH2T<float>;
template class TH2T<double>;
