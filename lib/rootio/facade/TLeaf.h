// TLeaf: one leaf of a tree read from a file (TTree::GetLeaf), with ROOT's calls: its type, its
// length in the entry read last and its values there.
#pragma once

#include "RtypesCore.h"

#include <cstddef>
#include <string>

class TBranch;
class TTree;

class TLeaf {
public:
  const char* GetName() const;
  const char* GetTitle() const;
  /// ROOT's name of a value's type: "Int_t", "Float_t", "Char_t" for a char* leaf.
  const char* GetTypeName() const;
  /// The values of the leaf in the entry read last: a fixed array's length, a counted array's
  /// count then, a text's characters.
  Int_t GetLen() const;
  /// The values of one element: 1, or a fixed array's length.
  Int_t GetLenStatic() const;
  /// The largest value the file records for the leaf (a count leaf's largest count).
  Int_t GetMaximum() const;
  /// The leaf holding a counted array's count, nullptr for other leaves.
  TLeaf* GetLeafCount() const;
  /// The i-th value in the entry read last, as a double (0 past its end).
  Double_t GetValue(Int_t i = 0) const;
  TBranch* GetBranch() const;

private:
  friend class TTree;
  TLeaf(TTree* tree, std::size_t column);

  TTree* _tree;
  std::size_t _column;
  std::string _type; ///< GetTypeName's
};
