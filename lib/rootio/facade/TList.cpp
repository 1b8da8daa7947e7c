// TCollection, TIter and TList: a vector of object pointers with ROOT's calls.
#include "TList.h"
#include "TObjArray.h"
#include "TObject.h"

#include <algorithm>
#include <cstring>

// Keeps object pointers in a vector and finds, removes, deletes or iterates over them. The owner
// flag decides whether destruction and Clear also delete the objects; an explicit Delete does so
// regardless. TIter walks either an array or a collection by index.
TCollection::~TCollection() {
  if (_owner) {
    Delete();
  }
}

TObject* TCollection::FindObject(const char* name) const {
  for (TObject* obj : _objects) {
    if (obj != nullptr && name != nullptr && std::strcmp(obj->GetName(), name) == 0) {
      return obj;
    }
  }
  return nullptr;
}

// Compares addresses only, so obj itself is never dereferenced.
TObject* TCollection::FindObject(const TObject* obj) const {
  const auto it = std::find(_objects.begin(), _objects.end(), obj);
  return it == _objects.end() ? nullptr : *it;
}

TObject* TCollection::Remove(TObject* obj) {
  const auto it = std::find(_objects.begin(), _objects.end(), obj);
  if (it == _objects.end()) {
    return nullptr;
  }
  // Takes out the first occurrence and never deletes it, even from an owning collection; the
  // caller gets the pointer back.
  _objects.erase(it);
  return obj;
}

void TCollection::Clear(Option_t*) {
  if (_owner) {
    Delete();
  }
  _objects.clear();
}

void TCollection::Delete(Option_t*) {
  // taken out first: deleting an object may look at the list
  std::vector<TObject*> objects;
  objects.swap(_objects);
  for (TObject* obj : objects) {
    delete obj;
  }
}

TObject* TIter::Next() {
  if (_array != nullptr) {
    return _next < static_cast<std::size_t>(_array->GetEntries())
               ? _array->At(static_cast<Int_t>(_next++))
               : nullptr;
  }
  // The size is read on each call, so objects appended during the iteration are still visited.
  if (_collection == nullptr || _next >= static_cast<std::size_t>(_collection->GetSize())) {
    return nullptr;
  }
  return *(_collection->begin() + static_cast<std::ptrdiff_t>(_next++));
}

TObject* TList::At(Int_t i) const {
  return i < 0 || i >= GetSize() ? nullptr : _objects[static_cast<std::size_t>(i)];
}

// Gives the first position of a repeated pointer, or -1 when absent.
Int_t TList::IndexOf(const TObject* obj) const {
  const auto it = std::find(_objects.begin(), _objects.end(), obj);
  return it == _objects.end() ? -1 : static_cast<Int_t>(it - _objects.begin());
}
