// TGraph: the points, the fit and what a file stores.
#include "TGraph.h"

#include "TF1.h"
#include "fit_call.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {
// Building a std::string from a null pointer is undefined, so null becomes the empty string.
std::string text(const char* s) { return s == nullptr ? "" : s; }
} // namespace

// Unlike the other constructors, this one drops the name and title the model starts with.
TGraph::TGraph() {
  _g.name.clear();
  _g.title.clear();
}

// A negative n gives an empty graph; y is copied from x so that both have the same length.
TGraph::TGraph(Int_t n) {
  _g.x.assign(static_cast<std::size_t>(n < 0 ? 0 : n), 0.0);
  _g.y = _g.x;
}

// Both arrays must hold n values; n of zero or less reads nothing and leaves the graph empty.
TGraph::TGraph(Int_t n, const Double_t* x, const Double_t* y) {
  for (Int_t i = 0; i < n; ++i) {
    _g.x.push_back(x[i]);
    _g.y.push_back(y[i]);
  }
}

TGraph::TGraph(Int_t n, const Float_t* x, const Float_t* y) {
  for (Int_t i = 0; i < n; ++i) {
    _g.x.push_back(static_cast<double>(x[i]));
    _g.y.push_back(static_cast<double>(y[i]));
  }
}

// The stored functions become live TF1 objects in _functions, and the model's own list is emptied.
// stored() appends to that list, so leaving it filled would write each function twice.
TGraph::TGraph(const rootio::tgraph_model& stored) : _g(stored) {
  for (const rootio::tf1_model& f : stored.functions) {
    _functions.push_back(std::make_shared<TF1>(f));
  }
  _g.functions.clear();
}

TGraph::~TGraph() = default;

void TGraph::SetName(const char* name) { _g.name = text(name); }
void TGraph::SetTitle(const char* title) { _g.title = text(title); }

// Setting a point past the end grows the graph, and the points skipped over are (0, 0): with 2
// points, setting index 4 gives 5 points, of which 2 and 3 are zeros.
void TGraph::SetPoint(Int_t i, Double_t x, Double_t y) {
  if (i < 0) {
    return;
  }
  const auto k = static_cast<std::size_t>(i);
  if (k >= _g.x.size()) {
    _g.x.resize(k + 1, 0.0);
    _g.y.resize(k + 1, 0.0);
    // The error arrays must stay as long as x, because Fit reads them with the same index. A plain
    // graph does without them.
    if (_g.kind != rootio::graph_kind::plain) {
      for (auto* v : {&_g.exl, &_g.exh, &_g.eyl, &_g.eyh}) {
        v->resize(k + 1, 0.0);
      }
    }
  }
  _g.x[k] = x;
  _g.y[k] = y;
}

// Returns the index itself on success, or -1 with x and y left untouched.
Int_t TGraph::GetPoint(Int_t i, Double_t& x, Double_t& y) const {
  if (i < 0 || i >= GetN()) {
    return -1;
  }
  x = _g.x[static_cast<std::size_t>(i)];
  y = _g.y[static_cast<std::size_t>(i)];
  return i;
}

namespace {
// The index is checked against the length of the vector passed, not the number of points, so an
// error array that is empty reads as zeros.
double point_value(const std::vector<double>& v, Int_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0;
}
} // namespace

Double_t TGraph::GetPointX(Int_t i) const { return point_value(_g.x, i); }
Double_t TGraph::GetPointY(Int_t i) const { return point_value(_g.y, i); }
Double_t TGraph::GetErrorXlow(Int_t i) const { return point_value(_g.exl, i); }
Double_t TGraph::GetErrorXhigh(Int_t i) const { return point_value(_g.exh, i); }
Double_t TGraph::GetErrorYlow(Int_t i) const { return point_value(_g.eyl, i); }
Double_t TGraph::GetErrorYhigh(Int_t i) const { return point_value(_g.eyh, i); }
// Low and high errors are joined as the root of their mean square: 3 and 4 give sqrt(12.5), about
// 3.54. With symmetric errors both arrays hold the same value, so the low one is enough.
Double_t TGraph::GetErrorX(Int_t i) const {
  return _g.kind == rootio::graph_kind::asymm_errors
             ? std::sqrt(0.5 * (point_value(_g.exl, i) * point_value(_g.exl, i) +
                                point_value(_g.exh, i) * point_value(_g.exh, i)))
             : point_value(_g.exl, i);
}
Double_t TGraph::GetErrorY(Int_t i) const {
  return _g.kind == rootio::graph_kind::asymm_errors
             ? std::sqrt(0.5 * (point_value(_g.eyl, i) * point_value(_g.eyl, i) +
                                point_value(_g.eyh, i) * point_value(_g.eyh, i)))
             : point_value(_g.eyl, i);
}

// Axis 2 means y; any other value means x. The mean is unweighted, without regard to errors.
Double_t TGraph::GetMean(Int_t axis) const {
  const std::vector<double>& v = axis == 2 ? _g.y : _g.x;
  if (v.empty()) {
    return 0.0;
  }
  double s = 0.0;
  for (const double d : v) {
    s += d;
  }
  return s / static_cast<double>(v.size());
}

