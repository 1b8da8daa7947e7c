// The q7root commands: each takes its operands, writes its result to out and its errors, one
// line each as "q7root: ...", to err, and returns the exit status.
#pragma once

#include "reader.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace q7root {

constexpr int status_ok = 0;
constexpr int status_differ = 1;  ///< diff: the files differ; check: problems found
constexpr int status_trouble = 2; ///< a wrong command line, or a file that cannot be read

/// The whole command line (without the program name). utf8: the terminal shows UTF-8.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool utf8);

int ls_command(const std::string& path, bool long_form, std::ostream& out, std::ostream& err);
enum class table_form { none, text, csv, json };
int print_command(const std::string& path, const std::vector<std::string>& names, table_form form,
                  std::ostream& out, std::ostream& err);
int draw_command(const std::string& path, const std::string& name, bool utf8, std::ostream& out,
                 std::ostream& err);
int diff_command(const std::string& a, const std::string& b, double tolerance, std::ostream& out,
                 std::ostream& err);
int check_command(const std::string& path, std::ostream& out, std::ostream& err);

/// Opens a file for reading; on failure writes the reader's message and returns nullptr.
std::unique_ptr<rootio::reader> open_file(const std::string& path, std::ostream& err);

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
/// What differs between two histograms of the same name, one line each; empty when they agree
/// within the relative tolerance.
std::vector<std::string> compare_histograms(const rootio::histogram& a, const rootio::histogram& b,
                                            double tolerance);

} // namespace q7root
