// q7root's views of a tree: the branches under ls and the entries for print.
#include "tree_print.h"

#include "format.h"
#include "json.h"
#include "reading.h"
#include "ttree_reader.h"
#include "ttree_reader_columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace q7root {

namespace {

// Reads the entries of a tree and writes them as an aligned table, CSV or JSON, or lists the
// branches. print_tree_command finds the tree, turns branch names into column indexes and the
// asked range into bounds within the tree, then hands both to print_json or print_table.
// print_json goes column by column, while print_table goes entry by entry, since a row needs a
// value from each column. Both have tree.read fill a tree_cell and go by the column's shape to
// know which of its members holds the value. A failed read ends either one with status_trouble,
// after part of the output may have been written.
constexpr std::size_t cell_width = 9; ///< TTree::Scan's columns

using rootio::column_shape;
using rootio::tree_cell;
using rootio::tree_column;
using rootio::tree_number;

// A number as short as it reads back: integers exactly; a float the shortest decimal that reads
// back to the float (json: to the double it widens to, which is what a script compares), a
// double the shortest that reads back to it; "nan", "inf", "-inf".
std::string number_text(const tree_number& n, bool widen_floats) {
  char buf[64];
  std::to_chars_result r{};
  // kind tells which member holds the value: i, u, or d for both float and double.
  switch (n.kind) {
  case tree_number::signed_int:
    r = std::to_chars(buf, buf + sizeof buf, n.i);
    break;
  case tree_number::unsigned_int:
    r = std::to_chars(buf, buf + sizeof buf, n.u);
    break;
  default:
    if (std::isnan(n.d)) {
      return "nan";
    }
    if (std::isinf(n.d)) {
      return n.d < 0 ? "-inf" : "inf";
    }
    // So 3.0 prints as "3" and 250000.0 as "250000". From 1e15 on, the shortest form is used
    // instead, which may have an exponent.
    if (std::fabs(n.d) < 1e15 && n.d == std::trunc(n.d)) {
      // whole numbers without an exponent, as TTree::Scan shows them
      r = std::to_chars(buf, buf + sizeof buf, n.d, std::chars_format::fixed, 0);
      return std::string(buf, r.ptr);
    }
    // The cast back to float decides the digits: a float of 0.1 prints as "0.1", but widened for
    // JSON as "0.10000000149011612".
    r = n.kind == tree_number::real32 && !widen_floats
            ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(n.d))
            : std::to_chars(buf, buf + sizeof buf, n.d);
  }
  return std::string(buf, r.ptr);
}

// A value in a column of the Scan table: fewer digits until it fits.
std::string fitted(const tree_number& n, std::size_t width) {
  std::string s = number_text(n, false);
  // Integers are returned whole even when wider than the column, as dropping digits would make
  // another number of them.
  if (n.kind == tree_number::signed_int || n.kind == tree_number::unsigned_int) {
    return s;
  }
  // Starts from the digits that identify any float (9) or double (17) and drops one at a time,
  // stopping at 2. At width 9, 3.141592653589793 becomes "3.1415927" with 8 digits, and
  // 123456789012 becomes "1.235e+11" with 4.
  for (int digits = n.kind == tree_number::real32 ? 9 : 17; s.size() > width && digits > 1;
       --digits) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, n.d, std::chars_format::general, digits);
    s.assign(buf, r.ptr);
  }
  return s;
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string csv_field(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) {
    return s;
  }
  std::string q = "\"";
  for (const char c : s) {
    // A quote inside the field is doubled, as CSV readers expect: a"b becomes "a""b".
    q += c == '"' ? "\"\"" : std::string(1, c);
  }
  return q + "\"";
}

// Wide enough for the longest value of the type, as fitted() does not shorten integers:
// -2147483648 takes 11 characters and -9223372036854775808 takes 20. print_table widens the column
// further for a longer name.
std::size_t column_width(const tree_column& c) {
  using rootio::value_type;
  if (c.shape == column_shape::text) {
    return cell_width;
  }
  switch (c.type) {
  case value_type::i32:
  case value_type::u32:
    return 11;
  case value_type::i64:
  case value_type::u64:
    return 20;
  default:
    return cell_width;
  }
}