// Interpolates on a straight line between the two neighbours in x. Outside the points it extends
// the first or last segment: points (0, 0), (1, 10), (2, 40) give 10 + 4 * 30 / 1 = 130 at x = 5.
Double_t TGraph::Eval(Double_t x) const {
  const std::size_t n = _g.x.size();
  if (n == 0) {
    return 0.0;
  }
  if (n == 1) {
    return _g.y[0];
  }
  // Sorts indices rather than points, so the graph keeps its order; the stable sort leaves points
  // of equal x in the order they were stored. This is done again on each call.
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) {
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return _g.x[a] < _g.x[b]; });
  // hi stays between 1 and n - 1, so hi - 1 and hi are valid indices even when x lies outside the
  // points.
  std::size_t hi = 1;
  while (hi + 1 < n && _g.x[order[hi]] < x) {
    ++hi;
  }
  const std::size_t a = order[hi - 1], b = order[hi];
  const double dx = _g.x[b] - _g.x[a];
  // Two neighbours at the same x have no slope; the earlier one's y is returned rather than
  // dividing by zero.
  if (dx == 0.0) {
    return _g.y[a];
  }
  return _g.y[a] + (x - _g.x[a]) * (_g.y[b] - _g.y[a]) / dx;
}

TFitResultPtr TGraph::Fit(TF1* f1, Option_t* option, Option_t*, Double_t xmin, Double_t xmax) {
  if (f1 == nullptr) {
    std::cerr << "Error in <TGraph::Fit>: function may not be null\n";
    return TFitResultPtr(-1);
  }
  const rootio::fit_flags flags = rootio::parse_fit_options(option);
  // With the range flag, the function's own range replaces the limits the caller gave.
  if (flags.range) {
    f1->GetRange(xmin, xmax);
  }
  // Limits with xmin not below xmax mean no cut, so all points are used. Otherwise points lying
  // exactly on a limit are kept.
  const bool ranged = xmin < xmax;
  rootio::graph_data points;
  const bool errors = _g.kind != rootio::graph_kind::plain;
  for (std::size_t i = 0; i < _g.x.size(); ++i) {
    if (ranged && (_g.x[i] < xmin || _g.x[i] > xmax)) {
      continue;
    }
    points.x.push_back(_g.x[i]);
    points.y.push_back(_g.y[i]);
    if (errors) {
      points.exl.push_back(_g.exl[i]);
      points.exh.push_back(_g.exh[i]);
      points.eyl.push_back(_g.eyl[i]);
      points.eyh.push_back(_g.eyh[i]);
    }
  }
  if (!flags.bound && !points.x.empty()) {
    // the predefined functions start from the points as from a histogram's bins
    rootio::bin_data bins;
    bins.x = points.x;
    bins.y = points.y;
    // A point has no bin edges, so each gets the same ones, 0 and 1, which makes every width 1.
    bins.low.assign(points.x.size(), 0.0);
    bins.high.assign(points.x.size(), 1.0);
    rootio::initial_parameters(*f1, bins);
  }
  TFitResultPtr result = rootio::run_fit(*f1, nullptr, &points, flags);
  // A status of -1 or the no_store flag returns before _functions is touched, so functions kept
  // from earlier fits survive.
  if (static_cast<Int_t>(result) == -1 || flags.no_store) {
    return result;
  }
  // Without the add flag the new function replaces the earlier ones, so a pointer obtained from
  // GetFunction should not be held across a fit.
  if (!flags.add) {
    _functions.clear();
  }
  // The graph keeps its own copy of the fitted function, so f1 may go away afterwards; the
  // overload taking a formula relies on this, as it passes a local TF1.
  auto kept = std::make_shared<TF1>(*f1);
  kept->SetNotGlobal();
  kept->SetNotDraw(flags.no_draw);
  _functions.push_back(std::move(kept));
  return result;
}

// A global function of this name is fitted itself and so receives the fit's changes. A predefined
// name skips it and builds a fresh function, as does a name that is not found.
TFitResultPtr TGraph::Fit(const char* formula, Option_t* option, Option_t* goption, Double_t xmin,
                          Double_t xmax) {
  TF1* own = TF1::FindGlobal(formula);
  if (own != nullptr && !rootio::is_predefined_function(text(formula))) {
    return Fit(own, option, goption, xmin, xmax);
  }
  // Without usable limits the new function spans the graph's smallest to largest x. The original
  // xmin and xmax still go on to Fit, where they mean that no point is cut.
  double lo = xmin, hi = xmax;
  if (!(xmin < xmax) && !_g.x.empty()) {
    lo = *std::min_element(_g.x.begin(), _g.x.end());
    hi = *std::max_element(_g.x.begin(), _g.x.end());
  }
  TF1 f(formula, formula, lo, hi);
  f.SetNotGlobal();
  return Fit(&f, option, goption, xmin, xmax);
}

