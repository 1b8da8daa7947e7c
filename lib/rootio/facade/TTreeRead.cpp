// TTree's reading calls, over the tree's reading (tree_reading.h).
#include "TLeaf.h"
#include "TNtuple.h"
#include "TNtupleD.h"
#include "TTree.h"
#include "reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

using rootio::column_shape;
using rootio::tree_cell;
using rootio::tree_column;
using rootio::tree_number;

// A value as TTree::Scan shows it, in a column of width characters.
std::string scan_text(const tree_number& n, std::size_t width) {
  // The buffer is never checked for overflow because the real forms below stay far under 64
  // characters: fixed form is used only under 1e15, and general form with at most 17 digits.
  char buf[64];
  std::to_chars_result r{};
  switch (n.kind) {
  case tree_number::signed_int:
    r = std::to_chars(buf, buf + sizeof buf, n.i);
    return std::string(buf, r.ptr);
  case tree_number::unsigned_int:
    r = std::to_chars(buf, buf + sizeof buf, n.u);
    return std::string(buf, r.ptr);
  default:
    break;
  }
  // Handled before to_chars, which may add a sign or a suffix to a NaN; here each NaN shows as the
  // same three letters.
  if (std::isnan(n.d)) {
    return "nan";
  }
  if (std::isinf(n.d)) {
    return n.d < 0 ? "-inf" : "inf";
  }
  // Whole numbers are kept out of exponent form: the shortest form of 100000 would be "1e+05",
  // while fixed with no decimals gives "100000". They are not cut to width, so a large one widens
  // its row.
  if (std::fabs(n.d) < 1e15 && n.d == std::trunc(n.d)) {
    r = std::to_chars(buf, buf + sizeof buf, n.d, std::chars_format::fixed, 0);
    return std::string(buf, r.ptr);
  }
  // The cast back to float matters: 0.1F held as a double would print as 0.10000000149011612, but
  // as a float its shortest form is "0.1".
  r = n.kind == tree_number::real32 ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(n.d))
                                    : std::to_chars(buf, buf + sizeof buf, n.d);
  std::string s(buf, r.ptr);
  // Drops one significant digit at a time until the text fits. With width 9, 1.0/3 starts as
  // "0.3333333333333333" and stops at 7 digits with "0.3333333". Two digits is the fewest tried,
  // which for width 9 is enough even for "-1.2e-300".
  for (int digits = n.kind == tree_number::real32 ? 9 : 17; s.size() > width && digits > 1;
       --digits) {
    r = std::to_chars(buf, buf + sizeof buf, n.d, std::chars_format::general, digits);
    s.assign(buf, r.ptr);
  }
  return s;
}

// Pads on the left only; a text longer than width comes back uncut, so callers that need a limit
// shorten it first, as Scan does with column names.
std::string right(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

} // namespace

// The parameter is empty once moved from, so the writer's arguments come from _reading. This
// relies on _reading being declared before _tree in the class, since members are initialised in
// declaration order.
TTree::TTree(reading_tag, std::unique_ptr<rootio::tree_reading> reading)
    : _reading(std::move(reading)),
      _tree(_reading->entries().layout().name, _reading->entries().layout().title,
            _reading->entries().layout().class_name != "TTree") {}

// _reading stays null here, so until one is set the calls below take their path for a tree without
// a reading.
TTree::TTree(chain_tag, const char* name, const char* title) : _tree(name, title, false) {}

// The caller receives a new object through a raw pointer. error is written only when nullptr is
// returned. A class name other than the two ntuple ones gives a plain TTree.
TObject* TTree::Read(const rootio::reader& file, const rootio::key_info& key, std::string& error) {
  auto reading = std::make_unique<rootio::tree_reading>(file, key);
  if (!reading->entries().ok()) {
    error = reading->entries().error();
    return nullptr;
  }
  if (key.class_name == "TNtuple") {
    return new TNtuple(reading_tag{}, std::move(reading));
  }
  if (key.class_name == "TNtupleD") {
    return new TNtupleD(reading_tag{}, std::move(reading));
  }
  return new TTree(reading_tag{}, std::move(reading));
}

