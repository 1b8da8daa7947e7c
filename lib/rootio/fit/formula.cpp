// The predefined functions expanded as TFormula expands them, ROOT's formula syntax translated
// to muparser's ([0] -> _p0, [name] -> its _p<k>, TMath::Gaus -> TMath_Gaus, x[0] -> x), and the
// TMath functions muparser lacks defined to it.
#include "formula.h"

#include "stat_math.h"

#include <muParser.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace rootio {
namespace {

// Compiles a formula string into a callable function of x and its parameters. The text is scanned
// once to expand predefined names into bracketed parameters and to see whether it is purely a sum
// of them. The expanded text is then translated to muparser's syntax, which also settles the
// parameter order, and evaluated once to expose errors. A pure sum then runs as direct C++ code,
// while other formulas keep the parser and its bound variables in shared state. The expansion
// strings, the direct evaluation and the functions registered with the parser must agree with each
// other.
enum class term_kind { gaus, gausn, expo, landau, landaun, breitwigner, pol };

struct predefined_term {
  term_kind kind;
  int degree = 0; ///< of a polynomial
  int first = 0;  ///< the index of its first parameter
  int npar() const {
    switch (kind) {
    case term_kind::expo:
      return 2;
    case term_kind::pol:
      return degree + 1;
    default:
      return 3;
    }
  }
};

// Matches the whole name and sets kind and, for a polynomial, degree; first is left to the caller.
// pol takes exactly one digit, so pol3 matches and pol10 does not. On false, t is unchanged.
bool predefined_kind(const std::string& name, predefined_term& t) {
  static const std::map<std::string, term_kind> kinds = {
      {"gaus", term_kind::gaus},       {"gausn", term_kind::gausn},
      {"expo", term_kind::expo},       {"landau", term_kind::landau},
      {"landaun", term_kind::landaun}, {"breitwigner", term_kind::breitwigner}};
  const auto k = kinds.find(name);
  if (k != kinds.end()) {
    t.kind = k->second;
    return true;
  }
  if (name.size() == 4 && name.compare(0, 3, "pol") == 0 && std::isdigit(name[3]) != 0) {
    t.kind = term_kind::pol;
    t.degree = name[3] - '0';
    return true;
  }
  return false;
}

std::string par(int k) { return "[" + std::to_string(k) + "]"; }

// The term as TFormula writes it out, with its parameters from t.first.
std::string expansion(const predefined_term& t) {
  // All three names are built even when a term uses fewer: expo from parameter 3 uses two and
  // gives exp([3]+[4]*x).
  const std::string c = par(t.first), m = par(t.first + 1), s = par(t.first + 2);
  const std::string u = "((x-" + m + ")/" + s + ")";
  switch (t.kind) {
  case term_kind::gaus:
    return c + "*exp(-0.5*" + u + "*" + u + ")";
  case term_kind::gausn:
    return c + "*exp(-0.5*" + u + "*" + u + ")/(sqrt(2*pi)*" + s + ")";
  case term_kind::expo:
    return "exp(" + c + "+" + m + "*x)";
  case term_kind::landau:
    return c + "*TMath::Landau(x," + m + "," + s + ",false)";
  case term_kind::landaun:
    return c + "*TMath::Landau(x," + m + "," + s + ",true)";
  case term_kind::breitwigner:
    return c + "*TMath::BreitWigner(x," + m + "," + s + ")";
  case term_kind::pol:
    break;
  }
  // The outer brackets keep the sum whole when the formula multiplies it. pol2 from parameter 3
  // becomes ([3]+[4]*x+[5]*x^2).
  std::string p = "(" + c;
  for (int i = 1; i <= t.degree; ++i) {
    p += "+" + par(t.first + i) + "*x";
    if (i > 1) {
      p += "^" + std::to_string(i);
    }
  }
  return p + ")";
}

// Computes directly what expansion() spells out as text. A change to one needs the same change in
// the other, or expanded() would no longer describe the function being evaluated.
double eval_term(const predefined_term& t, double x, const double* p) {
  const double* q = p + t.first;
  switch (t.kind) {
  case term_kind::gaus: {
    const double u = (x - q[1]) / q[2];
    return q[0] * std::exp(-0.5 * u * u);
  }
  case term_kind::gausn: {
    const double u = (x - q[1]) / q[2];
    return q[0] * std::exp(-0.5 * u * u) / (std::sqrt(2 * 3.14159265358979323846) * q[2]);
  }
  case term_kind::expo:
    return std::exp(q[0] + q[1] * x);
  case term_kind::landau:
    return q[0] * landau(x, q[1], q[2], false);
  case term_kind::landaun:
    return q[0] * landau(x, q[1], q[2], true);
  case term_kind::breitwigner:
    return q[0] * breit_wigner(x, q[1], q[2]);
  case term_kind::pol:
    break;
  }
  // Horner's scheme from the highest power down: coefficients 1, 2, 3 at x = 2 go 3, 8, 17. For
  // pol0 the loop does not run and the constant is returned.
  double v = q[t.degree];
  for (int i = t.degree - 1; i >= 0; --i) {
    v = v * x + q[i];
  }
  return v;
}

bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// TMath's functions for muparser, with ROOT's default arguments.
double mu_gaus(const double* a, int n) {
  // muparser passes only numbers, so the flag arrives as a double and anything but 0 means true.
  return gaus(a[0], n > 1 ? a[1] : 0.0, n > 2 ? a[2] : 1.0, n > 3 && a[3] != 0.0);
}
double mu_landau(const double* a, int n) {
  return landau(a[0], n > 1 ? a[1] : 0.0, n > 2 ? a[2] : 1.0, n > 3 && a[3] != 0.0);
}
double mu_breit_wigner(const double* a, int n) {
  return breit_wigner(a[0], n > 1 ? a[1] : 0.0, n > 2 ? a[2] : 1.0);
}
double mu_erf(double x) { return std::erf(x); }
double mu_erfc(double x) { return std::erfc(x); }
double mu_freq(double x) { return freq(x); }
double mu_pow(double x, double y) { return std::pow(x, y); }
double mu_atan2(double y, double x) { return std::atan2(y, x); }
double mu_fmod(double x, double y) { return std::fmod(x, y); }
double mu_sq(double x) { return x * x; }
double mu_poisson(double x, double m) { return poisson(x, m); }
// The degrees of freedom are truncated towards zero, so 3.9 counts as 3.
double mu_prob(double c, double n) { return chi2_prob(c, static_cast<int>(n)); }
double mu_floor(double x) { return std::floor(x); }
double mu_ceil(double x) { return std::ceil(x); }

// What muparser evaluates: the parser bound to x and the parameters.
struct mu_state {
  // The parser keeps the addresses of x and of p's elements, so once they are bound this object
  // must stay in place and p must not be resized.
  mu::Parser parser;
  double x = 0.0;
  std::vector<double> p;
};

// The TMath_ names here are the ones translate() writes for functions outside its own table, so a
// new TMath function needs an entry here or there.
void define_functions(mu::Parser& m) {
  m.DefineConst("pi", 3.14159265358979323846);
  m.DefineConst("true", 1.0);
  m.DefineConst("false", 0.0);
  m.DefineConst("kTRUE", 1.0);
  m.DefineConst("kFALSE", 0.0);
  m.DefineFun("TMath_Gaus", mu_gaus);
  m.DefineFun("TMath_Landau", mu_landau);
  m.DefineFun("TMath_BreitWigner", mu_breit_wigner);
  m.DefineFun("TMath_Erf", mu_erf);
  m.DefineFun("TMath_Erfc", mu_erfc);
  m.DefineFun("TMath_Freq", mu_freq);
  m.DefineFun("TMath_Poisson", mu_poisson);
  m.DefineFun("TMath_Prob", mu_prob);
  m.DefineFun("TMath_Power", mu_pow);
  m.DefineFun("TMath_ATan2", mu_atan2);
  m.DefineFun("TMath_Sq", mu_sq);
  m.DefineFun("TMath_Floor", mu_floor);
  m.DefineFun("TMath_Ceil", mu_ceil);
  m.DefineFun("pow", mu_pow);
  m.DefineFun("atan2", mu_atan2);
  m.DefineFun("fmod", mu_fmod);
  m.DefineFun("sq", mu_sq);
  m.DefineFun("erf", mu_erf);
  m.DefineFun("erfc", mu_erfc);
  m.DefineFun("floor", mu_floor);
  m.DefineFun("ceil", mu_ceil);
}

// muparser's spelling of ROOT's expression: parameters [..] -> _p<k> (numbered ones keep their
// number, named ones follow in the order they appear), x[0] -> x, ** -> ^, TMath::F -> TMath_F
// (or muparser's own name), TMath::Pi() -> pi.
bool translate(const std::string& in, std::string& out, std::vector<std::string>& names,
               std::string& error) {
  // One more than the highest number seen, so gaps count too: a formula with only [2] has three
  // parameters.
  int numbered = 0;
  std::vector<std::string> named;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '[') {
      continue;
    }
    const std::size_t close = in.find(']', i);
    if (close == std::string::npos) {
      error = "a '[' without its ']' at position " + std::to_string(i);
      return false;
    }
    // The character before the x is checked so that a longer name ending in x is not taken for the
    // variable.
    if (i > 0 && in[i - 1] == 'x' && (i == 1 || !name_char(in[i - 2]))) {
      i = close; // x[0], the variable
      continue;
    }
    const std::string inside = in.substr(i + 1, close - i - 1);
    const bool is_number =
        !inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos;
    if (is_number) {
      // Four digits cap the index at 9999, which also keeps std::stoi in range.
      if (inside.size() > 4) {
        error = "parameter [" + inside + "] is beyond the 10000 a formula may have";
        return false;
      }
      numbered = std::max(numbered, std::stoi(inside) + 1);
    } else if (inside.empty() || !std::all_of(inside.begin(), inside.end(), name_char)) {
      error = "'[" + inside + "]' at position " + std::to_string(i) +
              " is neither a parameter number nor a name";
      return false;
    } else if (std::find(named.begin(), named.end(), inside) == named.end()) {
      named.push_back(inside);
    }
    i = close;
  }
  names.clear();
  // Numbered parameters come first and without gaps, so [0]*x+[A]+[2] gives p0, p1, p2, A.
  for (int k = 0; k < numbered; ++k) {
    names.push_back("p" + std::to_string(k));
  }
  names.insert(names.end(), named.begin(), named.end());

  static const std::map<std::string, std::string> tmath = {
      {"Exp", "exp"},   {"Log", "ln"},    {"Log10", "log10"}, {"Log2", "log2"}, {"Sqrt", "sqrt"},
      {"Abs", "abs"},   {"Sin", "sin"},   {"Cos", "cos"},     {"Tan", "tan"},   {"ASin", "asin"},
      {"ACos", "acos"}, {"ATan", "atan"}, {"SinH", "sinh"},   {"CosH", "cosh"}, {"TanH", "tanh"},
      {"Sign", "sign"}, {"Min", "min"},   {"Max", "max"}};
  out.clear();
  for (std::size_t i = 0; i < in.size();) {
    if (in[i] == '[') {
      const std::size_t close = in.find(']', i);
      const std::string inside = in.substr(i + 1, close - i - 1);
      const bool is_number = inside.find_first_not_of("0123456789") == std::string::npos;
      // A name's index is its place in named, moved past the numbered ones: with numbered = 3 and
      // names A, B, [B] becomes _p4. The order must match the one in names, since compile() binds
      // _p<k> by that index.
      const auto k = is_number
                         ? static_cast<std::size_t>(std::stoi(inside))
                         : static_cast<std::size_t>(numbered) +
                               static_cast<std::size_t>(
                                   std::find(named.begin(), named.end(), inside) - named.begin());
      out += "_p" + std::to_string(k);
      i = close + 1;
    } else if (in.compare(i, 2, "**") == 0) {
      out += '^';
      i += 2;
    } else if (in.compare(i, 7, "TMath::") == 0) {
      std::size_t end = i + 7;
      while (end < in.size() && name_char(in[end])) {
        ++end;
      }
      const std::string fn = in.substr(i + 7, end - i - 7);
      const auto own = tmath.find(fn);
      // These become constants, which cannot be called, so an empty pair of brackets after them is
      // swallowed, even behind spaces. Without the pair, end stays put and the spaces are copied
      // as usual.
      if (fn == "Pi" || fn == "TwoPi" || fn == "E") {
        std::size_t after = end;
        while (after < in.size() && in[after] == ' ') {
          ++after;
        }
        if (in.compare(after, 2, "()") == 0) {
          end = after + 2;
        }
        out += fn == "Pi" ? "pi" : fn == "TwoPi" ? "(2*pi)" : "_e";
      } else {
        // A function in neither table still gets the TMath_ prefix; the parser then rejects the
        // unknown name and compile() reports it.
        out += own != tmath.end() ? own->second : "TMath_" + fn;
      }
      i = end;
    } else if (name_char(in[i])) {
      std::size_t end = i;
      while (end < in.size() && name_char(in[end])) {
        ++end;
      }
      // Taking the whole word means that only log itself is renamed, while log10 and log2 pass
      // through intact.
      const std::string word = in.substr(i, end - i);
      out += word == "log" ? "ln" : word;
      i = end;
      if (word == "x" && in.compare(i, 3, "[0]") == 0) {
        i += 3;
      }
    } else {
      out += in[i];
      ++i;
    }
  }
  return true;
}

} // namespace

