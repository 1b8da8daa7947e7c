// TNtuple: float columns over the tree writer.
#include "TNtuple.h"

// Makes the float columns from the name list; both value-taking Fill calls load _args through
// TakeRow, and the argument-less Fill then writes that row.
TNtuple::TNtuple(const char* name, const char* title, const char* varlist, Int_t bufsize)
    : TTree(name, title, ntuple_tag{}) {
  AddColumns(varlist, *rootio::leaf_kind_of('F'), bufsize, "TNtuple");
  // Sized from the branches that exist, so a refused name leaves no surplus value.
  _args.assign(_tree.branch_count(), 0.0F);
}

Int_t TNtuple::Fill(const Float_t* x) {
  TakeRow(_args, x, _args.size());
  return Fill();
}

Int_t TNtuple::Fill(Float_t x0, Float_t x1, Float_t x2, Float_t x3, Float_t x4, Float_t x5,
                    Float_t x6, Float_t x7, Float_t x8, Float_t x9, Float_t x10, Float_t x11,
                    Float_t x12, Float_t x13, Float_t x14) {
  const Float_t x[] = {x0, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, x13, x14};
  TakeRow(_args, x, sizeof x / sizeof x[0]);
  return Fill();
}

Int_t TNtuple::Fill() { return FillRow(_args); }
