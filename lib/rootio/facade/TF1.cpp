// TF1: the function, its parameters and what a file stores for it.
#include "TF1.h"

#include "stat_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

namespace {

// Builds a function of x from a formula, compiled code or a file's record, then evaluates,
// integrates, searches and stores it. The constructors fill the model _m and, unless a formula
// fails to compile, the callable _fn; Eval goes through EvalPar to _fn with the parameters of _m.
// Functions made by the program also enter one shared list, which they must leave before they are
// destroyed. For writing, stored copies _m with sampled values and keyed wraps that copy.
std::string text(const char* s) { return s == nullptr ? "" : s; }

// A user's compiled function sees copies of x and p, as ROOT's do: a function that changes
// its parameters changes only its copy, never the fit's.
rootio::model_fn wrap(std::function<double(double*, double*)> fcn, int npar) {
  // Four slots let a function that reads x[1] to x[3] find zeros. Up to 32 parameters are copied
  // on the stack, so repeated calls in a fit or an integral need no allocation here; 33 would go
  // to the vector.
  return [fcn = std::move(fcn), npar](double x, const double* p) {
    double xx[4] = {x, 0.0, 0.0, 0.0};
    double small[32];
    std::vector<double> large;
    double* copy = small;
    if (npar > 32) {
      large.assign(p, p + npar);
      copy = large.data();
    } else {
      std::copy(p, p + npar, small);
    }
    return fcn(xx, copy);
  };
}

// The functions the program made, by name (ROOT's list of functions in gROOT).
std::vector<TF1*>& global_functions() {
  // Built at first use, so a TF1 that is itself a static object can register during start-up. The
  // pointers are not owned.
  static std::vector<TF1*> list;
  return list;
}

} // namespace

TF1* TF1::FindGlobal(const char* name) {
  const std::string n = text(name);
  auto& list = global_functions();
  // Searched from the newest back: of two functions with one name, the later one is found.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->_m.name == n) {
      return *it;
    }
  }
  return nullptr;
}

void TF1::SetNotGlobal() {
  auto& list = global_functions();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  _global = false;
}

TF1::TF1(const char* name, const char* formula, Double_t xmin, Double_t xmax) {
  _m.name = text(name);
  _m.title = text(formula);
  _m.xmin = xmin;
  _m.xmax = xmax;
  _m.type = 0;
  // Listed before the formula is compiled, so an invalid function can be found by name too; it
  // evaluates to 0.
  global_functions().push_back(this);
  auto f = std::make_shared<rootio::formula>();
  if (!f->compile(text(formula))) {
    std::cerr << "Error in <TF1::TF1>: " << f->error() << '\n';
    Resize(0);
    return;
  }
  _formula = f;
  _fn = f->function();
  Resize(f->npar());
  _m.par_names = f->parameter_names();
}

TF1::TF1(const char* name, Double_t xmin, Double_t xmax, Int_t npar, callable_fn fcn) {
  _m.name = text(name);
  _m.title = _m.name;
  _m.xmin = xmin;
  _m.xmax = xmax;
  // Resize comes before wrap, which takes the count from _m; a negative npar has become 0 by then.
  Resize(npar < 0 ? 0 : npar);
  _fn = wrap(std::move(fcn), _m.npar);
  global_functions().push_back(this);
}

TF1::TF1(const char* name, Double_t (*fcn)(Double_t*, Double_t*), Double_t xmin, Double_t xmax,
         Int_t npar, Int_t)
    : TF1(name, xmin, xmax, npar, callable_fn(fcn)) {}

TF1::TF1(const char* name, Double_t (*fcn)(const Double_t*, const Double_t*), Double_t xmin,
         Double_t xmax, Int_t npar, Int_t)
    : TF1(name, xmin, xmax, npar, [fcn](double* x, double* p) { return fcn(x, p); }) {}

// The copy enters the list on its own account, even when the original was taken off it. The
// compiled formula is shared, while parameters and fit results are separate.
TF1::TF1(const TF1& other) : TObject(), _m(other._m), _formula(other._formula), _fn(other._fn) {
  global_functions().push_back(this);
}

TF1::TF1(const rootio::tf1_model& stored) : _m(stored), _global(false) {
  Resize(_m.npar);
  auto f = std::make_shared<rootio::formula>();
  // Compiling is not enough, since a compiled function's title may happen to read as a formula.
  // One titled "gaus" but stored with 5 parameters is refused here, as gaus has 3, and uses its
  // saved points.
  if (f->compile(_m.title) && f->npar() == _m.npar) {
    _formula = f;
    _fn = f->function();
    return;
  }
  // The lambda holds its own copy of the model instead of this, so copies of the TF1 can outlive
  // it. It ignores the parameters: setting them later does not move the curve.
  auto saved = std::make_shared<rootio::tf1_model>(_m);
  _fn = [saved](double x, const double*) { return rootio::tf1_saved_value(*saved, x); };
}

