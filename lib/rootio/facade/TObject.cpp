// TObject: membership in a directory, or in memory.
#include "TObject.h"

#include "TDirectory.h"

#include <algorithm>
#include <vector>

namespace {

// Objects made while no file was open, which ROOT keeps in its top memory directory, and those
// whose file has gone. Never destroyed: it keeps them reachable until the process has ended.
std::vector<TObject*>* in_memory = nullptr;

void keep_in_memory(TObject* obj) {
  if (in_memory == nullptr) {
    in_memory = new std::vector<TObject*>;
  }
  in_memory->push_back(obj);
}

void drop_from_memory(const TObject* obj) {
  if (in_memory != nullptr) {
    in_memory->erase(std::remove(in_memory->begin(), in_memory->end(), obj), in_memory->end());
  }
}

} // namespace

TObject::~TObject() {
  if (_directory != nullptr) {
    _directory->Drop(this);
  } else {
    drop_from_memory(this);
  }
}

void TObject::AppendToCurrentFile() {
  _directory = TDirectory::CurrentDirectory();
  if (_directory != nullptr) {
    _directory->Add(this);
  } else {
    keep_in_memory(this);
  }
}

void TObject::SetDirectory(TDirectory* dir) {
  if (dir == _directory) {
    return;
  }
  if (_directory != nullptr) {
    _directory->Drop(this);
  } else {
    drop_from_memory(this);
  }
  _directory = dir;
  if (dir != nullptr) {
    dir->Add(this);
  } else {
    keep_in_memory(this);
  }
}
