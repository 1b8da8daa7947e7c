// TDirectory: the objects that belong to one place of a file (the file itself or one of its
// subdirectories), with ROOT's calls, and the current directory new objects go to (ROOT's
// gDirectory). The objects keep their membership themselves (TObject's SetDirectory, see
// TObject.h for the hook a class uses); the directory lists them, writes them with Write and
// deletes them with Close. A subdirectory belongs to its mother and is deleted by its Close; one
// deleted before takes itself off its mother and deletes its own objects, as in ROOT.
// It is the objects' home (object_home.h), and asks its file for the writer, the reader and the
// report through the virtual calls a TFile overrides, so it stands below both.
#pragma once

#include "RtypesCore.h"
#include "keyed_object.h"
#include "object_home.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace rootio {
class file;
class reader;
} // namespace rootio
class TObject;
class TFile;
class TTree;

/// ROOT's current directory: where new objects go and where TObject::Write writes. nullptr while
/// no file is open (ROOT's memory directory, gROOT, which this library does not have).
#define gDirectory (TDirectory::CurrentDirectory())

class TDirectory : private rootio::object_home {
public:
  virtual ~TDirectory();
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  /// Makes this the directory new objects go to.
  virtual Bool_t cd();
  /// Makes the directory at path (see GetDirectory) the current one; false, said on standard
  /// error, when there is none.
  Bool_t cd(const char* path);
  /// The directory new objects go to, nullptr for memory (no file open, or the last one closed).
  static TDirectory* CurrentDirectory();

  virtual const char* GetName() const { return _name.c_str(); }
  const char* GetTitle() const { return _title.c_str(); }
  /// "file.root:/a/b" for a subdirectory, "file.root:/" for the file.
  std::string GetPath() const;
  TDirectory* GetMotherDir() const { return _mother; }
  /// The file the directory is in (itself for a file), nullptr for none.
  TFile* GetFile() const { return _in_file; }
  /// Objects can be written into it: its file is open for writing.
  Bool_t IsWritable() const;

  /// Makes a subdirectory ("a/b" makes the missing levels too) and returns it; nullptr, said on
  /// standard error, when the name is taken (unless returnExistingDirectory) or the file is not
  /// open for writing. Its record is written at once; its objects are written by Write.
  TDirectory* mkdir(const char* name, const char* title = "",
                    Bool_t returnExistingDirectory = false);
  /// The directory at a path: "a", "a/b", ".." for the mother, "/a" from the file; "" is this
  /// one. nullptr when there is none.
  TDirectory* GetDirectory(const char* path);

  /// An object by "name", "name;cycle" or "a/b/name": one already in the directory (read before,
  /// or made here), else read from the file's key (the highest cycle, or the one given). The
  /// object read belongs to the directory: its Close deletes it. nullptr when there is none or
  /// it cannot be read (said on standard error).
  TObject* Get(const char* namecycle);
  template <class T> T* Get(const char* namecycle) { return dynamic_cast<T*>(Get(namecycle)); }
  /// An object of the directory's list by name, nullptr when there is none.
  TObject* FindObject(const char* name) const;

  // ROOT's listing calls (TDirectory_ls.cpp).
  /// ptr = the object Get finds, when it is a T; else nullptr.
  template <class T> void GetObject(const char* namecycle, T*& ptr) {
    ptr = dynamic_cast<T*>(Get(namecycle));
  }
  /// Prints the directory's path ("file.root:/a") on standard output.
  virtual void pwd() const;
  /// Lists on standard output, as ROOT does, the directory, the objects in memory ("OBJ: class
  /// name title") and the keys of the file being read ("KEY: class name;cycle title").
  virtual void ls(Option_t* option = "") const;
  /// The directory's line of ls.
  virtual void Print(Option_t* option = "") const;

  /// Writes every object of the directory and of its subdirectories as new keys (kOverwrite:
  /// replacing the highest cycle of each name), then the keys lists and what completes the file.
  /// Returns the bytes the objects' records take. The name and buffer size are accepted as in
  /// ROOT and not used.
  virtual Int_t Write(const char* name = nullptr, Int_t opt = 0, Int_t bufsize = 0);
  /// Deletes the objects of the directory made by new, detaches the others, and deletes its
  /// subdirectories: pointers to them dangle afterwards, as in ROOT.
  virtual void Close(Option_t* option = "");

  /// Writes one object as a key of this directory. Returns the bytes of its record. Not in
  /// ROOT (TObject::Write's way in).
  Int_t WriteKeyed(const rootio::keyed_object& obj, bool overwrite);

protected:
  TDirectory() = default;
  /// New objects go to memory, if this directory is the current one.
  void Leave();
  /// New objects go to memory, whichever directory was the current one.
  static void ToMemory();
  /// The objects of this directory, in the order they were made.
  const std::vector<TObject*>& Objects() const { return _list; }
  /// Adds the objects of this directory and its subdirectories to the file; the bytes written.
  Int_t WriteObjects(bool overwrite);
  /// Deletes or detaches the objects and deletes the subdirectories.
  void DeleteContents();
  /// The current directory is this one or below it.
  bool HoldsCurrent() const;

  std::string _name;
  std::string _title;
  TFile* _in_file = nullptr; ///< the file the directory is in (itself for a file)

private:
  friend class TObject; // SetDirectory: a directory as the object's home
  friend class TTree;   // its baskets go to the file as they fill, through the hooks below
  TDirectory(std::string name, std::string title, TDirectory* mother, int id);

  // rootio::object_home, what the objects ask of the directory.
  void do_add(TObject* obj) override { _list.push_back(obj); }
  void do_drop(const TObject* obj) override {
    _list.erase(std::remove(_list.begin(), _list.end(), obj), _list.end());
  }
  bool do_writable() const override { return IsWritable(); }
  Int_t do_write(const rootio::keyed_object& obj, bool overwrite) override {
    return WriteKeyed(obj, overwrite);
  }
  const char* do_name() const override { return GetName(); }
  TDirectory* do_directory() override { return this; }

  // What the directory asks of its file: a subdirectory asks its mother, a TFile answers.
  /// The file's writer while it is open for writing, else nullptr.
  virtual rootio::file* Writer() const;
  /// The file's reader while it is open for reading, else nullptr.
  virtual const rootio::reader* Reader() const;
  /// Says the file's first failure on standard error, once.
  virtual void Report();
  /// The file the directory is in as a directory (the top of its mothers).
  TDirectory* Top();
  /// The subdirectory of a name, made from the file being read when it lists one.
  TDirectory* Child(const std::string& name);
  /// "a/b" below the file, "" for the file.
  std::string KeyPath() const;
  /// The writer of the directory's file while it is open for writing, else nullptr.
  rootio::file* FileWriter() const;
  /// The directory's record in its file (a basket's fSeekPdir); 0 when not writable.
  std::int64_t SeekDir() const;
  /// The keys lists, class descriptions, free list and header written, and the file put under
  /// its name, as TFile::Write leaves it. False after a failure.
  bool CompleteFile();

  std::vector<TObject*> _list;
  TDirectory* _mother = nullptr;
  int _id = 0;                       ///< the writer's id of the directory, 0 for the file itself
  std::vector<TDirectory*> _subdirs; ///< owned: deleted with this one, or take themselves off
};
