// The file the events go to, written as q7ana writes its histogram file: a new file beside the
// name, renamed over it only once complete and flushed, so that a full disk or an interrupted run
// leaves an existing file as it was.
#pragma once

#include <cstdio>
#include <string>

namespace q7gen {

class output_file {
public:
  output_file() = default;
  ~output_file();
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  /// Opens name for writing ("" or "-": standard output). A regular file, a link or a free name
  /// gets a new file beside it; anything else (a device, a FIFO) is written in place. Refuses a
  /// ROOT file (it begins with "root"): a generator run never replaces a run's histograms. false
  /// with error() set when nothing can be written.
  bool open(const std::string& name);

  std::FILE* stream() const { return _file; }
  /// "standard output" or the name, for messages.
  const std::string& shown_name() const { return _shown; }

  /// Flushes, closes and, for a new file beside the name, renames it over the name; false with
  /// error() set when any of it fails, the new file then removed.
  bool commit();

  /// Removes the new file, unfinished; the name keeps what it held.
  void discard();

  /// The first failure, a line's text without "q7gen: ".
  const std::string& error() const { return _error; }
  /// The failure was a refused name (a usage error), not one of writing.
  bool refused() const { return _refused; }

private:
  bool fail(const std::string& what);

  std::FILE* _file = nullptr;
  std::string _name;
  std::string _shown;
  std::string _new_path; ///< the new file beside the name, "" when written in place
  bool _to_stdout = false;
  bool _refused = false;
  std::string _error;
};

/// Removes the unfinished new file of the open output_file, if any; safe in a signal handler.
void remove_unfinished_output() noexcept;

} // namespace q7gen
