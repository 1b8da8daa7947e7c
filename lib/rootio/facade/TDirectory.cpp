// TDirectory: an object list and the current directory.
#include "TDirectory.h"

#include <algorithm>

namespace {

TDirectory* current_directory = nullptr;

} // namespace

TDirectory::~TDirectory() { Leave(); }

void TDirectory::Drop(const TObject* obj) {
  _list.erase(std::remove(_list.begin(), _list.end(), obj), _list.end());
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
