// TObjArray: an array of objects, with ROOT's calls for looking at it (the list TTree's
// GetListOfBranches returns). It does not own what it holds.
#pragma once

#include "RtypesCore.h"

#include <cstring>
#include <vector>

class TObject;

class TObjArray {
public:
  TObjArray() = default;
  Int_t GetEntries() const { return static_cast<Int_t>(_objects.size()); }
  Int_t GetEntriesFast() const { return GetEntries(); }
  Int_t GetLast() const { return GetEntries() - 1; }
  Bool_t IsEmpty() const { return _objects.empty(); }
  /// The object at i, nullptr outside the array.
  TObject* At(Int_t i) const {
    return i >= 0 && i < GetEntries() ? _objects[static_cast<std::size_t>(i)] : nullptr;
  }
  TObject* operator[](Int_t i) const { return At(i); }
  TObject* UncheckedAt(Int_t i) const { return _objects[static_cast<std::size_t>(i)]; }
  TObject* First() const { return At(0); }
  TObject* Last() const { return At(GetLast()); }
  /// The first object of a name, nullptr when there is none.
  TObject* FindObject(const char* name) const;
  void Add(TObject* obj) { _objects.push_back(obj); }
  void Clear(Option_t* = "") { _objects.clear(); }
  std::vector<TObject*>::const_iterator begin() const { return _objects.begin(); }
  std::vector<TObject*>::const_iterator end() const { return _objects.end(); }

private:
  std::vector<TObject*> _objects;
};
