// TVirtualPad: what a pad offers, and gPad, the current pad (the one Draw draws into and cd
// chooses), as ROOT has them. TPad and TCanvas implement it.
#pragma once

#include "RtypesCore.h"
#include "TObject.h"

class TObject;

class TVirtualPad : public TObject {
public:
  /// The current pad, nullptr before the first canvas (gPad).
  static TVirtualPad* Pad();

  /// Makes the pad (subpadnumber 0) or its subpad of that number the current one; returns it,
  /// nullptr when there is no such subpad.
  virtual TVirtualPad* cd(Int_t subpadnumber = 0) = 0;
  /// Takes every object off the pad and deletes the subpads Divide made.
  virtual void Clear(Option_t* option = "") = 0;
  /// nx by ny subpads, numbered from 1 left to right and top to bottom, named NAME_1, NAME_2,
  /// ...; margins as fractions of the pad.
  virtual void Divide(Int_t nx = 1, Int_t ny = 1, Float_t xmargin = 0.01F, Float_t ymargin = 0.01F,
                      Int_t color = 0) = 0;
  /// Adds an object to draw with an option (TObject::AppendPad's way in).
  virtual void Add(TObject* obj, Option_t* option) = 0;
  /// Takes an object off the pad.
  virtual void RecursiveRemove(TObject* obj) = 0;
  virtual TObject* FindObject(const char* name) const = 0;
  virtual TVirtualPad* GetPad(Int_t subpadnumber) const = 0;
  virtual Int_t GetNumber() const = 0;
  virtual TVirtualPad* GetMother() const = 0;
  /// The pad as a picture: .png, .svg, .pdf (drawn by q7plot) or .root (the pad's objects and
  /// its layout).
  virtual void SaveAs(const char* filename = "", Option_t* option = "") const = 0;
  /// As SaveAs.
  virtual void Print(const char* filename = "") const = 0;
  virtual void SetLogx(Int_t value = 1) = 0;
  virtual void SetLogy(Int_t value = 1) = 0;
  virtual void SetLogz(Int_t value = 1) = 0;
  virtual Int_t GetLogx() const = 0;
  virtual Int_t GetLogy() const = 0;
  virtual Int_t GetLogz() const = 0;
  virtual void SetGridx(Int_t value = 1) = 0;
  virtual void SetGridy(Int_t value = 1) = 0;
  virtual void SetGrid(Int_t valuex = 1, Int_t valuey = 1) = 0;
  virtual void SetTicks(Int_t valuex = 1, Int_t valuey = 1) = 0;
  virtual void SetLeftMargin(Float_t margin) = 0;
  virtual void SetRightMargin(Float_t margin) = 0;
  virtual void SetBottomMargin(Float_t margin) = 0;
  virtual void SetTopMargin(Float_t margin) = 0;
  /// Accepted: the pictures are made by SaveAs, with what the pad holds then.
  virtual void Modified(Bool_t flag = 1) = 0;
  virtual void Update() = 0;

protected:
  TVirtualPad() = default;
  /// Makes pad the current one.
  static void SetCurrent(TVirtualPad* pad);
};

/// The current pad, as in ROOT.
#define gPad (TVirtualPad::Pad())