// Gives the first function whose name matches, still owned by the graph, or nullptr.
TF1* TGraph::GetFunction(const char* name) const {
  for (const auto& f : _functions) {
    if (std::strcmp(f->GetName(), text(name).c_str()) == 0) {
      return f.get();
    }
  }
  return nullptr;
}

// _g.functions is kept empty while the graph lives; only this copy gets the functions, in their
// present state.
rootio::tgraph_model TGraph::stored() const {
  rootio::tgraph_model g = _g;
  for (const auto& f : _functions) {
    g.functions.push_back(f->stored());
  }
  return g;
}

rootio::keyed_object TGraph::keyed() const {
  rootio::tgraph_model g = stored();
  rootio::keyed_object o{rootio::tgraph_class_of(g).name, g.name, g.title, nullptr,
                         rootio::tgraph_classes(g)};
  // The lambda owns the snapshot, so later changes to the graph do not alter what is written. The
  // move must come after o is built, since that reads the name, title and classes from g.
  o.write = [g = std::move(g)](rootio::wbuffer& out) { rootio::write_tgraph(out, g); };
  return o;
}

// TGraphErrors

#include "TGraphErrors.h"

// All six arrays get the same length, which the constructors delegating here need because they
// assign by index.
TGraphErrors::TGraphErrors(Int_t n) : TGraph(rootio::graph_kind::errors) {
  const auto k = static_cast<std::size_t>(n < 0 ? 0 : n);
  for (auto* v : {&_g.x, &_g.y, &_g.exl, &_g.exh, &_g.eyl, &_g.eyh}) {
    v->assign(k, 0.0);
  }
}

TGraphErrors::TGraphErrors(Int_t n, const Double_t* x, const Double_t* y, const Double_t* ex,
                           const Double_t* ey)
    : TGraphErrors(n) {
  _g.name = _g.title = "Graph";
  for (Int_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    _g.x[k] = x[i];
    _g.y[k] = y[i];
    // A symmetric error is stored on both the low and the high side; a null error array counts as
    // zeros.
    _g.exl[k] = _g.exh[k] = ex != nullptr ? ex[i] : 0.0;
    _g.eyl[k] = _g.eyh[k] = ey != nullptr ? ey[i] : 0.0;
  }
}

TGraphErrors::TGraphErrors(Int_t n, const Float_t* x, const Float_t* y, const Float_t* ex,
                           const Float_t* ey)
    : TGraphErrors(n) {
  for (Int_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    _g.x[k] = static_cast<double>(x[i]);
    _g.y[k] = static_cast<double>(y[i]);
    _g.exl[k] = _g.exh[k] = ex != nullptr ? static_cast<double>(ex[i]) : 0.0;
    _g.eyl[k] = _g.eyh[k] = ey != nullptr ? static_cast<double>(ey[i]) : 0.0;
  }
}

// Unlike SetPoint this does not grow the graph: an index without a point is ignored, so the point
// must be set first.
void TGraphErrors::SetPointError(Int_t i, Double_t ex, Double_t ey) {
  if (i < 0 || i >= GetN()) {
    return;
  }
  const auto k = static_cast<std::size_t>(i);
  _g.exl[k] = _g.exh[k] = ex;
  _g.eyl[k] = _g.eyh[k] = ey;
}

// TGraphAsymmErrors

#include "TGraphAsymmErrors.h"

TGraphAsymmErrors::TGraphAsymmErrors(Int_t n) : TGraph(rootio::graph_kind::asymm_errors) {
  const auto k = static_cast<std::size_t>(n < 0 ? 0 : n);
  for (auto* v : {&_g.x, &_g.y, &_g.exl, &_g.exh, &_g.eyl, &_g.eyh}) {
    v->assign(k, 0.0);
  }
}

// Each of the four error arrays may be null by itself and then counts as zeros; x and y must hold
// n values.
TGraphAsymmErrors::TGraphAsymmErrors(Int_t n, const Double_t* x, const Double_t* y,
                                     const Double_t* exl, const Double_t* exh, const Double_t* eyl,
                                     const Double_t* eyh)
    : TGraphAsymmErrors(n) {
  for (Int_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    _g.x[k] = x[i];
    _g.y[k] = y[i];
    _g.exl[k] = exl != nullptr ? exl[i] : 0.0;
    _g.exh[k] = exh != nullptr ? exh[i] : 0.0;
    _g.eyl[k] = eyl != nullptr ? eyl[i] : 0.0;
    _g.eyh[k] = eyh != nullptr ? eyh[i] : 0.0;
  }
}

// The point must already exist, or the call does nothing. The errors are stored as given, with no
// check of their sign.
void TGraphAsymmErrors::SetPointError(Int_t i, Double_t exl, Double_t exh, Double_t eyl,
                                      Double_t eyh) {
  if (i < 0 || i >= GetN()) {
    return;
  }
  const auto k = static_cast<std::size_t>(i);
  _g.exl[k] = exl;
  _g.exh[k] = exh;
  _g.eyl[k] = eyl;
  _g.eyh[k] = eyh;
}
