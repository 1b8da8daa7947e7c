// ROOT's class checksum.
#include "checksum.h"

namespace rootio {

namespace {

// Reduces a class description to the 32-bit number ROOT compares with its own dictionary. The
// class_desc overload converts its elements to element_info and hands them to the class_info
// overload, which does the arithmetic. That one uses the basic type table to tell enums from plain
// ints and adds the extra members last. Each step multiplies the running value by 3, so the order
// in which names and numbers are fed is part of the result.
const basic_type basic_types[] = {
    {"char", 1, 1},           {"short", 2, 2},           {"int", 3, 4},
    {"long", 4, 8},           {"float", 5, 4},           {"double", 8, 8},
    {"unsigned char", 11, 1}, {"unsigned short", 12, 2}, {"unsigned int", 13, 4},
    {"unsigned long", 14, 8}, {"long long", 16, 8},      {"unsigned long long", 17, 8},
    {"bool", 18, 1},          {"Double32_t", 9, 8}};

// Members that a class's checksum counts although they are not streamed.
struct extra_member {
  const char* cls;
  const char* name;
  const char* type;
};
const extra_member checksum_extras[] = {{"TSeqCollection", "fSorted", "bool"},
                                        {"THashList", "fTable", "THashTable*"}};

// TClass::GetCheckSum's recipe over a class's StreamerInfo elements.

} // namespace

const basic_type* find_basic_type(const std::string& name) {
  for (const auto& b : basic_types) {
    if (name == b.name) {
      return &b;
    }
  }
  return nullptr;
}

std::uint32_t class_checksum(const class_info& c) {
  std::uint32_t id = 0;
  // The sum wraps modulo 2^32, and the cast keeps bytes above 127 from turning negative. "int" fed
  // from zero gives 105, then 105 * 3 + 110 = 425, then 425 * 3 + 116 = 1391.
  const auto feed = [&id](const std::string& s) {
    for (const char ch : s) {
      id = id * 3 + static_cast<unsigned char>(ch);
    }
  };
  feed(c.name);
  // an STL collection (its one element "This") counts its name alone: ROOT skips the members
  // of a class with a collection proxy
  if (c.elements.size() == 1 && c.elements[0].element_class == "TStreamerSTL" &&
      c.elements[0].name == "This") {
    return id;
  }
  // Bases are fed in a pass of their own, ahead of the members wherever they stand in the list;
  // their max_index[1] carries the base's checksum, not an array size.
  for (const element_info& e : c.elements) {
    if (e.element_class == "TStreamerBase") {
      feed(e.name);
      id = id * 3 + static_cast<std::uint32_t>(e.max_index[1]);
    }
  }
  const auto member = [&](const element_info* e, const std::string& name, const std::string& type) {
    if (e != nullptr && e->type == 3 && find_basic_type(type) == nullptr) {
      id = id * 3 + 1; // an enum counts once more
    }
    feed(name);
    feed(type);
    if (e == nullptr) {
      return;
    }
    for (int i = 0; i < e->array_dim && i < 5; ++i) {
      id = id * 3 + static_cast<std::uint32_t>(e->max_index[i]);
    }
    // Only the first bracket pair counts: a title "[fN] values" feeds "fN".
    const std::size_t left = e->title.find('[');
    const std::size_t right = left == std::string::npos ? left : e->title.find(']', left);
    if (right != std::string::npos) {
      feed(e->title.substr(left + 1, right - left - 1));
    }
  };
  for (const element_info& e : c.elements) {
    if (e.element_class != "TStreamerBase") {
      member(&e, e.name, e.type_name);
    }
  }
  for (const auto& x : checksum_extras) {
    if (c.name == x.cls) {
      member(nullptr, x.name, x.type);
    }
  }
  return id;
}

std::uint32_t class_checksum(const class_desc& c) {
  class_info info;
  info.name = c.name;
  for (const element_desc& d : c.elements) {
    element_info e;
    // The other overload tests only for bases and STL members, so the remaining kinds can share
    // one name.
    e.element_class = d.kind == element_kind::base  ? "TStreamerBase"
                      : d.kind == element_kind::stl ? "TStreamerSTL"
                                                    : "TStreamerElement";
    e.name = d.name;
    e.title = d.title;
    e.type = d.type;
    e.type_name = d.type_name;
    e.max_index[1] = static_cast<std::int32_t>(d.kind == element_kind::base ? d.base_checksum : 0);
    info.elements.push_back(std::move(e));
  }
  return class_checksum(info);
}

} // namespace rootio
