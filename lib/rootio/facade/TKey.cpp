// TKey: the reading of a key into the facade class of what it holds, made from the registry's
// model: a histogram by its row of the class table (dimension, cell type, profile). Trees are
// read by the tree reader, until the registry's reader returns them too.
#include "TKey.h"

#include "TH1.h" // and TH1C/S/I/F/D, which ROOT declares there
#include "TH2.h" // and TH2C/S/I/F/D
#include "TObject.h"
#include "TProfile.h"
#include "TTree.h"
#include "reader.h"
#include "registry.h"
// the functions and graphs
#include "TF1.h"
#include "TGraphAsymmErrors.h"
#include "TGraphErrors.h"
#include "tf1.h"
#include "tgraph.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace {

template <int Dimension> TObject* make_histogram(rootio::histogram h) {
  switch (h.kind->cells) {
  case rootio::cell::c8:
    return new typename hist_facade<std::int8_t, Dimension>::type(std::move(h));
  case rootio::cell::s16:
    return new typename hist_facade<std::int16_t, Dimension>::type(std::move(h));
  case rootio::cell::i32:
    return new typename hist_facade<std::int32_t, Dimension>::type(std::move(h));
  case rootio::cell::f32:
    return new typename hist_facade<float, Dimension>::type(std::move(h));
  default:
    return new typename hist_facade<double, Dimension>::type(std::move(h));
  }
}

// The facade object of each kind of model, one alternative of the registry's object_model each;
// nullptr for a model the facade has no class for yet.
struct facade_of {
  TObject* operator()(std::monostate) const { return nullptr; }
  TObject* operator()(rootio::histogram& h) const {
    if (h.kind->profile) {
      return new TProfile(std::move(h));
    }
    return h.kind->dimension == 2 ? make_histogram<2>(std::move(h))
                                  : make_histogram<1>(std::move(h));
  }
};

using make_fn = TObject* (*)(const rootio::reader& file, const rootio::key_info& key,
                             std::string& error);

struct facade_class {
  const char* name;
  make_fn make;
};

/// A function or a graph, decoded from the key's payload (their models are not yet
/// alternatives of the registry's object_model).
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

// The classes read beside the registry, one line a class.
const facade_class facade_classes[] = {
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
  const rootio::class_model* model = rootio::find_model(_key.class_name);
  if (model != nullptr && model->read != nullptr) {
    rootio::object_model m;
    std::string error;
    if (!_file.read_model(_key, m, error)) {
      std::cerr << "Error in <TKey::ReadObj>: " << error << std::endl;
      return nullptr;
    }
    if (TObject* obj = std::visit(facade_of{}, m.model)) {
      return obj;
    }
  }
  std::cerr << "Error in <TKey::ReadObj>: " << _file.path() << ": key " << _key.name << ";"
            << _key.cycle << " holds a " << _key.class_name
            << ", which this library has no facade class to read into (q7root print reads it)"
            << std::endl;
  return nullptr;
}
