// TArrayC, TArrayS, TArrayI, TArrayL64, TArrayF and TArrayD: a count and the values, without a
// version of their own. Written from the cell types, read widened to double.
#pragma once

#include "buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rootio {

void write_array(wbuffer& out, const std::vector<std::int8_t>& values);
void write_array(wbuffer& out, const std::vector<std::int16_t>& values);
void write_array(wbuffer& out, const std::vector<std::int32_t>& values);
void write_array(wbuffer& out, const std::vector<float>& values);
void write_array(wbuffer& out, const std::vector<double>& values);

/// The cell types of the TArray classes.
enum class cell { c8, s16, i32, i64, f32, f64 };

/// The cell type of a TArray class name; false for any other class.
bool array_class(const std::string& name, cell& c);
/// n values of a cell type, widened to double; fails the buffer when they cannot fit.
std::vector<double> read_values(rbuffer& in, std::size_t n, cell c, const char* what);
/// A TArray: the count, then the values.
std::vector<double> read_tarray(rbuffer& in, cell c, const char* what);
/// A TArray read into a vector of its own cell type (TArrayL64 into doubles).
template <typename T> std::vector<T> read_tarray_as(rbuffer& in, const char* what);

} // namespace rootio
