// TLegend and TLegendEntry: the entries, and the legend's layout.
#include "TLegend.h"

#include "TPad.h"
#include "TVirtualPad.h"
#include "pad_file.h"
#include "tobjstring.h"

#include <algorithm>
#include <cctype>

namespace rootio {
// Builds a legend from entries that point at objects they do not own, and writes it as JSON.
// Construction and destruction report the legend through keep_legend, so that calls must stay
// paired. AddEntry fills the list, Forget cuts an entry's link to an object, and Layout turns the
// current state into text, which keyed wraps in a record.
void keep_legend(TLegend* legend, bool alive); // TPad.cpp
} // namespace rootio

namespace {

// A std::string may not be built from a null pointer, so null becomes empty text.
std::string text(const char* s) { return s == nullptr ? "" : s; }

// Gives JSON members without outer braces, so the caller must place them inside an object and add
// the commas around them.
std::string attributes(const TAttLine& l, const TAttFill& f, const TAttMarker& m) {
  return "\"line\":{\"color\":" + std::to_string(l.GetLineColor()) +
         ",\"style\":" + std::to_string(l.GetLineStyle()) +
         ",\"width\":" + std::to_string(l.GetLineWidth()) +
         "},\"fill\":{\"color\":" + std::to_string(f.GetFillColor()) +
         ",\"style\":" + std::to_string(f.GetFillStyle()) +
         "},\"marker\":{\"color\":" + std::to_string(m.GetMarkerColor()) +
         ",\"style\":" + std::to_string(m.GetMarkerStyle()) +
         ",\"size\":" + rootio::json_number(static_cast<double>(m.GetMarkerSize())) + "}";
}

} // namespace

TLegendEntry::TLegendEntry(const TObject* obj, const char* label, Option_t* option)
    : _object(obj), _label(text(label)), _option(text(option)) {}

void TLegendEntry::SetLabel(const char* label) { _label = text(label); }
void TLegendEntry::SetOption(Option_t* option) { _option = text(option); }

TLegend::TLegend() { rootio::keep_legend(this, true); }

TLegend::TLegend(Double_t x1, Double_t y1, Double_t x2, Double_t y2, const char* header, Option_t*)
    : _header(text(header)), _x1(x1), _y1(y1), _x2(x2), _y2(y2) {
  SetFillColor(0);
  SetFillStyle(1001);
  rootio::keep_legend(this, true);
}

TLegend::~TLegend() { rootio::keep_legend(this, false); }

// No names are passed here, so each entry's "object" is written as null.
rootio::keyed_object TLegend::keyed() const { return rootio::tobjstring_object(_name, Layout({})); }

TLegendEntry* TLegend::AddEntry(const TObject* obj, const char* label, Option_t* option) {
  const std::string shown = label == nullptr || *label == '\0'
                                ? (obj == nullptr ? "" : text(obj->GetTitle()))
                                : text(label);
  _entries.push_back(std::make_unique<TLegendEntry>(obj, shown.c_str(), option));
  // The legend owns the entry. The pointer survives later additions, since the vector moves only
  // the unique_ptrs, but not Clear or the legend's destruction.
  return _entries.back().get();
}

TLegendEntry* TLegend::AddEntry(const char* name, const char* label, Option_t* option) {
  // Without a current pad the entry is still added, with no object and just the given label.
  TObject* obj = gPad == nullptr ? nullptr : gPad->FindObject(name);
  return AddEntry(obj, label, option);
}

void TLegend::SetHeader(const char* header, Option_t* option) {
  _header = text(header);
  const std::string o = text(option);
  // Set anew on each call, so a header given without "C" is no longer centred.
  _header_centred = o.find('C') != std::string::npos || o.find('c') != std::string::npos;
}

void TLegend::Clear(Option_t*) { _entries.clear(); }

// Goes through all entries, as one object may have several. Layout casts these pointers
// dynamically, which needs a live object or null.
void TLegend::Forget(const TObject* obj) {
  for (auto& e : _entries) {
    if (e->GetObject() == obj) {
      e->Forget();
    }
  }
}

std::string
TLegend::Layout(const std::vector<std::pair<const TObject*, std::string>>& names) const {
  using rootio::json_number;
  using rootio::json_quote;
  std::string j = "{\"x1\":" + json_number(_x1) + ",\"y1\":" + json_number(_y1) +
                  ",\"x2\":" + json_number(_x2) + ",\"y2\":" + json_number(_y2) +
                  ",\"header\":" + json_quote(_header) +
                  ",\"header_centred\":" + (_header_centred ? "true" : "false") +
                  ",\"columns\":" + std::to_string(_columns) +
                  ",\"border\":" + std::to_string(_border) +
                  ",\"text_size\":" + json_number(static_cast<double>(_text_size)) + "," +
                  attributes(*this, *this, TAttMarker()) + ",\"entries\":[";
  bool first = true;
  for (const auto& e : _entries) {
    const TObject* obj = e->GetObject();
    std::string key;
    // The search runs to the end, so the last pair naming an object wins.
    for (const auto& [o, k] : names) {
      if (o == obj) {
        key = k;
      }
    }
    // the sample shows the object's attributes, or the entry's own without one
    const auto* l = dynamic_cast<const TAttLine*>(obj);
    // Each attribute is chosen separately: an object with a line but no fill gives its line, and
    // the entry supplies the fill. A null object casts to null, so the entry supplies everything.
    const auto* f = dynamic_cast<const TAttFill*>(obj);
    const auto* m = dynamic_cast<const TAttMarker*>(obj);
    j += std::string(first ? "" : ",") + "{\"object\":" + (key.empty() ? "null" : json_quote(key)) +
         ",\"label\":" + json_quote(e->GetLabel()) + ",\"option\":" + json_quote(e->GetOption()) +
         ",\"text_color\":" + std::to_string(e->GetTextColor()) + "," +
         attributes(l != nullptr ? *l : *e, f != nullptr ? *f : *e, m != nullptr ? *m : *e) + "}";
    first = false;
  }
  return j + "]}";
}
