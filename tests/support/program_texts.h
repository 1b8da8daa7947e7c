// q7ana's fixed texts, as the tests expect them line by line: the banner, the three prompts and
// the summary.
#pragma once

#include "q7_version.h"

#include <string>
#include <vector>

namespace q7text {

/// The banner's version line: the version from the build, the box 61 characters wide.
inline std::string banner_version_line() {
  std::string line = " *       q7ana, Version " Q7_VERSION ", 02/2007";
  if (line.size() < 60) {
    line.resize(60, ' ');
  }
  return line + "*";
}

/// The six lines before the first prompt.
inline const std::vector<std::string> banner = {
    "",
    " ************************************************************",
    " *       Willkommen zum F-Praktimumsversuch Q7 !!!          *",
    banner_version_line(),
    " ************************************************************",
    "",
};

inline const char* const prompt_data = "Bitte Namen des Datenfiles angeben (e.g. 89gev.dat)";
inline const char* const prompt_histogram =
    "Bitte Namen des Histogrammfiles angeben (e.g. 89gev.root)";
inline const char* const prompt_events =
    "Bitte Zahl der zu verarbeitenden Ereignisse angeben (e.g. 1000)";

inline const char* const summary_prefix = "Zahl der analysierten Ereignisse = ";

/// The last line of a run that got as far as the event loop.
inline std::string summary(int n) { return summary_prefix + std::to_string(n); }

} // namespace q7text
