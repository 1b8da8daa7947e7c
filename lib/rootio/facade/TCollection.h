// TCollection and TIter: a sequence of object pointers, walked as ROOT's collections are (TIter,
// or a range for). Not a TObject here: a collection is never written to a file. TList is the
// one kind (TList.h).
#pragma once

#include "RtypesCore.h"

#include <cstddef>
#include <vector>

class TObject;

class TCollection {
public:
  TCollection() = default;
  TCollection(const TCollection&) = default;
  TCollection& operator=(const TCollection&) = default;
  /// An owner deletes its objects when it is cleared (Delete) or destroyed.
  virtual ~TCollection();

  virtual void Add(TObject* obj) { _objects.push_back(obj); }
  virtual Int_t GetSize() const { return static_cast<Int_t>(_objects.size()); }
  Int_t GetEntries() const { return GetSize(); }
  Bool_t IsEmpty() const { return _objects.empty(); }
  /// The first object of that name, or nullptr.
  virtual TObject* FindObject(const char* name) const;
  virtual TObject* FindObject(const TObject* obj) const;
  /// Takes the object off the collection (not deleted); it, or nullptr when it was not there.
  virtual TObject* Remove(TObject* obj);
  /// Empties the collection; an owner deletes its objects first.
  virtual void Clear(Option_t* option = "");
  /// Deletes the objects and empties the collection.
  virtual void Delete(Option_t* option = "");
  virtual void SetOwner(Bool_t enable = kTRUE) { _owner = enable; }
  Bool_t IsOwner() const { return _owner; }

  using const_iterator = std::vector<TObject*>::const_iterator;
  const_iterator begin() const { return _objects.begin(); }
  const_iterator end() const { return _objects.end(); }

protected:
  std::vector<TObject*> _objects;
  bool _owner = false;
};

class TObjArray;

/// Walks a collection (or a TObjArray, such as a tree's list of branches): each call gives the
/// next object, then nullptr at the end.
class TIter {
public:
  explicit TIter(const TCollection* collection) : _collection(collection) {}
  explicit TIter(const TObjArray* array) : _array(array) {}
  TObject* Next();
  TObject* operator()() { return Next(); }
  void Reset() { _next = 0; }

private:
  const TCollection* _collection = nullptr;
  const TObjArray* _array = nullptr;
  std::size_t _next = 0;
};
