// TPad: what it holds, its subpads, gPad, the objects' way into it (TObject::Draw and
// AppendPad), and its SaveAs.
#include "TPad.h"

#include "TCanvas.h"
#include "TLegend.h"
#include "TStyle.h"
#include "pad_file.h"
#include "tobjstring.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Collects what is drawn into pads and turns it into a file or picture on request. Drawing an
// object only appends its pointer and option to the current pad; SaveAs later has the pad written
// to a ROOT file and, for a picture, has q7plot draw from that file, while Record and Layout
// describe the contents as JSON. A pad owns only the subpads Divide made. The current pad and the
// lists of live pads and legends are process-wide: TObject's destructor reaches them through
// forget_drawn, so that no list keeps a pointer to a deleted object.
TVirtualPad* current_pad = nullptr;

// Every pad and legend alive, so that an object being deleted leaves them all.
std::vector<TPad*>& live_pads() {
  static auto* pads = new std::vector<TPad*>; // never destroyed: pads may outlive statics
  return *pads;
}
std::vector<TLegend*>& live_legends() {
  static auto* legends = new std::vector<TLegend*>;
  return *legends;
}

// Null becomes an empty string, because building a std::string from a null pointer is undefined.
std::string text(const char* s) { return s == nullptr ? "" : s; }

// Changes ASCII letters only, so the result does not depend on the locale: ".PNG" gives ".png".
std::string lower(std::string s) {
  for (char& c : s) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return s;
}

} // namespace

namespace rootio {

// Runs from TObject's destructor, when the derived part of the object is already gone. The pointer
// therefore serves as an address to compare and must not be used to call the object's methods.
void forget_drawn(const TObject* obj) {
  for (TPad* pad : live_pads()) {
    pad->RecursiveRemove(const_cast<TObject*>(obj));
  }
  for (TLegend* legend : live_legends()) {
    legend->Forget(obj);
  }
  if (current_pad == obj) {
    current_pad = nullptr;
  }
}

void keep_legend(TLegend* legend, bool alive) {
  auto& all = live_legends();
  if (alive) {
    all.push_back(legend);
  } else {
    all.erase(std::remove(all.begin(), all.end(), legend), all.end());
  }
}

} // namespace rootio

TVirtualPad* TVirtualPad::Pad() { return current_pad; }
void TVirtualPad::SetCurrent(TVirtualPad* pad) { current_pad = pad; }

void TObject::Draw(Option_t* option) { AppendPad(option); }

void TObject::AppendPad(Option_t* option) {
  if (gPad == nullptr) {
    // The Add below dereferences gPad, so it relies on this call leaving a current pad behind.
    TCanvas::MakeDefCanvas();
  }
  gPad->Add(this, option);
}

TPad::TPad() { live_pads().push_back(this); }

TPad::TPad(const char* name, const char* title, Double_t xlow, Double_t ylow, Double_t xup,
           Double_t yup, Color_t color, Short_t, Short_t)
    : _name(text(name)), _title(text(title)), _x1(xlow), _y1(ylow), _x2(xup), _y2(yup) {
  // The default colour of -1 keeps the member's initial 0.
  if (color >= 0) {
    _fill_color = color;
  }
  live_pads().push_back(this);
}

TPad::~TPad() {
  auto& all = live_pads();
  // The pad leaves the live list before anything else. Deleting its subpads in Clear, and then its
  // own TObject destructor, both run forget_drawn, which would otherwise call RecursiveRemove on a
  // pad that is partly destroyed.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  Clear();
  if (current_pad == this) {
    current_pad = nullptr;
  }
}

void TPad::SetName(const char* name) { _name = text(name); }
void TPad::SetTitle(const char* title) { _title = text(title); }

void TPad::Place(TPad* mother, Double_t x1, Double_t y1, Double_t x2, Double_t y2) {
  _mother = mother;
  _x1 = x1;
  _y1 = y1;
  _x2 = x2;
  _y2 = y2;
}

