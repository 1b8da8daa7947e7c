// TMatrixDSym: a symmetric matrix of doubles, as TFitResult::GetCovarianceMatrix gives it; only
// the element access, the size and Print of ROOT's class.
#pragma once

#include "RtypesCore.h"

#include <cstdio>
#include <vector>

class TMatrixDSym {
public:
  TMatrixDSym() = default;
  explicit TMatrixDSym(Int_t n)
      : _n(n), _v(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0) {}
  Int_t GetNrows() const { return _n; }
  Int_t GetNcols() const { return _n; }
  Double_t operator()(Int_t i, Int_t j) const { return _v[index(i, j)]; }
  Double_t& operator()(Int_t i, Int_t j) { return _v[index(i, j)]; }
  const Double_t* GetMatrixArray() const { return _v.data(); }
  /// The rows, as ROOT prints a matrix.
  void Print(Option_t* = "") const {
    std::printf("\n%dx%d matrix is as follows\n\n     |", _n, _n);
    for (Int_t j = 0; j < _n; ++j) {
      std::printf("%8d  |", j);
    }
    std::printf("\n");
    for (Int_t j = 0; j <= _n; ++j) {
      std::printf("----------");
    }
    std::printf("\n");
    for (Int_t i = 0; i < _n; ++i) {
      std::printf("%4d |", i);
      for (Int_t j = 0; j < _n; ++j) {
        std::printf(" %9.4g ", (*this)(i, j));
      }
      std::printf("\n");
    }
    std::printf("\n");
  }

private:
  std::size_t index(Int_t i, Int_t j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(_n) + static_cast<std::size_t>(j);
  }
  Int_t _n = 0;
  std::vector<Double_t> _v;
};
