// TH1: the facade's calls, over the model and its operations.
#include "TH1.h"

#include "TF1.h"
#include "TVirtualPad.h"
#include "hist_ops.h"
#include "th1.h"

#include <string>
#include <utility>

namespace {

// An option holds a word, in any case.
bool has(Option_t* option, const char* word) {
  // A null option counts as an empty one, so callers can pass their argument straight through.
  if (option == nullptr) {
    return false;
  }
  std::string o;
  for (const char* p = option; *p != '\0'; ++p) {
    // Only A to Z are folded, and only in the option: word must be given in lower case, or it is
    // never found.
    o += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
  }
  // A substring match, so words may be run together or come in any order: "nosw2width" holds both
  // "nosw2" and "width".
  return o.find(word) != std::string::npos;
}

bool has_width(Option_t* option) { return has(option, "width"); }

} // namespace

// The axes point into the model on the heap, so _h must be built before them; the members' order
// of declaration in TH1.h ensures it.
TH1::TH1(rootio::histogram model)
    : _h(std::make_unique<rootio::histogram>(std::move(model))), _xaxis(&_h->xaxis, _h.get(), 1),
      _yaxis(&_h->yaxis, _h.get(), 2), _zaxis(&_h->zaxis, _h.get(), 3) {
  // a histogram read back: its fitted functions become TF1s
  SetStoredFunctions(_h->functions);
  // From here on _functions is the one list of fitted functions; the model's own stays empty until
  // keyed() fills it in a copy. Clearing before the call above would lose them.
  _h->functions.clear();
}

TH1::TH1(const TH1& other)
    : TObject(), TAttLine(), TAttFill(), TAttMarker(),
      _h(std::make_unique<rootio::histogram>(*other._h)), _xaxis(&_h->xaxis, _h.get(), 1),
      _yaxis(&_h->yaxis, _h.get(), 2), _zaxis(&_h->zaxis, _h.get(), 3) {
  // The copy gets TF1s of its own, made through their stored form, so a change to one histogram's
  // function does not reach the other.
  SetStoredFunctions(other.StoredFunctions()); // copies of the fitted functions
}

TH1& TH1::operator=(const TH1& other) {
  if (this != &other) {
    *_h = *other._h;
    // The cumulative sums belong to the contents just replaced. The model above is assigned in
    // place, not swapped for a new one, because the axes keep pointers into it.
    _integral.clear();
    SetStoredFunctions(other.StoredFunctions());
  }
  return *this;
}

// Defined here because TH1.h only declares rootio::histogram, and unique_ptr needs the whole type
// to delete it.
TH1::~TH1() = default;

// The fitted functions as stored with the histogram, and back.
std::vector<rootio::tf1_model> TH1::StoredFunctions() const {
  std::vector<rootio::tf1_model> out;
  for (const auto& f : _functions) {
    out.push_back(f->stored());
  }
  return out;
}

void TH1::SetStoredFunctions(const std::vector<rootio::tf1_model>& functions) {
  // Replaces the list rather than adding to it; a TF1 that nothing else shares is destroyed here,
  // and raw pointers to it dangle.
  _functions.clear();
  for (const rootio::tf1_model& f : functions) {
    _functions.push_back(std::make_shared<TF1>(f));
  }
}

rootio::keyed_object TH1::keyed() const {
  if (_functions.empty()) {
    return rootio::histogram_object(*_h);
  }
  // The functions go into a copy, so this const call leaves the model's own list empty; without
  // functions the copy is spared.
  rootio::histogram h = *_h;
  h.functions = StoredFunctions(); // the fitted functions, in fFunctions
  return rootio::histogram_object(std::move(h));
}
const char* TH1::ClassName() const { return _h->class_name.c_str(); }

void TH1::Sumw2(Bool_t flag) { rootio::set_sumw2(*_h, flag); }
Int_t TH1::GetSumw2N() const { return static_cast<Int_t>(_h->sumw2.size()); }

