// The statistical functions of ROOT's TMath (Gaus, BreitWigner, Landau, Poisson, Prob, Freq),
// with ROOT's definitions and guards, for the formulas, the predefined functions and TMath.h.
#pragma once

namespace rootio {

/// exp(-0.5 ((x - mean) / sigma)^2), divided by sqrt(2 pi) sigma when norm; 1e30 for sigma 0,
/// and 0 beyond 39 sigma, as ROOT has it.
double gaus(double x, double mean, double sigma, bool norm);
/// The Breit-Wigner (Cauchy) density of full width gamma: gamma / (2 pi ((x-mean)^2 + gamma^2/4)).
double breit_wigner(double x, double mean, double gamma);
/// The Landau density of CERNLIB's DENLAN at (x - mpv) / sigma, divided by sigma when norm; 0 for
/// sigma <= 0. (mpv is the location parameter, not the maximum, as in ROOT.)
double landau(double x, double mpv, double sigma, bool norm);
/// par^x e^-par / Gamma(x + 1) for real x >= 0; 0 for x < 0; NaN for par < 0.
double poisson(double x, double par);
/// The upper tail probability of a chi2 of ndf degrees of freedom: 0 for ndf <= 0 or chi2 < 0,
/// 1 for chi2 = 0.
double chi2_prob(double chi2, int ndf);
/// The regularized upper incomplete gamma function Q(a, x), a > 0, x >= 0.
double gamma_q(double a, double x);
/// The standard normal distribution function, 0.5 erfc(-x / sqrt 2).
double freq(double x);

} // namespace rootio
