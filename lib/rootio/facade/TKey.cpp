// TKey: the table of the classes a key can be read into, and the reading.
#include "TKey.h"

#include "TH1D.h"
#include "TH1F.h"
#include "TH1I.h"
#include "TH2D.h"
#include "TH2F.h"
#include "TObject.h"
#include "TTree.h"
#include "reader.h"

#include <cstring>
#include <iostream>
#include <string>

namespace {

using make_fn = TObject* (*)(const rootio::reader& file, const rootio::key_info& key,
                             std::string& error);

/// A class the reader decodes into its histogram model (through the registry), made into the
/// facade class T.
template <class T>
TObject* read_as(const rootio::reader& file, const rootio::key_info& key, std::string& error) {
  rootio::histogram h;
  if (!file.read_histogram(key, h, error)) {
    return nullptr;
  }
  return new T(h);
}

struct facade_class {
  const char* name;
  make_fn make;
};

// One line a class.
const facade_class facade_classes[] = {
    {"TH1F", read_as<TH1F>},
    {"TH1D", read_as<TH1D>},
    {"TH1I", read_as<TH1I>},
    {"TH2F", read_as<TH2F>},
    {"TH2D", read_as<TH2D>},
    // trees: read by the tree reader until the registry's reader returns them too
    {"TTree", TTree::Read},
    {"TNtuple", TTree::Read},
    {"TNtupleD", TTree::Read}, // as a TTree, until a TNtupleD class reads it
};

} // namespace

const char* TKey::GetClassName() const { return _key.class_name.c_str(); }
const char* TKey::GetName() const { return _key.name.c_str(); }
const char* TKey::GetTitle() const { return _key.title.c_str(); }
Short_t TKey::GetCycle() const { return _key.cycle; }

TObject* TKey::ReadObj() const {
  for (const facade_class& c : facade_classes) {
    if (_key.class_name == c.name) {
      std::string error;
      TObject* obj = c.make(_file, _key, error);
      if (obj == nullptr) {
        std::cerr << "Error in <TKey::ReadObj>: " << error << std::endl;
      }
      return obj;
    }
  }
  std::cerr << "Error in <TKey::ReadObj>: " << _file.path() << ": key " << _key.name << ";"
            << _key.cycle << " holds a " << _key.class_name
            << ", which this library has no facade class to read into (q7root print reads it)"
            << std::endl;
  return nullptr;
}
