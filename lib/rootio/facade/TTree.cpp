// TTree: the facade over the tree writer, with the tree's baskets sent to its file.
#include "TTree.h"

#include "TDirectory.h"
#include "basket_sink.h"
#include "file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Branches are set up first, then entries are filled, and the tree is written last. Branch and
// BranchElement check a request, add the branch to _tree and push one entry to _columns, so that
// the same index finds both when Fill runs. Ntuple columns come from AddColumns, have no entry in
// _columns and are filled by FillColumns from one block of values. Fill, FillColumns,
// FlushBaskets, Write and keyed call Attach first, so baskets go to the file of the tree's present
// directory.
constexpr std::size_t max_names = 32000;     ///< a basket's key header stays below 0x7FFF bytes
constexpr std::int64_t max_values = 1 << 24; ///< values of one fixed array leaf

/// One leaf of a leaf list taken apart: "px[n]/F" is px, F, count n; "m[2][3]/D" is m, D, 6.
struct parsed_leaf {
  std::string name;
  std::string title; ///< the leaf as written, without its type: "px[n]"
  char code = 'F';
  std::int64_t len = 1;
  std::string count; ///< the count leaf of a counted array
};

// "" when the item parses, else why not.
std::string parse_leaf(const std::string& item, parsed_leaf& out) {
  // Without a slash, rfind gives npos, the whole item is the leaf and its type is F. "x/" has an
  // empty type and is refused.
  const std::size_t slash = item.rfind('/');
  const std::string leaf = item.substr(0, slash);
  const std::string type = slash == std::string::npos ? "F" : item.substr(slash + 1);
  if (type.size() != 1) {
    return "leaf '" + item + "' has type '" + type + "', which is not one letter";
  }
  out.code = type[0];
  out.title = leaf;
  const std::size_t bracket = leaf.find('[');
  out.name = leaf.substr(0, bracket);
  if (out.name.empty()) {
    return "leaf '" + item + "' has no name";
  }
  if (out.name.find_first_of("]/ ") != std::string::npos) {
    return "leaf name '" + out.name + "' holds a character a leaf name cannot";
  }
  // A leaf without brackets skips the loop. For "m[2][3]", the first pass reads 2 and moves to the
  // second bracket, and the next reads 3, making len 6.
  std::size_t at = bracket;
  while (at != std::string::npos && at < leaf.size()) {
    const std::size_t close = leaf.find(']', at);
    if (leaf[at] != '[' || close == std::string::npos || close == at + 1) {
      return "leaf '" + item + "' has a dimension that is not [N] or [count]";
    }
    const std::string dim = leaf.substr(at + 1, close - at - 1);
    if (dim.find_first_not_of("0123456789") == std::string::npos) {
      std::int64_t n = max_values + 1; // beyond the limit unless it reads as a smaller number
      // A dimension of ten or more digits is not read, so n stays above the limit and is refused.
      // With nine digits at most, and len no more than max_values, the product below fits in 64
      // bits.
      if (dim.size() <= 9) {
        std::from_chars(dim.data(), dim.data() + dim.size(), n);
      }
      if (n <= 0 || out.len * n > max_values) {
        return "leaf '" + item + "' has a dimension of " + dim + " (1 to " +
               std::to_string(max_values) + " values in all)";
      }
      out.len *= n;
    } else if (at == bracket && out.count.empty()) {
      // len covers the fixed dimensions alone: "a[n][3]" has count "n" and len 3.
      out.count = dim;
    } else {
      return "leaf '" + item + "' is counted by '" + dim +
             "' in a later dimension; only the first dimension may be a count";
    }
    at = close + 1;
  }
  return "";
}

} // namespace

TTree::TTree(const char* name, const char* title, Int_t)
    : _tree(name == nullptr ? "" : name, title == nullptr ? "" : title, false) {
  AppendToCurrentFile();
}

// The ntuple form: it differs from the constructor above in the true it passes to the writer.
TTree::TTree(const char* name, const char* title, ntuple_tag)
    : _tree(name == nullptr ? "" : name, title == nullptr ? "" : title, true) {
  AppendToCurrentFile();
}

TTree::~TTree() = default;

