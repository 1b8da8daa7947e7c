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
constexpr Bool_t kTRUE = true;
constexpr Bool_t kFALSE = false;
