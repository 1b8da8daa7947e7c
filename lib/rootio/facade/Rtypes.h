// ROOT's colour, line style and marker style names (EColor, ELineStyle, EMarkerStyle), with the
// basic types. A colour is a number of ROOT's colour table: kRed is 632, kBlue+2 is 602; the
// numbers 0 to 9 are the first colours of the old table (2 red, 4 blue, ...).
#pragma once

#include "RtypesCore.h"

enum EColor {
  kWhite = 0,
  kBlack = 1,
  kGray = 920,
  kRed = 632,
  kGreen = 416,
  kBlue = 600,
  kYellow = 400,
  kMagenta = 616,
  kCyan = 432,
  kOrange = 800,
  kSpring = 820,
  kTeal = 840,
  kAzure = 860,
  kViolet = 880,
  kPink = 900
};

enum ELineStyle { kSolid = 1, kDashed, kDotted, kDashDotted };

enum EMarkerStyle {
  kDot = 1,
  kPlus,
  kStar,
  kCircle = 4,
  kMultiply = 5,
  kFullDotSmall = 6,
  kFullDotMedium = 7,
  kFullDotLarge = 8,
  kFullCircle = 20,
  kFullSquare = 21,
  kFullTriangleUp = 22,
  kFullTriangleDown = 23,
  kOpenCircle = 24,
  kOpenSquare = 25,
  kOpenTriangleUp = 26,
  kOpenDiamond = 27,
  kOpenCross = 28,
  kFullStar = 29,
  kOpenStar = 30,
  kOpenTriangleDown = 32,
  kFullDiamond = 33,
  kFullCross = 34
};

/// The colour maps of gStyle->SetPalette (the pictures draw every map in kBird, the default).
enum EColorPalette {
  kDeepSea = 51,
  kGreyScale = 52,
  kDarkBodyRadiator = 53,
  kBlueYellow = 54,
  kRainBow = 55,
  kInvertedDarkBodyRadiator = 56,
  kBird = 57,
  kCubehelix = 58,
  kGreenRedViolet = 59,
  kBlueRedYellow = 60,
  kOcean = 61,
  kViridis = 112,
  kCividis = 113
};
