// TNtuple: a tree of float columns named by a list "a:b:c", with ROOT's calls.
#pragma once

#include "TTree.h"

#include <vector>

class TNtuple : public TTree {
public:
  /// One Float_t branch per ':'-separated name of varlist, in order. An empty name or one
  /// given twice is refused on standard error; the columns before it stay.
  TNtuple(const char* name, const char* title, const char* varlist, Int_t bufsize = 32000);

  /// Adds one entry of the first GetNvar() values of x.
  Int_t Fill(const Float_t* x);
  /// Adds one entry: x0 to the first column, x1 to the second, ...; the columns beyond the 15th
  /// take 0.
  Int_t Fill(Float_t x0, Float_t x1 = 0, Float_t x2 = 0, Float_t x3 = 0, Float_t x4 = 0,
             Float_t x5 = 0, Float_t x6 = 0, Float_t x7 = 0, Float_t x8 = 0, Float_t x9 = 0,
             Float_t x10 = 0, Float_t x11 = 0, Float_t x12 = 0, Float_t x13 = 0, Float_t x14 = 0);
  /// Adds one entry of the values last given (ROOT's TTree::Fill on the ntuple's own buffer).
  Int_t Fill() override;
  Int_t GetNvar() const { return static_cast<Int_t>(_args.size()); }
  /// The values of the entry filled last, one per column.
  const Float_t* GetArgs() const { return _args.data(); }

  const char* ClassName() const override { return "TNtuple"; }

private:
  friend class TTree; // reads a TNtuple key through the constructor below
  /// A TNtuple read from a file: every column bound to GetArgs()'s values.
  TNtuple(reading_tag, std::unique_ptr<rootio::tree_reading> reading);

  std::vector<Float_t> _args;
};
