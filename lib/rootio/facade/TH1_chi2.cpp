// TH1::Chi2Test and TH1::KolmogorovTest: the compatibility of two histograms over the same bins,
// with the regularised upper incomplete gamma function (fit/stat_math.h) and Kolmogorov's
// distribution for their probabilities.
#include "TH1.h"
#include "TMath.h"
#include "TProfile.h"
#include "hist_kinds.h"
#include "stat_math.h"
#include "th1.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Kolmogorov's distribution, Q(z) = 2 sum (-1)^(j-1) exp(-2 j^2 z^2), by ROOT's series and its
// bounds (TMath::KolmogorovProb).
double kolmogorov_prob(double z) {
  // fj holds -2 j^2 for j = 1 to 4, the exponents for large z; w is sqrt(2 pi) and c1 to c3 serve
  // the equivalent series that converges fast for small z.
  const double fj[4] = {-2, -8, -18, -32};
  const double w = 2.50662827;
  const double c1 = -1.2337005501361697; // -pi^2 / 8
  const double c2 = -11.103304951225528; // 9 c1
  const double c3 = -30.842513753404244; // 25 c1
  const double u = std::fabs(z);
  // At 0.2 the next formula is within about 5e-13 of 1, and at 0 it would divide by zero.
  if (u < 0.2) {
    return 1;
  }
  if (u < 0.755) {
    const double v = 1. / (u * u);
    return 1 - w * (std::exp(c1 * v) + std::exp(c2 * v) + std::exp(c3 * v)) / u;
  }
  if (u < 6.8116) {
    double r[4] = {0, 0, 0, 0};
    const double v = u * u;
    // Fewer terms are needed as u grows: u = 1 takes three and gives 2 (e^-2 - e^-8 + e^-18),
    // about 0.27. Terms not computed stay 0 in r.
    const int maxj = std::max(1, TMath::Nint(3. / u));
    for (int j = 0; j < maxj && j < 4; ++j) {
      r[j] = std::exp(fj[j] * v);
    }
    return 2 * (r[0] - r[1] + r[2] - r[3]);
  }
  // The first term is already down to about 1e-40 here.
  return 0;
}

// Makes the option tests below independent of case; only ASCII letters change, and null reads as
// no option.
std::string upper(Option_t* option) {
  std::string o = option == nullptr ? "" : option;
  for (char& c : o) {
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return o;
}

} // namespace

