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
// the other basic types a tree's leaves hold
using UChar_t = unsigned char;
using UShort_t = unsigned short;
using Long_t = long;
using ULong_t = unsigned long;
using ULong64_t = unsigned long long;
using Double32_t = double; ///< stored as a float, or scaled into a range
using Float16_t = float;   ///< stored in 3 bytes, or scaled into a range

// The graphics attributes' types.
using Color_t = short;
using Style_t = short;
using Width_t = short;
using Marker_t = short;
using Font_t = short;
using Size_t = float;
using Coord_t = double;
