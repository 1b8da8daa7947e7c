// TStyle: the drawing settings every picture takes from gStyle, as ROOT has them: what the
// statistics box shows (SetOptStat, SetOptFit) and whether titles show (SetOptTitle). SaveAs
// stores them with the canvas.
#pragma once

#include "Rtypes.h"

class TStyle {
public:
  TStyle() = default;
  TStyle(const char* name, const char* title);

  /// The statistics box's rows as ROOT's digits "ksiourmen", read from the right: n name,
  /// e entries, m mean, r std dev, u underflow, o overflow, i integral (1 shows, 2 with errors
  /// for m and r); 0 no box, 1 the same as 1111, the default: name, entries, mean, std dev.
  void SetOptStat(Int_t stat = 1);
  /// The same as letters: "nemr", "ou", ... ("" is 0).
  void SetOptStat(Option_t* stat);
  Int_t GetOptStat() const { return _opt_stat; }
  /// The fit rows of the box "pcev": v parameters' names and values, e errors, c chi2/ndf,
  /// p probability; 1 is 111 as in ROOT.
  void SetOptFit(Int_t fit = 1);
  Int_t GetOptFit() const { return _opt_fit; }
  void SetOptTitle(Int_t tit = 1) { _opt_title = tit; }
  Int_t GetOptTitle() const { return _opt_title; }
  /// The colour maps' palette: accepted; maps are drawn in ROOT's default (kBird, 57).
  void SetPalette(Int_t ncolors = 57, Int_t* colors = nullptr, Float_t alpha = 1.F);
  Int_t GetNumberContours() const { return 20; }
  /// printf's format of the numbers the TEXT option draws ("g").
  void SetPaintTextFormat(const char* format = "g");
  const char* GetPaintTextFormat() const { return _text_format; }
  const char* GetName() const { return _name; }

private:
  const char* _name = "Modern";
  Int_t _opt_stat = 1111;
  Int_t _opt_fit = 0;
  Int_t _opt_title = 1;
  char _text_format[32] = "g";
};

/// The style in use, as in ROOT.
extern TStyle* gStyle;
