// TPad: a rectangle of a canvas that objects are drawn into (Draw adds them to the current pad,
// gPad), with its own subpads (Divide), log scales, grid and margins, as ROOT has it. What it
// holds is drawn when it is saved: SaveAs writes its objects and their layout into a ROOT file
// and has q7plot, the project's one drawing program, make the picture from that file.
#pragma once

#include "RtypesCore.h"
#include "TVirtualPad.h"

#include <memory>
#include <string>
#include <vector>

class TCanvas;

class TPad : public TVirtualPad {
public:
  TPad();
  /// A pad covering [xlow, xup] x [ylow, yup] of the current pad, in fractions of it; Draw puts
  /// it there.
  TPad(const char* name, const char* title, Double_t xlow, Double_t ylow, Double_t xup,
       Double_t yup, Color_t color = -1, Short_t bordersize = -1, Short_t bordermode = -2);
  ~TPad() override;
  TPad(const TPad&) = delete;
  TPad& operator=(const TPad&) = delete;

  const char* GetName() const override { return _name.c_str(); }
  const char* GetTitle() const override { return _title.c_str(); }
  const char* ClassName() const override { return "TPad"; }
  virtual void SetName(const char* name);
  virtual void SetTitle(const char* title = "");
  /// The pad's layout record (a TObjString), as SaveAs(".root") stores it. Not in ROOT, where
  /// the pad itself is stored.
  rootio::keyed_object keyed() const override;

  TVirtualPad* cd(Int_t subpadnumber = 0) override;
  void Clear(Option_t* option = "") override;
  void Divide(Int_t nx = 1, Int_t ny = 1, Float_t xmargin = 0.01F, Float_t ymargin = 0.01F,
              Int_t color = 0) override;
  void Add(TObject* obj, Option_t* option) override;
  void RecursiveRemove(TObject* obj) override;
  TObject* FindObject(const char* name) const override;
  TVirtualPad* GetPad(Int_t subpadnumber) const override;
  Int_t GetNumber() const override { return _number; }
  void SetNumber(Int_t number) { _number = number; }
  TVirtualPad* GetMother() const override { return _mother; }
  /// Into the current pad (a pad made with its own coordinates).
  void Draw(Option_t* option = "") override;

  /// name.png, name.svg or name.pdf: the picture, drawn by q7plot from a ROOT file of the pad
  /// (see docs/drawing.md for what it needs); name.root: that file itself, the objects drawn
  /// and the layout record. An empty name saves NAME.png after the pad. Says "Info in
  /// <TCanvas::Print>: png file NAME has been created", or one "Error in <TCanvas::SaveAs>:"
  /// line, as ROOT does.
  void SaveAs(const char* filename = "", Option_t* option = "") const override;
  void Print(const char* filename = "") const override;

  void SetLogx(Int_t value = 1) override { _logx = value; }
  void SetLogy(Int_t value = 1) override { _logy = value; }
  void SetLogz(Int_t value = 1) override { _logz = value; }
  Int_t GetLogx() const override { return _logx; }
  Int_t GetLogy() const override { return _logy; }
  Int_t GetLogz() const override { return _logz; }
  void SetGridx(Int_t value = 1) override { _gridx = value; }
  void SetGridy(Int_t value = 1) override { _gridy = value; }
  void SetGrid(Int_t valuex = 1, Int_t valuey = 1) override;
  /// Accepted; the pictures have ticks on the left and bottom axes.
  void SetTicks(Int_t valuex = 1, Int_t valuey = 1) override;
  void SetLeftMargin(Float_t margin) override { _margins[0] = margin; }
  void SetRightMargin(Float_t margin) override { _margins[1] = margin; }
  void SetBottomMargin(Float_t margin) override { _margins[2] = margin; }
  void SetTopMargin(Float_t margin) override { _margins[3] = margin; }
  void SetFillColor(Color_t color) { _fill_color = color; }
  void Modified(Bool_t = 1) override {}
  void Update() override {}

  /// The pad's rectangle in fractions of its mother's: x1, y1, x2, y2.
  Double_t GetXlowNDC() const { return _x1; }
  Double_t GetYlowNDC() const { return _y1; }
  Double_t GetWNDC() const { return _x2 - _x1; }
  Double_t GetHNDC() const { return _y2 - _y1; }

  /// What the pad holds, in drawing order: objects with their options and subpads. Not in ROOT
  /// (GetListOfPrimitives there).
  struct primitive {
    TObject* object;
    std::string option;
  };
  const std::vector<primitive>& Primitives() const { return _primitives; }
  /// The canvas the pad is in (itself for a canvas). Not in ROOT (GetCanvas there).
  virtual const TCanvas* Canvas() const;
  /// The pad's size in pixels. Not in ROOT.
  void PixelSize(Int_t& w, Int_t& h) const;
  /// The layout of the pad and what it holds, as JSON; names gives each object's key in the
  /// file; top: the pad is the picture (at 0, 0, 1, 1), else at its place in its mother. Not in
  /// ROOT.
  std::string Layout(const std::vector<std::pair<const TObject*, std::string>>& names,
                     bool top) const;
  /// The layout record: the picture's size, gStyle's settings and the pad's layout. Not in
  /// ROOT.
  std::string Record(const std::vector<std::pair<const TObject*, std::string>>& names) const;

protected:
  /// A pad of a canvas (the canvas passes itself as mother nullptr).
  void Place(TPad* mother, Double_t x1, Double_t y1, Double_t x2, Double_t y2);

  std::string _name;
  std::string _title;

private:
  TPad* _mother = nullptr;
  Double_t _x1 = 0, _y1 = 0, _x2 = 1, _y2 = 1;
  Int_t _number = 0;
  Int_t _logx = 0, _logy = 0, _logz = 0, _gridx = 0, _gridy = 0;
  Float_t _margins[4] = {0.1F, 0.1F, 0.1F, 0.1F}; ///< left, right, bottom, top
  Color_t _fill_color = 0;
  std::vector<primitive> _primitives;
  std::vector<TPad*> _divided; ///< the subpads Divide made, which the pad deletes
};
