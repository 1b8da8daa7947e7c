// TNtupleD: a tree of double columns named by a list "a:b:c", with ROOT's calls.
#pragma once

#include "TTree.h"

#include <memory>
#include <vector>

class TNtupleD : public TTree {
public:
  /// One Double_t branch per ':'-separated name of varlist, in order. An empty name or one
  /// given twice is refused on standard error; the columns before it stay.
  TNtupleD(const char* name, const char* title, const char* varlist, Int_t bufsize = 32000);

  /// Adds one entry of the first GetNvar() values of x.
  Int_t Fill(const Double_t* x);
  /// Adds one entry: x0 to the first column, x1 to the second, ...; the columns beyond the 15th
  /// take 0.
  Int_t Fill(Double_t x0, Double_t x1, Double_t x2 = 0, Double_t x3 = 0, Double_t x4 = 0,
             Double_t x5 = 0, Double_t x6 = 0, Double_t x7 = 0, Double_t x8 = 0, Double_t x9 = 0,
             Double_t x10 = 0, Double_t x11 = 0, Double_t x12 = 0, Double_t x13 = 0,
             Double_t x14 = 0);
  /// Adds one entry of the values last given (ROOT's TTree::Fill on the ntuple's own buffer).
  Int_t Fill() override;
  Int_t GetNvar() const { return static_cast<Int_t>(_args.size()); }
  /// The values of the entry filled last, one per column.
  const Double_t* GetArgs() const { return _args.data(); }

  const char* ClassName() const override { return "TNtupleD"; }

private:
  friend class TTree; // reads a TNtupleD key through the constructor below
  /// A TNtupleD read from a file: every column bound to GetArgs()'s values.
  TNtupleD(reading_tag, std::unique_ptr<rootio::tree_reading> reading);

  std::vector<Double_t> _args;
};