// The list holds plain pointers to objects owned by _branches, so it is emptied before they are
// destroyed. Branch and leaf pointers handed out earlier dangle after this call.
void TTree::DropReading() {
  _list_of_branches.Clear();
  _leaves.clear();
  _branches.clear();
  _reading.reset();
}

Long64_t TTree::GetEntries() const {
  return _reading ? _reading->entries().entries() : _tree.entries();
}

Int_t TTree::GetNbranches() const {
  return static_cast<Int_t>(_reading ? _reading->entries().layout().branches.size()
                                     : _tree.branch_count());
}

// Needs a non-null _reading. Branch objects are made on first use, one per branch of the layout
// and at the same index; later calls find them in place, so pointers given out stay good until
// DropReading. An exact branch name wins over a leaf name.
TBranch* TTree::ReadingBranch(const std::string& name) {
  const auto& branches = _reading->entries().layout().branches;
  while (_branches.size() < branches.size()) {
    _branches.emplace_back(new TBranch(this, _branches.size()));
  }
  for (std::size_t i = 0; i < branches.size(); ++i) {
    if (branches[i].name == name) {
      return _branches[i].get();
    }
  }
  // a leaf of a leaf list, "branch.leaf", names its branch too
  const int c = _reading->entries().find(name);
  // find gives a column index, not a branch index: several leaves of one leaf list are separate
  // columns that share a branch, so the column's own branch number picks the object.
  return c < 0 ? nullptr
               : _branches[_reading->entries().columns()[static_cast<std::size_t>(c)].branch].get();
}

Int_t TTree::BindAddress(const char* bname, void* add, rootio::address_kind kind,
                         rootio::object_fill fill, const char* type_name, TBranch** ptr) {
  const std::string name = bname == nullptr ? "" : bname;
  if (!_reading) {
    std::cerr << "Error in <TTree::SetBranchAddress>: tree " << GetName()
              << " is being written, not read from a file: its branches take their values "
                 "from the addresses given to Branch"
              << std::endl;
    return kMissingBranch;
  }
  const int status = _reading->bind(name, add, kind, std::move(fill), type_name);
  // On a mismatch ptr still receives the branch; only an unknown name sets it to nullptr. The
  // comparison relies on bind returning the codes of ESetBranchAddressStatus.
  if (ptr != nullptr) {
    *ptr = status == kMissingBranch ? nullptr : GetBranch(name.c_str());
  }
  return status;
}

Int_t TTree::GetEntry(Long64_t entry, Int_t) { return _reading ? _reading->read(entry) : 0; }

Long64_t TTree::LoadTree(Long64_t entry) { return entry >= 0 && entry < GetEntries() ? entry : -2; }

void TTree::SetBranchStatus(const char* bname, Bool_t status, UInt_t* found) {
  const std::string pattern = bname == nullptr ? "" : bname;
  // Without a reading nothing can match, so such a tree gets the same error as an unknown name,
  // and found receives 0.
  const unsigned n = _reading ? _reading->set_status(pattern, status) : 0;
  if (n == 0) {
    std::cerr << "Error in <TTree::SetBranchStatus>: unknown branch -> " << pattern << std::endl;
  }
  if (found != nullptr) {
    *found = n;
  }
}

TObjArray* TTree::GetListOfBranches() {
  const std::size_t n =
      _reading ? _reading->entries().layout().branches.size() : _tree.branch_count();
  GetBranch(""); // makes the branch objects there are
  // One array is refilled at each call, so a pointer from an earlier call stays valid, but calling
  // this again while looping over it rebuilds it underneath the loop.
  _list_of_branches.Clear();
  for (std::size_t i = 0; i < n && i < _branches.size(); ++i) {
    _list_of_branches.Add(_branches[i].get());
  }
  return &_list_of_branches;
}

