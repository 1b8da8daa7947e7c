// TTreeReader: the entries of a tree (or a TChain) one after the other, with ROOT's calls; the
// TTreeReaderValue and TTreeReaderArray objects made on it hold each branch's value of the
// entry loaded.
#pragma once

#include "RtypesCore.h"

#include <string>
#include <vector>

class TDirectory;
class TTree;
class TTreeReaderValueBase;

class TTreeReader {
public:
  enum EEntryStatus {
    kEntryValid = 0, ///< the entry was read
    kEntryNotLoaded, ///< no entry was read yet
    kEntryNoTree,    ///< the tree was not found
    kEntryNotFound,  ///< no entry of that number
    kEntryChainSetupError,
    kEntryChainFileError,
    kEntryDictionaryError, ///< a value's type is not the branch's
    kEntryBeyondEnd,       ///< past the last entry
    kEntryBadReader        ///< a basket could not be read
  };

  TTreeReader() = default;
  explicit TTreeReader(TTree* tree);
  /// The tree of a key in dir (the current directory when nullptr).
  explicit TTreeReader(const char* keyname, TDirectory* dir = nullptr);
  ~TTreeReader();
  TTreeReader(const TTreeReader&) = delete;
  TTreeReader& operator=(const TTreeReader&) = delete;

  /// Loads the next entry (the first at the first call); false after the last one or when it
  /// cannot be read.
  Bool_t Next();
  /// Loads an entry: kEntryValid, or why not.
  EEntryStatus SetEntry(Long64_t entry);
  /// The next Next() loads the first entry again.
  void Restart();
  Long64_t GetCurrentEntry() const { return _entry; }
  Long64_t GetEntries() const;
  Long64_t GetEntries(Bool_t) const { return GetEntries(); }
  EEntryStatus GetEntryStatus() const { return _status; }
  TTree* GetTree() const { return _tree; }

private:
  friend class TTreeReaderValueBase;
  void Register(TTreeReaderValueBase* v) { _values.push_back(v); }
  void Unregister(TTreeReaderValueBase* v);

  TTree* _tree = nullptr;
  Long64_t _entry = -1;
  EEntryStatus _status = kEntryNotLoaded;
  std::vector<TTreeReaderValueBase*> _values;
};