TF1::~TF1() {
  if (_global) {
    SetNotGlobal();
  }
}

void TF1::Resize(Int_t npar) {
  const auto n = static_cast<std::size_t>(npar);
  _m.npar = npar;
  _m.parameters.resize(n, 0.0);
  _m.par_errors.resize(n, 0.0);
  _m.par_min.resize(n, 0.0);
  _m.par_max.resize(n, 0.0);
  // Names already given stay: going from 2 to 4 parameters adds "p2" and "p3". New limits are 0
  // and 0, which leaves a parameter free.
  for (std::size_t i = _m.par_names.size(); i < n; ++i) {
    _m.par_names.push_back("p" + std::to_string(i));
  }
  _m.par_names.resize(n);
}

void TF1::SetName(const char* name) { _m.name = text(name); }
void TF1::SetTitle(const char* title) { _m.title = text(title); }

Double_t TF1::Eval(Double_t x, Double_t, Double_t, Double_t) const { return EvalPar(&x, nullptr); }

Double_t TF1::EvalPar(const Double_t* x, const Double_t* params) const {
  if (!_fn) {
    return 0.0;
  }
  return _fn(x[0], params != nullptr ? params : _m.parameters.data());
}

namespace {
// Guards access by index, and so the calls by name: GetParNumber gives -1 for an unknown name, so
// setting it does nothing and reading it gives 0.
bool valid_index(Int_t ipar, Int_t npar) { return ipar >= 0 && ipar < npar; }
} // namespace

void TF1::SetParameter(Int_t ipar, Double_t value) {
  if (valid_index(ipar, _m.npar)) {
    _m.parameters[static_cast<std::size_t>(ipar)] = value;
  }
}
void TF1::SetParameter(const char* name, Double_t value) {
  SetParameter(GetParNumber(name), value);
}
void TF1::SetParameters(const Double_t* params) {
  std::copy(params, params + _m.npar, _m.parameters.begin());
}
void TF1::SetParameters(Double_t p0, Double_t p1, Double_t p2, Double_t p3, Double_t p4,
                        Double_t p5, Double_t p6, Double_t p7, Double_t p8, Double_t p9,
                        Double_t p10) {
  const Double_t p[11] = {p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10};
  // With 3 parameters only p0 to p2 are used; parameters past the eleventh keep their values.
  // Arguments left out are 0 by default and overwrite what was there.
  for (Int_t i = 0; i < _m.npar && i < 11; ++i) {
    _m.parameters[static_cast<std::size_t>(i)] = p[i];
  }
}
Double_t TF1::GetParameter(Int_t ipar) const {
  return valid_index(ipar, _m.npar) ? _m.parameters[static_cast<std::size_t>(ipar)] : 0.0;
}
Double_t TF1::GetParameter(const char* name) const { return GetParameter(GetParNumber(name)); }
void TF1::GetParameters(Double_t* params) const {
  std::copy(_m.parameters.begin(), _m.parameters.end(), params);
}
void TF1::SetParName(Int_t ipar, const char* name) {
  if (valid_index(ipar, _m.npar)) {
    _m.par_names[static_cast<std::size_t>(ipar)] = text(name);
  }
}
void TF1::SetParNames(const char* n0, const char* n1, const char* n2, const char* n3,
                      const char* n4, const char* n5, const char* n6, const char* n7,
                      const char* n8, const char* n9, const char* n10) {
  const char* n[11] = {n0, n1, n2, n3, n4, n5, n6, n7, n8, n9, n10};
  for (Int_t i = 0; i < _m.npar && i < 11; ++i) {
    SetParName(i, n[i]);
  }
}
const char* TF1::GetParName(Int_t ipar) const {
  return valid_index(ipar, _m.npar) ? _m.par_names[static_cast<std::size_t>(ipar)].c_str() : "";
}
Int_t TF1::GetParNumber(const char* name) const {
  for (std::size_t i = 0; i < _m.par_names.size(); ++i) {
    if (_m.par_names[i] == text(name)) {
      return static_cast<Int_t>(i);
    }
  }
  return -1;
}
Double_t TF1::GetParError(Int_t ipar) const {
  return valid_index(ipar, _m.npar) ? _m.par_errors[static_cast<std::size_t>(ipar)] : 0.0;
}
void TF1::SetParError(Int_t ipar, Double_t error) {
  if (valid_index(ipar, _m.npar)) {
    _m.par_errors[static_cast<std::size_t>(ipar)] = error;
  }
}
void TF1::SetParErrors(const Double_t* errors) {
  std::copy(errors, errors + _m.npar, _m.par_errors.begin());
}
void TF1::SetParLimits(Int_t ipar, Double_t parmin, Double_t parmax) {
  if (valid_index(ipar, _m.npar)) {
    _m.par_min[static_cast<std::size_t>(ipar)] = parmin;
    _m.par_max[static_cast<std::size_t>(ipar)] = parmax;
  }
}
void TF1::GetParLimits(Int_t ipar, Double_t& parmin, Double_t& parmax) const {
  parmin = parmax = 0.0;
  if (valid_index(ipar, _m.npar)) {
    parmin = _m.par_min[static_cast<std::size_t>(ipar)];
    parmax = _m.par_max[static_cast<std::size_t>(ipar)];
  }
}
void TF1::FixParameter(Int_t ipar, Double_t value) {
  SetParameter(ipar, value);
  // ROOT's mark of a fixed parameter: equal limits, both non-zero
  if (value != 0.0) {
    SetParLimits(ipar, value, value);
  } else {
    // Limits of 0 and 0 would mean a free parameter, so one fixed at 0 is marked with 1 and 1; its
    // value stays 0.
    SetParLimits(ipar, 1.0, 1.0);
  }
}
void TF1::ReleaseParameter(Int_t ipar) { SetParLimits(ipar, 0.0, 0.0); }
Bool_t TF1::IsFixed(Int_t ipar) const {
  Double_t lo = 0, hi = 0;
  GetParLimits(ipar, lo, hi);
  // Fixed at 3, the product is 9 and 3 >= 3, so true. Limits 0 and 10 give a product of 0, so the
  // parameter is free within them.
  return lo * hi != 0.0 && lo >= hi;
}
Int_t TF1::GetNumberFreeParameters() const {
  Int_t n = 0;
  for (Int_t i = 0; i < _m.npar; ++i) {
    n += IsFixed(i) ? 0 : 1;
  }
  return n;
}