TLeaf* TTree::GetLeaf(const char* name) {
  if (!_reading || name == nullptr) {
    return nullptr;
  }
  const int c = _reading->entries().find(name);
  // A column that cannot be read is answered like an unknown name, so callers never hold a leaf
  // without readable values.
  if (c < 0 || !_reading->entries().columns()[static_cast<std::size_t>(c)].unread.empty()) {
    return nullptr;
  }
  // One leaf is kept per column, so asking twice returns the same pointer. The leaves are held by
  // unique_ptr, so growth of the vector does not move them.
  for (const auto& l : _leaves) {
    if (l->_column == static_cast<std::size_t>(c)) {
      return l.get();
    }
  }
  _leaves.emplace_back(new TLeaf(this, static_cast<std::size_t>(c)));
  return _leaves.back().get();
}

void TTree::Print(Option_t*) const {
  const std::string rule(78, '*');
  std::cout << rule << "\n*Tree    :" << GetName() << " : " << GetTitle()
            << "\n*Entries : " << GetEntries() << "\n"
            << rule << "\n";
  if (!_reading) {
    for (std::size_t i = 0; i < _tree.branch_count(); ++i) {
      std::cout << "*Br " << right(std::to_string(i), 4) << " :" << _tree.branch(i).name << " : "
                << _tree.branch(i).title << "\n";
    }
    return;
  }
  // Rows here are columns, not branches: a leaf list gives a row for each leaf, and an unreadable
  // column is listed with its reason.
  const auto& columns = _reading->entries().columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const tree_column& c = columns[i];
    std::cout << "*Br " << right(std::to_string(i), 4) << " :" << c.name << " : " << c.type_name
              << (c.unread.empty() ? "" : " (not read: " + c.unread + ")") << "\n";
  }
  std::cout << rule << std::endl;
}

