// The reader's bounds for the commands, and the report of what a file's reading skipped.
#include "reading.h"

#include <cstdlib>
#include <ostream>

namespace q7root {

namespace {

// Holds one set of read limits for the process and lets the environment and then the command line
// set its object cap, in MiB. main runs take_limit_options before any command, and set_cap writes
// straight through the reference that read_limits returns. After a command has read,
// report_skipped turns the reader's list of skipped parts into messages and an exit status.
constexpr unsigned long long largest_cap = 1ULL << 20; ///< MiB: a TiB

bool parse_mib(const std::string& s, std::size_t& bytes) {
  // Seven digits are enough for 1048576 and far from overflowing strtoull; the digit test refuses
  // signs and spaces that strtoull would accept.
  if (s.empty() || s.size() > 7 || s.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
  if (v < 1 || v > largest_cap) {
    return false;
  }
  bytes = static_cast<std::size_t>(v) << 20;
  return true;
}

bool set_cap(const std::string& value, const char* from, std::ostream& err) {
  // parse_mib writes only on success, so a refused value leaves the cap as it was.
  if (!parse_mib(value, read_limits().max_object)) {
    err << "q7root: " << from << " '" << shown_name(value)
        << "' is not a size in MiB (a whole number from 1 to " << largest_cap << ")\n";
    return false;
  }
  return true;
}

} // namespace

rootio::read_limits& read_limits() {
  static rootio::read_limits limits = [] {
    rootio::read_limits l;
    l.raise_object_cap = "raise the cap with --max-object-size=MIB (or Q7ROOT_MAX_OBJECT_SIZE=MIB)";
    return l;
  }();
  return limits;
}

bool take_limit_options(std::vector<std::string>& args, std::ostream& err) {
  const char* env = std::getenv("Q7ROOT_MAX_OBJECT_SIZE");
  if (env != nullptr && !set_cap(env, "Q7ROOT_MAX_OBJECT_SIZE", err)) {
    return false;
  }
  const std::string option = "--max-object-size=";
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      // The "--" itself is kept too, and later arguments that look like the option pass through
      // untouched.
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (args[i].rfind(option, 0) == 0) {
      if (!set_cap(args[i].substr(option.size()), "--max-object-size", err)) {
        return false;
      }
      continue;
    }
    rest.push_back(args[i]);
  }
  args = std::move(rest);
  return true;
}

int report_skipped(const rootio::reader& file, std::ostream& err) {
  for (const std::string& part : file.skipped()) {
    err << "q7root: " << part << " (skipped)\n";
  }
  return file.skipped().empty() ? 0 : status_skipped;
}

std::string shown_name(const std::string& s) { return rootio::shown(s, std::string::npos); }

} // namespace q7root