const char* TH1::GetName() const { return _h->name.c_str(); }
const char* TH1::GetTitle() const { return _h->title.c_str(); }
// A null name becomes an empty one, since a std::string must not be assigned from nullptr.
void TH1::SetName(const char* name) { _h->name = name == nullptr ? "" : name; }
void TH1::SetTitle(const char* title) { rootio::set_title(*_h, title == nullptr ? "" : title); }
Int_t TH1::GetDimension() const { return _h->dimension(); }

Int_t TH1::GetNbinsX() const { return _h->xaxis.nbins; }
// One bin for anything but two dimensions, so a loop over y still runs once.
Int_t TH1::GetNbinsY() const { return _h->dimension() == 2 ? _h->yaxis.nbins : 1; }
Int_t TH1::GetBin(Int_t binx, Int_t biny, Int_t) const {
  // The z bin is ignored. By the formula in TH1.h, 10 bins in x put (3, 2) at 3 + 12 * 2 = 27.
  return rootio::global_bin(*_h, binx, biny);
}
Int_t TH1::FindBin(Double_t x, Double_t y, Double_t) const { return rootio::find_bin(*_h, x, y); }
Double_t TH1::GetBinCenter(Int_t bin) const { return _h->xaxis.center(bin); }
Double_t TH1::GetBinLowEdge(Int_t bin) const { return _h->xaxis.low_edge(bin); }
Double_t TH1::GetBinWidth(Int_t bin) const { return _h->xaxis.width(bin); }

Double_t TH1::GetBinContent(Int_t bin) const { return _h->content(bin); }
Double_t TH1::GetBinContent(Int_t binx, Int_t biny) const {
  return _h->content(rootio::global_bin(*_h, binx, biny));
}
void TH1::SetBinContent(Int_t binx, Int_t biny, Double_t content) {
  // Goes straight to the model, not through the one-index SetBinContent, so an override of that
  // one does not see this call.
  rootio::set_bin_content(*_h, rootio::global_bin(*_h, binx, biny), content);
}
Double_t TH1::GetBinError(Int_t bin) const { return _h->error(bin); }
Double_t TH1::GetBinError(Int_t binx, Int_t biny) const {
  return _h->error(rootio::global_bin(*_h, binx, biny));
}
void TH1::SetBinError(Int_t bin, Double_t error) { rootio::set_bin_error(*_h, bin, error); }
void TH1::SetBinError(Int_t binx, Int_t biny, Double_t error) {
  rootio::set_bin_error(*_h, rootio::global_bin(*_h, binx, biny), error);
}

Double_t TH1::GetEntries() const { return _h->entries; }
void TH1::SetEntries(Double_t n) { _h->entries = n; }
Double_t TH1::GetEffectiveEntries() const { return rootio::effective_entries(*_h); }
Double_t TH1::GetMean(Int_t axis) const { return rootio::mean(*_h, axis); }
Double_t TH1::GetMeanError(Int_t axis) const { return rootio::mean_error(*_h, axis); }
Double_t TH1::GetStdDev(Int_t axis) const { return rootio::std_dev(*_h, axis); }
Double_t TH1::GetStdDevError(Int_t axis) const { return rootio::std_dev_error(*_h, axis); }
void TH1::GetStats(Double_t* stats) const {
  // Room for the largest set of sums (kNstat); the caller's elements past the class's own count
  // are left untouched.
  double s[13];
  rootio::get_stats(*_h, s);
  // as ROOT, only the sums the class has are given
  for (int i = 0; i < rootio::stats_count(*_h); ++i) {
    stats[i] = s[i];
  }
}
Double_t TH1::GetSumOfWeights() const { return rootio::sum_of_weights(*_h); }