Long64_t TTree::Scan(const char* varexp, const char* selection, Option_t*, Long64_t nentries,
                     Long64_t firstentry) {
  if (selection != nullptr && *selection != '\0') {
    std::cerr << "Error in <TTree::Scan>: selections are not read here (\"" << selection
              << "\"): select in the loop over the entries" << std::endl;
    return 0;
  }
  if (!_reading) {
    std::cerr << "Error in <TTree::Scan>: tree " << GetName() << " is not read from a file"
              << std::endl;
    return 0;
  }
  rootio::tree_entries& t = _reading->entries();
  const auto& columns = t.columns();
  std::vector<std::size_t> chosen;
  const std::string vars = varexp == nullptr ? "" : varexp;
  if (vars.empty() || vars == "*") {
    // Unreadable columns are skipped quietly here, whereas naming one explicitly ends the scan
    // with an error.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].unread.empty()) {
        chosen.push_back(i);
      }
    }
  } else {
    // The last name has no colon after it, so the failed find is clamped to the length. For
    // "px:py" at goes 0, 3, 6 and the loop ends past 5. A trailing colon leaves an empty name to
    // look up.
    std::size_t at = 0;
    while (at <= vars.size()) {
      const std::size_t colon = std::min(vars.find(':', at), vars.size());
      const std::string name = vars.substr(at, colon - at);
      const int c = t.find(name);
      if (c < 0 || !columns[static_cast<std::size_t>(c)].unread.empty()) {
        std::cerr << "Error in <TTree::Scan>: " << (c < 0 ? "unknown branch " : "branch not read ")
                  << name << std::endl;
        return 0;
      }
      chosen.push_back(static_cast<std::size_t>(c));
      at = colon + 1;
    }
  }
  constexpr std::size_t width = 9;
  bool arrays = false;
  for (const std::size_t i : chosen) {
    arrays = arrays ||
             (columns[i].shape != column_shape::scalar && columns[i].shape != column_shape::text);
  }
  // Each column takes width + 3 characters (a space, the value, " *") and the instance column 11,
  // so two scalar columns give 13 + 24 = 37 stars.
  std::string rule(13 + (arrays ? 11 : 0), '*');
  rule += std::string(chosen.size() * (width + 3), '*');
  std::cout << rule << "\n*    Row   *" << (arrays ? " Instance *" : "");
  for (const std::size_t i : chosen) {
    std::cout << ' ' << right(columns[i].name.substr(0, width), width) << " *";
  }
  std::cout << "\n" << rule << "\n";
  // A negative start counts as 0 and a negative count shows nothing. With 100 entries, a start of
  // 90 and a count of 20, last is 100 and ten entries are shown.
  const Long64_t first = std::max<Long64_t>(firstentry, 0);
  const Long64_t last = std::min<Long64_t>(GetEntries(), first + std::max<Long64_t>(nentries, 0));
  std::vector<tree_cell> cells(chosen.size());
  Long64_t shown = 0;
  for (Long64_t e = first; e < last; ++e) {
    // Starting at 1 gives an entry whose arrays are all empty one row. Otherwise the longest array
    // sets the number of rows, and scalars and texts repeat on each.
    std::size_t instances = 1;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      // Values go into local cells rather than the addresses bound by SetBranchAddress. A failed
      // read ends the scan with the count of entries already printed, without the closing summary.
      if (!t.read(chosen[k], e, cells[k])) {
        std::cerr << "Error in <TTree::Scan>: " << t.error() << std::endl;
        return shown;
      }
      if (columns[chosen[k]].shape != column_shape::scalar &&
          columns[chosen[k]].shape != column_shape::text) {
        instances = std::max({instances, cells[k].numbers.size(), cells[k].texts.size()});
      }
    }
    for (std::size_t n = 0; n < instances; ++n) {
      std::cout << "* " << right(std::to_string(e), 8) << " *"
                << (arrays ? " " + right(std::to_string(n), 8) + " *" : "");
      for (std::size_t k = 0; k < chosen.size(); ++k) {
        const tree_column& c = columns[chosen[k]];
        // Stays empty past the end of a shorter array, which prints as a blank cell and keeps the
        // columns aligned.
        std::string v;
        if (c.shape == column_shape::text) {
          v = cells[k].text;
        } else if (c.shape == column_shape::texts) {
          v = n < cells[k].texts.size() ? cells[k].texts[n] : "";
        } else if (c.shape == column_shape::scalar) {
          v = scan_text(cells[k].numbers[0], width);
        } else if (n < cells[k].numbers.size()) {
          v = scan_text(cells[k].numbers[n], width);
        }
        std::cout << ' ' << right(v, width) << " *";
      }
      std::cout << "\n";
    }
    // Counts entries, not rows: an entry printed as three instances adds one.
    ++shown;
  }
  std::cout << rule << "\n==> " << shown << (shown == 1 ? " selected entry" : " selected entries")
            << std::endl;
  return shown;
}

TNtuple::TNtuple(reading_tag tag, std::unique_ptr<rootio::tree_reading> reading)
    : TTree(tag, std::move(reading)) {
  const auto& columns = _reading->entries().columns();
  // Sized once before binding, because the reading keeps the address of each element; resizing
  // _args afterwards would leave those addresses dangling.
  _args.assign(columns.size(), 0.0F);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    _reading->bind(columns[i].name, &_args[i], rootio::address_kind::any, {}, "Float_t");
  }
}

TNtupleD::TNtupleD(reading_tag tag, std::unique_ptr<rootio::tree_reading> reading)
    : TTree(tag, std::move(reading)) {
  // The base constructor's flag says only that the class is not TTree, which is equally true of
  // TNtuple, so the double variant is marked separately.
  _tree.set_ntupled();
  const auto& columns = _reading->entries().columns();
  _args.assign(columns.size(), 0.0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Bound as address_kind::any, so the type is not checked: the element type of _args has to
    // agree with the columns' stored type.
    _reading->bind(columns[i].name, &_args[i], rootio::address_kind::any, {}, "Double_t");
  }
}
