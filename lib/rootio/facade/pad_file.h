// What a pad's SaveAs does, below the ROOT calls: the ROOT file of a pad (the objects it shows
// as keys, beside a layout record, a TObjString of JSON that q7plot reads), and q7plot run on
// that file to make the picture. Not in ROOT, which draws the picture itself.
#pragma once

#include <string>

class TPad;

namespace rootio {

/// s as a JSON string, quotes included (control characters escaped; bytes as they are).
std::string json_quote(const std::string& s);
/// v as a JSON number: the shortest text that reads back to v; null for NaN and infinities.
std::string json_number(double v);

/// Writes the ROOT file of pad to path: each object drawn as a key (a name used by two
/// objects gets _2, _3 ... for the second and later), and the layout record under the pad's
/// name. False with error set when the file cannot be written.
bool write_pad_file(const TPad& pad, const std::string& path, std::string& error);

/// Runs q7plot on the pad file: "q7plot --canvas NAME --save OUT -- FILE" without a shell, its
/// standard output discarded. The q7plot run is $Q7PLOT when set, else the one installed with
/// this library (bin/q7plot of its install prefix), else q7plot on the PATH. False with error
/// set (q7plot's own first line when it said one) when it cannot run or fails.
bool run_q7plot(const std::string& file, const std::string& canvas, const std::string& out,
                std::string& error);

} // namespace rootio