// The selected columns that can be read, by name; unknown names are said on err.
bool select_columns(const rootio::tree_entries& tree, const tree_selection& sel,
                    std::vector<std::size_t>& out, std::ostream& err, const std::string& label) {
  const auto& columns = tree.columns();
  // No names means the whole tree. Columns the reader cannot read are chosen too; telling them
  // apart is left to print_json and print_tree_command.
  if (sel.branches.empty()) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      out.push_back(i);
    }
    return true;
  }
  // The order asked for is the order shown, and a name given twice is shown twice. The first
  // unknown name ends the selection.
  for (const std::string& name : sel.branches) {
    const int i = tree.find(name);
    if (i < 0) {
      std::string names;
      // At most 20 names are listed, so that a tree with hundreds of branches does not flood the
      // terminal.
      for (std::size_t k = 0; k < columns.size() && k < 20; ++k) {
        names += (names.empty() ? "" : ", ") + columns[k].name;
      }
      if (columns.size() > 20) {
        names += ", ... (" + std::to_string(columns.size()) + " in all; q7root ls lists them)";
      }
      err << "q7root: " << label << " has no branch " << shown_name(name) << " (it has "
          << shown_name(names) << ")\n";
      return false;
    }
    out.push_back(static_cast<std::size_t>(i));
  }
  return true;
}

// One entry's value of a column as JSON: a number, a string, or a list (of lists for each
// further dimension).
void json_numbers(std::string& s, const std::vector<tree_number>& v, std::size_t from,
                  std::size_t n) {
  s += '[';
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) {
      s += ',';
    }
    const std::string t = number_text(v[from + i], true);
    // JSON has no number for nan or the infinities, so these three texts are written as strings.
    // The first letter, or the one after a minus sign, is enough to tell them from digits.
    s += t[0] == 'n' || t[0] == 'i' || (t[0] == '-' && t[1] == 'i') ? '"' + t + '"' : t;
  }
  s += ']';
}

// Nested lists of the dimensions dims[d...] over the values from `from`.
void json_dims(std::string& s, const std::vector<tree_number>& v, std::size_t from,
               const std::vector<std::int32_t>& dims, std::size_t d) {
  // The innermost dimension is a plain list of numbers. With no dimensions at all, the list holds
  // one value.
  if (d + 1 >= dims.size()) {
    json_numbers(s, v, from, d < dims.size() ? static_cast<std::size_t>(dims[d]) : 1);
    return;
  }
  // How many values one step of this dimension spans. For dims {2, 3} it is 3, so six values
  // become two lists, read from offsets 0 and 3: [[1,2,3],[4,5,6]].
  std::size_t inner = 1;
  for (std::size_t k = d + 1; k < dims.size(); ++k) {
    inner *= static_cast<std::size_t>(dims[k]);
  }
  s += '[';
  for (std::int32_t i = 0; i < dims[d]; ++i) {
    if (i > 0) {
      s += ',';
    }
    json_dims(s, v, from + static_cast<std::size_t>(i) * inner, dims, d + 1);
  }
  s += ']';
}

// Appends to s rather than writing out, so that print_json decides when the text goes to the
// stream.
void json_cell(std::string& s, const tree_column& c, const tree_cell& cell) {
  switch (c.shape) {
  case column_shape::text:
    s += json_string(cell.text);
    return;
  case column_shape::texts:
    s += '[';
    for (std::size_t i = 0; i < cell.texts.size(); ++i) {
      s += (i > 0 ? "," : "") + json_string(cell.texts[i]);
    }
    s += ']';
    return;
  case column_shape::scalar: {
    const std::string t = number_text(cell.numbers[0], true);
    s += t[0] == 'n' || t[0] == 'i' || (t[0] == '-' && t[1] == 'i') ? '"' + t + '"' : t;
    return;
  }
  case column_shape::vector:
    json_numbers(s, cell.numbers, 0, cell.numbers.size());
    return;
  case column_shape::fixed:
    json_dims(s, cell.numbers, 0, c.dims, 0);
    return;
  case column_shape::counted: {
    // Without fixed dimensions the count alone gives the length, and the values form one flat
    // list.
    if (c.dims.empty()) {
      json_numbers(s, cell.numbers, 0, cell.numbers.size());
      return;
    }
    // dims holds the dimensions after the counted one. For an array [n][3] with n = 2, six values
    // are cut into two groups of 3, each written by json_dims.
    const std::size_t each = c.per_element();
    s += '[';
    for (std::size_t i = 0; i * each < cell.numbers.size(); ++i) {
      if (i > 0) {
        s += ',';
      }
      json_dims(s, cell.numbers, i * each, c.dims, 0);
    }
    s += ']';
    return;
  }
  }
}