// Returns the reason a branch cannot be added, or "" when it can, and changes nothing itself. Both
// ways of adding a branch call it before touching the tree.
std::string TTree::CannotBranch(const std::string& name, bool address) const {
  if (_reading || std::strcmp(ClassName(), "TChain") == 0) {
    return "the tree is read from a file; branches are added to a new tree, made while a file "
           "opened with \"RECREATE\" is the current directory";
  }
  if (name.empty()) {
    return "the branch needs a name";
  }
  if (!address) {
    return "no address to read the value from";
  }
  // A branch added late would hold fewer entries than the others.
  if (_tree.entries() > 0) {
    return "the tree has entries already; add branches before the first Fill";
  }
  if (!FitsBasketKey(name)) {
    return "the branch's and the tree's names take more than " + std::to_string(max_names) +
           " characters together, more than a basket's key can hold";
  }
  for (std::size_t i = 0; i < _tree.branch_count(); ++i) {
    if (_tree.branch(i).name == name) {
      return "the tree has a branch of that name already";
    }
  }
  return "";
}

// The result is null in all cases, so callers can report and return in one statement.
TBranch* TTree::RefuseBranch(const std::string& name, const std::string& why) const {
  std::cerr << "Error in <TTree::Branch>: tree " << GetName() << ", branch '" << name
            << "': " << why << std::endl;
  return nullptr;
}

// Makes the missing TBranch objects up to the writer's count and returns the newest. It must
// follow an add, since back() needs at least one element.
TBranch* TTree::Added() {
  while (_branches.size() < _tree.branch_count()) {
    _branches.emplace_back(new TBranch(this, _branches.size()));
  }
  return _branches.back().get();
}

// The list is parsed and checked in full before the tree is changed, so a refused branch leaves no
// trace.
TBranch* TTree::Branch(const char* name, void* address, const char* leaflist, Int_t bufsize) {
  const std::string bname = name == nullptr ? "" : name;
  const std::string list = leaflist == nullptr ? "" : leaflist;
  const std::string cannot = CannotBranch(bname, address != nullptr);
  if (!cannot.empty()) {
    return RefuseBranch(bname, cannot);
  }
  const auto refuse = [&](const std::string& why) {
    return RefuseBranch(bname, why + " in leaf list '" + list + "'");
  };
  std::vector<parsed_leaf> parsed;
  // The bound includes list.size() so that an empty list or a trailing colon yields an empty item,
  // which parse_leaf refuses. For "x/F:y/I" the items start at 0 and 4, and start then becomes 8
  // and ends the loop.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    parsed_leaf leaf;
    const std::string why = parse_leaf(list.substr(start, colon - start), leaf);
    if (!why.empty()) {
      return refuse(why);
    }
    parsed.push_back(leaf);
    start = colon + 1;
  }
  std::vector<rootio::leaf_plan> leaves;
  for (const parsed_leaf& p : parsed) {
    const rootio::leaf_kind* kind = rootio::leaf_kind_of(p.code);
    if (kind == nullptr) {
      const bool roots = std::string("Ggdf").find(p.code) != std::string::npos;
      return refuse("leaf '" + p.name + "' has type '" + std::string(1, p.code) + "', " +
                    (roots ? "which ROOT has (Long_t, ULong_t, Double32_t, Float16_t) and this "
                             "writer does not; "
                           : "which is not a type of ROOT's; ") +
                    "use B, b, S, s, I, i, L, l, F, D, O or C");
    }
    for (const rootio::leaf_plan& other : leaves) {
      if (other.name == p.name) {
        return refuse("leaf '" + p.name + "' is named twice");
      }
    }
    rootio::leaf_plan plan;
    plan.kind = kind;
    plan.name = p.name;
    plan.title = p.title;
    plan.len = static_cast<std::int32_t>(p.len);
    // The title keeps the brackets and the name does not, so a difference between them means
    // dimensions.
    if (p.code == 'C' && p.title != p.name) {
      return refuse("leaf '" + p.name + "' is a C string (C) with dimensions; a C string has none");
    }
    if (!p.count.empty()) {
      // The search covers leaves already in the tree, not those of this list: "n/I:px[n]/F" does
      // not supply its own count.
      plan.count = _tree.find_leaf(p.count);
      if (plan.count < 0) {
        return refuse("the count '" + p.count + "' of leaf '" + p.name +
                      "' is no leaf of the tree; make its branch first (\"" + p.count + "/I\")");
      }
      const rootio::tleaf_model& count = _tree.leaf(plan.count);
      if (!rootio::is_integer_code(count.kind->code) || count.len != 1 || count.has_count) {
        return refuse("the count '" + p.count + "' of leaf '" + p.name +
                      "' is not one integer (B, b, S, s, I, i, L or l)");
      }
    }
    leaves.push_back(plan);
  }
  // Leaves sharing a branch must each have a fixed size, so "x/F:v[3]/F" passes and a counted
  // array must stand alone.
  if (leaves.size() > 1) {
    for (const rootio::leaf_plan& l : leaves) {
      if (l.count >= 0 || l.kind->code == 'C') {
        return refuse("leaf '" + l.name +
                      "' varies in size (a counted array or a C string) beside other leaves; "
                      "give it a branch of its own");
      }
    }
  }
  const rootio::leaf_plan& first = leaves.front();
  // Branch "x" with "x/F" is plain. The same list under a branch named "pt" is not, because the
  // leaf's name differs; Fill later picks the writer's call by this flag.
  const bool plain = leaves.size() == 1 && first.len == 1 && first.count < 0 &&
                     first.kind->code != 'C' && first.name == bname;
  if (plain) {
    _tree.add_branch(bname, *first.kind, bufsize); // the branch "x/F" of ROOT's simplest call
  } else {
    _tree.add_leaf_branch(bname, list, leaves, bufsize);
  }
  // The address is stored, not the value: Fill reads through it each time, so the variable must
  // stay alive and in place as long as the tree is filled.
  _columns.push_back({address, plain, {}});
  return Added();
}

