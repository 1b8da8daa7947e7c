// TObject: membership in a directory, or in memory.
#include "TObject.h"

#include "TDirectory.h"

#include <algorithm>
#include <vector>

namespace {

// Objects made while no file was open, which ROOT keeps in its top memory directory, and those
// whose file has gone. Never destroyed: it keeps them reachable until the process has ended.
std::vector<TObject*>* in_memory = nullptr;

} // namespace

TObject::~TObject() {
  if (_directory != nullptr) {
    _directory->Remove(this);
  } else {
    DropFromMemory(this);
  }
}

void TObject::AppendToCurrentFile() {
  if (TDirectory* d = TDirectory::CurrentDirectory()) {
    d->Append(this);
  } else {
    KeepInMemory(this);
  }
}

void TObject::KeepInMemory(TObject* obj) {
  if (in_memory == nullptr) {
    in_memory = new std::vector<TObject*>;
  }
  in_memory->push_back(obj);
}

void TObject::DropFromMemory(const TObject* obj) {
  if (in_memory != nullptr) {
    in_memory->erase(std::remove(in_memory->begin(), in_memory->end(), obj), in_memory->end());
  }
}
