// Linked into q7ana_plain: read_event reads through std::ifstream's operator>>, the reference for
// the reader's speed and results.
#include "event_reader.h"
#include "istream_source.h"
#include "read_event.h"

namespace {

basic_event_reader<istream_source> plain;

[[maybe_unused]] const bool installed = [] {
  use_reader(plain);
  return true;
}();

} // namespace
