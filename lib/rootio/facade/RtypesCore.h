// ROOT's basic type names, for the facade classes.
#pragma once

using Int_t = int;
using UInt_t = unsigned int;
using Bool_t = bool;
using Float_t = float;
using Double_t = double;
using Option_t = const char;
using Long64_t = long long;