// Adds up a normalised squared deviation per selected bin and returns the probability, or chi2 or
// chi2/ndf when the option asks. When given, res must have room for a value for each selected bin,
// flow bins included if chosen, stored with x running fastest.
Double_t TH1::Chi2Test(const TH1* h2, Option_t* option, Double_t* res) const {
  // Only the dimension and the total number of cells are compared, not the edges; the caller must
  // pass histograms with the same binning.
  if (h2 == nullptr || h2->GetDimension() != GetDimension() ||
      h2->core().ncells() != core().ncells()) {
    rootio::say_error(*this, "Chi2Test", "the histograms have different bins");
    return 0;
  }
  const std::string o = upper(option);
  const bool profiles = dynamic_cast<const TProfile*>(this) != nullptr &&
                        dynamic_cast<const TProfile*>(h2) != nullptr;
  // WW takes both variances from the bin errors, UW only the second histogram's; otherwise a bin's
  // content serves as its variance.
  const bool weighted1 = o.find("WW") != std::string::npos;
  const bool weighted2 = weighted1 || o.find("UW") != std::string::npos;
  const bool uf = o.find("UF") != std::string::npos, of = o.find("OF") != std::string::npos;
  const rootio::model_ref& a = core();
  const rootio::model_ref& b = h2->core();
  const int nx = a.axis(1).nbins;
  const int ny = a.dimension() > 1 ? a.axis(2).nbins : 1;
  // With 10 bins x runs from 1 to 10, or from 0 to 11 with both UF and OF. In one dimension y0 and
  // y1 are both 1, so the outer loop runs once.
  const int x0 = uf ? 0 : 1, x1 = of ? nx + 1 : nx;
  const int y0 = a.dimension() > 1 && uf ? 0 : 1;
  const int y1 = a.dimension() > 1 && of ? ny + 1 : ny;
  auto cell_of = [&](int ix, int iy) { return a.dimension() > 1 ? a.bin(ix, iy) : ix; };
  double sum1 = 0, sum2 = 0;
  for (int iy = y0; iy <= y1; ++iy) {
    for (int ix = x0; ix <= x1; ++ix) {
      sum1 += a.bin_content(cell_of(ix, iy));
      sum2 += b.bin_content(cell_of(ix, iy));
    }
  }
  if (profiles) {
    // two profiles: their means compared bin by bin over the errors of the means, whatever
    // the options say of weights; no normalisation, so every bin with entries is a degree
    double chi2 = 0;
    int ndf = 0;
    int i = 0;
    for (int iy = y0; iy <= y1; ++iy) {
      for (int ix = x0; ix <= x1; ++ix, ++i) {
        const int g = cell_of(ix, iy);
        const double e1 = a.bin_error(g), e2 = b.bin_error(g);
        const double sigma = e1 * e1 + e2 * e2;
        if (sigma == 0) {
          if (res != nullptr) {
            res[i] = 0;
          }
          continue;
        }
        const double delta = a.bin_content(g) - b.bin_content(g);
        chi2 += delta * delta / sigma;
        ++ndf;
        if (res != nullptr) {
          res[i] = delta / std::sqrt(sigma);
        }
      }
    }
    // Must be tested before CHI2, which is a part of this longer option.
    if (o.find("CHI2/NDF") != std::string::npos) {
      return ndf > 0 ? chi2 / ndf : 0;
    }
    if (o.find("CHI2") != std::string::npos) {
      return chi2;
    }
    return ndf > 0 ? rootio::gamma_q(0.5 * ndf, 0.5 * chi2) : 0;
  }
  if (sum1 == 0 || sum2 == 0) {
    rootio::say_error(*this, "Chi2Test", "one of the histograms is empty");
    return 0;
  }
  double chi2 = 0;
  // One degree goes to the common normalisation and one to each bin empty in both: 10 bins with 2
  // such bins leave 7.
  int ndf = (x1 - x0 + 1) * (y1 - y0 + 1) - 1;
  int i = 0;
  for (int iy = y0; iy <= y1; ++iy) {
    for (int ix = x0; ix <= x1; ++ix, ++i) {
      const int g = cell_of(ix, iy);
      const double c1 = a.bin_content(g), c2 = b.bin_content(g);
      // e1 and e2 are variances, not errors.
      const double e1 = weighted1 ? a.bin_error(g) * a.bin_error(g) : c1;
      const double e2 = weighted2 ? b.bin_error(g) * b.bin_error(g) : c2;
      if (c1 == 0 && c2 == 0) {
        --ndf;
        if (res != nullptr) {
          res[i] = 0;
        }
        continue;
      }
      if (weighted2 && !weighted1 && e2 > 0) {
        // unweighted against weighted (Gagunashvili's test, as ROOT's UW): the expected
        // probability of the bin from both, then each histogram's deviation from it
        const double var1 = sum2 * c2 - sum1 * e2;
        // probb is the positive root of a quadratic. With sums 100 and 50, c1 = 10 and c2 = e2 =
        // 5, var1 is -250, var2 is 750 and probb is 500 / 5000 = 0.1, so 10 and 5 are expected and
        // the bin adds nothing.
        const double var2 = std::sqrt(var1 * var1 + 4. * sum2 * sum2 * c1 * e2);
        const double probb = (var1 + var2) / (2. * sum2 * sum2);
        // probb is 0 when, for instance, c1 is 0 and var1 is not positive; the general formula
        // below then takes the bin, since nexp1 would be a zero divisor.
        if (probb > 0) {
          const double nexp1 = probb * sum1, nexp2 = probb * sum2;
          const double d1 = c1 - nexp1, d2 = c2 - nexp2;
          chi2 += d1 * d1 / nexp1 + d2 * d2 / e2;
          if (res != nullptr) {
            res[i] = d1 / std::sqrt(nexp1);
          }
          continue;
        }
      }
      // both unweighted: (N2 n1 - N1 n2)^2 / (N1 N2 (n1 + n2)); else over the variance of the
      // difference from the bins' errors
      const double sigma =
          weighted2 ? sum1 * sum1 * e2 + sum2 * sum2 * e1 : sum1 * sum2 * (c1 + c2);
      // Both unweighted, with sums 100 and 50 and contents 12 and 3: delta is 600 - 300 = 300,
      // sigma is 5000 * 15 = 75000, and the bin adds 1.2.
      const double delta = sum2 * c1 - sum1 * c2;
      // One such bin ends the whole test, with res filled only for the bins before it.
      if (sigma == 0) {
        rootio::say_error(*this, "Chi2Test", "a bin has zero errors in both histograms");
        return 0;
      }
      chi2 += delta * delta / sigma;
      if (res != nullptr) {
        res[i] = delta / std::sqrt(sigma);
      }
    }
  }
  if (o.find("CHI2/NDF") != std::string::npos) {
    return ndf > 0 ? chi2 / ndf : 0;
  }
  if (o.find("CHI2") != std::string::npos) {
    return chi2;
  }
  if (ndf <= 0) {
    return 0;
  }
  // The upper tail of the chi-square distribution: ndf = 2 and chi2 = 2 give e^-1, about 0.37.
  return rootio::gamma_q(0.5 * ndf, 0.5 * chi2);
}

