// TObject: the common base of the objects a file keeps and writes, with ROOT's calls. An object
// belongs to at most one directory; one that belongs to none stays in memory until the process
// ends.
#pragma once

#include "RtypesCore.h"
#include "keyed_object.h"

class TDirectory;

class TObject {
public:
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  virtual const char* GetName() const = 0;
  virtual const char* GetTitle() const = 0;
  virtual const char* ClassName() const = 0;

  /// What a file stores for the object: its key's class, name and title, the writer of its bytes
  /// and the classes they need described.
  virtual rootio::keyed_object keyed() const = 0;

  /// Moves the object into a directory, or into memory for nullptr. In ROOT a call of the
  /// histograms; here every object's.
  void SetDirectory(TDirectory* dir);

protected:
  TObject() = default;
  /// Puts the object into the file that is open now, or in memory when there is none, as
  /// ROOT's histograms do when they are made.
  void AppendToCurrentFile();
  /// The directory the object belongs to, or nullptr.
  TDirectory* directory() const { return _directory; }

private:
  TDirectory* _directory = nullptr;
};
