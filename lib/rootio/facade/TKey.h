// TKey: a key of a file being read, with ROOT's calls: its class, name, title and cycle, and the
// object it holds made into a facade object.
//
// A class becomes readable by Get with one line in the table of TKey.cpp: its name and the
// function that makes the facade object from the key (read_as<T> for a class read into the
// reader's histogram model and constructible from it).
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
