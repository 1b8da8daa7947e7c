// TBranch: the facade's view of one branch of its tree's writer.
#include "TBranch.h"

#include "TTree.h"

#include <iostream>

// Answers questions about one branch from one of two sources, chosen afresh on each call: the
// layout of the tree being read when Reading() gives one, otherwise the tree's writer. The same
// _index picks the branch in both, so it has to fit whichever is in use.
const char* TBranch::GetName() const {
  if (const rootio::tree_reading* r = _tree->Reading()) {
    return r->entries().layout().branches[_index].name.c_str();
  }
  return _tree->writer().branch(_index).name.c_str();
}

const char* TBranch::GetTitle() const {
  if (const rootio::tree_reading* r = _tree->Reading()) {
    return r->entries().layout().branches[_index].title.c_str();
  }
  return _tree->writer().branch(_index).title.c_str();
}

Long64_t TBranch::GetEntries() const {
  if (const rootio::tree_reading* r = _tree->Reading()) {
    return r->entries().layout().branches[_index].entries;
  }
  return _tree->writer().branch(_index).entries;
}

Int_t TBranch::GetWriteBasket() const {
  if (const rootio::tree_reading* r = _tree->Reading()) {
    return r->entries().layout().branches[_index].write_basket;
  }
  return _tree->writer().branch(_index).write_basket;
}

// Goes through GetName, so the message names the branch correctly for a tree being read or
// written.
Int_t TBranch::Write(const char*, Int_t, Int_t) const {
  std::cerr << "Error in <TBranch::Write>: branch " << GetName()
            << " is written with its tree (TTree::Write), not alone" << std::endl;
  return 0;
}

rootio::keyed_object TBranch::keyed() const { return {"TBranch", GetName(), GetTitle(), {}, {}}; }
