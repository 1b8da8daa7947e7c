// TTreeReader and what its values share.
#include "TTreeReader.h"

#include "TDirectory.h"
#include "TTree.h"
#include "TTreeReaderValue.h"

#include <algorithm>
#include <iostream>

// Steps through a tree entry by entry and hands each entry to the value objects registered with
// the reader. A value registers itself on construction; SetEntry then loads the entry in the tree
// and calls Load on each value in turn, which finds its column, checks the type and fills itself.
// Reader and values hold plain pointers to each other, so each destructor breaks the link and
// either may be destroyed first.
TTreeReader::TTreeReader(TTree* tree) : _tree(tree) {}

TTreeReader::TTreeReader(const char* keyname, TDirectory* dir) {
  TDirectory* d = dir != nullptr ? dir : TDirectory::CurrentDirectory();
  _tree = d == nullptr ? nullptr : d->Get<TTree>(keyname);
  if (_tree == nullptr) {
    std::cerr << "Error in <TTreeReader::SetTree>: There is no tree called " << keyname
              << " in the directory " << (d == nullptr ? "(none)" : d->GetName()) << std::endl;
    _status = kEntryNoTree;
  }
}

TTreeReader::~TTreeReader() {
  // Values that outlive the reader must not call Unregister on it; the null pointer makes their
  // destructors skip that call.
  for (TTreeReaderValueBase* v : _values) {
    v->_reader = nullptr;
  }
}

void TTreeReader::Unregister(TTreeReaderValueBase* v) {
  _values.erase(std::remove(_values.begin(), _values.end(), v), _values.end());
}

Long64_t TTreeReader::GetEntries() const { return _tree == nullptr ? 0 : _tree->GetEntries(); }

TTreeReader::EEntryStatus TTreeReader::SetEntry(Long64_t entry) {
  if (_tree == nullptr) {
    return _status = kEntryNoTree;
  }
  // Stored before the checks below, so after a failure GetCurrentEntry() gives the entry asked for
  // and Next() goes on from there.
  _entry = entry;
  if (entry < 0) {
    return _status = kEntryNotFound;
  }
  // LoadTree comes before Reading(), since a chain may change file here; local is the entry's
  // number within the tree now loaded.
  const Long64_t local = _tree->LoadTree(entry);
  rootio::tree_reading* r = _tree->Reading();
  if (local < 0 || r == nullptr) {
    return _status = local == -2 ? kEntryBeyondEnd : kEntryChainFileError;
  }
  for (TTreeReaderValueBase* v : _values) {
    if (!v->Load(*r, local)) {
      // Load has just set _valid: still true means the column matched but its data could not be
      // read, false means no usable column.
      return _status = v->_valid ? kEntryBadReader : kEntryDictionaryError;
    }
  }
  return _status = kEntryValid;
}

// _entry starts at -1, so the first call loads entry 0.
Bool_t TTreeReader::Next() { return SetEntry(_entry + 1) == kEntryValid; }

void TTreeReader::Restart() {
  _entry = -1;
  _status = kEntryNotLoaded;
}

TTreeReaderValueBase::TTreeReaderValueBase(TTreeReader& reader, const char* branchname,
                                           const char* what)
    : _reader(&reader), _name(branchname == nullptr ? "" : branchname), _what(what) {
  // The derived object is not built yet, so this may store the pointer but must not call Fill or
  // Fits.
  reader.Register(this);
}

TTreeReaderValueBase::~TTreeReaderValueBase() {
  if (_reader != nullptr) {
    _reader->Unregister(this);
  }
}

bool TTreeReaderValueBase::SameNumbers(const rootio::tree_column& c, rootio::address_kind k) {
  using rootio::address_kind;
  using rootio::value_type;
  switch (c.type) {
  case value_type::i8:
    return k == address_kind::i8;
  case value_type::u8:
    return k == address_kind::u8;
  case value_type::i16:
    return k == address_kind::i16;
  case value_type::u16:
    return k == address_kind::u16;
  case value_type::i32:
    return k == address_kind::i32;
  case value_type::u32:
    return k == address_kind::u32;
  case value_type::i64:
    return k == address_kind::i64;
  case value_type::u64:
    return k == address_kind::u64;
  case value_type::f32:
  // The reduced-precision types pair with the full type: f16 with f32, and below d32 with f64.
  case value_type::f16:
    return k == address_kind::f32;
  case value_type::f64:
  case value_type::d32:
    return k == address_kind::f64;
  case value_type::boolean:
    return k == address_kind::boolean;
  }
  return false;
}

bool TTreeReaderValueBase::Load(rootio::tree_reading& r, Long64_t entry) {
  if (_resolved != r.serial()) {
    // Recorded before the lookup, so a missing or unfit branch is reported once per reading, not
    // at every entry.
    _resolved = r.serial();
    _valid = false;
    _column = r.entries().find(_name);
    if (_column < 0) {
      std::cerr << "Error in <" << _what << "::CreateProxy()>: The tree does not have a branch "
                << "called " << _name << ". You could check with TTree::Print() for available "
                << "branches." << std::endl;
      return false;
    }
    const rootio::tree_column& c = r.entries().columns()[static_cast<std::size_t>(_column)];
    std::string why;
    if (!c.unread.empty()) {
      why = c.unread;
    } else if (!Fits(c, why)) {
      why = "The branch " + _name + " " + why + ". It cannot be accessed by a " + _what +
            " of this type";
    }
    if (!why.empty()) {
      std::cerr << "Error in <" << _what << "::CreateProxy()>: " << why << std::endl;
      return false;
    }
    _valid = true;
  }
  if (!_valid) {
    return false;
  }
  const auto column = static_cast<std::size_t>(_column);
  if (!r.entries().read(column, entry, _cell)) {
    std::cerr << "Error in <TTreeReader::SetEntry>: " << r.entries().error() << std::endl;
    return false;
  }
  Fill(r.entries().columns()[column], _cell);
  return true;
}
