// TDirectory: the objects that belong to one place of a file, with ROOT's calls, and the current
// directory new objects go to. The objects keep their membership themselves (TObject's
// SetDirectory); the directory only lists them.
#pragma once

#include "RtypesCore.h"

#include <vector>

class TObject;

class TDirectory {
public:
  virtual ~TDirectory();
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  /// Makes this the directory new objects go to.
  virtual Bool_t cd();
  /// The directory new objects go to, nullptr for memory.
  static TDirectory* CurrentDirectory();

protected:
  TDirectory() = default;
  /// New objects go to memory, if this directory is the current one.
  void Leave();
  /// New objects go to memory, whichever directory was the current one.
  static void ToMemory();
  /// The objects of this directory, in the order they were made.
  const std::vector<TObject*>& Objects() const { return _list; }

private:
  friend class TObject;
  void Add(TObject* obj) { _list.push_back(obj); }
  void Drop(const TObject* obj);

  std::vector<TObject*> _list;
};