TVirtualPad* TPad::cd(Int_t subpadnumber) {
  if (subpadnumber == 0) {
    SetCurrent(this);
    return this;
  }
  // An unknown number returns nullptr and leaves the current pad as it was.
  TVirtualPad* sub = GetPad(subpadnumber);
  if (sub != nullptr) {
    sub->cd();
  }
  return sub;
}

void TPad::Clear(Option_t*) {
  _primitives.clear();
  // The list is moved out first because each delete below comes back through forget_drawn to
  // RecursiveRemove, which erases from _divided; looping over the member itself would invalidate
  // the iteration.
  const std::vector<TPad*> divided = std::move(_divided);
  _divided.clear();
  for (TPad* pad : divided) {
    // A subpad that is current hands that role to this pad before it goes, so later drawing lands
    // here.
    if (current_pad == pad) {
      current_pad = this;
    }
    delete pad;
  }
}

// Replaces all the pad held, drawn objects included, with a grid numbered from 1, left to right
// and from the top row down. Divide(2, 2) with margins of 0.01 gives pad 1 x from 0.01 to 0.49 and
// y from 0.51 to 0.99; pad 3 lies below it, with y from 0.01 to 0.49.
void TPad::Divide(Int_t nx, Int_t ny, Float_t xmargin, Float_t ymargin, Int_t color) {
  Clear();
  const double xm = static_cast<double>(xmargin);
  const double ym = static_cast<double>(ymargin);
  nx = std::max(nx, 1);
  ny = std::max(ny, 1);
  const double dx = 1.0 / nx;
  const double dy = 1.0 / ny;
  Int_t n = 0;
  for (Int_t iy = 0; iy < ny; ++iy) {
    const double y2 = 1 - iy * dy - ym;
    const double y1 = std::max(0.0, y2 - dy + 2 * ym);
    // Margins that leave no height skip the row: with one row and a margin of 0.6, y2 is 0.4 and
    // y1 is 0.6. Skipped cells use up no number, since n grows only when a pad is made.
    if (y1 > y2) {
      continue;
    }
    for (Int_t ix = 0; ix < nx; ++ix) {
      const double x1 = ix * dx + xm;
      const double x2 = x1 + dx - 2 * xm;
      if (x1 > x2) {
        continue;
      }
      ++n;
      const std::string name = _name + "_" + std::to_string(n);
      auto* pad = new TPad(name.c_str(), name.c_str(), x1, y1, x2, y2, static_cast<Color_t>(color));
      pad->SetNumber(n);
      pad->Place(this, x1, y1, x2, y2);
      _divided.push_back(pad);
      // The subpad goes into both lists: _divided so that Clear deletes it, _primitives so that
      // GetPad finds it and Layout describes it.
      _primitives.push_back({pad, ""});
    }
  }
}

void TPad::Add(TObject* obj, Option_t* option) {
  // A pad holding itself would make Layout recurse without end. The same object may be added twice
  // and then has two entries.
  if (obj == nullptr || obj == this) {
    return;
  }
  _primitives.push_back({obj, text(option)});
}

// Drops every entry of the object, however often it was drawn. Taking it out of _divided as well
// keeps Clear from deleting a subpad a second time when somebody else has already deleted it.
void TPad::RecursiveRemove(TObject* obj) {
  _primitives.erase(std::remove_if(_primitives.begin(), _primitives.end(),
                                   [obj](const primitive& p) { return p.object == obj; }),
                    _primitives.end());
  _divided.erase(std::remove(_divided.begin(), _divided.end(), obj), _divided.end());
}

TObject* TPad::FindObject(const char* name) const {
  // Looks at this pad's own entries only and does not descend into subpads.
  for (const primitive& p : _primitives) {
    if (name != nullptr && std::strcmp(p.object->GetName(), name) == 0) {
      return p.object;
    }
  }
  return nullptr;
}

TVirtualPad* TPad::GetPad(Int_t subpadnumber) const {
  if (subpadnumber == 0) {
    return const_cast<TPad*>(this);
  }
  // Searches what is drawn and not _divided, so a pad added by Draw is found too once SetNumber
  // has given it a number.
  for (const primitive& p : _primitives) {
    auto* pad = dynamic_cast<TPad*>(p.object);
    if (pad != nullptr && pad->GetNumber() == subpadnumber) {
      return pad;
    }
  }
  return nullptr;
}

