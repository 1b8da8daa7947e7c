// The q7root commands: each takes its operands, writes its result to out and its errors, one
// line each as "q7root: ...", to err, and returns the exit status.
#pragma once

#include "reader.h"
#include "th1.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace q7root {

constexpr int status_ok = 0;
constexpr int status_differ = 1;  ///< diff: the files differ; check: problems found
constexpr int status_trouble = 2; ///< a wrong command line, or a file that cannot be read

/// The whole command line (without the program name). utf8: the terminal shows UTF-8.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool utf8);

/// What the command line gave one command: its operands, in order, and its options.
struct invocation {
  std::vector<std::string> operands;
  std::vector<std::string> flags;                          ///< options without a value, in order
  std::vector<std::pair<std::string, std::string>> values; ///< options with one, in order
  bool utf8 = false;

  bool has(const std::string& flag) const;
  /// The last value given to an option, or nullptr.
  const std::string* value(const std::string& option) const;
};

/// One command of q7root: --help and the dispatcher are both made from the table of them. A
/// further form of a command (another synopsis and help) is a row of the same name without run
/// or options, after the command's own row: --help shows it, the command's row dispatches.
struct command {
  const char* name;
  const char* synopsis; ///< what follows the name in --help: operands and options
  const char* help;     ///< --help's text for it, its lines separated by '\n'
  /// The options it takes, separated by spaces; a trailing '=' marks one that takes a value
  /// ("--tolerance X" or "--tolerance=X").
  const char* options;
  std::size_t least;    ///< operands it needs at least
  std::size_t most;     ///< and at most
  const char* operands; ///< how the error of a wrong count names them ("one FILE")
  int (*run)(const invocation& in, std::ostream& out, std::ostream& err);
};
/// The commands, in the order --help lists them.
const std::vector<command>& commands();
/// The text of q7root --help.
std::string usage_text();

int ls_command(const std::string& path, bool long_form, std::ostream& out, std::ostream& err);
enum class table_form { none, text, csv, json };
int print_command(const std::string& path, const std::vector<std::string>& names, table_form form,
                  std::ostream& out, std::ostream& err);
int draw_command(const std::string& path, const std::string& name, bool utf8, std::ostream& out,
                 std::ostream& err);
int diff_command(const std::string& a, const std::string& b, double tolerance, std::ostream& out,
                 std::ostream& err);
int check_command(const std::string& path, std::ostream& out, std::ostream& err);

/// How q7root add goes on.
struct add_options {
  bool force = false;      ///< -f: an existing output (a ROOT file) is replaced
  bool keep_going = false; ///< -k: unreadable inputs are skipped with a warning
};
/// Sums the histograms of the inputs into a new file at output, as hadd does.
int add_command(const std::string& output, const std::vector<std::string>& inputs,
                const add_options& opt, std::ostream& out, std::ostream& err);

/// Opens a file for reading; on failure writes the reader's message and returns nullptr.
std::unique_ptr<rootio::reader> open_file(const std::string& path, std::ostream& err);

/// A class whose objects the reader reads into its histogram model (a class of the library's
/// class table), and the list of them as "TH1C, TH1S, ...".
bool is_histogram_class(const std::string& class_name);
std::string histogram_classes();

/// A histogram key and the path it is found under ("name", "dir/name").
struct histogram_key {
  std::string path;
  const rootio::key_info* key;
};
/// The histograms of a file, in key order through every directory, the highest cycle of each.
std::vector<histogram_key> histogram_keys(const rootio::reader& file);
/// Looks up "name", "dir/name" or "name;cycle" and reads it as a histogram; on failure writes
/// why to err and returns false.
bool read_named(const rootio::reader& file, const std::string& name, rootio::histogram& h,
                std::ostream& err);

/// The chart of draw: at most 80 columns, Unicode blocks when utf8, else ASCII.
void draw_histogram(const rootio::histogram& h, bool utf8, std::ostream& out);
/// Arrays of the first histogram that were compared with the second's while the second was read
/// (diff reads it into the first one's storage): the lines of the values that differ, in order.
struct compared_arrays {
  bool cells = false; ///< the bin contents
  bool sumw2 = false; ///< fSumw2
  std::vector<std::string> cell_lines;
  std::vector<std::string> sumw2_lines;
};
/// What differs between two histograms of the same name, one line each; empty when they agree
/// within the relative tolerance. Arrays already compared are taken from compared.
std::vector<std::string> compare_histograms(const rootio::histogram& a, const rootio::histogram& b,
                                            double tolerance,
                                            const compared_arrays* compared = nullptr);

} // namespace q7root
