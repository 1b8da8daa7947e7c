// TNtupleD: double columns over the tree writer.
#include "TNtupleD.h"

// Makes the double columns from the name list; both value-taking Fill calls load _args through
// TakeRow, and the argument-less Fill then writes that row.
TNtupleD::TNtupleD(const char* name, const char* title, const char* varlist, Int_t bufsize)
    : TTree(name, title, ntuple_tag{}) {
  _tree.set_ntupled();
  AddColumns(varlist, *rootio::leaf_kind_of('D'), bufsize, "TNtupleD");
  _args.assign(_tree.branch_count(), 0.0);
}

Int_t TNtupleD::Fill(const Double_t* x) {
  TakeRow(_args, x, _args.size());
  return Fill();
}

Int_t TNtupleD::Fill(Double_t x0, Double_t x1, Double_t x2, Double_t x3, Double_t x4, Double_t x5,
                     Double_t x6, Double_t x7, Double_t x8, Double_t x9, Double_t x10, Double_t x11,
                     Double_t x12, Double_t x13, Double_t x14) {
  const Double_t x[] = {x0, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, x13, x14};
  // The count passed is 15, the array's length, and not the number of columns as in the pointer
  // form.
  TakeRow(_args, x, sizeof x / sizeof x[0]);
  return Fill();
}

Int_t TNtupleD::Fill() { return FillRow(_args); }
