// TKey: a key of a file being read, with ROOT's calls: its class, name, title and cycle, and the
// object it holds made into a facade object.
//
// What a key holds is read into its model through the registry (rootio::object_model); TKey.cpp
// makes the facade object from the model: a histogram by its row of the class table (the class
// of its cells and dimension, hist_facade, or TProfile), a new family of models by one more
// alternative of facade_of there.
#pragma once

#include "RtypesCore.h"

namespace rootio {
class reader;
struct key_info;
} // namespace rootio
class TObject;

class TKey {
public:
  /// A key of a file; both must outlive the TKey. Not in ROOT (its keys come from the file).
  TKey(const rootio::reader& file, const rootio::key_info& key) : _file(file), _key(key) {}

  const char* GetClassName() const;
  const char* GetName() const;
  const char* GetTitle() const;
  Short_t GetCycle() const;
  /// A new object read from the key, which the caller owns; nullptr, said on standard error,
  /// when its class has no facade class here or its bytes do not decode.
  TObject* ReadObj() const;

private:
  const rootio::reader& _file;
  const rootio::key_info& _key;
};
