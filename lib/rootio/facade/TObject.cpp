// TObject: membership in a directory, or in memory; the heap mark; writing one object.
#include "TObject.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace rootio {
/// Takes an object being deleted off every pad that shows it (TPad.cpp).
void forget_drawn(const TObject* obj);
} // namespace rootio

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

// The block the last TObject::operator new of this thread returned: the object constructed
// there next, at its very start, is on the heap. A member or base elsewhere in it is not.
thread_local void* last_new = nullptr;

} // namespace

void* TObject::operator new(std::size_t size) {
  void* p = ::operator new(size);
  last_new = p;
  return p;
}

void TObject::operator delete(void* p) noexcept { ::operator delete(p); }

void TObject::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }

TObject::TObject() : _on_heap(static_cast<void*>(this) == last_new) {
  if (_on_heap) {
    last_new = nullptr;
  }
}

TObject::~TObject() {
  rootio::forget_drawn(this);
  if (_home != nullptr) {
    _home->drop_object(this);
  } else {
    drop_from_memory(this);
  }
}

void TObject::AppendToCurrentFile() {
  _home = rootio::object_home::current();
  if (_home != nullptr) {
    _home->add_object(this);
  } else {
    keep_in_memory(this);
  }
}

void TObject::MoveTo(rootio::object_home* home) {
  if (home == _home) {
    return;
  }
  if (_home != nullptr) {
    _home->drop_object(this);
  } else {
    drop_from_memory(this);
  }
  _home = home;
  if (home != nullptr) {
    home->add_object(this);
  } else {
    keep_in_memory(this);
  }
}

Int_t TObject::Write(const char* name, Int_t option, Int_t) const {
  rootio::object_home* dir = rootio::object_home::current();
  if (dir == nullptr || !dir->writable()) {
    std::cerr << "Error in <TObject::Write>: the current directory "
              << (dir == nullptr ? std::string("is memory, not a file")
                                 : std::string("(") + dir->home_name() + ") is not writable")
              << ": the object " << GetName()
              << " has not been written; cd() to a file opened with \"RECREATE\" or \"NEW\""
              << std::endl;
    return 0;
  }
  rootio::keyed_object obj = keyed();
  if (name != nullptr && *name != '\0') {
    obj.name = name;
  }
  return dir->write_keyed(obj, (option & (kOverwrite | kWriteDelete)) != 0);
}
