// TChain: one file's tree read at a time, the addresses and statuses given again to each.
#include "TChain.h"

#include "reader.h"

#include <glob.h>

#include <algorithm>
#include <iostream>

// Presents the trees of one name in several files as a single run of entries, with one file open
// at a time. Add collects paths, Count turns them into running totals in _first, and LoadTree uses
// those to find and open the file holding a global entry. Statuses and addresses are remembered in
// the chain because each Open makes a new reading, which has to be given them again.
TChain::TChain(const char* name, const char* title)
    : TTree(chain_tag{}, name == nullptr ? "" : name, title == nullptr ? "" : title) {}

TChain::~TChain() {
  DropReading(); // before the file it reads from
}

Int_t TChain::Add(const char* name, Long64_t) {
  const std::string pattern = name == nullptr ? "" : name;
  // A path without wildcards is taken unchecked and returns 1; a missing file is reported only
  // when counted or opened.
  if (pattern.find_first_of("*?[") == std::string::npos) {
    _files.push_back(pattern);
    _counted = false;
    return 1;
  }
  glob_t g{};
  const int status = glob(pattern.c_str(), GLOB_ERR, nullptr, &g);
  Int_t added = 0;
  if (status == 0) {
    for (std::size_t i = 0; i < g.gl_pathc; ++i) {
      _files.emplace_back(g.gl_pathv[i]);
      ++added;
    }
  }
  globfree(&g);
  if (added == 0) {
    std::cerr << "Error in <TChain::Add>: no file matches " << pattern << std::endl;
  }
  _counted = false;
  return added;
}

bool TChain::Count() const {
  if (_counted) {
    return true;
  }
  // _first[i] is the global number of file i's first entry and the last element is the total:
  // files of 10, 0 and 5 entries give 0, 10, 10, 15. A file that cannot be read counts as 0.
  _first.assign(1, 0);
  for (const std::string& path : _files) {
    const rootio::reader r(path);
    const rootio::key_info* k = r.ok() ? r.find(GetName()) : nullptr;
    Long64_t n = 0;
    if (k == nullptr) {
      std::cerr << "Error in <TChain::GetEntries>: "
                << (r.ok() ? path + ": no tree " + GetName() : r.error()) << std::endl;
    } else {
      const rootio::tree_entries t(r, *k);
      if (t.ok()) {
        n = t.entries();
      } else {
        std::cerr << "Error in <TChain::GetEntries>: " << t.error() << std::endl;
      }
    }
    _first.push_back(_first.back() + n);
  }
  _counted = true;
  return true;
}

Long64_t TChain::GetEntries() const {
  Count();
  return _first.back();
}

bool TChain::Open(std::size_t i) {
  DropReading();
  _file = std::make_unique<rootio::reader>(_files[i]);
  // Set before the checks, so that LoadTree can tell a file that failed from one not yet tried.
  _current = static_cast<Int_t>(i);
  const rootio::key_info* k = _file->ok() ? _file->find(GetName()) : nullptr;
  if (k == nullptr) {
    std::cerr << "Error in <TChain::LoadTree>: "
              << (_file->ok() ? _files[i] + ": no tree " + GetName() : _file->error()) << std::endl;
    return false;
  }
  auto reading = std::make_unique<rootio::tree_reading>(*_file, *k);
  if (!reading->entries().ok()) {
    std::cerr << "Error in <TChain::LoadTree>: " << reading->entries().error() << std::endl;
    return false;
  }
  _reading = std::move(reading);
  for (const auto& s : _statuses) {
    _reading->set_status(s.first, s.second);
  }
  for (const address& a : _addresses) {
    _reading->bind(a.name, a.add, a.kind, a.fill, a.type_name);
  }
  return true;
}

Long64_t TChain::LoadTree(Long64_t entry) {
  Count();
  if (entry < 0 || entry >= _first.back()) {
    return -2;
  }
  // Finds the last file starting at or before entry: with 0, 10, 10, 15, entry 10 gives index 2,
  // passing over the empty file, and local entry 0.
  const auto at = std::upper_bound(_first.begin(), _first.end(), entry) - _first.begin() - 1;
  const auto i = static_cast<std::size_t>(at);
  if (static_cast<Int_t>(i) != _current || !_reading) {
    if (static_cast<Int_t>(i) == _current && !_reading) {
      return -4; // this file was tried already
    }
    if (!Open(i)) {
      return -4;
    }
  }
  return entry - _first[i];
}

Int_t TChain::GetEntry(Long64_t entry, Int_t) {
  // An entry outside the chain returns 0, a file that cannot be opened -1.
  const Long64_t local = LoadTree(entry);
  if (local == -2) {
    return 0;
  }
  return local < 0 ? -1 : _reading->read(local);
}

void TChain::SetBranchStatus(const char* bname, Bool_t status, UInt_t* found) {
  _statuses.emplace_back(bname == nullptr ? "" : bname, status);
  const unsigned n = _reading ? _reading->set_status(_statuses.back().first, status) : 0;
  if (found != nullptr) {
    *found = n;
  }
}

Int_t TChain::BindAddress(const char* bname, void* add, rootio::address_kind kind,
                          rootio::object_fill fill, const char* type_name, TBranch** ptr) {
  const std::string name = bname == nullptr ? "" : bname;
  // A new address replaces the one kept under the same name, so Open binds each name once.
  _addresses.erase(std::remove_if(_addresses.begin(), _addresses.end(),
                                  [&](const address& a) { return a.name == name; }),
                   _addresses.end());
  _addresses.push_back({name, add, kind, fill, type_name});
  if (ptr != nullptr) {
    *ptr = nullptr;
  }
  if (!_reading && !_files.empty() && _current < 0) {
    LoadTree(0);
  }
  // Without a reading the address waits in _addresses for the next Open.
  return _reading ? _reading->bind(name, add, kind, std::move(fill), type_name) : kMatch;
}
