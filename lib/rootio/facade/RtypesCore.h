// ROOT's basic type names, for the facade classes.
#pragma once

using Short_t = short;
using Int_t = int;
using UInt_t = unsigned int;
using Bool_t = bool;
using Float_t = float;
using Double_t = double;
using Option_t = const char;
using Long64_t = long long;
using Short_t = short;
using Char_t = char;
// the unsigned types of tree leaves (b, s, l)
using UChar_t = unsigned char;
using UShort_t = unsigned short;
using ULong64_t = unsigned long long;
constexpr Bool_t kTRUE = true;
constexpr Bool_t kFALSE = false;
