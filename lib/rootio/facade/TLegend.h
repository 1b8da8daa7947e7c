// TLegend: a box of entries, each a sample of an object's line, fill or marker beside a label,
// as ROOT has it; drawn into a pad with Draw and saved with the pad (TPad::SaveAs).
// TLegendEntry is not a TObject here (in ROOT it is): it holds the label, the option and the
// attributes of an entry without an object.
#pragma once

#include "RtypesCore.h"
#include "TAttFill.h"
#include "TAttLine.h"
#include "TAttMarker.h"
#include "TObject.h"

#include <memory>
#include <string>
#include <vector>

class TLegendEntry : public TAttLine, public TAttFill, public TAttMarker {
public:
  TLegendEntry(const TObject* obj, const char* label, Option_t* option);
  const char* GetLabel() const { return _label.c_str(); }
  void SetLabel(const char* label = "");
  Option_t* GetOption() const { return _option.c_str(); }
  void SetOption(Option_t* option = "lpf");
  TObject* GetObject() const { return const_cast<TObject*>(_object); }
  /// The object is deleted: the entry keeps its label. Not in ROOT.
  void Forget() { _object = nullptr; }
  void SetTextColor(Color_t color) { _text_color = color; }
  Color_t GetTextColor() const { return _text_color; }

private:
  const TObject* _object;
  std::string _label;
  std::string _option;
  Color_t _text_color = 1;
};

class TLegend : public TObject, public TAttLine, public TAttFill {
public:
  /// A legend at (0.3, 0.15, 0.3, 0.15): give its place with SetX1NDC..., or use the other
  /// constructor.
  TLegend();
  /// At [x1, x2] x [y1, y2] of the pad, in fractions of it (option "brNDC", ROOT's default).
  TLegend(Double_t x1, Double_t y1, Double_t x2, Double_t y2, const char* header = "",
          Option_t* option = "brNDC");
  ~TLegend() override;
  TLegend(const TLegend&) = delete;
  TLegend& operator=(const TLegend&) = delete;

  const char* GetName() const override { return _name.c_str(); }
  const char* GetTitle() const override { return _header.c_str(); }
  const char* ClassName() const override { return "TLegend"; }
  /// The legend's layout record (a TObjString of its JSON). Not in ROOT, where the legend is
  /// stored.
  rootio::keyed_object keyed() const override;
  void SetName(const char* name) { _name = name == nullptr ? "" : name; }

  /// An entry for obj: option "l" its line, "f" its fill, "p" its marker, "e" an error bar, any
  /// together ("lpf", the default; "lep"); "" the label alone. ROOT takes obj's title when the
  /// label is empty.
  TLegendEntry* AddEntry(const TObject* obj, const char* label = "", Option_t* option = "lpf");
  /// The object of that name in the current pad (gPad).
  TLegendEntry* AddEntry(const char* name, const char* label = "", Option_t* option = "lpf");
  /// A line above the entries ("C" in option: centred).
  void SetHeader(const char* header = "", Option_t* option = "");
  const char* GetHeader() const { return _header.c_str(); }
  void Clear(Option_t* option = "");
  Int_t GetNRows() const { return static_cast<Int_t>(_entries.size()); }
  void SetNColumns(Int_t nColumns) { _columns = nColumns < 1 ? 1 : nColumns; }
  Int_t GetNColumns() const { return _columns; }
  void SetBorderSize(Int_t bordersize = 4) { _border = bordersize; }
  Int_t GetBorderSize() const { return _border; }
  /// Text size as a fraction of the pad's height; 0 fits the text to the rows.
  void SetTextSize(Float_t size = 1) { _text_size = size; }
  /// Accepted: the pictures use one font.
  void SetTextFont(Font_t font = 62) { _text_font = font; }
  void SetTextAlign(Short_t align = 12) { _text_align = align; }
  /// Accepted: the sample takes a fixed share of the width.
  void SetMargin(Float_t margin) { _margin = margin; }
  void SetX1NDC(Double_t x1) { _x1 = x1; }
  void SetY1NDC(Double_t y1) { _y1 = y1; }
  void SetX2NDC(Double_t x2) { _x2 = x2; }
  void SetY2NDC(Double_t y2) { _y2 = y2; }
  Double_t GetX1NDC() const { return _x1; }
  Double_t GetY1NDC() const { return _y1; }
  Double_t GetX2NDC() const { return _x2; }
  Double_t GetY2NDC() const { return _y2; }
  const std::vector<std::unique_ptr<TLegendEntry>>& Entries() const { return _entries; }
  /// An object being deleted leaves its entries. Not in ROOT.
  void Forget(const TObject* obj);
  /// The legend as JSON, each entry's object named by names (its key in the canvas's file).
  /// Not in ROOT.
  std::string Layout(const std::vector<std::pair<const TObject*, std::string>>& names) const;

private:
  std::string _name = "TPave";
  std::string _header;
  bool _header_centred = false;
  Double_t _x1 = 0.3, _y1 = 0.15, _x2 = 0.3, _y2 = 0.15;
  std::vector<std::unique_ptr<TLegendEntry>> _entries;
  Int_t _columns = 1;
  Int_t _border = 1;
  Float_t _text_size = 0;
  Font_t _text_font = 42;
  Short_t _text_align = 12;
  Float_t _margin = 0.25F;
};
