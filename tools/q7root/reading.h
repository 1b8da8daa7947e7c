// What the commands share in reading files: the reader's bounds, which the command line or the
// environment may raise, and the report of the parts of a file the reader skipped.
#pragma once

#include "reader.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace q7root {

constexpr int status_skipped = 1; ///< a command read what it could: parts of a file were skipped

/// The bounds every command reads with.
rootio::read_limits& read_limits();

/// Takes every --max-object-size=MIB out of args, after Q7ROOT_MAX_OBJECT_SIZE from the
/// environment: the largest object read, in MiB. False, with a line on err, when a value is not
/// a whole number of MiB from 1 to 1048576.
bool take_limit_options(std::vector<std::string>& args, std::ostream& err);

/// Names on err, one line each, the parts of the file the reader skipped; status_skipped when
/// there were any, else 0.
int report_skipped(const rootio::reader& file, std::ostream& err);

/// A name from a file or from the command line as messages show it: bytes that do not print
/// or are not UTF-8 as \xNN.
std::string shown_name(const std::string& s);

} // namespace q7root
