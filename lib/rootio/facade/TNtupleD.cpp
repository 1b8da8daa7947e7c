// TNtupleD: double columns over the tree writer.
#include "TNtupleD.h"

TNtupleD::TNtupleD(const char* name, const char* title, const char* varlist, Int_t bufsize)
    : TTree(name, title, ntuple_tag{}) {
  _tree.set_ntupled();
  AddColumns(varlist, *rootio::leaf_kind_of('D'), bufsize, "TNtupleD");
  _args.assign(_tree.branch_count(), 0.0);
}

Int_t TNtupleD::Fill(const Double_t* x) {
  for (std::size_t i = 0; i < _args.size(); ++i) {
    _args[i] = x[i];
  }
  return Fill();
}

Int_t TNtupleD::Fill(Double_t x0, Double_t x1, Double_t x2, Double_t x3, Double_t x4, Double_t x5,
                     Double_t x6, Double_t x7, Double_t x8, Double_t x9, Double_t x10, Double_t x11,
                     Double_t x12, Double_t x13, Double_t x14) {
  const Double_t x[] = {x0, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12, x13, x14};
  constexpr std::size_t given = sizeof x / sizeof x[0];
  for (std::size_t i = 0; i < _args.size(); ++i) {
    _args[i] = i < given ? x[i] : 0.0;
  }
  return Fill();
}

Int_t TNtupleD::Fill() {
  if (ReadOnly()) {
    return -1;
  }
  Attach();
  for (std::size_t i = 0; i < _args.size(); ++i) {
    _tree.set(i, &_args[i]);
  }
  _tree.end_entry();
  return static_cast<Int_t>(_args.size() * sizeof(Double_t));
}