// Takes the largest distance between the two normalised running sums, scales it by the effective
// entries and turns it into a probability. A failed check also returns 0, so only the message
// tells it from a vanishing probability.
Double_t TH1::KolmogorovTest(const TH1* h2, Option_t* option) const {
  if (h2 == nullptr || GetDimension() != 1 || h2->GetDimension() != 1) {
    rootio::say_error(*this, "KolmogorovTest", "the histograms must be 1-D");
    return 0;
  }
  const int n = GetNbinsX();
  if (h2->GetNbinsX() != n) {
    rootio::say_error(*this, "KolmogorovTest", "the histograms have different numbers of bins");
    return 0;
  }
  for (int i = 1; i <= n + 1; ++i) {
    const double a = GetXaxis()->GetBinLowEdge(i), b = h2->GetXaxis()->GetBinLowEdge(i);
    // A relative tolerance of 1e-15: edges near 100 may differ by about 1e-13. The negated
    // comparison also rejects NaN edges. The loop goes to n + 1 to cover the last bin's upper
    // edge.
    if (!(std::fabs(a - b) <= 0.5 * 1.E-15 * (std::fabs(a) + std::fabs(b)))) {
      rootio::say_error(*this, "KolmogorovTest", "the histograms have different bin limits");
      return 0;
    }
  }
  const std::string o = upper(option);
  // Options are single letters found anywhere in the text: U and O add the flow bins, M returns
  // the distance itself, N adds the normalisation.
  const int first = o.find('U') != std::string::npos ? 0 : 1;
  const int last = o.find('O') != std::string::npos ? n + 1 : n;
  double sum1 = 0, sum2 = 0, w1 = 0, w2 = 0;
  for (int b = first; b <= last; ++b) {
    sum1 += GetBinContent(b);
    sum2 += h2->GetBinContent(b);
    w1 += GetBinError(b) * GetBinError(b);
    w2 += h2->GetBinError(b) * h2->GetBinError(b);
  }
  if (sum1 == 0 || sum2 == 0) {
    rootio::say_error(*this, "KolmogorovTest", "the integral of a histogram is zero");
    return 0;
  }
  // effective entries; zero errors stand for a function, compared with the other alone
  const bool func1 = !(w1 > 0), func2 = !(w2 > 0);
  if (func1 && func2) {
    rootio::say_error(*this, "KolmogorovTest", "the errors are zero for both histograms");
    return 0;
  }
  // 100 entries of weight 1 count as 100^2 / 100 = 100, while 50 entries of weight 2 have the same
  // sum but count as 100^2 / 200 = 50.
  const double esum1 = func1 ? 0 : sum1 * sum1 / w1;
  const double esum2 = func2 ? 0 : sum2 * sum2 / w2;
  double dfmax = 0, rsum1 = 0, rsum2 = 0;
  for (int b = first; b <= last; ++b) {
    rsum1 += GetBinContent(b) / sum1;
    rsum2 += h2->GetBinContent(b) / sum2;
    dfmax = std::max(dfmax, std::fabs(rsum1 - rsum2));
  }
  if (o.find('M') != std::string::npos) {
    return dfmax;
  }
  // A histogram without errors counts as exact, so only the other's entries scale the distance.
  // With 100 effective entries each and a distance of 0.1, z is 0.1 * sqrt(50), about 0.71, and
  // the probability about 0.70.
  const double z = func1   ? dfmax * std::sqrt(esum2)
                   : func2 ? dfmax * std::sqrt(esum1)
                           : dfmax * std::sqrt(esum1 * esum2 / (esum1 + esum2));
  double prob = kolmogorov_prob(z);
  if (o.find('N') != std::string::npos && !func1 && !func2) {
    // the normalisation's chi-square combined with the shape's probability (Eadie et al.)
    const double d12 = esum1 - esum2;
    const double prb2 = rootio::gamma_q(0.5, 0.5 * d12 * d12 / (esum1 + esum2));
    // Two probabilities of 0.5 combine to 0.25 * (1 - ln 0.25), about 0.60. The test for zero
    // keeps the logarithm finite.
    prob = prob > 0 && prb2 > 0 ? prob * prb2 * (1 - std::log(prob * prb2)) : 0;
  }
  return prob;
}