Double_t TH1::GetMaximum(Double_t maxval) const { return rootio::maximum(*_h, maxval); }
Double_t TH1::GetMinimum(Double_t minval) const { return rootio::minimum(*_h, minval); }
Int_t TH1::GetMaximumBin() const { return rootio::maximum_bin(*_h); }
Int_t TH1::GetMinimumBin() const { return rootio::minimum_bin(*_h); }
void TH1::SetMaximum(Double_t maximum) { _h->maximum = maximum; }
void TH1::SetMinimum(Double_t minimum) { _h->minimum = minimum; }
Double_t TH1::Integral(Option_t* option) const { return rootio::integral(*_h, has_width(option)); }
Double_t TH1::Integral(Int_t binx1, Int_t binx2, Option_t* option) const {
  return rootio::integral(*_h, binx1, binx2, has_width(option));
}

void TH1::Scale(Double_t c1, Option_t* option) {
  if (has_width(option)) {
    // each bin divided by its width too, as ROOT does it: through Add, with the statistics
    // recomputed from the bins
    if (!has(option, "nosw2")) {
      // Must come before the division, so that the squared weights are taken from the unscaled
      // contents.
      Sumw2();
    }
    // The same histogram twice with a negative second coefficient asks Add for division by bin
    // width; the -1 is a signal, not a factor. With c1 = 3, a content of 10 in a bin of width 2
    // becomes 3 * 10 / 2 = 15.
    Add(this, this, c1, -1);
    return;
  }
  rootio::scale(*_h, c1, has(option, "nosw2"));
}
Bool_t TH1::Add(const TH1* h1, Double_t c1) {
  // The null test comes first, so h1 is not dereferenced when null; the caller gets false, as for
  // different binnings.
  return h1 != nullptr && rootio::add(*_h, *h1->_h, c1);
}
// The option is ignored, and the fitted functions stay, as they are held outside the model.
void TH1::Reset(Option_t*) { rootio::reset(*_h); }
void TH1::ResetStats() { rootio::reset_stats(*_h); }

// -- drawing ---------------------------------------------------------------------------------

Color_t TH1::GetLineColor() const { return _h->line_color; }
Style_t TH1::GetLineStyle() const { return _h->line_style; }
Width_t TH1::GetLineWidth() const { return _h->line_width; }
// The drawing attributes are kept in the model, so keyed() passes them on with the contents.
void TH1::SetLineColor(Color_t lcolor) { _h->line_color = lcolor; }
void TH1::SetLineStyle(Style_t lstyle) { _h->line_style = lstyle; }
void TH1::SetLineWidth(Width_t lwidth) { _h->line_width = lwidth; }
Color_t TH1::GetFillColor() const { return _h->fill_color; }
Style_t TH1::GetFillStyle() const { return _h->fill_style; }
void TH1::SetFillColor(Color_t fcolor) { _h->fill_color = fcolor; }
void TH1::SetFillStyle(Style_t fstyle) { _h->fill_style = fstyle; }
Color_t TH1::GetMarkerColor() const { return _h->marker_color; }
Style_t TH1::GetMarkerStyle() const { return _h->marker_style; }
Size_t TH1::GetMarkerSize() const { return _h->marker_size; }
void TH1::SetMarkerColor(Color_t mcolor) { _h->marker_color = mcolor; }
void TH1::SetMarkerStyle(Style_t mstyle) { _h->marker_style = mstyle; }
void TH1::SetMarkerSize(Size_t msize) { _h->marker_size = msize; }
void TH1::SetStats(Bool_t stats) {
  // The bit means "no box", so true clears it and false sets it; the other bits are kept.
  _h->bits = stats ? _h->bits & ~rootio::bit_no_stats : _h->bits | rootio::bit_no_stats;
}
void TH1::SetOption(Option_t* option) { _h->option = option == nullptr ? "" : option; }
// The pointer is into the model's string and holds only until the option is next changed.
Option_t* TH1::GetOption() const { return _h->option.c_str(); }

void TH1::Draw(Option_t* option) {
  if (gPad != nullptr && !has(option, "same")) {
    // Clearing has to come before AppendPad, or it would remove the histogram just added. An
    // option such as "E SAME" skips it and draws over what is there.
    gPad->Clear();
  }
  AppendPad(option);
}
