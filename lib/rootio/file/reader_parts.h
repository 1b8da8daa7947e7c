// What the reader's files share (reader.cpp, reader_walk.cpp, reader_object.cpp): the bounds of a
// key header, and the names and checks of keys as messages give them. Not installed with the
// public headers' users in mind: the reader's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rootio {
struct key_info; // reader.h
} // namespace rootio

namespace rootio::reading {

constexpr std::size_t min_key_header = 29; ///< 26 fixed bytes and three empty strings
/// 34 fixed bytes, a class name of 1024 and a name and title of 65536 characters each
constexpr std::size_t max_key_header = 34 + 1 + 1024 + 2 * (5 + 65536);

/// The file's own name in messages: control characters escaped, never cut.
std::string shown_path(const std::string& p);
/// "key 'name;cycle' (class, record at byte N)".
std::string key_label(const key_info& k);
/// The checks a key must pass to be read; "" when it does. A header whose strings take more or
/// fewer bytes than its fKeylen passes: ROOT reads the payload from fKeylen on all the same.
std::string check_key(const key_info& k, std::int64_t begin, std::int64_t size);

} // namespace rootio::reading
