// TDirectory: the objects that belong to one place of a file, with ROOT's calls, and the current
// directory new objects go to. An object belongs to at most one directory; one that belongs to
// none stays in memory until the process ends.
#pragma once

#include "RtypesCore.h"

#include <vector>

class TObject;

class TDirectory {
public:
  virtual ~TDirectory();
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  /// Adds the object to this directory (taking it out of the one it was in).
  virtual void Append(TObject* obj);
  /// Takes the object out of this directory; returns it, or nullptr when it was not here.
  virtual TObject* Remove(TObject* obj);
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
  std::vector<TObject*> _list;
};
