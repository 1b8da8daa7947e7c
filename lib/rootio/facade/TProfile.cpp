// TProfile: the facade's profile, over the model booked as a profile.
#include "TProfile.h"

namespace {

// The constructors differ in how they describe the x axis, equal bins or a list of edges, and in
// whether they take y limits; they share the rest. Each builds an axis model, has book_profile
// make the profile's model from it, gives that model to TH1D, and in its body, once the base is
// complete, appends the profile to the current file. The error option is kept in the model as the
// number error_mode, which SetErrorOption writes and GetErrorOption turns back into text. Null C
// strings become empty ones here, since a std::string must not be built from null.
std::string text(const char* s) { return s == nullptr ? "" : s; }

using axis = rootio::axis_model;

} // namespace

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
                   Option_t* option)
    : TH1D(rootio::book_profile(text(name), text(title), axis::equal("xaxis", nbinsx, xlow, xup),
                                0.0, 0.0, text(option))) {
  AppendToCurrentFile();
}

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
                   Double_t ylow, Double_t yup, Option_t* option)
    : TH1D(rootio::book_profile(text(name), text(title), axis::equal("xaxis", nbinsx, xlow, xup),
                                ylow, yup, text(option))) {
  AppendToCurrentFile();
}

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins,
                   Option_t* option)
    : TH1D(rootio::book_profile(text(name), text(title),
                                axis::variable_bins("xaxis", nbinsx, xbins), 0.0, 0.0,
                                text(option))) {
  AppendToCurrentFile();
}

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
                   Option_t* option)
    : TH1D(rootio::book_profile(text(name), text(title),
                                axis::variable_bins("xaxis", nbinsx, xbins), 0.0, 0.0,
                                text(option))) {
  AppendToCurrentFile();
}

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
                   Double_t ylow, Double_t yup, Option_t* option)
    : TH1D(rootio::book_profile(text(name), text(title),
                                axis::variable_bins("xaxis", nbinsx, xbins), ylow, yup,
                                text(option))) {
  AppendToCurrentFile();
}

// Assigns the mode alone and not the bin sums, so it can be called before or after filling.
void TProfile::SetErrorOption(Option_t* option) {
  own_model().error_mode = rootio::error_mode_of(text(option));
}

// The mask keeps the index within the four entries: mode 2 gives "i". The result points to a
// string literal, so the caller must not free it.
Option_t* TProfile::GetErrorOption() const {
  static const char* const options[] = {"", "s", "i", "g"};
  return options[model().error_mode & 3];
}
