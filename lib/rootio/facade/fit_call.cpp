// ROOT's fit options and the fit of a TF1, for the histograms and the graphs.
#include "fit_call.h"

#include <cctype>
#include <cmath>
#include <iostream>
#include <memory>

namespace rootio {

// Turns a fit option string into flags, chooses starting parameters for the predefined shapes, and
// runs the fit of a TF1 to bins or graph points. run_fit takes the values, errors and limits held
// by the function as its starting point, so whatever initial_parameters sets there shapes a later
// fit. The fitted values go back into the same function, and the caller gets a status or the full
// result.
fit_flags parse_fit_options(const char* option) {
  fit_flags f;
  std::string o;
  for (const char* p = option == nullptr ? "" : option; *p != '\0'; ++p) {
    o += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  // Removes the first occurrence of word and tells whether it was there, so letters already used
  // cannot match again.
  const auto take = [&o](const char* word) {
    const std::size_t at = o.find(word);
    if (at == std::string::npos) {
      return false;
    }
    o.erase(at, std::string(word).size());
    return true;
  };
  // Longer words go first: "EX0" would otherwise also set minos and no_draw, and "WL" would set
  // unit_weights. "wlq0" gives weighted, likelihood, quiet and no_draw.
  f.no_x_errors = take("EX0");
  f.weighted = take("WL");
  f.unit_weights = take("W");
  f.likelihood = take("L") || f.weighted;
  f.quiet = take("Q");
  f.verbose = take("V");
  f.save = take("S");
  f.range = take("R");
  f.integral = take("I");
  f.minos = take("E");
  f.no_store = take("N");
  f.no_draw = take("0");
  f.add = take("+");
  f.bound = take("B");
  take("M"); // Minuit's IMPROVE: the Newton steps already reach the minimum
  return f;
}

void initial_parameters(TF1& f, const bin_data& bins) {
  const std::string kind = f.predefined();
  if (kind.empty() || kind == "pol" || bins.x.empty()) {
    return;
  }
  double sum = 0.0, sumx = 0.0, sumx2 = 0.0, valmax = 0.0;
  std::size_t at_max = 0;
  for (std::size_t i = 0; i < bins.x.size(); ++i) {
    const double c = bins.y[i];
    sum += c;
    sumx += c * bins.x[i];
    sumx2 += c * bins.x[i] * bins.x[i];
    if (c > valmax) {
      valmax = c;
      at_max = i;
    }
  }
  // The first bin's width stands for all of them when a sum of contents is turned into an area.
  const double width = bins.high[0] - bins.low[0];
  if (kind == "gaus" || kind == "gausn" || kind == "landau" || kind == "landaun") {
    // A sum above zero keeps the divisions sound and means some bin is positive, so valmax and
    // at_max were set.
    if (!(sum > 0.0)) {
      return;
    }
    const double mean = sumx / sum;
    // fabs keeps a variance that rounding made slightly negative from giving NaN.
    double rms = std::sqrt(std::fabs(sumx2 / sum - mean * mean));
    if (!(rms > 0.0)) {
      // With all contents in one bin the spread is 0, so a quarter of the full range is used: 40
      // bins of width 0.5 give 5.
      rms = width * static_cast<double>(bins.x.size()) / 4.0;
    }
    const double sqrt2pi = 2.50662827463100024;
    if (kind == "gaus") {
      // ROOT's H1InitGaus: between the peak and the area's Gaussian height
      f.SetParameters(0.5 * (valmax + width * sum / (sqrt2pi * rms)), mean, rms);
      // run_fit reads these limits back and keeps the width between 0 and ten times the estimate.
      f.SetParLimits(2, 0.0, 10.0 * rms);
    } else if (kind == "gausn") {
      f.SetParameters(width * sum, mean, rms);
    } else {
      // the Landau density peaks near 0.18 / sigma, a little above its location parameter
      f.SetParameters(valmax / 0.18, bins.x[at_max] - 0.22 * rms / 2.0, rms / 2.0);
    }
    return;
  }
  if (kind == "expo") {
    // a straight line through the logarithms of the non-empty bins
    double n = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < bins.x.size(); ++i) {
      if (bins.y[i] > 0.0) {
        const double ly = std::log(bins.y[i]);
        n += 1.0;
        sx += bins.x[i];
        sy += ly;
        sxx += bins.x[i] * bins.x[i];
        sxy += bins.x[i] * ly;
      }
    }
    // Least squares on ln y. Points (0, 2) and (1, 1) give det = 1, slope = (2*1 - 1*3)/1 = -1 and
    // constant (3 + 1)/2 = 2. Fewer than two positive bins, or all at one x, leave the parameters
    // alone.
    const double det = n * sxx - sx * sx;
    if (n >= 2.0 && det != 0.0) {
      const double slope = (n * sxy - sx * sy) / det;
      f.SetParameters((sy - slope * sx) / n, slope);
    }
  }
}

// At least one of bins and points must be non-null; points win when both are given. A return of -1
// means nothing was fitted, and f keeps its parameters.
TFitResultPtr run_fit(TF1& f, const bin_data* bins, const graph_data* points,
                      const fit_flags& flags) {
  if (!f.IsValid()) {
    std::cerr << "Error in <Fit>: function " << f.GetName()
              << " is not valid (its formula did not compile); nothing is fitted\n";
    return TFitResultPtr(-1);
  }
  const int npar = f.GetNpar();
  std::vector<fit_parameter> parameters;
  for (int i = 0; i < npar; ++i) {
    fit_parameter p;
    p.name = f.GetParName(i);
    p.value = f.GetParameter(i);
    // An error left by an earlier fit serves as the step size; 0 means no step is given.
    p.step = f.GetParError(i) > 0.0 ? f.GetParError(i) : 0.0;
    double lo = 0.0, hi = 0.0;
    f.GetParLimits(i, lo, hi);
    // Fixed is tested before the limits, so a fixed parameter keeps its value unclamped. Limits
    // count only when lo < hi.
    if (f.IsFixed(i)) {
      p.fixed = true;
    } else if (lo < hi) {
      p.limited = true;
      p.lower = lo;
      p.upper = hi;
      // The start must lie inside the limits: 12 with limits 0 to 10 starts at 10.
      p.value = std::min(std::max(p.value, lo), hi);
    }
    parameters.push_back(p);
  }
  if (bins != nullptr && bins->x.empty()) {
    std::cerr << "Warning in <Fit>: fit data is empty\n";
    return TFitResultPtr(-1);
  }
  if (points != nullptr && points->x.empty()) {
    std::cerr << "Warning in <Fit>: fit data is empty\n";
    return TFitResultPtr(-1);
  }
  fit_options options;
  // Weighted is tested first because parse_fit_options sets likelihood along with it.
  options.method = flags.weighted     ? fit_method::weighted_likelihood
                   : flags.likelihood ? fit_method::likelihood
                                      : fit_method::chi2;
  options.integral = flags.integral;
  options.unit_weights = flags.unit_weights;
  options.x_errors = !flags.no_x_errors;
  options.minos = flags.minos;
  const model_fn& fn = f.function();
  const fit_outcome out = points != nullptr ? fit_graph(fn, *points, parameters, options)
                                            : fit_bins(fn, *bins, parameters, options);
  if (out.npoints == 0) {
    // every bin empty (or of error 0), every point without error: nothing to fit, as ROOT says
    std::cerr << "Warning in <Fit>: Fit data is empty\n";
    return TFitResultPtr(-1);
  }
  const fit_minimum& m = out.minimum;
  // Written back whatever the status, so a fit that did not converge also changes f; r.valid tells
  // the two apart.
  for (int i = 0; i < npar; ++i) {
    const auto k = static_cast<std::size_t>(i);
    f.SetParameter(i, m.values[k]);
    f.SetParError(i, m.errors[k]);
  }
  f.SetChisquare(out.chi2);
  f.SetNDF(out.ndf);
  f.SetNumberFitPoints(out.npoints);

  TFitResult::filling r;
  r.status = m.status; // 1, as Minuit2's: the covariance had to be made positive
  r.valid = m.valid();
  r.chi2 = out.chi2;
  r.fval = m.fval;
  r.edm = m.edm;
  r.ndf = out.ndf;
  r.ncalls = m.ncalls;
  r.likelihood = options.method != fit_method::chi2;
  r.minos = flags.minos;
  r.params = m.values;
  r.errors = m.errors;
  r.covariance = m.covariance;
  r.lower = m.lower_errors;
  r.upper = m.upper_errors;
  r.minimizer = "NLopt / BOBYQA";
  // Names and flags follow parameter order, so index i means the same parameter here as in params
  // and errors.
  for (const fit_parameter& p : parameters) {
    r.names.push_back(p.name);
    r.fixed.push_back(p.fixed);
    r.bound.push_back(p.limited);
  }
  auto result = std::make_shared<TFitResult>(std::move(r));
  if (!flags.quiet) {
    result->Print(flags.verbose ? "V" : "");
  }
  // Without "S" the caller gets the bare status, and the full result is freed on return.
  if (flags.save) {
    return TFitResultPtr(result);
  }
  return TFitResultPtr(result->Status());
}

} // namespace rootio
