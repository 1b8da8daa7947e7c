// TProfile: the facade's profile, over rootio::tprofile.
#include "TProfile.h"

namespace {

// Constructing a std::string from a null pointer is undefined, so the names, titles and options
// given to the constructors and to SetErrorOption pass through here first; a null one counts as
// empty.
std::string text(const char* s) { return s == nullptr ? "" : s; }

} // namespace

// The TH1 base is built before _prof, so at that moment &_prof is only an address: TH1's
// constructor may keep it but must not read through it. Where the caller gives no y limits, both
// are passed as 0.0.
TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
                   Option_t* option)
    : TH1(&_prof), _prof(text(name), text(title), nbinsx, xlow, xup, 0.0, 0.0, text(option)) {
  AppendToCurrentFile();
}

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup,
                   Double_t ylow, Double_t yup, Option_t* option)
    : TH1(&_prof), _prof(text(name), text(title), nbinsx, xlow, xup, ylow, yup, text(option)) {
  AppendToCurrentFile();
}

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, const Float_t* xbins,
                   Option_t* option)
    : TH1(&_prof), _prof(text(name), text(title), nbinsx, xbins, 0.0, 0.0, text(option)) {
  AppendToCurrentFile();
}

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
                   Option_t* option)
    : TH1(&_prof), _prof(text(name), text(title), nbinsx, xbins, 0.0, 0.0, text(option)) {
  AppendToCurrentFile();
}

TProfile::TProfile(const char* name, const char* title, Int_t nbinsx, const Double_t* xbins,
                   Double_t ylow, Double_t yup, Option_t* option)
    : TH1(&_prof), _prof(text(name), text(title), nbinsx, xbins, ylow, yup, text(option)) {
  AppendToCurrentFile();
}

void TProfile::SetErrorOption(Option_t* option) { _prof.set_error_option(text(option)); }

Option_t* TProfile::GetErrorOption() const {
  // The array is static, so the returned pointer stays valid after the call. The mask keeps the
  // index within 0 to 3: mode 2 gives "i".
  static const char* const options[] = {"", "s", "i", "g"};
  return options[_prof.error_mode() & 3];
}

rootio::keyed_object TProfile::keyed() const { return rootio::tprofile_object(_prof.layout()); }