// Writes one column in full before starting the next, so the entry loop is the inner one.
int print_json(rootio::tree_entries& tree, const std::string& path, const std::string& name,
               const std::vector<std::size_t>& chosen, std::int64_t first, std::int64_t last,
               std::ostream& out, std::ostream& err) {
  const auto& columns = tree.columns();
  // "entries" is the size of the whole tree, not of the range asked for, so the lists below may be
  // shorter.
  std::string s = "{\"file\": " + json_string(path) + ", \"tree\": " + json_string(name) +
                  ", \"entries\": " + std::to_string(tree.entries()) + ", \"branches\": [";
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const tree_column& c = columns[chosen[k]];
    s += (k > 0 ? ", " : "") + std::string("{\"name\": ") + json_string(c.name) +
         ", \"type\": " + json_string(c.type_name);
    // A branch that cannot be read is listed here with its reason and has no list under "columns".
    if (!c.unread.empty()) {
      s += ", \"unread\": " + json_string(c.unread);
    }
    s += "}";
  }
  s += "], \"columns\": {";
  out << s;
  bool any = false;
  tree_cell cell;
  for (const std::size_t i : chosen) {
    const tree_column& c = columns[i];
    if (!c.unread.empty()) {
      continue;
    }
    // The comma depends on whether a column was written before, not on the index, because unread
    // columns are skipped.
    s = (any ? ", " : "") + json_string(c.name) + ": [";
    any = true;
    for (std::int64_t e = first; e < last; ++e) {
      if (!tree.read(i, e, cell)) {
        // What was built so far goes out first and is flushed, so it comes before the message. The
        // JSON stays unclosed, so a script that parses it fails instead of taking part of the data
        // for the whole.
        out << s << "\n";
        out.flush();
        err << "q7root: " << tree.error() << "\n";
        return status_trouble;
      }
      if (e > first) {
        s += ", ";
      }
      json_cell(s, c, cell);
      // Passed on in pieces of about 64 KiB, so a long column is not held in memory as text.
      if (s.size() > (1U << 16)) {
        out << s;
        s.clear();
      }
    }
    out << s << "]";
    // Done once the column's last entry has been read, as the loop does not come back to it.
    tree.release(i);
  }
  out << "}}\n";
  return status_ok;
}

