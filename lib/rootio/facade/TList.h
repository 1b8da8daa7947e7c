// TList: an ordered list of object pointers, with ROOT's calls; by default it does not own its
// objects (SetOwner makes it delete them).
#pragma once

#include "TCollection.h"

class TList : public TCollection {
public:
  TList() = default;
  void AddFirst(TObject* obj) { _objects.insert(_objects.begin(), obj); }
  void AddLast(TObject* obj) { Add(obj); }
  /// The object at index i, nullptr outside the list.
  TObject* At(Int_t i) const;
  TObject* First() const { return _objects.empty() ? nullptr : _objects.front(); }
  TObject* Last() const { return _objects.empty() ? nullptr : _objects.back(); }
  Int_t IndexOf(const TObject* obj) const;
  const char* GetName() const { return "TList"; }
};
