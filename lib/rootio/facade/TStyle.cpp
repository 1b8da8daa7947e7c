// TStyle: the settings, and gStyle.
#include "TStyle.h"

#include <cstring>

namespace {
// A style is a holder of settings that setters write and getters read, and gStyle starts out
// pointing to this static one.
TStyle modern;
}

TStyle* gStyle = &modern;

// The name's pointer is kept, not a copy, so the string must outlive the style.
TStyle::TStyle(const char* name, const char*) : _name(name == nullptr ? "" : name) {}

void TStyle::SetOptStat(Int_t stat) { _opt_stat = stat; }

void TStyle::SetOptStat(Option_t* stat) {
  // "ksiourmen": the letter's place from the right is its digit
  const char* letters = "nemruoisk";
  // "nemr" gives 1 + 10 + 100 + 1000 = 1111 and "eR" gives 10 + 2000 = 2010. Order and repeats do
  // not matter, a capital N is ignored, and null gives 0.
  Int_t value = 0;
  Int_t digit = 1;
  for (const char* c = letters; *c != '\0'; ++c, digit *= 10) {
    if (stat != nullptr && std::strchr(stat, *c) != nullptr) {
      value += digit;
    } else if (stat != nullptr && *c != 'n' &&
               std::strchr(stat, *c - 'a' + 'A') != nullptr) { // capital: with errors
      value += 2 * digit;
    }
  }
  _opt_stat = value;
}

void TStyle::SetOptFit(Int_t fit) { _opt_fit = fit; }

void TStyle::SetPalette(Int_t, Int_t*, Float_t) {}

void TStyle::SetPaintTextFormat(const char* format) {
  // strncpy writes no terminator when the text fills the space, hence the next line; longer
  // formats are cut to 31 characters.
  std::strncpy(_text_format, format == nullptr ? "g" : format, sizeof _text_format - 1);
  _text_format[sizeof _text_format - 1] = '\0';
}
