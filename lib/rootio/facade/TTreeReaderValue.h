// TTreeReaderValue<T>: a branch's value in the entry its TTreeReader loaded, with ROOT's calls.
// T is the branch's own type (Int_t for an Int_t branch, std::vector<float> for a
// vector<float> one, std::string for a text); another type is refused with ROOT's message and
// Get() then gives nullptr.
#pragma once

#include "TTreeReader.h"
#include "tree_reading.h"

#include <string>
#include <vector>

/// What the value classes share: the branch name, the reader, the check of the type. The
/// reader fills each of its values when it loads an entry. Not in ROOT (TTreeReaderValueBase
/// there is ROOT's internal).
class TTreeReaderValueBase {
public:
  TTreeReaderValueBase(const TTreeReaderValueBase&) = delete;
  TTreeReaderValueBase& operator=(const TTreeReaderValueBase&) = delete;
  virtual ~TTreeReaderValueBase();
  const char* GetBranchName() const { return _name.c_str(); }
  /// The branch was found and is of the type asked for.
  bool IsValid() const { return _valid; }

protected:
  TTreeReaderValueBase(TTreeReader& reader, const char* branchname, const char* what);
  /// Whether the column's values fit T; why not otherwise.
  virtual bool Fits(const rootio::tree_column& c, std::string& why) const = 0;
  virtual void Fill(const rootio::tree_column& c, const rootio::tree_cell& cell) = 0;

  /// ROOT's address kind of a number type, for the checks.
  static bool SameNumbers(const rootio::tree_column& c, rootio::address_kind k);

private:
  friend class TTreeReader;
  /// Finds the branch in the tree loaded now (again after a TChain moved to its next file)
  /// and fills the value of entry; false when it cannot.
  bool Load(rootio::tree_reading& r, Long64_t entry);

  TTreeReader* _reader;
  std::string _name;
  std::string _what;           ///< "TTreeReaderValue" or "TTreeReaderArray", for messages
  std::uint64_t _resolved = 0; ///< the serial of the reading the column was found in
  int _column = -1;
  bool _valid = false;
  rootio::tree_cell _cell;
};

template <typename T> class TTreeReaderValue : public TTreeReaderValueBase {
public:
  TTreeReaderValue(TTreeReader& reader, const char* branchname)
      : TTreeReaderValueBase(reader, branchname, "TTreeReaderValue") {}

  /// The value in the entry loaded, nullptr when the branch is not of type T.
  T* Get() { return IsValid() ? &_value : nullptr; }
  T& operator*() { return _value; }
  T* operator->() { return &_value; }

private:
  bool Fits(const rootio::tree_column& c, std::string& why) const override {
    using rootio::column_shape;
    if constexpr (std::is_same_v<T, std::string>) {
      if (c.shape == column_shape::text) {
        return true;
      }
    } else if constexpr (rootio::is_std_vector<T>::value) {
      using E = typename rootio::is_std_vector<T>::element;
      if constexpr (std::is_same_v<E, std::string>) {
        if (c.shape == column_shape::texts) {
          return true;
        }
      } else if (c.shape == column_shape::vector && SameNumbers(c, rootio::address_kind_of<E>())) {
        return true;
      }
    } else if constexpr (std::is_arithmetic_v<T>) {
      if (c.shape == column_shape::scalar && SameNumbers(c, rootio::address_kind_of<T>())) {
        return true;
      }
    }
    why = "contains data of type " + c.type_name;
    return false;
  }
  void Fill(const rootio::tree_column&, const rootio::tree_cell& cell) override {
    if constexpr (std::is_same_v<T, std::string>) {
      _value = cell.text;
    } else if constexpr (rootio::is_std_vector<T>::value) {
      using E = typename rootio::is_std_vector<T>::element;
      if constexpr (std::is_same_v<E, std::string>) {
        _value = cell.texts;
      } else {
        _value.resize(cell.numbers.size());
        for (std::size_t i = 0; i < cell.numbers.size(); ++i) {
          _value[i] = rootio::number_as<E>(cell.numbers[i]);
        }
      }
    } else if constexpr (std::is_arithmetic_v<T>) {
      _value = cell.numbers.empty() ? T{} : rootio::number_as<T>(cell.numbers[0]);
    }
  }

  T _value{};
};