// The rows of TTree::Scan: one per entry, or with arrays one per instance (Row and Instance),
// each array's value of that instance, the scalars repeated, shorter arrays left empty.
int print_table(rootio::tree_entries& tree, const std::vector<std::size_t>& chosen,
                std::int64_t first, std::int64_t last, bool csv, std::ostream& out,
                std::ostream& err) {
  const auto& columns = tree.columns();
  bool arrays = false;
  std::vector<std::size_t> widths;
  for (const std::size_t i : chosen) {
    const tree_column& c = columns[i];
    // One array among the chosen columns is enough to add the Instance column to the whole table,
    // entries with a single row included.
    arrays = arrays || (c.shape != column_shape::scalar && c.shape != column_shape::text);
    widths.push_back(std::max(column_width(c), display_width(c.name)));
  }
  std::string rule(13 + (arrays ? 11 : 0), '*');
  // Three more than the cell: the space before it and the " *" after it, as in the rows below.
  for (const std::size_t w : widths) {
    rule += std::string(w + 3, '*');
  }
  if (csv) {
    out << "Row" << (arrays ? ",Instance" : "");
    for (const std::size_t i : chosen) {
      out << ',' << csv_field(columns[i].name);
    }
    out << "\n";
  } else {
    out << rule << "\n*    Row   *" << (arrays ? " Instance *" : "");
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      out << ' ' << pad_left(columns[chosen[k]].name, widths[k]) << " *";
    }
    out << "\n" << rule << "\n";
  }
  std::vector<tree_cell> cells(chosen.size());
  std::string line;
  for (std::int64_t e = first; e < last; ++e) {
    // Starting from 1 gives an entry whose arrays are all empty a row of its own, so its scalars
    // still show.
    std::size_t instances = 1;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      // The entry's columns are read before any of its rows is written, because the longest array
      // sets the number of rows.
      if (!tree.read(chosen[k], e, cells[k])) {
        out.flush();
        err << "q7root: " << tree.error() << "\n";
        return status_trouble;
      }
      const tree_column& c = columns[chosen[k]];
      if (c.shape != column_shape::scalar && c.shape != column_shape::text) {
        // A cell's values are in numbers or in texts depending on the shape, so the larger size is
        // the length. An array of 2 x 3 counts flat, as 6 instances.
        instances = std::max(instances, std::max(cells[k].numbers.size(), cells[k].texts.size()));
      }
    }
    if (arrays && instances == 0) {
      instances = 1;
    }
    for (std::size_t n = 0; n < instances; ++n) {
      // The entry's index in the tree, not in the output: the range 10:12 gives rows 10 and 11.
      const std::string row = std::to_string(e);
      if (csv) {
        line = row + (arrays ? "," + std::to_string(n) : "");
      } else {
        line = "* " + pad_left(row, 8) + " *" +
               (arrays ? " " + pad_left(std::to_string(n), 8) + " *" : "");
      }
      for (std::size_t k = 0; k < chosen.size(); ++k) {
        const tree_column& c = columns[chosen[k]];
        const tree_cell& cell = cells[k];
        std::string v;
        if (c.shape == column_shape::text) {
          // CSV keeps the text's own bytes and quotes them if needed; the table escapes what does
          // not print, so that a line break in a value cannot split a row.
          v = csv ? csv_field(cell.text) : shown_name(cell.text);
        } else if (c.shape == column_shape::texts) {
          v = n >= cell.texts.size() ? ""
              : csv                  ? csv_field(cell.texts[n])
                                     : shown_name(cell.texts[n]);
        } else if (c.shape == column_shape::scalar) {
          // CSV gets the full short form of the number, while the table may drop digits to keep
          // its columns aligned.
          v = csv ? number_text(cell.numbers[0], false) : fitted(cell.numbers[0], widths[k]);
        } else if (n < cell.numbers.size()) {
          v = csv ? number_text(cell.numbers[n], false) : fitted(cell.numbers[n], widths[k]);
        }
        line += csv ? ',' + v : ' ' + pad_left(v, widths[k]) + " *";
      }
      line += '\n';
      out << line;
    }
  }
  if (!csv) {
    // Counts entries, not printed rows, of which arrays can make several per entry.
    const std::int64_t n = last - first;
    out << rule << "\n==> " << n << (n == 1 ? " selected entry" : " selected entries") << "\n";
  }
  return status_ok;
}

} // namespace

// "10:20" means entries 10 to 19, ":5" the first five, "7:" from 7 to the end and ":" the whole
// tree. out is changed only when both sides are good.
bool parse_entry_range(const std::string& text, tree_selection& out) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    return false;
  }
  const auto parse = [](const std::string& s, std::int64_t& v) {
    // An empty side leaves v at the default set by the caller below.
    if (s.empty()) {
      return true;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "1:2:3" is refused for its "2:3", as are "5x", a negative
    // number and one too large for 64 bits.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0;
  };
  std::int64_t first = 0;
  // -1 stands for the end of the tree, whose length is not known here; print_tree_command replaces
  // it.
  std::int64_t last = -1;
  if (!parse(text.substr(0, colon), first) || !parse(text.substr(colon + 1), last)) {
    return false;
  }
  out.first = first;
  out.last = last;
  return true;
}

std::vector<std::string> split_branches(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  // at may equal the size after a trailing comma; substr then gives an empty part, which is
  // skipped. "a,,b," gives a and b.
  while (at <= text.size()) {
    const std::size_t comma = text.find(',', at);
    const std::string part =
        text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (!part.empty()) {
      out.push_back(part);
    }
    if (comma == std::string::npos) {
      break;
    }
    at = comma + 1;
  }
  return out;
}

// Opens the file only when there are names to look up. A file that does not open counts as 0
// without a message, and a name given twice counts twice.
std::size_t count_trees(const std::string& path, const std::vector<std::string>& names) {
  if (names.empty()) {
    return 0;
  }
  const rootio::reader file(path);
  std::size_t n = 0;
  for (const std::string& name : names) {
    const rootio::key_info* k = file.ok() ? file.find(name) : nullptr;
    if (k != nullptr && rootio::is_tree_layout_class(k->class_name)) {
      ++n;
    }
  }
  return n;
}

