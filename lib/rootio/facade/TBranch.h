// TBranch: one column of a TTree, as TTree::Branch returns it, with ROOT's calls.
#pragma once

#include "RtypesCore.h"

#include <cstddef>

class TTree;

class TBranch {
public:
  const char* GetName() const;
  const char* GetTitle() const;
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
