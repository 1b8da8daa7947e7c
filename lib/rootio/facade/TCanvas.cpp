// TCanvas: the top pad and its size.
#include "TCanvas.h"

#include <algorithm>
#include <iostream>

TCanvas::TCanvas() { Start("c1", "c1", 700, 500); }

TCanvas::TCanvas(const char* name, const char* title, Int_t form) {
  Start(name, title, form == 1 ? 700 : 500, 500);
}

TCanvas::TCanvas(const char* name, const char* title, Int_t ww, Int_t wh) {
  Start(name, title, ww, wh);
}

TCanvas::TCanvas(const char* name, const char* title, Int_t, Int_t, Int_t ww, Int_t wh) {
  Start(name, title, ww, wh);
}

TCanvas::~TCanvas() = default;

void TCanvas::Start(const char* name, const char* title, Int_t ww, Int_t wh) {
  SetName(name);
  SetTitle(title);
  SetCanvasSize(static_cast<UInt_t>(ww < 0 ? -ww : ww), static_cast<UInt_t>(wh < 0 ? -wh : wh));
  cd();
}

void TCanvas::SetCanvasSize(UInt_t ww, UInt_t wh) {
  // at least 1 pixel, at most 10000 a side: the pictures stay of a size a browser shows
  _ww = static_cast<Int_t>(std::min(10000U, std::max(1U, ww)));
  _wh = static_cast<Int_t>(std::min(10000U, std::max(1U, wh)));
}

void TCanvas::SetWindowSize(UInt_t, UInt_t) {}

void TCanvas::Close(Option_t*) {
  // gPad leaves the canvas when it is the canvas or one of its pads
  for (TVirtualPad* pad = gPad; pad != nullptr; pad = pad->GetMother()) {
    if (pad == this) {
      SetCurrent(nullptr);
      return;
    }
  }
}

TCanvas* TCanvas::MakeDefCanvas() {
  std::cerr << "Info in <TCanvas::MakeDefCanvas>:  created default TCanvas with name c1"
            << std::endl;
  return new TCanvas();
}
