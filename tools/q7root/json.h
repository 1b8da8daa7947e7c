// The JSON form of print (print --json): a document that scripts and q7plot read instead of the
// ROOT file, written as it goes so that a histogram of any size takes no second copy in memory.
#pragma once

#include "reader.h"
#include "th1.h"

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace q7root {

/// Writes JSON tokens to a stream: numbers in the shortest form that reads back to the same
/// double (NaN and the infinities, which JSON lacks, as null), strings escaped and always valid
/// UTF-8 (a byte that is not part of a UTF-8 sequence stands for the Latin-1 character of its
/// value, written as \u00XX).
class json_writer {
public:
  explicit json_writer(std::ostream& out) : _out(out) {}

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  /// The name of the next member of an object.
  void key(const std::string& name);
  void value(double v);
  void value(const std::string& s);
  void value(const char* s) { value(std::string(s)); }
  void boolean(bool b);
  /// An array of n numbers, at(i) giving the i-th.
  template <typename at_fn> void numbers(std::size_t n, at_fn at) {
    begin_array();
    for (std::size_t i = 0; i < n; ++i) {
      value(static_cast<double>(at(i)));
    }
    end_array();
  }

private:
  void open(char c);
  void close(char c);
  void separate();

  std::ostream& _out;
  std::vector<bool> _first; ///< per open object or array: no member written yet
  bool _after_key = false;
};

/// The number as JSON writes it: the shortest form that reads back exactly, or "null".
std::string json_number(double v);
/// The string as a JSON string literal, quotes included.
std::string json_string(const std::string& s);

/// What the document says of one histogram, whatever its class: the axes x first, the cells
/// with the flows in ROOT's global-bin order (x fastest), the sums the class keeps, and the
/// entries per bin for a profile. Each class adds its own view (histogram_view).
struct json_histogram {
  std::string path; ///< the key's path without the cycle, "dir/name"
  std::string class_name;
  std::string title;
  std::vector<const rootio::axis_model*> axes;
  std::size_t ncells = 0;                     ///< with the flows: (nx + 2) * (ny + 2) ...
  std::function<double(std::size_t)> content; ///< GetBinContent of a global bin
  std::function<double(std::size_t)> error;   ///< GetBinError of a global bin
  double entries = 0.0;
  std::vector<std::pair<const char*, double>> stats; ///< "tsumw", "tsumw2", ... in order
  const std::vector<double>* bin_entries = nullptr;  ///< a profile's, else null
  const rootio::histogram* drawn = nullptr; ///< what its drawing takes: titles, range, styles
};

/// The view of a histogram: 1-D (TH1C/S/I/F/D), 2-D (TH2F/TH2D: the y axis, the y sums) or a
/// profile (the y sums and the entries per bin; contents the bin means).
json_histogram histogram_view(const std::string& path, const rootio::histogram& h);

/// One member of the "histograms" array.
void write_histogram(json_writer& w, const json_histogram& h);

/// The "canvases" member: each top-level TObjString key that holds a canvas's layout record
/// (a TCanvas saved by the library's SaveAs), as {"path", "layout"}, the record's JSON text as
/// a string.
void write_canvases(json_writer& w, const rootio::reader& file);

} // namespace q7root
