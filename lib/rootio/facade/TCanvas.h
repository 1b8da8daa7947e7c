// TCanvas: the top pad, a picture of width x height pixels, as ROOT has it. It draws nothing on
// a screen: SaveAs makes the picture (TPad.h), through q7plot.
#pragma once

#include "RtypesCore.h"
#include "TPad.h"

class TCanvas : public TPad {
public:
  /// "c1", 700 x 500 pixels, as ROOT's default canvas.
  TCanvas();
  /// form 1: 700 x 500 pixels, 2 to 5: 500 x 500.
  TCanvas(const char* name, const char* title = "", Int_t form = 1);
  /// ww x wh pixels (the whole picture: ROOT's own pictures lose a few pixels to the window's
  /// frame, these do not).
  TCanvas(const char* name, const char* title, Int_t ww, Int_t wh);
  /// The window's position is accepted and not used.
  TCanvas(const char* name, const char* title, Int_t wtopx, Int_t wtopy, Int_t ww, Int_t wh);
  ~TCanvas() override;

  const char* ClassName() const override { return "TCanvas"; }
  const TCanvas* Canvas() const override { return this; }
  Int_t GetWw() const { return _ww; }
  Int_t GetWh() const { return _wh; }
  void SetCanvasSize(UInt_t ww, UInt_t wh);
  /// Accepted: a canvas has no window.
  void SetWindowSize(UInt_t ww, UInt_t wh);
  /// Takes the canvas off gPad; its objects stay.
  void Close(Option_t* option = "");
  /// The canvas c1 that Draw makes when there is no pad (said on standard error, as in ROOT).
  static TCanvas* MakeDefCanvas();

private:
  void Start(const char* name, const char* title, Int_t ww, Int_t wh);
  Int_t _ww = 700;
  Int_t _wh = 500;
};
