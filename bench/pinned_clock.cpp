// Pins the time stamps and the UUID of the ROOT files the program writes: two runs that fill the
// same histograms then write the same bytes, which the benchmark compares.
#include "directory.h"
#include "file.h"

#include <cstdint>

namespace {

const bool pinned = [] {
  rootio::file_options& opt = rootio::default_file_options();
  opt.clock = [] { return std::uint32_t{0x3a2c4e21}; }; // a fixed TDatime
  opt.make_uuid = [] { return rootio::uuid{}; };
  return true;
}();

} // namespace
