// TChain: the trees of one name in several files read as one, with ROOT's calls; entries are
// numbered across the files, in the order they were added. One file is open at a time.
#pragma once

#include "TTree.h"

#include <memory>
#include <string>
#include <vector>

namespace rootio {
class reader;
}

class TChain : public TTree {
public:
  /// A chain of the trees called name (a path "dir/tree" for one in a subdirectory).
  explicit TChain(const char* name, const char* title = "");
  ~TChain() override;

  /// Adds a file, or every file a pattern matches ("scan/*.root": *, ? and [...] in any part of
  /// the path, matched by glob(3), never by a shell), in sorted order. Returns the files added;
  /// 0 when the pattern matches none (said on standard error). nentries is accepted as in ROOT.
  virtual Int_t Add(const char* name, Long64_t nentries = -1);
  /// The entries of all files; each file's tree is read once for its count.
  Long64_t GetEntries() const override;
  /// Reads the entry of that number across the files into the addresses given.
  Int_t GetEntry(Long64_t entry = 0, Int_t getall = 0) override;
  /// Opens the file holding entry (when it is not the one open); its number within that file's
  /// tree, -2 past the last entry, -4 when the file or its tree cannot be read (said).
  Long64_t LoadTree(Long64_t entry) override;
  void SetBranchStatus(const char* bname, Bool_t status = 1, UInt_t* found = nullptr) override;
  /// The number of files.
  Int_t GetNtrees() const { return static_cast<Int_t>(_files.size()); }
  /// The file open now, its place among the files (-1 before the first LoadTree).
  Int_t GetTreeNumber() const { return _current; }
  const char* ClassName() const override { return "TChain"; }

protected:
  Int_t BindAddress(const char* bname, void* add, rootio::address_kind kind,
                    rootio::object_fill fill, const char* type_name, TBranch** ptr) override;

private:
  struct address {
    std::string name;
    void* add;
    rootio::address_kind kind;
    rootio::object_fill fill;
    std::string type_name;
  };
  bool Open(std::size_t file);
  bool Count() const;

  std::vector<std::string> _files;
  mutable std::vector<Long64_t> _first; ///< each file's first entry, and the total at the end
  mutable bool _counted = false;
  std::unique_ptr<rootio::reader> _file;
  Int_t _current = -1;
  std::vector<address> _addresses;
  std::vector<std::pair<std::string, bool>> _statuses;
};
