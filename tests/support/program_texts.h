// q7ana's fixed texts, as the tests expect them line by line: the banner, the three prompts and
// the summary.
#pragma once

#include <string>
#include <vector>

namespace q7text {

/// The six lines before the first prompt.
inline const std::vector<std::string> banner = {
    "",
    " ************************************************************",
    " *       Willkommen zum F-Praktimumsversuch Q7 !!!          *",
    " *       q7ana, Version 3.0, 02/2007                        *",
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
