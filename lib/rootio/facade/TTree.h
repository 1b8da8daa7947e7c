// TTree: a flat tree of entries, one value per branch, with ROOT's calls. Made while a file is
// open, it belongs to the current directory (the file or a subdirectory) as a histogram does: its
// baskets go to the file as they fill, naming that directory, the file's Write stores the tree's
// key after its last baskets, and the file's Close deletes it. A tree made in memory keeps its
// baskets until it is moved into a file (SetDirectory).
#pragma once

#include "RtypesCore.h"
#include "TBranch.h"
#include "TObject.h"
#include "ttree_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace rootio {
class file;
}

class TTree : public TObject {
public:
  /// A tree in the current file (in memory when none is open). The split level is accepted as in
  /// ROOT and not used: the branches of a flat tree are not split.
  TTree(const char* name, const char* title, Int_t splitlevel = 99);
  ~TTree() override;

  /// A branch of one value at address, described by a leaf list "name/T" of one leaf; T is I
  /// (Int_t), L (Long64_t), F (Float_t, also when "/T" is left out), D (Double_t) or O (Bool_t).
  /// The value is read from address at every Fill. bufsize is the basket size in bytes. Other
  /// leaf lists (several leaves, arrays, other types), a branch added after the first Fill and
  /// a name taken already are refused on standard error with nullptr.
  TBranch* Branch(const char* name, void* address, const char* leaflist, Int_t bufsize = 32000);
  /// Adds one entry: every branch's value as its address holds it now. Returns the bytes
  /// added.
  virtual Int_t Fill();
  Long64_t GetEntries() const { return _tree.entries(); }
  Int_t GetNbranches() const { return static_cast<Int_t>(_tree.branch_count()); }
  /// The directory the tree belongs to (its baskets and key go to its file), nullptr in memory.
  TDirectory* GetDirectory() const { return directory(); }
  /// The branch of a name, or nullptr.
  TBranch* GetBranch(const char* name);
  /// Writes the baskets that hold entries (full or not) to the file; returns the bytes of the
  /// baskets written, -1 when the tree is in no open file.
  Int_t FlushBaskets();
  /// Writes the tree (and its last baskets) into its own directory, as ROOT's TTree does, under
  /// name when given: a new cycle of its key (kOverwrite: the highest cycle is replaced), with
  /// the file's keys lists, so that the file on disk is complete. Returns the bytes of the
  /// tree's record, 0 when the tree is in no file open for writing (said on standard error).
  Int_t Write(const char* name = nullptr, Int_t option = 0, Int_t bufsize = 0) const override;

  const char* GetName() const override { return _tree.model().name.c_str(); }
  const char* GetTitle() const override { return _tree.model().title.c_str(); }
  const char* ClassName() const override { return "TTree"; }
  /// The tree's key, after its last baskets went to the file (the file's Write asks for it).
  rootio::keyed_object keyed() const override;

  /// The writer behind the tree. Not in ROOT.
  const rootio::ttree_writer& writer() const { return _tree; }

protected:
  struct ntuple_tag {};
  TTree(const char* name, const char* title, ntuple_tag);
  /// The writer's baskets go to the tree's file, when it is open; else they wait in memory.
  void Attach() const;
  /// A branch of this name leaves the key of its baskets short enough.
  bool FitsBasketKey(const std::string& branch) const;

  mutable rootio::ttree_writer _tree;

private:
  struct column {
    const void* address;
  };
  std::vector<column> _columns;
  std::vector<std::unique_ptr<TBranch>> _branches;
  mutable rootio::file* _attached = nullptr;   ///< the writer the baskets go to, or nullptr
  mutable TDirectory* _attached_dir = nullptr; ///< the directory they name, with _attached
};