bool list_tree(const rootio::reader& file, const rootio::key_info& k, std::ostream& out,
               std::ostream& err) {
  const rootio::tree_entries tree(file, k);
  if (!tree.ok()) {
    err << "q7root: " << tree.error() << "\n";
    return false;
  }
  const auto& columns = tree.columns();
  const std::int64_t n = tree.entries();
  out << "  " << n << (n == 1 ? " entry, " : " entries, ") << columns.size()
      << (columns.size() == 1 ? " branch" : " branches") << "\n";
  std::size_t width = 0;
  std::size_t type_width = 0;
  for (const auto& c : columns) {
    // Measured on the escaped names, the ones printed below, as escaping makes a name longer.
    width = std::max(width, display_width(shown_name(c.name)));
    type_width = std::max(type_width, display_width(shown_name(c.type_name)));
  }
  for (const auto& c : columns) {
    std::string line = "    " + pad(shown_name(c.name), width + 2) +
                       (c.unread.empty() ? shown_name(c.type_name)
                                         : pad(shown_name(c.type_name), type_width + 2) +
                                               "not read: " + shown_name(c.unread));
    out << line << "\n";
  }
  return true;
}

int print_tree_command(const std::string& path, const std::string& name, table_form form,
                       const tree_selection& selection, std::ostream& out, std::ostream& err) {
  const auto file = open_file(path, err);
  if (!file) {
    return status_trouble;
  }
  const rootio::key_info* k = file->find(name);
  if (k == nullptr || !rootio::is_tree_layout_class(k->class_name)) {
    err << "q7root: " << shown_name(file->path()) << ": no tree " << shown_name(name) << "\n";
    return status_trouble;
  }
  // Refused before the tree is loaded, so the hint comes at once however large the tree is.
  if (form == table_form::text) {
    err << "q7root: " << shown_name(file->path()) << ": " << shown_name(name)
        << " is a tree, which print --bins does not show (it is for histograms); use q7root "
           "print FILE "
        << shown_name(name) << " for its entries, with --csv or --json\n";
    return status_trouble;
  }
  rootio::tree_entries tree(*file, *k);
  if (!tree.ok()) {
    err << "q7root: " << tree.error() << "\n";
    return status_trouble;
  }
  const std::string label = shown_name(file->path()) + ": tree " + shown_name(name);
  std::vector<std::size_t> chosen;
  if (!select_columns(tree, selection, chosen, err, label)) {
    return status_trouble;
  }
  const std::int64_t n = tree.entries();
  // Both ends are held within the tree. With 100 entries, 90:200 becomes 90 to 100, while 150:200
  // becomes 100 to 100 and selects nothing; a range given backwards is empty too.
  const std::int64_t last = selection.last < 0 ? n : std::min(selection.last, n);
  const std::int64_t first = std::min(selection.first, last);
  // the tree's path without its cycle
  std::string tree_path = name;
  // Cut only after the lookup above, which needs the cycle to find the version asked for.
  const std::size_t semi = tree_path.rfind(';');
  if (semi != std::string::npos) {
    tree_path.resize(semi);
  }
  // JSON takes the full choice, unread branches included, as it states their reasons itself.
  if (form == table_form::json) {
    return print_json(tree, path, tree_path, chosen, first, last, out, err);
  }
  std::vector<std::size_t> shown;
  std::vector<std::size_t> unread;
  for (const std::size_t i : chosen) {
    (tree.columns()[i].unread.empty() ? shown : unread).push_back(i);
  }
  // the branches not read: one line, however many (ls lists each with why)
  if (unread.size() == 1) {
    const tree_column& c = tree.columns()[unread[0]];
    err << "q7root: " << label << ", branch " << shown_name(c.name)
        << " is not shown: " << shown_name(c.unread) << "\n";
  } else if (unread.size() > 1) {
    const tree_column& c = tree.columns()[unread[0]];
    err << "q7root: " << label << ": " << unread.size() << " branches are not shown, "
        << shown_name(c.name) << " the first: " << shown_name(c.unread)
        << " (q7root ls lists them with why)\n";
  }
  return print_table(tree, shown, first, last, form == table_form::csv, out, err);
}

} // namespace q7root
