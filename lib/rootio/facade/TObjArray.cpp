// TObjArray: the look-up by name.
#include "TObjArray.h"

#include "TObject.h"

// Scans in insertion order, so the earliest match wins; a null name finds nothing.
TObject* TObjArray::FindObject(const char* name) const {
  for (TObject* o : _objects) {
    if (o != nullptr && name != nullptr && std::strcmp(o->GetName(), name) == 0) {
      return o;
    }
  }
  return nullptr;
}
