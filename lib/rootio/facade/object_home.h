// object_home: what an object needs of the place it belongs to, so that TObject stands below
// TDirectory, which implements it. Not in ROOT (ROOT's TObject and TDirectory know each other).
#pragma once

#include "RtypesCore.h"
#include "keyed_object.h"

class TDirectory;
class TObject;

namespace rootio {

/// A place objects belong to: a directory of a file. TObject keeps its membership through it.
/// Not in ROOT.
class object_home {
public:
  /// The home new objects go to and TObject::Write writes to (ROOT's gDirectory); nullptr for
  /// memory.
  static object_home* current() { return _current; }

  /// Lists an object that has joined the home.
  void add_object(TObject* obj) { do_add(obj); }
  /// Takes an object off the list (one that has left or is being deleted).
  void drop_object(const TObject* obj) { do_drop(obj); }
  /// Objects can be written into it: its file is open for writing.
  bool writable() const { return do_writable(); }
  /// Writes one object as a key of the home; the bytes of its record.
  Int_t write_keyed(const keyed_object& obj, bool overwrite) { return do_write(obj, overwrite); }
  /// The name said in messages.
  const char* home_name() const { return do_name(); }
  /// The directory the home is.
  TDirectory* home_directory() { return do_directory(); }

protected:
  object_home() = default;
  object_home(const object_home&) = default;
  object_home& operator=(const object_home&) = default;
  ~object_home() = default;
  /// Makes home the current one; nullptr: memory.
  static void make_current(object_home* home) { _current = home; }

private:
  // What the home does, overridden by TDirectory.
  virtual void do_add(TObject* obj) = 0;
  virtual void do_drop(const TObject* obj) = 0;
  virtual bool do_writable() const = 0;
  virtual Int_t do_write(const keyed_object& obj, bool overwrite) = 0;
  virtual const char* do_name() const = 0;
  virtual TDirectory* do_directory() = 0;

  static inline object_home* _current = nullptr;
};

} // namespace rootio
