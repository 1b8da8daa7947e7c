// Arbitrary bytes as a ROOT file, through q7root's commands in-process: ls, ls -l, check, print,
// print --json, diff against itself, each tree (up to four) printed as Scan, as CSV and as JSON,
// and add of the file into a new one. Invariants: every status is 0, 1 or 2; every line on
// standard error starts with "q7root: "; every JSON document parses; what add writes reads back
// and checks consistent.
#include "TFile.h"
#include "TTree.h"
#include "commands.h"
#include "fuzz_support.h"
#include "reader.h"
#include "reading.h"
#include "ttree_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using q7fuzz::check;

// A JSON value at s[at], skipped; false when it is not one.
bool json_value(const std::string& s, std::size_t& at, int depth);

void spaces(const std::string& s, std::size_t& at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\t' || s[at] == '\r')) {
    ++at;
  }
}

bool json_string(const std::string& s, std::size_t& at) {
  if (at >= s.size() || s[at] != '"') {
    return false;
  }
  for (++at; at < s.size(); ++at) {
    const auto c = static_cast<unsigned char>(s[at]);
    if (c == '"') {
      ++at;
      return true;
    }
    if (c < 0x20) {
      return false;
    }
    if (c == '\\') {
      ++at;
      if (at >= s.size()) {
        return false;
      }
      if (s[at] == 'u') {
        for (int i = 0; i < 4; ++i) {
          if (++at >= s.size() || std::isxdigit(static_cast<unsigned char>(s[at])) == 0) {
            return false;
          }
        }
      } else if (std::string("\"\\/bfnrt").find(s[at]) == std::string::npos) {
        return false;
      }
    }
  }
  return false;
}

bool json_number(const std::string& s, std::size_t& at) {
  const std::size_t start = at;
  if (at < s.size() && s[at] == '-') {
    ++at;
  }
  const std::size_t digits = at;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) != 0) {
    ++at;
  }
  if (at == digits) {
    return false;
  }
  if (at < s.size() && s[at] == '.') {
    ++at;
    const std::size_t frac = at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) != 0) {
      ++at;
    }
    if (at == frac) {
      return false;
    }
  }
  if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    ++at;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
      ++at;
    }
    const std::size_t exp = at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) != 0) {
      ++at;
    }
    if (at == exp) {
      return false;
    }
  }
  return at > start;
}

bool json_value(const std::string& s, std::size_t& at, int depth) {
  if (depth > 64) {
    return false;
  }
  spaces(s, at);
  if (at >= s.size()) {
    return false;
  }
  const char c = s[at];
  if (c == '{' || c == '[') {
    const char close = c == '{' ? '}' : ']';
    ++at;
    spaces(s, at);
    if (at < s.size() && s[at] == close) {
      ++at;
      return true;
    }
    while (true) {
      if (c == '{') {
        spaces(s, at);
        if (!json_string(s, at)) {
          return false;
        }
        spaces(s, at);
        if (at >= s.size() || s[at] != ':') {
          return false;
        }
        ++at;
      }
      if (!json_value(s, at, depth + 1)) {
        return false;
      }
      spaces(s, at);
      if (at < s.size() && s[at] == ',') {
        ++at;
        continue;
      }
      if (at < s.size() && s[at] == close) {
        ++at;
        return true;
      }
      return false;
    }
  }
  if (c == '"') {
    return json_string(s, at);
  }
  for (const char* word : {"true", "false", "null"}) {
    if (s.compare(at, std::string(word).size(), word) == 0) {
      at += std::string(word).size();
      return true;
    }
  }
  return json_number(s, at);
}

void check_json(const std::string& doc, const std::string& what) {
  std::size_t at = 0;
  check(json_value(doc, at, 0), what + ": not JSON: " + doc.substr(0, 200));
  spaces(doc, at);
  check(at == doc.size(), what + ": more after the JSON document");
}

