// TObject: the common base of the objects a file keeps and writes, with ROOT's calls. An object
// belongs to at most one directory; one that belongs to none stays in memory until the process
// ends.
//
// How a class joins its directory (the hook histogram and tree classes use):
//   - its constructor calls AppendToCurrentFile(): the object then belongs to the current
//     directory (TDirectory::CurrentDirectory(), ROOT's gDirectory), or to memory when that is
//     nullptr, as ROOT's TH1 and TTree constructors do;
//   - it exposes GetDirectory() { return directory(); } (and SetDirectory, inherited);
//   - its keyed() says what a key stores for it.
// The directory's Write writes every object it holds, and its Close deletes those made by new
// (IsOnHeap) and detaches the others; deleting an object takes it off its directory first, as
// ROOT's TH1 destructor does. The object speaks to its directory through rootio::object_home
// (object_home.h), which TDirectory implements.
#pragma once

#include "RtypesCore.h"
#include "keyed_object.h"
#include "object_home.h"

#include <cstddef>
#include <new>

class TDirectory;

class TObject {
public:
  /// The option bits of Write, as in ROOT.
  enum EWriteOption : Int_t {
    kSingleKey = 1,   ///< accepted; each object is one key anyway
    kOverwrite = 2,   ///< replace the highest cycle of the name instead of adding a cycle
    kWriteDelete = 4, ///< accepted; written as kOverwrite
  };

  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  virtual const char* GetName() const = 0;
  virtual const char* GetTitle() const = 0;
  virtual const char* ClassName() const = 0;

  /// Writes the object as a key of the current directory, under name when given: cycle 1, or
  /// the next cycle of the name (kOverwrite: the highest cycle is replaced). Returns the bytes
  /// of the record, 0 when the current directory is not in a file opened for writing (said on
  /// standard error). The buffer size is accepted as in ROOT and not used.
  virtual Int_t Write(const char* name = nullptr, Int_t option = 0, Int_t bufsize = 0) const;

  /// What a file stores for the object: its key's class, name and title, the writer of its bytes
  /// and the classes they need described.
  virtual rootio::keyed_object keyed() const = 0;

  /// Adds the object to the current pad (gPad; a canvas c1 is made when there is none), to be
  /// drawn with the option when the pad is saved (TPad::SaveAs). Defined in TPad.cpp.
  virtual void Draw(Option_t* option = "");
  /// Draw's work: the object and its option added to the current pad.
  virtual void AppendPad(Option_t* option = "");

  /// Moves the object into a directory, or into memory for nullptr. In ROOT a call of the
  /// histograms; here every object's. Defined in TDirectory.cpp, where a directory is known as
  /// the object's home.
  void SetDirectory(TDirectory* dir);
  /// Made by new: a directory's Close deletes it. Stack and member objects are only detached.
  Bool_t IsOnHeap() const { return _on_heap; }

  /// new marks the object as on the heap (see IsOnHeap), as ROOT's TStorage does.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) noexcept;
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void*, void*) noexcept {}

protected:
  TObject();
  /// Puts the object into the current directory (a file's or one of its subdirectories), or in
  /// memory when there is none, as ROOT's histograms do when they are made.
  void AppendToCurrentFile();
  /// The directory the object belongs to, or nullptr.
  TDirectory* directory() const { return _home == nullptr ? nullptr : _home->home_directory(); }

private:
  /// Moves the object into a home, or into memory for nullptr (SetDirectory's work).
  void MoveTo(rootio::object_home* home);

  rootio::object_home* _home = nullptr;
  bool _on_heap = false;
};
