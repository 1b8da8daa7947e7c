// q7root diff: the histograms of two files compared bin by bin, with their entries and sums;
// quiet when they agree, as diff is.
#include "commands.h"
#include "format.h"
#include "reading.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

namespace q7root {

namespace {

// Equal within a relative tolerance; two NaNs count as equal.
bool same(double a, double b, double tolerance) {
  // Settled first because a comparison with NaN is false: two bins that both hold NaN would
  // otherwise be reported as differing.
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b);
  }
  // The exact test comes first for equal infinities, whose difference is NaN and would fail the
  // second test. The slack scales with the larger magnitude: at tolerance 0.01, 100 and 101 agree
  // (1 <= 1.01) while 100 and 102 do not (2 > 1.02). Near zero there is little slack: 0 against
  // 0.001 differs at the same tolerance.
  return a == b || std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

std::string binning(const rootio::histogram& h) {
  const auto& ax = h.xaxis;
  std::string s = std::to_string(ax.nbins) + " bins from " + number(ax.low_edge(1)) + " to " +
                  number(ax.high_edge(ax.nbins));
  if (ax.variable()) {
    s += ", edges";
    for (const double e : ax.edges) {
      s += " " + number(e);
    }
  }
  return s;
}

// Exact, without the tolerance of the contents: bins are later paired by index, which means
// something only when both axes cut the same ranges.
bool same_binning(const rootio::histogram& a, const rootio::histogram& b) {
  return a.xaxis.nbins == b.xaxis.nbins && a.xaxis.xmin == b.xaxis.xmin &&
         a.xaxis.xmax == b.xaxis.xmax && a.xaxis.edges == b.xaxis.edges;
}

// Cells run from 0 to nbins + 1. With 10 bins, cell 0 is the underflow, 1 to 10 are the bins and
// 11 is the overflow.
std::string cell_name(const rootio::histogram& h, int bin) {
  if (bin == 0) {
    return "underflow";
  }
  if (bin == h.nbins() + 1) {
    return "overflow";
  }
  return "bin " + std::to_string(bin) + " [" + number(h.xaxis.low_edge(bin)) + ", " +
         number(h.xaxis.high_edge(bin)) + ")";
}

} // namespace

// The cells are compared only when the binnings match; class, title and the overall sums are
// compared in either case. The caller puts the path in front of each line.
std::vector<std::string> compare_histograms(const rootio::histogram& a, const rootio::histogram& b,
                                            double tolerance) {
  std::vector<std::string> out;
  if (a.class_name != b.class_name) {
    out.push_back("class " + a.class_name + " vs " + b.class_name);
  }
  if (a.title != b.title) {
    out.push_back("title \"" + shown_name(a.title) + "\" vs \"" + shown_name(b.title) + "\"");
  }
  // A TH1F content is a float widened to double, so it is printed with just the digits that give
  // back the float: 0.1 rather than 0.10000000149011612. Each side goes by its own class.
  const auto value = [](const rootio::histogram& h, double v) {
    return number(v, h.class_name == "TH1F");
  };
  if (!same_binning(a, b)) {
    out.push_back("binning " + binning(a) + " vs " + binning(b));
  } else {
    // Both ends are included so that underflow and overflow are compared too.
    for (int bin = 0; bin <= a.nbins() + 1; ++bin) {
      if (!same(a.content(bin), b.content(bin), tolerance)) {
        out.push_back(cell_name(a, bin) + ": " + value(a, a.content(bin)) + " vs " +
                      value(b, b.content(bin)));
      }
    }
    // When only one side has the array, one line says so instead of one per cell.
    if (a.sumw2.empty() != b.sumw2.empty()) {
      out.push_back(std::string("sums of squared weights per bin (fSumw2): ") +
                    (a.sumw2.empty() ? "none" : "present") + " vs " +
                    (b.sumw2.empty() ? "none" : "present"));
    } else {
      // The index is the cell number, flows included, so cell_name fits here as well. Two empty
      // arrays give no lines.
      for (std::size_t i = 0; i < a.sumw2.size() && i < b.sumw2.size(); ++i) {
        if (!same(a.sumw2[i], b.sumw2[i], tolerance)) {
          out.push_back(cell_name(a, static_cast<int>(i)) + " fSumw2: " + number(a.sumw2[i]) +
                        " vs " + number(b.sumw2[i]));
        }
      }
    }
  }
  // Pointers to members let one loop compare and print each sum under its label.
  const struct {
    const char* what;
    double rootio::histogram::*member;
  } sums[] = {{"entries", &rootio::histogram::entries},
              {"sum of weights (fTsumw)", &rootio::histogram::tsumw},
              {"sum of squared weights (fTsumw2)", &rootio::histogram::tsumw2},
              {"sum of w*x (fTsumwx)", &rootio::histogram::tsumwx},
              {"sum of w*x*x (fTsumwx2)", &rootio::histogram::tsumwx2}};
  for (const auto& s : sums) {
    if (!same(a.*s.member, b.*s.member, tolerance)) {
      out.push_back(std::string(s.what) + ": " + number(a.*s.member) + " vs " +
                    number(b.*s.member));
    }
  }
  return out;
}

int diff_command(const std::string& a, const std::string& b, double tolerance, std::ostream& out,
                 std::ostream& err) {
  // Both files are opened before either result is tested, so that two unreadable files give two
  // messages in one run.
  const auto fa = open_file(a, err);
  const auto fb = open_file(b, err);
  if (!fa || !fb) {
    return status_trouble;
  }
  const std::vector<histogram_key> ka = histogram_keys(*fa);
  const std::vector<histogram_key> kb = histogram_keys(*fb);
  // Starts with the histograms of b by path and loses each one that a also has; what remains at
  // the end is only in b.
  std::map<std::string, const rootio::key_info*> in_b;
  for (const histogram_key& k : kb) {
    in_b[k.path] = k.key;
  }
  bool differ = false;
  bool trouble = false;
  for (const histogram_key& k : ka) {
    const auto other = in_b.find(k.path);
    if (other == in_b.end()) {
      out << shown_name(k.path) << ": only in " << shown_name(a) << "\n";
      differ = true;
      continue;
    }
    rootio::histogram ha;
    rootio::histogram hb;
    std::string error;
    // If the first read fails the second is not tried, so error holds the message of the read that
    // failed.
    if (!fa->read_histogram(*k.key, ha, error) || !fb->read_histogram(*other->second, hb, error)) {
      err << "q7root: " << error << "\n";
      trouble = true;
      // Removed although it was not compared: the path exists in both files, and the last loop
      // would call it "only in" b.
      in_b.erase(other);
      continue;
    }
    // Erasing invalidates other, so this has to follow the read that uses other->second.
    in_b.erase(other);
    for (const std::string& line : compare_histograms(ha, hb, tolerance)) {
      out << shown_name(k.path) << ": " << line << "\n";
      differ = true;
    }
  }
  // Walks kb rather than the map, which is sorted by path, to report in the key order of the file.
  for (const histogram_key& k : kb) {
    if (in_b.count(k.path) != 0) {
      out << shown_name(k.path) << ": only in " << shown_name(b) << "\n";
      differ = true;
    }
  }
  // what either file skipped is named, and cannot be compared: the files may differ there
  const bool skipped = report_skipped(*fa, err) + report_skipped(*fb, err) != 0;
  // Trouble outranks a difference: one failed read gives status 2 even when differing lines were
  // printed.
  return trouble ? status_trouble : differ || skipped ? status_differ : status_ok;
}

} // namespace q7root