bool is_predefined_function(const std::string& name) {
  // Only a scratch target for predefined_kind(); its starting kind has no effect on the answer.
  predefined_term t{term_kind::gaus};
  return predefined_kind(name, t);
}

bool formula::compile(const std::string& expression) {
  _expression = expression;
  _expanded.clear();
  _error.clear();
  _names.clear();
  _single.clear();
  // Cleared before any check, so that a failed compile leaves no function from an earlier one.
  // After false, function() is empty and eval() must not be called.
  _fn = nullptr;
  if (expression.find_first_not_of(" \t") == std::string::npos) {
    _error = "the formula is empty";
    return false;
  }
  // The predefined names, each with its first parameter: "(k)" after it, else the next free.
  std::vector<predefined_term> terms;
  bool only_terms = true; // a sum of predefined terms and nothing else
  // True at the start and after each accepted '+', which is where a sum may take its next term.
  bool expect_term = true;
  int next_parameter = 0;
  for (std::size_t i = 0; i < expression.size();) {
    const char c = expression[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (name_char(c) && std::isdigit(static_cast<unsigned char>(c)) == 0) {
      std::size_t end = i;
      // Colons are taken into the word so that TMath::Exp is copied as one piece and no part of it
      // is tested as a predefined name.
      while (end < expression.size() && (name_char(expression[end]) || expression[end] == ':')) {
        ++end;
      }
      const std::string word = expression.substr(i, end - i);
      predefined_term t{term_kind::gaus};
      if (!predefined_kind(word, t)) {
        only_terms = false;
        _expanded += word;
        i = end;
        continue;
      }
      // The default is the first index after all earlier terms: in gaus+pol1 the gaus takes 0 to 2
      // and pol1 starts at 3.
      t.first = next_parameter;
      std::size_t after = end;
      if (after < expression.size() && expression[after] == '(') {
        const std::size_t close = expression.find(')', after);
        const std::string inside =
            close == std::string::npos ? "" : expression.substr(after + 1, close - after - 1);
        // Only a short plain number counts as a parameter index. Otherwise the bracket is left in
        // place, copied as ordinary text, and the formula is no longer a pure sum.
        if (!inside.empty() && inside.size() < 5 &&
            inside.find_first_not_of("0123456789") == std::string::npos) {
          t.first = std::stoi(inside);
          after = close + 1;
        }
      }
      // The maximum keeps a term that points back to low indices from lowering the next free one.
      // For gaus(0)+pol1(3) it goes 3, then 5.
      next_parameter = std::max(next_parameter, t.first + t.npar());
      // Two terms with no '+' between them do not form a sum.
      only_terms = only_terms && expect_term;
      expect_term = false;
      terms.push_back(t);
      _expanded += expansion(t);
      i = after;
      continue;
    }
    // A leading or doubled '+' finds expect_term already set and falls to the other branch, which
    // sends the formula to muparser.
    if (c == '+' && !expect_term) {
      expect_term = true;
    } else {
      only_terms = false;
    }
    _expanded += c;
    ++i;
  }
  // expect_term still set here means a trailing '+'.
  only_terms = only_terms && !terms.empty() && !expect_term;

  std::string translated;
  // Needed for pure sums as well, since it fills _names, from which npar() comes.
  if (!translate(_expanded, translated, _names, _error)) {
    _error = "formula '" + expression + "': " + _error;
    return false;
  }
  auto state = std::make_shared<mu_state>();
  // Sized before the addresses are handed out below, as growing the vector later would leave the
  // parser with dangling pointers.
  state->p.assign(_names.size() + 1, 0.0);
  try {
    define_functions(state->parser);
    state->parser.DefineVar("x", &state->x);
    for (std::size_t k = 0; k < _names.size(); ++k) {
      state->parser.DefineVar("_p" + std::to_string(k), &state->p[k]);
    }
    state->parser.SetExpr(translated);
    // muparser parses on the first evaluation, so syntax errors and unknown names surface here,
    // with x and all parameters at 0, not in the middle of a fit.
    state->parser.Eval();
  } catch (const mu::Parser::exception_type& e) {
    _error = "formula '" + expression + "': " + e.GetMsg();
    return false;
  }
  // The term must start at parameter 0 for these names to line up: gaus(3) has six parameters and
  // keeps p0 to p5.
  if (terms.size() == 1 && only_terms && terms[0].first == 0) {
    static const std::map<term_kind, std::vector<std::string>> named = {
        {term_kind::gaus, {"Constant", "Mean", "Sigma"}},
        {term_kind::gausn, {"Constant", "Mean", "Sigma"}},
        {term_kind::expo, {"Constant", "Slope"}},
        {term_kind::landau, {"Constant", "MPV", "Sigma"}},
        {term_kind::landaun, {"Constant", "MPV", "Sigma"}},
        {term_kind::breitwigner, {"Constant", "Mean", "Gamma"}}};
    const auto it = named.find(terms[0].kind);
    // Polynomials are not in the table and keep p0, p1 and so on.
    if (it != named.end()) {
      _names = it->second;
    }
    static const std::map<term_kind, std::string> spelled = {
        {term_kind::gaus, "gaus"},       {term_kind::gausn, "gausn"},
        {term_kind::expo, "expo"},       {term_kind::landau, "landau"},
        {term_kind::landaun, "landaun"}, {term_kind::breitwigner, "breitwigner"},
        {term_kind::pol, "pol"}};
    // A polynomial gives "pol" whatever its degree; npar() tells the degree.
    _single = spelled.at(terms[0].kind);
  }
  if (only_terms) {
    // terms is captured by value because the function outlives this call; the parser state is not
    // captured and is freed on return.
    _fn = [terms](double x, const double* p) {
      double v = 0.0;
      for (const predefined_term& t : terms) {
        v += eval_term(t, x, p);
      }
      return v;
    };
  } else {
    const std::size_t n = _names.size();
    // Holding the shared state and a copy of n, not this object, keeps the function usable after
    // the formula is copied or destroyed. Each call writes x and the parameters into that state
    // before evaluating, so copies must not run at the same time.
    _fn = [state, n](double x, const double* p) {
      state->x = x;
      std::copy(p, p + n, state->p.begin());
      try {
        return state->parser.Eval();
      } catch (const mu::Parser::exception_type&) {
        // An evaluation error becomes NaN, so no parser exception escapes into the minimizer,
        // which replaces a non-finite objective with a huge value.
        return std::nan("");
      }
    };
  }
  return true;
}

} // namespace rootio
