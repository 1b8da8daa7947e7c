// TDirectory: an object list and the current directory.
#include "TDirectory.h"

#include "TObject.h"

#include <algorithm>

namespace {

TDirectory* current_directory = nullptr;

} // namespace

TDirectory::~TDirectory() {
  Leave();
  for (TObject* obj : _list) {
    obj->_directory = nullptr;
    TObject::KeepInMemory(obj);
  }
}

void TDirectory::Append(TObject* obj) {
  if (obj->_directory != nullptr) {
    obj->_directory->Remove(obj);
  } else {
    TObject::DropFromMemory(obj);
  }
  obj->_directory = this;
  _list.push_back(obj);
}

TObject* TDirectory::Remove(TObject* obj) {
  const auto it = std::find(_list.begin(), _list.end(), obj);
  if (it == _list.end()) {
    return nullptr;
  }
  _list.erase(it);
  obj->_directory = nullptr;
  return obj;
}

Bool_t TDirectory::cd() {
  current_directory = this;
  return true;
}

TDirectory* TDirectory::CurrentDirectory() { return current_directory; }

void TDirectory::Leave() {
  if (current_directory == this) {
    current_directory = nullptr;
  }
}

void TDirectory::ToMemory() { current_directory = nullptr; }
