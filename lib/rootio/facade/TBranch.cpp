// TBranch: the facade's view of one branch of its tree's writer.
#include "TBranch.h"

#include "TTree.h"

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
