// The decoder driven by a file's StreamerInfo, for the class versions a model has no hand-written
// reader for: an object of any described class, member by member, into named values that the
// model then picks its members from.
#pragma once

#include "buffer.h"
#include "streamer_info.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rootio {

/// One member as read: a number, a text, an array, or the members of an object held by value.
struct value {
  double number = 0.0;
  std::string text;
  std::vector<double> array;
  std::map<std::string, value> members;
};
/// Members by name; "@Class" holds the version of each class read, bases included.
using values = std::map<std::string, value>;

/// An object of a class at the buffer's position (its frame first), decoded from the file's
/// description of it (TObject, TNamed, TString, the TArrays and the lists by hand).
void read_class(rbuffer& in, const std::string& cls, const streamer_list* infos, values& out);
/// The members of a class whose frame f was just read, from the file's description of that
/// version; fails the buffer when there is none.
void read_by_info(rbuffer& in, const std::string& cls, const rframe& f, const streamer_list* infos,
                  values& out);
/// A "may be null" pointer member: null, a reference, or an object, skipped unless it is a list.
/// Returns the entries of a list, 1 for another object, 0 for none.
double read_pointer_member(rbuffer& in);

/// A member's value, or otherwise when the version read lacks it.
double number(const values& v, const char* name, double otherwise = 0.0);
std::string text(const values& v, const char* name);
std::vector<double> array(const values& v, const char* name);
/// A number as a member of 32 or 16 bits; 0 when it does not fit.
std::int32_t int_of(double d);
std::int16_t short_of(double d);

} // namespace rootio