// One command; its status and messages checked. Returns the status and what it wrote.
int command(const std::vector<std::string>& args, std::string& out) {
  std::ostringstream o;
  std::ostringstream e;
  const int status = q7root::run(args, o, e, true);
  std::string what;
  for (const std::string& a : args) {
    what += a + " ";
  }
  check(status >= 0 && status <= 2, what + ": status " + std::to_string(status));
  std::istringstream lines(e.str());
  std::string line;
  while (std::getline(lines, line)) {
    check(line.rfind("q7root: ", 0) == 0, what + ": a message without \"q7root: \": " + line);
  }
  out = o.str();
  return status;
}

// A tree read with ROOT's calls as a careful user would: every column it reads bound to a
// buffer of exactly the size its leaves promise (a counted array's count maximum, a char*
// leaf's length), the first entries read, so that the sanitizers see any write past them.
void read_with_addresses(const std::string& file, const std::string& tree) {
  TFile f(file.c_str());
  TTree* t = f.Get<TTree>(tree.c_str());
  if (t == nullptr || t->Reading() == nullptr) {
    return;
  }
  rootio::tree_entries& entries = t->Reading()->entries();
  std::vector<std::vector<std::uint8_t>> buffers;
  buffers.reserve(entries.columns().size());
  for (const rootio::tree_column& c : entries.columns()) {
    if (!c.unread.empty() || c.shape == rootio::column_shape::vector ||
        c.shape == rootio::column_shape::texts ||
        (c.shape == rootio::column_shape::text && c.type_name != "char*")) {
      continue;
    }
    const std::size_t each = c.type == rootio::value_type::d32   ? 8
                             : c.type == rootio::value_type::f16 ? 4
                                                                 : entries.value_size(c);
    const std::size_t n =
        c.shape == rootio::column_shape::text ? static_cast<std::size_t>(c.most)
        : c.shape == rootio::column_shape::counted
            ? static_cast<std::size_t>(std::max<std::int64_t>(c.most, 0)) * c.per_element() * each
            : c.per_element() * each;
    if (n > (std::size_t{1} << 20)) {
      continue;
    }
    buffers.emplace_back(n);
    // an exact heap block: one byte past it is a fault the sanitizer names
    t->SetBranchAddress(c.name.c_str(), static_cast<void*>(buffers.back().data()));
  }
  for (Long64_t i = 0; i < std::min<Long64_t>(t->GetEntries(), 50); ++i) {
    if (t->GetEntry(i) < 0) {
      break;
    }
  }
}

// The tree keys of a directory and its subdirectories, by path.
void trees_of(const rootio::directory_listing& d, std::vector<std::string>& out) {
  for (const auto& k : d.keys) {
    if (rootio::is_tree_layout_class(k.class_name) && out.size() < 4) {
      out.push_back((d.path.empty() ? "" : d.path + "/") + k.name + ";" + std::to_string(k.cycle));
    }
  }
  for (const auto& sub : d.subdirs) {
    trees_of(sub, out);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool limited = [] {
    q7root::read_limits().max_object = std::size_t{16} << 20;
    q7root::read_limits().max_keys_record = std::size_t{1} << 20;
    return true;
  }();
  (void)limited;
  const std::string& dir = q7fuzz::scratch_dir();
  const std::string file = dir + "/fuzz.root";
  const std::string sum = dir + "/sum.root";
  q7fuzz::write_file(file, std::string(reinterpret_cast<const char*>(data), size));
  std::string out;
  command({"ls", file}, out);
  command({"ls", "-l", file}, out);
  command({"check", file}, out);
  command({"print", file}, out);
  if (command({"print", "--json", file}, out) == 0) {
    check_json(out, "print --json");
  }
  command({"diff", file, file}, out);
  std::vector<std::string> trees;
  {
    const rootio::reader r(file, q7root::read_limits());
    if (r.ok()) {
      trees_of(r.top(), trees);
    }
  }
  for (const std::string& t : trees) {
    read_with_addresses(file, t);
    command({"print", file, t}, out);
    command({"print", file, t, "--csv"}, out);
    if (command({"print", file, t, "--json"}, out) == 0) {
      check_json(out, "print TREE --json");
    }
  }
  if (command({"add", "-f", sum, file}, out) == 0) {
    check(command({"check", sum}, out) == 0, "what add wrote does not check: " + out);
    command({"ls", "-l", sum}, out);
  }
  std::remove(sum.c_str());
  return 0;
}
