// TDirectory: an object list, subdirectories, the current directory, and the way from a name to
// an object written or read.
#include "TDirectory.h"

#include "TKey.h"
#include "TObject.h"
#include "file.h"
#include "reader.h"

#include <algorithm>
#include <cstring>
#include <iostream>

// Keeps a tree of directories, each with its objects and the subdirectories it owns, and turns
// slash-separated names into objects in memory or in the file. Questions about the writer or
// reader climb the _mother chain, so a subdirectory needs little more than its name and id.
// Lookups by plain name try memory first, then the reader's keys, and subdirectories found there
// are created on demand. Adding objects to the writer and finishing the file are separate steps. A
// directory that is, or contains, the current one has to give that up before its contents are
// deleted.
TDirectory::TDirectory(std::string name, std::string title, TDirectory* mother, int id)
    : _name(std::move(name)), _title(std::move(title)), _in_file(mother->GetFile()),
      _mother(mother), _id(id) {}

TDirectory::~TDirectory() {
  // This has to precede the deletion: the current directory may be a subdirectory about to go, and
  // the check walks up from it through live _mother pointers.
  if (HoldsCurrent()) {
    ToMemory();
  }
  DeleteContents(); // a file's own Close has done it already
  if (_mother != nullptr) {
    // DeleteContents loops until its list of subdirectories is empty, so it relies on each one
    // removing itself here.
    auto& siblings = _mother->_subdirs;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TObject::SetDirectory(TDirectory* dir) { MoveTo(dir); }

Bool_t TDirectory::cd() {
  make_current(this);
  return true;
}

Bool_t TDirectory::cd(const char* path) {
  TDirectory* dir = GetDirectory(path);
  if (dir == nullptr) {
    std::cerr << "Error in <TDirectoryFile::cd>: Unknown directory " << (path ? path : "") << " in "
              << GetPath() << ": make it with mkdir first" << std::endl;
    return false;
  }
  return dir->cd();
}

TDirectory* TDirectory::CurrentDirectory() {
  rootio::object_home* home = current();
  return home == nullptr ? nullptr : home->home_directory();
}

// Acts only when this very directory is current; a current subdirectory stays current, unlike with
// the HoldsCurrent test.
void TDirectory::Leave() {
  if (CurrentDirectory() == this) {
    make_current(nullptr);
  }
}

void TDirectory::ToMemory() { make_current(nullptr); }

// Climbs from the current directory to its top, so it is true for the current directory itself and
// for every directory above it.
bool TDirectory::HoldsCurrent() const {
  for (const TDirectory* d = CurrentDirectory(); d != nullptr; d = d->_mother) {
    if (d == this) {
      return true;
    }
  }
  return false;
}

// The top directory contributes nothing, so b inside a gives "a/b" with no leading slash, the form
// in which the reader's keys are looked up.
std::string TDirectory::KeyPath() const {
  if (_mother == nullptr) {
    return "";
  }
  const std::string above = _mother->KeyPath();
  return above.empty() ? _name : above + "/" + _name;
}

TDirectory* TDirectory::Top() {
  TDirectory* top = this;
  while (top->_mother != nullptr) {
    top = top->_mother;
  }
  return top;
}

// Each level asks its mother; a top directory that reaches this body has no writer.
rootio::file* TDirectory::Writer() const {
  return _mother == nullptr ? nullptr : _mother->Writer();
}

const rootio::reader* TDirectory::Reader() const {
  return _mother == nullptr ? nullptr : _mother->Reader();
}

void TDirectory::Report() {
  if (_mother != nullptr) {
    _mother->Report();
  }
}

std::string TDirectory::GetPath() const {
  const TDirectory* top = this;
  while (top->_mother != nullptr) {
    top = top->_mother;
  }
  return std::string(_in_file != nullptr ? top->GetName() : "") + ":/" + KeyPath();
}

Bool_t TDirectory::IsWritable() const { return _in_file != nullptr && Writer() != nullptr; }

rootio::file* TDirectory::FileWriter() const { return _in_file == nullptr ? nullptr : Writer(); }

std::int64_t TDirectory::SeekDir() const {
  const rootio::file* writer = FileWriter();
  return writer == nullptr ? 0 : writer->dir(_id).fields().seek_dir;
}

bool TDirectory::CompleteFile() {
  rootio::file* writer = FileWriter();
  if (writer == nullptr) {
    return false;
  }
  // finish is skipped once a write error is known, and the result is then false.
  const bool done = !writer->write_error() && writer->finish();
  writer->commit(); // complete: now it replaces an old file of the name
  Report();
  return done;
}

// Subdirectories already made are returned as they are, so repeated lookups give the same pointer.
// Otherwise the reader is asked for the full path, and a key that is not a directory counts as not
// found.
TDirectory* TDirectory::Child(const std::string& name) {
  for (TDirectory* d : _subdirs) {
    if (d->_name == name) {
      return d;
    }
  }
  const rootio::reader* r = _in_file == nullptr ? nullptr : Reader();
  if (r == nullptr) {
    return nullptr;
  }
  const std::string here = KeyPath();
  const rootio::key_info* k = r->find(here.empty() ? name : here + "/" + name);
  if (k == nullptr || !k->is_directory()) {
    return nullptr;
  }
  // The id is -1 because this directory comes from a key, not from the writer's mkdir.
  _subdirs.push_back(new TDirectory(name, k->title, this, -1));
  return _subdirs.back();
}

// A null or empty path gives this directory. Text before ":/" is dropped without being compared
// with the file's name.
TDirectory* TDirectory::GetDirectory(const char* path) {
  std::string rest = path == nullptr ? "" : path;
  TDirectory* dir = this;
  if (const auto colon = rest.find(":/"); colon != std::string::npos) {
    rest = rest.substr(colon + 1); // "file.root:/a" is the file's "/a"
  }
  if (!rest.empty() && rest[0] == '/') {
    dir = _in_file != nullptr ? Top() : this;
  }
  std::size_t at = 0;
  // The bound includes rest.size() because at moves one past each slash or the end: "a//b" yields
  // "a", an empty part that is skipped, and "b". Going above the top with ".." makes dir null and
  // ends the walk.
  while (dir != nullptr && at <= rest.size()) {
    const std::size_t slash = std::min(rest.find('/', at), rest.size());
    const std::string part = rest.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") {
      continue;
    }
    dir = part == ".." ? dir->_mother : dir->Child(part);
  }
  return dir;
}

TDirectory* TDirectory::mkdir(const char* name, const char* title, Bool_t returnExisting) {
  const std::string path = name == nullptr ? "" : name;
  const std::string t = title == nullptr || *title == '\0' ? path : title;
  if (path.empty() || path.find_first_not_of('/') == std::string::npos) {
    std::cerr << "Error in <TDirectoryFile::mkdir>: the directory name is empty in " << GetPath()
              << ": give mkdir a name" << std::endl;
    return nullptr;
  }
  rootio::file* writer = _in_file == nullptr ? nullptr : Writer();
  if (writer == nullptr) {
    std::cerr << "Error in <TDirectoryFile::mkdir>: " << GetPath()
              << " is not open for writing: directory " << path
              << " not made; open the file with RECREATE or NEW" << std::endl;
    return nullptr;
  }
  const auto slash = path.find('/');
  if (slash != std::string::npos) {
    // "a/b": a is made unless it is there, then b in it
    const std::string first = path.substr(0, slash);
    // For "a/b/c" this makes or finds a, then asks it for "b/c". Intermediate directories get
    // their own name as title; only the last receives the caller's. A leading slash is just
    // dropped, so the path stays relative to this directory.
    TDirectory* top = first.empty() ? this : mkdir(first.c_str(), "", true);
    return top == nullptr ? nullptr
                          : top->mkdir(path.substr(slash + 1).c_str(), title, returnExisting);
  }
  if (TDirectory* there = Child(path)) {
    if (returnExisting) {
      return there;
    }
    std::cerr << "Error in <TDirectoryFile::mkdir>: An object with name " << path
              << " exists already in " << GetPath() << ": give another name" << std::endl;
    return nullptr;
  }
  // An object on the list blocks the name even with returnExisting, since it cannot be returned as
  // a directory.
  if (FindObject(path.c_str()) != nullptr) {
    std::cerr << "Error in <TDirectoryFile::mkdir>: An object with name " << path
              << " exists already in " << GetPath() << ": give another name" << std::endl;
    return nullptr;
  }
  const int id = writer->mkdir(_id, path, t);
  Report();
  if (id < 0) {
    return nullptr;
  }
  _subdirs.push_back(new TDirectory(path, t, this, id));
  return _subdirs.back();
}

TObject* TDirectory::FindObject(const char* name) const {
  for (TObject* obj : _list) {
    if (name != nullptr && std::strcmp(obj->GetName(), name) == 0) {
      return obj;
    }
  }
  return nullptr;
}

// A path such as "a/b/h;2" is split at its last slash: GetDirectory finds a/b, which is then asked
// for "h;2".
TObject* TDirectory::Get(const char* namecycle) {
  const std::string path = namecycle == nullptr ? "" : namecycle;
  const auto slash = path.rfind('/');
  if (slash != std::string::npos) {
    TDirectory* dir = GetDirectory(path.substr(0, slash).c_str());
    return dir == nullptr ? nullptr : dir->Get(path.substr(slash + 1).c_str());
  }
  const auto semicolon = path.find(';');
  const std::string name = path.substr(0, semicolon);
  // A name with a cycle asks for a particular stored key, so objects in memory are passed over and
  // the reader gets the name with its cycle.
  if (semicolon == std::string::npos) {
    if (TObject* obj = FindObject(name.c_str())) {
      return obj;
    }
  }
  const rootio::reader* r = _in_file == nullptr ? nullptr : Reader();
  if (r == nullptr) {
    return nullptr;
  }
  const std::string here = KeyPath();
  const rootio::key_info* k = r->find(here.empty() ? path : here + "/" + path);
  if (k == nullptr || k->is_directory()) {
    return nullptr;
  }
  TObject* obj = TKey(*r, *k).ReadObj();
  if (obj != nullptr) {
    obj->SetDirectory(this);
  }
  return obj;
}

// Adds this directory's objects in one call, then descends, returning the summed byte counts. It
// does not finish the file; Write does that once, after the whole tree is added.
Int_t TDirectory::WriteObjects(bool overwrite) {
  rootio::file* writer = _in_file == nullptr ? nullptr : Writer();
  if (writer == nullptr) {
    return 0;
  }
  std::vector<rootio::keyed_object> objects;
  objects.reserve(_list.size());
  for (const TObject* obj : _list) {
    objects.push_back(obj->keyed());
  }
  Int_t nbytes = writer->add(_id, objects, overwrite);
  for (TDirectory* d : _subdirs) {
    nbytes += d->WriteObjects(overwrite);
  }
  return nbytes;
}

Int_t TDirectory::Write(const char*, Int_t opt, Int_t) {
  rootio::file* writer = _in_file == nullptr ? nullptr : Writer();
  if (writer == nullptr) {
    std::cerr << "Warning in <TDirectoryFile::Write>: " << GetPath()
              << " is not open for writing: nothing written" << std::endl;
    return 0;
  }
  // Either option bit alone is enough to request overwriting.
  const Int_t nbytes = WriteObjects((opt & (TObject::kOverwrite | TObject::kWriteDelete)) != 0);
  const bool done = !writer->write_error() && writer->finish();
  Report();
  // Bytes already added are reported as 0 if the file could not be finished.
  return done ? nbytes : 0;
}

// Adds a single object under this directory's id without calling finish, so the file is not
// completed here.
Int_t TDirectory::WriteKeyed(const rootio::keyed_object& obj, bool overwrite) {
  rootio::file* writer = _in_file == nullptr ? nullptr : Writer();
  if (writer == nullptr) {
    return 0;
  }
  const Int_t nbytes = writer->add(_id, {obj}, overwrite);
  Report();
  return nbytes;
}

void TDirectory::DeleteContents() {
  // The loop runs over a copy because deleting or detaching an object changes _list. Only heap
  // objects are deleted; others belong to their caller and are merely detached.
  const std::vector<TObject*> objects = _list;
  for (TObject* obj : objects) {
    if (obj->IsOnHeap()) {
      delete obj; // its destructor takes it off the list
    } else {
      obj->SetDirectory(nullptr);
    }
  }
  while (!_subdirs.empty()) {
    delete _subdirs.back(); // deletes what it holds, and takes itself off the list
  }
}

void TDirectory::Close(Option_t*) {
  // The current directory moves to the mother, or to none at the top, before anything is deleted.
  // This directory itself survives, emptied, and stays on its mother's list.
  if (HoldsCurrent()) {
    (_mother != nullptr ? _mother : this)->cd();
    if (_mother == nullptr) {
      ToMemory();
    }
  }
  DeleteContents();
}