Int_t TF1::GetNDF() const {
  if (_m.npfits <= 0) {
    return 0;
  }
  // A positive ndf from SetNDF wins. Otherwise 10 points with 3 parameters, one of them fixed,
  // give 10 - 2 = 8.
  return _m.ndf > 0 ? _m.ndf : _m.npfits - GetNumberFreeParameters();
}
Double_t TF1::GetProb() const { return rootio::chi2_prob(_m.chisquare, GetNDF()); }

namespace {

// The 10-point Gauss-Legendre rule over [a, b].
double gauss_legendre(const std::function<double(double)>& f, double a, double b) {
  static constexpr double nodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                      0.8650633666889845, 0.9739065285171717};
  static constexpr double weights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                        0.1494513491505806, 0.0666713443086881};
  const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
  double s = 0.0;
  // Each node serves both sides of the middle, which makes 10 evaluations. With a > b, half is
  // negative and the integral changes sign.
  for (int i = 0; i < 5; ++i) {
    s += weights[i] * (f(mid - half * nodes[i]) + f(mid + half * nodes[i]));
  }
  return s * half;
}

double adaptive(const std::function<double(double)>& f, double a, double b, double whole,
                double epsrel, int depth) {
  const double m = 0.5 * (a + b);
  const double left = gauss_legendre(f, a, m), right = gauss_legendre(f, m, b);
  const double both = left + right;
  // The two halves are compared with the one-piece estimate, and agreement within epsrel accepts
  // their sum. The tiny absolute bound covers integrals near 0, and the depth limit ends the
  // recursion for a function that never settles.
  if (depth >= 40 || std::fabs(both - whole) <= epsrel * std::fabs(both) ||
      std::fabs(both - whole) < 1e-300) {
    return both;
  }
  return adaptive(f, a, m, left, epsrel, depth + 1) + adaptive(f, m, b, right, epsrel, depth + 1);
}

} // namespace

Double_t TF1::Integral(Double_t a, Double_t b, Double_t epsrel) const {
  if (a == b || !_fn) {
    return 0.0;
  }
  const std::function<double(double)> f = [this](double x) { return Eval(x); };
  return adaptive(f, a, b, gauss_legendre(f, a, b), epsrel, 0);
}

