// TColor: ROOT's colour numbers and names (Rtypes.h's EColor: kRed, kBlue+2, ...). The table of
// colours itself is the drawing's: q7plot turns each number into ROOT's red, green and blue.
// Only the names are here; TColor objects of one's own colours are not in this library.
#pragma once

#include "Rtypes.h"
