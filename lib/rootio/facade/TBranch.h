// TBranch: one column of a TTree, as TTree::Branch returns it, with ROOT's calls.
#pragma once

#include "RtypesCore.h"
#include "TObject.h"

#include <cstddef>

class TTree;

class TBranch : public TObject {
public:
  const char* GetName() const override;
  const char* GetTitle() const override;
  const char* ClassName() const override { return "TBranch"; }
  /// A branch is stored with its tree: written alone it is refused on standard error, with 0.
  Int_t Write(const char* name = nullptr, Int_t option = 0, Int_t bufsize = 0) const override;
  rootio::keyed_object keyed() const override;
  Long64_t GetEntries() const;
  /// Baskets written to the file so far.
  Int_t GetWriteBasket() const;
  TTree* GetTree() const { return _tree; }

private:
  friend class TTree;
  TBranch(TTree* tree, std::size_t index) : _tree(tree), _index(index) {}

  TTree* _tree;
  std::size_t _index; ///< the branch's place in its tree
};