Double_t TF1::Derivative(Double_t x, Double_t* params, Double_t epsilon) const {
  double h = epsilon * (_m.xmax - _m.xmin);
  if (!(h > 0.0)) {
    h = 0.001;
  }
  const double* p = params != nullptr ? params : _m.parameters.data();
  const auto f = [this, p](double at) { return EvalPar(&at, p); };
  const double d0 = f(x + h) - f(x - h);
  const double d2 = 2.0 * (f(x + h / 2) - f(x - h / 2));
  // Both differences estimate 2h times the slope, and the weights cancel their error in h squared.
  // For x^3 at 0 with h = 1, d0 = 2 and d2 = 0.5, so 4 * 0.5 - 2 = 0, the exact slope.
  return (4.0 * d2 - d0) / (3.0 * 2.0 * h);
}

Double_t TF1::Extremum(Double_t xmin, Double_t xmax, bool maximum, Double_t epsilon,
                       Int_t maxiter) const {
  if (xmin >= xmax) {
    xmin = _m.xmin;
    xmax = _m.xmax;
  }
  const double sign = maximum ? -1.0 : 1.0;
  const auto f = [this, sign](double x) { return sign * Eval(x); };
  // the best of the grid, then golden-section search in the two intervals around it
  const int npx = _m.npx > 2 ? _m.npx : 100;
  const double dx = (xmax - xmin) / npx;
  int best = 0;
  double fbest = f(xmin);
  for (int i = 1; i <= npx; ++i) {
    const double v = f(xmin + dx * i);
    if (v < fbest) {
      fbest = v;
      best = i;
    }
  }
  // Clipped to the range when the best point is at an end. With xmin = 0, dx = 0.01 and best = 30,
  // the search runs in [0.29, 0.31].
  double a = std::max(xmin, xmin + dx * (best - 1)), b = std::min(xmax, xmin + dx * (best + 1));
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = f(c), fd = f(d);
  for (int it = 0; it < std::max(maxiter, 200) && (b - a) > epsilon * (1.0 + std::fabs(a)); ++it) {
    // The golden ratio lets one inner point be reused, so each round costs one evaluation: in [0,
    // 1] with c = 0.382 and d = 0.618, a smaller f(c) makes 0.618 the new end and 0.382 the new d.
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = f(d);
    }
  }
  return 0.5 * (a + b);
}

Double_t TF1::GetMaximumX(Double_t xmin, Double_t xmax, Double_t epsilon, Int_t maxiter) const {
  return Extremum(xmin, xmax, true, epsilon, maxiter);
}
Double_t TF1::GetMinimumX(Double_t xmin, Double_t xmax, Double_t epsilon, Int_t maxiter) const {
  return Extremum(xmin, xmax, false, epsilon, maxiter);
}
Double_t TF1::GetMaximum(Double_t xmin, Double_t xmax, Double_t epsilon, Int_t maxiter) const {
  return Eval(GetMaximumX(xmin, xmax, epsilon, maxiter));
}
Double_t TF1::GetMinimum(Double_t xmin, Double_t xmax, Double_t epsilon, Int_t maxiter) const {
  return Eval(GetMinimumX(xmin, xmax, epsilon, maxiter));
}

void TF1::SetRange(Double_t xmin, Double_t xmax) {
  _m.xmin = xmin;
  _m.xmax = xmax;
}
void TF1::GetRange(Double_t& xmin, Double_t& xmax) const {
  xmin = _m.xmin;
  xmax = _m.xmax;
}
void TF1::SetNpx(Int_t npx) {
  // ROOT's bounds: at least 4 points, at most 10 million
  _m.npx = npx < 4 ? 4 : (npx > 10000000 ? 10000000 : npx);
}

void TF1::SetNotDraw(bool on) {
  _m.bits = on ? (_m.bits | rootio::tf1_not_draw) : (_m.bits & ~rootio::tf1_not_draw);
}

rootio::tf1_model TF1::stored() const {
  rootio::tf1_model m = _m;
  // fSave: fNpx + 1 values over the range, then the range itself (ROOT's TF1::Save); a
  // formula is stored as its title, and its values too, for readers that do not compile it
  m.save.clear();
  // With npx = 100 this stores 101 values and the two ends, 103 numbers. An invalid function or an
  // empty range leaves save empty.
  if (_fn && m.npx > 0 && m.xmax > m.xmin) {
    const double dx = (m.xmax - m.xmin) / m.npx;
    for (int i = 0; i <= m.npx; ++i) {
      m.save.push_back(Eval(m.xmin + dx * i));
    }
    m.save.push_back(m.xmin);
    m.save.push_back(m.xmax);
  }
  m.type = 1;
  return m;
}

rootio::keyed_object TF1::keyed() const {
  rootio::keyed_object o{"TF1", _m.name, _m.title, nullptr, rootio::tf1_classes()};
  // stored() runs now, not when the record is written: later changes to the function, or its
  // deletion, do not reach the record.
  o.write = [m = stored()](rootio::wbuffer& out) { rootio::write_tf1(out, m); };
  return o;
}
