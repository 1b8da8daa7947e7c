// The forms of q7ana's standard output: the record's error lines and the dump table, line by
// line. Used by the fuzz targets (and their replays) to tell well-formed output from anything else.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace q7fuzz {

inline std::vector<std::string> split_lines(const std::string& text, bool* ends_with_newline) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      *ends_with_newline = false;
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  *ends_with_newline = true;
  return lines;
}

inline bool starts_with(const std::string& s, const char* prefix) {
  return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

/// A decimal integer as operator<< writes an int: optional '-', no leading zeros.
inline bool is_int_text(const std::string& s) {
  std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
  if (i >= s.size() || (s[i] == '0' && s.size() > i + 1) || (s[i] == '0' && i == 1)) {
    return false;
  }
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') {
      return false;
    }
  }
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  return v >= -2147483648LL && v <= 2147483647LL;
}

/// "<prefix><int><suffix>"
inline bool is_prefix_int_suffix(const std::string& line, const std::string& prefix,
                                 const std::string& suffix) {
  if (line.size() < prefix.size() + suffix.size() + 1 ||
      line.compare(0, prefix.size(), prefix) != 0 ||
      line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  return is_int_text(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
}

/// One of the error lines of the record (announce, fill, accessors, dump refusal).
inline bool is_record_error_line(const std::string& line) {
  static const char* const fixed[] = {
      "ERROR cevent::number_particles: event not (fully) initialized ",
      "ERROR cevent::momentum:  event not (fully) initialized ",
      "ERROR cevent::mass:  event not (fully) initialized ",
      "ERROR cevent::charge:  event not (fully) initialized ",
      "ERROR cevent::print:  event not (fully) initialized ",
  };
  for (const char* f : fixed) {
    if (line == f) {
      return true;
    }
  }
  return is_prefix_int_suffix(line, "ERROR cevent::setnce: ", "negative") ||
         is_prefix_int_suffix(line, "ERROR cevent::setnce: ", "too large") ||
         is_prefix_int_suffix(line, "ERROR cevent::setce: _ktotce = ", "") ||
         is_prefix_int_suffix(line, "ERROR cevent::setce: _ktotce > k = ", "") ||
         is_prefix_int_suffix(line, "ERROR cevent::setce: k = ", " negative");
}

/// Splits a dump row's six cells: each right-aligned in 9 columns, fixed with 3 decimals
/// (wider when the value needs it, then without padding), or inf/nan as printf writes them.
inline bool split_cells(const std::string& s, std::size_t pos, std::vector<std::string>& cells) {
  cells.clear();
  while (pos < s.size()) {
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] == ' ') {
      ++pos;
    }
    if (pos < s.size() && s[pos] == '-') {
      ++pos;
    }
    if (s.compare(pos, 3, "inf") == 0 || s.compare(pos, 3, "nan") == 0) {
      pos += 3;
    } else {
      const std::size_t digits = pos;
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        ++pos;
      }
      if (pos == digits || pos >= s.size() || s[pos] != '.') {
        return false;
      }
      ++pos;
      for (int i = 0; i < 3; ++i, ++pos) {
        if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') {
          return false;
        }
      }
    }
    const std::size_t width = pos - start;
    if (width < 9 || (width > 9 && s[start] == ' ')) {
      return false;
    }
    cells.push_back(s.substr(start, width));
  }
  return cells.size() == 6;
}

/// The dump heading, rows and TOTAL row.
constexpr const char* dump_title = "Dump von cevent + weitere Groessen: ";
constexpr const char* dump_heads = "particle  px/GeV   py/GeV   pz/GeV  mass/GeV ptot/GeV etot/GeV";

/// Checks lines[at..] for one dump block of a record of n particles; on success at is moved past
/// it and rows receives the cells of every particle row (rows[i-1] for particle i) and the TOTAL
/// row last.
/// A negative n takes the rows up to the first empty line.
inline bool parse_dump_block(const std::vector<std::string>& lines, std::size_t& at, int n,
                             std::vector<std::vector<std::string>>& rows, std::string& why) {
  if (n < 0) {
    std::size_t l = at + 5;
    while (l < lines.size() && !lines[l].empty()) {
      ++l;
    }
    n = static_cast<int>(l - (at + 5));
    if (n < 1) {
      why = "dump without rows near line " + std::to_string(at + 1);
      return false;
    }
  }
  const std::size_t need = 5 + static_cast<std::size_t>(n) + 3;
  if (at + need > lines.size()) {
    why = "dump block cut short";
    return false;
  }
  if (!lines[at].empty() || lines[at + 1] != dump_title || !lines[at + 2].empty() ||
      lines[at + 3] != dump_heads || !lines[at + 4].empty()) {
    why = "dump heading malformed near line " + std::to_string(at + 1);
    return false;
  }
  std::size_t l = at + 5;
  rows.clear();
  std::vector<std::string> cells;
  for (int i = 1; i <= n; ++i, ++l) {
    const std::string& row = lines[l];
    std::string index = std::to_string(i);
    index.insert(0, index.size() < 5 ? 5 - index.size() : 0, ' ');
    if (row.compare(0, index.size(), index) != 0 || row.compare(index.size(), 2, "  ") != 0 ||
        !split_cells(row, index.size() + 2, cells)) {
      why = "dump row malformed: '" + row + "'";
      return false;
    }
    rows.push_back(cells);
  }
  if (!lines[l].empty() || !starts_with(lines[l + 1], " TOTAL ") ||
      !split_cells(lines[l + 1], 7, cells) || !lines[l + 2].empty()) {
    why = "dump TOTAL malformed near line " + std::to_string(l + 1);
    return false;
  }
  rows.push_back(cells);
  at = l + 3;
  return true;
}

} // namespace q7fuzz