TBranch* TTree::BranchElement(const char* name, char code, Int_t bufsize, Int_t splitlevel,
                              filler fill) {
  const std::string bname = name == nullptr ? "" : name;
  const std::string cannot = CannotBranch(bname, static_cast<bool>(fill));
  if (!cannot.empty()) {
    return RefuseBranch(bname, cannot);
  }
  // Code 0 stands for a string branch. Any other code must be one that leaf_kind_of knows, as its
  // result is dereferenced unchecked.
  if (code == 0) {
    _tree.add_string_branch(bname, bufsize);
  } else {
    _tree.add_vector_branch(bname, *rootio::leaf_kind_of(code), bufsize, splitlevel);
  }
  // The address is null because Fill tests for the filler first and then never looks at the
  // address.
  _columns.push_back({nullptr, false, std::move(fill)});
  return Added();
}

// Also prints the error when it returns true, so callers just return -1.
bool TTree::ReadOnly() const {
  if (!_reading && std::strcmp(ClassName(), "TChain") != 0) {
    return false;
  }
  std::cerr << "Error in <" << ClassName() << "::Fill>: " << GetName()
            << " is read from a file and takes no entries; fill a new tree, made while a file "
               "opened with \"RECREATE\" is the current directory"
            << std::endl;
  return true;
}

Int_t TTree::Fill() {
  if (ReadOnly()) {
    return -1;
  }
  // Done before any value is stored, so a basket that fills up during this entry goes to the
  // present file.
  Attach();
  const std::int64_t before = _tree.bytes_filled();
  bool whole = true;
  for (std::size_t i = 0; i < _columns.size(); ++i) {
    const column& c = _columns[i];
    if (c.fill) {
      if (!c.fill(_tree, i)) {
        // The loop goes on after a failure and the entry is still ended, which keeps the branches
        // at equal length. The -1 returned then does not mean that the entry was dropped.
        whole = false;
        std::cerr << "Error in <TTree::Fill>: tree " << GetName() << ", branch '"
                  << _tree.branch(i).name << "', entry " << _tree.entries()
                  << ": the value takes more than a basket can hold (1 GiB); it is stored "
                     "empty"
                  << std::endl;
      }
    } else if (c.plain) {
      _tree.set(i, c.address);
    } else {
      _tree.fill_leaves(i, c.address);
    }
  }
  _tree.end_entry();
  return whole ? static_cast<Int_t>(_tree.bytes_filled() - before) : -1;
}

// Both names go into every basket's key header, whose length is a 16-bit number.
bool TTree::FitsBasketKey(const std::string& branch) const {
  return branch.size() + _tree.model().name.size() <= max_names;
}

