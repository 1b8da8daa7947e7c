// TTreeReaderArray<T>: a branch's array in the entry its TTreeReader loaded (a fixed or counted
// array, or a std::vector), with ROOT's calls. T is the type of its elements (Float_t for
// Float_t[NMuon]); another type is refused with ROOT's message and the array is then empty.
#pragma once

#include "TTreeReaderValue.h"

#include <cstddef>
#include <vector>

template <typename T> class TTreeReaderArray : public TTreeReaderValueBase {
public:
  TTreeReaderArray(TTreeReader& reader, const char* branchname)
      : TTreeReaderValueBase(reader, branchname, "TTreeReaderArray") {}

  std::size_t GetSize() const { return _values.size(); }
  bool IsEmpty() const { return _values.empty(); }
  T& At(std::size_t i) { return _values.at(i); }
  T& operator[](std::size_t i) { return _values[i]; }
  const T& operator[](std::size_t i) const { return _values[i]; }
  typename std::vector<T>::iterator begin() { return _values.begin(); }
  typename std::vector<T>::iterator end() { return _values.end(); }

private:
  bool Fits(const rootio::tree_column& c, std::string& why) const override {
    if (c.shape != rootio::column_shape::text && c.shape != rootio::column_shape::texts &&
        SameNumbers(c, rootio::address_kind_of<T>())) {
      return true;
    }
    why = "contains data of type " + c.type_name;
    return false;
  }
  void Fill(const rootio::tree_column&, const rootio::tree_cell& cell) override {
    _values.resize(cell.numbers.size());
    for (std::size_t i = 0; i < cell.numbers.size(); ++i) {
      _values[i] = rootio::number_as<T>(cell.numbers[i]);
    }
  }

  std::vector<T> _values;
};
