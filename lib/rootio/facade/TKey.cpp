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
// the functions and graphs
#include "TF1.h"
#include "TGraphAsymmErrors.h"
#include "TGraphErrors.h"
#include "tf1.h"
#include "tgraph.h"

#include <cstring>
#include <iostream>
#include <string>
#include <type_traits>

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

/// A function or a graph, decoded from the key's payload (their models are not yet the
/// registry's).
template <class T>
TObject* read_model(const rootio::reader& file, const rootio::key_info& key, std::string& error) {
  rootio::object_data data;
  if (!file.read_object(key, data, error, true)) {
    return nullptr;
  }
  rootio::rbuffer in(data.buffer);
  in.seek(data.payload_begin);
  T* made = nullptr;
  if constexpr (std::is_same_v<T, TF1>) {
    const rootio::tf1_model f = rootio::read_tf1(in);
    if (in.ok()) {
      made = new T(f);
    }
  } else {
    const rootio::tgraph_model g = rootio::read_tgraph(in, key.class_name);
    if (in.ok()) {
      made = new T(g);
    }
  }
  if (!in.ok()) {
    error = file.path() + ": key " + key.name + ";" + std::to_string(key.cycle) + ": " + in.error();
  }
  return made;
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
    {"TNtupleD", TTree::Read},
    // functions and graphs
    {"TF1", read_model<TF1>},
    {"TGraph", read_model<TGraph>},
    {"TGraphErrors", read_model<TGraphErrors>},
    {"TGraphAsymmErrors", read_model<TGraphAsymmErrors>},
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
