// TBranch: the facade's view of one branch of its tree's writer.
#include "TBranch.h"

#include "TTree.h"

const char* TBranch::GetName() const { return _tree->writer().branch(_index).name.c_str(); }

const char* TBranch::GetTitle() const { return _tree->writer().branch(_index).title.c_str(); }

Long64_t TBranch::GetEntries() const { return _tree->writer().branch(_index).entries; }

Int_t TBranch::GetWriteBasket() const { return _tree->writer().branch(_index).write_basket; }
