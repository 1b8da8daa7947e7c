// What TH1::Fit and TGraph::Fit share (Not in ROOT, where HFitImpl does it): ROOT's fit options,
// the first values of a predefined function from the data, the fit of a TF1 over plain arrays,
// the function's parameters and errors updated, and the printout.
#pragma once

#include "TF1.h"
#include "TFitResultPtr.h"
#include "fit.h"

#include <string>

namespace rootio {

/// ROOT's fit options, each a letter (or two) of the option string, in any case.
struct fit_flags {
  bool quiet = false;        ///< Q: no printout
  bool verbose = false;      ///< V: the covariance too
  bool save = false;         ///< S: the result behind the TFitResultPtr
  bool range = false;        ///< R: the function's range
  bool likelihood = false;   ///< L: Poisson likelihood
  bool weighted = false;     ///< WL: weighted likelihood
  bool integral = false;     ///< I: the function's mean over each bin
  bool minos = false;        ///< E: MINOS-style errors
  bool no_store = false;     ///< N: the function is not stored with the histogram
  bool no_draw = false;      ///< 0: stored, not drawn
  bool add = false;          ///< +: added to the functions already stored
  bool unit_weights = false; ///< W: every point of weight 1
  bool bound = false;        ///< B: the predefined function's parameters as they are
  bool no_x_errors = false;  ///< EX0: a graph's x errors ignored
};
fit_flags parse_fit_options(const char* option);

/// First values of a lone predefined function from the points (ROOT's H1InitGaus and the
/// like): a Gaussian's constant, mean and sigma from the moments, an exponential from a line
/// through the logarithms.
void initial_parameters(TF1& f, const bin_data& bins);

/// Fits f to the bins or the points (graph when points is given), updates its parameters,
/// errors, chi2 and degrees of freedom, prints the result unless Q and returns it.
TFitResultPtr run_fit(TF1& f, const bin_data* bins, const graph_data* points,
                      const fit_flags& flags);

} // namespace rootio