void TTree::AddColumns(const char* varlist, const rootio::leaf_kind& kind, Int_t bufsize,
                       const char* who) {
  const std::string list = varlist == nullptr ? "" : varlist;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    const std::string var = list.substr(start, colon - start);
    // Columns are added as the list is read, so this search also finds repeats within the list:
    // "x:y:x" stops at the second x and keeps x and y.
    const bool taken = [&] {
      for (std::size_t i = 0; i < _tree.branch_count(); ++i) {
        if (_tree.branch(i).name == var) {
          return true;
        }
      }
      return false;
    }();
    if (var.empty() || taken || !FitsBasketKey(var)) {
      std::cerr << "Error in <" << who << "::" << who << ">: ntuple " << GetName() << ": column "
                << (var.empty() ? "names in '" + list + "' must not be empty"
                    : taken     ? "'" + var + "' is named twice in '" + list + "'"
                                : "name of " + std::to_string(var.size()) +
                                  " characters is too long for a basket's key")
                << "; the ntuple keeps the " << _tree.branch_count() << " columns before"
                << std::endl;
      // Stopping at the first bad name keeps the columns before it and drops the rest, good names
      // included. An empty list ends here too, with no columns added.
      break;
    }
    _tree.add_branch(var, kind, bufsize);
    start = colon + 1;
  }
}

TBranch* TTree::GetBranch(const char* name) {
  if (_reading) {
    return ReadingBranch(name == nullptr ? "" : name);
  }
  // a TNtuple's branches are the writer's alone until asked for
  while (_branches.size() < _tree.branch_count()) {
    _branches.emplace_back(new TBranch(this, _branches.size()));
  }
  for (std::size_t i = 0; i < _branches.size(); ++i) {
    if (name != nullptr && _tree.branch(i).name == name) {
      return _branches[i].get();
    }
  }
  return nullptr;
}

// Points the writer at the file of the tree's directory, and returns early if nothing has changed
// since the last call, which makes it cheap to call per entry.
void TTree::Attach() const {
  TDirectory* dir = directory();
  rootio::file* f = dir == nullptr ? nullptr : dir->FileWriter();
  // The directory counts as well as the file, since the sink is built with the directory's
  // SeekDir: a move to another directory of the same file needs a new sink.
  if (f == _attached && (f == nullptr || dir == _attached_dir)) {
    return;
  }
  _attached = f;
  _attached_dir = f == nullptr ? nullptr : dir;
  if (f == nullptr) {
    _tree.set_sink({}, 1);
  } else {
    _tree.set_sink(rootio::basket_sink_into(*f, dir->SeekDir()), f->compression());
  }
}

Int_t TTree::FlushBaskets() {
  Attach();
  if (_attached == nullptr) {
    return -1;
  }
  // The result is the growth of the compressed size, so 0 means there was nothing left to write
  // and -1 that the tree has no file.
  const std::int64_t before = _tree.model().zip_bytes;
  _tree.flush();
  return static_cast<Int_t>(_tree.model().zip_bytes - before);
}

Int_t TTree::Write(const char* name, Int_t option, Int_t) const {
  Attach();
  if (_attached == nullptr) {
    std::cerr << "Error in <TTree::Write>: tree " << GetName()
              << " is in no file opened for writing: it has not been written; make it while a "
                 "file opened with \"RECREATE\" or \"NEW\" is the current directory, or move it "
                 "there with SetDirectory"
              << std::endl;
    return 0;
  }
  rootio::keyed_object obj = keyed(); // the last baskets go first
  if (name != nullptr && *name != '\0') {
    // Changes the name of the stored object alone; the tree keeps its own.
    obj.name = name;
  }
  // Either option bit asks for replacement. The byte count is returned only if the file is then
  // completed; otherwise the result is 0.
  const Int_t nbytes = _attached_dir->WriteKeyed(obj, (option & (kOverwrite | kWriteDelete)) != 0);
  return _attached_dir->CompleteFile() ? nbytes : 0;
}

rootio::keyed_object TTree::keyed() const {
  Attach();
  // The flush must come before the object is made, so that the model already describes the last
  // baskets.
  _tree.flush();
  return rootio::ttree_object(_tree.model());
}

// Reads count values spaced width bytes apart: 3 values of width 4 are taken from offsets 0, 4 and
// 8, and 12 is returned. Value i goes to branch i, so count must match the columns and width the
// size of their type.
Int_t TTree::FillColumns(const void* values, std::size_t count, std::size_t width) {
  if (ReadOnly()) {
    return -1;
  }
  Attach();
  const char* bytes = static_cast<const char*>(values);
  for (std::size_t i = 0; i < count; ++i) {
    _tree.set(i, bytes + i * width);
  }
  _tree.end_entry();
  return static_cast<Int_t>(count * width);
}