void TPad::Draw(Option_t* option) {
  if (gPad == nullptr) {
    TCanvas::MakeDefCanvas();
  }
  // Unlike TObject::Draw, this also records the mother, which PixelSize and Canvas climb through.
  // A pad that is itself current is not added.
  auto* mother = dynamic_cast<TPad*>(gPad);
  if (mother != nullptr && mother != this) {
    _mother = mother;
    mother->Add(this, option);
  }
}

void TPad::SetGrid(Int_t valuex, Int_t valuey) {
  _gridx = valuex;
  _gridy = valuey;
}

void TPad::SetTicks(Int_t, Int_t) {}

const TCanvas* TPad::Canvas() const { return _mother == nullptr ? nullptr : _mother->Canvas(); }

// Recurses up to the pad without a mother, whose size comes from its canvas, or is 700 by 500
// without one. Each level scales by its fraction, rounds to nearest and keeps at least 1 pixel: a
// width of 0.48 in 700 gives 336.
void TPad::PixelSize(Int_t& w, Int_t& h) const {
  if (_mother == nullptr) {
    const TCanvas* c = Canvas();
    w = c == nullptr ? 700 : c->GetWw();
    h = c == nullptr ? 500 : c->GetWh();
    return;
  }
  Int_t mw = 0;
  Int_t mh = 0;
  _mother->PixelSize(mw, mh);
  w = std::max(1, static_cast<Int_t>((_x2 - _x1) * mw + 0.5));
  h = std::max(1, static_cast<Int_t>((_y2 - _y1) * mh + 0.5));
}

std::string TPad::Layout(const std::vector<std::pair<const TObject*, std::string>>& names,
                         bool top) const {
  using rootio::json_number;
  using rootio::json_quote;
  std::string j = "{\"name\":" + json_quote(_name) + ",\"x1\":" + json_number(top ? 0 : _x1) +
                  ",\"y1\":" + json_number(top ? 0 : _y1) +
                  ",\"x2\":" + json_number(top ? 1 : _x2) +
                  ",\"y2\":" + json_number(top ? 1 : _y2) + ",\"logx\":" + std::to_string(_logx) +
                  ",\"logy\":" + std::to_string(_logy) + ",\"logz\":" + std::to_string(_logz) +
                  ",\"gridx\":" + std::to_string(_gridx) + ",\"gridy\":" + std::to_string(_gridy) +
                  ",\"fill_color\":" + std::to_string(_fill_color) + ",\"margins\":[";
  for (int i = 0; i < 4; ++i) {
    j += (i ? "," : "") + json_number(static_cast<double>(_margins[i]));
  }
  j += "],\"items\":[";
  bool first = true;
  for (const primitive& p : _primitives) {
    std::string item;
    // Pads and legends are tested first because they describe their own contents; other objects
    // are looked up in names by address.
    if (const auto* pad = dynamic_cast<const TPad*>(p.object)) {
      item = "{\"pad\":" + pad->Layout(names, false) + "}";
    } else if (const auto* legend = dynamic_cast<const TLegend*>(p.object)) {
      item = "{\"legend\":" + legend->Layout(names) + "}";
    } else {
      for (const auto& [obj, key] : names) {
        if (obj == p.object) {
          item = "{\"object\":" + json_quote(key) + ",\"class\":" + json_quote(obj->ClassName()) +
                 ",\"option\":" + json_quote(p.option) + "}";
          break;
        }
      }
    }
    // An object that names does not list is left out, and no stray comma is written for it.
    if (!item.empty()) {
      j += (first ? "" : ",") + item;
      first = false;
    }
  }
  return j + "]}";
}

// The style settings are read from gStyle at the time of this call, not when the objects were
// drawn.
std::string TPad::Record(const std::vector<std::pair<const TObject*, std::string>>& names) const {
  Int_t w = 0;
  Int_t h = 0;
  PixelSize(w, h);
  return "{\"canvas\":" + rootio::json_quote(_name) + ",\"title\":" + rootio::json_quote(_title) +
         ",\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) +
         ",\"opt_stat\":" + std::to_string(gStyle->GetOptStat()) +
         ",\"opt_fit\":" + std::to_string(gStyle->GetOptFit()) +
         ",\"opt_title\":" + std::to_string(gStyle->GetOptTitle()) +
         ",\"text_format\":" + rootio::json_quote(gStyle->GetPaintTextFormat()) +
         ",\"pad\":" + Layout(names, true) + "}";
}

rootio::keyed_object TPad::keyed() const {
  // the layout alone: the objects are the file's own keys of their names
  std::vector<std::pair<const TObject*, std::string>> names;
  // Walks the subpads with an explicit stack. The order of visits does not matter, since names
  // only serves as a look-up table for Layout.
  std::vector<const TPad*> pads = {this};
  while (!pads.empty()) {
    const TPad* pad = pads.back();
    pads.pop_back();
    for (const primitive& p : pad->Primitives()) {
      if (const auto* sub = dynamic_cast<const TPad*>(p.object)) {
        pads.push_back(sub);
      } else {
        names.emplace_back(p.object, p.object->GetName());
      }
    }
  }
  return rootio::tobjstring_object(_name, Record(names));
}

void TPad::SaveAs(const char* filename, Option_t*) const {
  std::string name = text(filename);
  if (name.empty()) {
    name = _name + ".png";
  } else if (name[0] == '.' && name.find('/') == std::string::npos &&
             name.find('.', 1) == std::string::npos) {
    name = _name + name; // ".png": NAME.png, as in ROOT
  }
  // With no dot, rfind gives npos, min turns that into the size, and the extension is empty and
  // refused. A dot in a folder does not pass either: "v1.2/plot" yields ".2/plot".
  const std::string ext = lower(name.substr(std::min(name.size(), name.rfind('.'))));
  const auto error = [&](const std::string& what) {
    std::cerr << "Error in <TCanvas::SaveAs>: " << what << std::endl;
  };
  if (ext != ".png" && ext != ".svg" && ext != ".pdf" && ext != ".root") {
    error("cannot save '" + name + "': this library saves pictures as .png, .svg and .pdf, " +
          "and the canvas as .root");
    return;
  }
  // a folder that is not there or not writable is said before anything is written
  const std::size_t slash = name.rfind('/');
  // "plot.png" gives ".", "/plot.png" gives "/" and "out/plot.png" gives "out".
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : name.substr(0, slash);
  // Creating a file in a folder takes both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error("cannot save '" + name + "': " +
          (errno == ENOENT ? "there is no folder '" + folder + "'"
                           : "folder '" + folder + "': " + std::strerror(errno)));
    return;
  }
  const std::string kind = ext.substr(1);
  std::string why;
  if (kind == "root") {
    if (!rootio::write_pad_file(*this, name, why)) {
      error(why);
      return;
    }
    std::cerr << "Info in <TCanvas::SaveAs>: ROOT file " << name << " has been created"
              << std::endl;
    return;
  }
  // the pad's file beside the picture while q7plot draws it; kept as NAME.root when it fails
  const std::string part = name + ".part" + std::to_string(::getpid()) + ".root";
  if (!rootio::write_pad_file(*this, part, why)) {
    error(why);
    return;
  }
  if (!rootio::run_q7plot(part, _name, name, why)) {
    const std::string kept = name + ".root";
    // If the rename fails, the temporary file is removed and the message leaves out the hint on
    // drawing it later.
    const bool renamed = std::rename(part.c_str(), kept.c_str()) == 0;
    if (!renamed) {
      std::remove(part.c_str());
    }
    error("cannot draw '" + name + "': " + why +
          (renamed ? "; the canvas is kept in '" + kept + "' (q7plot " + kept + " --canvas " +
                         _name + " --save " + name + " draws it)"
                   : ""));
    return;
  }
  std::remove(part.c_str());
  // ROOT's words: "png file", "pdf file", "SVG file"
  std::cerr << "Info in <TCanvas::Print>: " << (kind == "svg" ? "SVG" : kind) << " file " << name
            << " has been created" << std::endl;
}

void TPad::Print(const char* filename) const { SaveAs(filename); }
