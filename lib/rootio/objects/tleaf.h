// TLeaf and its kinds TLeafB, TLeafS, TLeafI, TLeafL, TLeafF, TLeafD, TLeafO and TLeafC: the
// type of the values a branch stores per entry, written and read (TLeaf version 2, the kinds
// version 1, as every release from ROOT 5.34 on writes them).
#pragma once

#include "buffer.h"
#include "classes.h"
#include "streamer_info.h"

#include <cstdint>
#include <string>

namespace rootio {

/// A leaf type: its letter in a leaf list ("x/F"), its class, the bytes of a value and the type
/// name ROOT shows for it.
struct leaf_kind {
  char code;             ///< B b S s I i L l F D O C (lower case: unsigned)
  const root_class& cls; ///< TLeafB, TLeafS, TLeafI, TLeafL, TLeafF, TLeafD, TLeafO, TLeafC
  std::int32_t size;     ///< bytes per value, big-endian on disk
  const char* type_name; ///< Char_t, UChar_t, Short_t, ..., Double_t, Bool_t
};
/// The kind of a leaf-list letter or of a leaf class name (its signed kind), nullptr for types not
/// handled.
const leaf_kind* leaf_kind_of(char code);
const leaf_kind* leaf_kind_of_class(const std::string& class_name);
/// The letter stands for an unsigned type: b (UChar_t), s, i, l (ULong64_t).
bool is_unsigned_code(char code);
/// The letter stands for an integer type, one that can count the values of an array.
bool is_integer_code(char code);

/// One leaf: a single value of its kind per entry, as the branches of a flat tree hold.
struct tleaf_model {
  const leaf_kind* kind = nullptr; ///< nullptr: a leaf class not read (see class_name)
  std::string class_name;
  std::string name;  ///< the branch's name
  std::string title; ///< the same, without the type letter
  std::int32_t len = 1;
  std::int32_t len_type = 0; ///< bytes of a value
  std::int32_t offset = 0;
  bool is_range = false;
  bool is_unsigned = false;
  bool has_count = false;       ///< fLeafCount set: a variable-length leaf, which flat trees lack
  std::int32_t count_leaf = -1; ///< writing: the count leaf's place in the tree's fLeaves
  double minimum = 0.0;         ///< fMinimum, fMaximum: ROOT updates them only for counter leaves
  double maximum = 0.0;
};

/// TLeafX framed, TLeaf framed inside it, then fMinimum and fMaximum in the leaf's type.
/// count_ref: the reference to the count leaf of a counted array (0: none).
void write_tleaf(wbuffer& out, const tleaf_model& leaf, std::uint32_t count_ref = 0);
/// The TLeaf block alone, framed: what every leaf class starts with.
void write_tleaf_base(wbuffer& out, const tleaf_model& leaf, std::uint32_t count_ref = 0);
/// A leaf of the class named by its pointer's tag, at the buffer's position. Another leaf class
/// is left unread (kind nullptr; the caller skips it by its pointer's count); other versions
/// fail the buffer with the class named.
void read_tleaf(rbuffer& in, const std::string& class_name, tleaf_model& out);

/// The StreamerInfo descriptions of TLeaf and of a leaf kind's class.
class_desc describe_tleaf();
class_desc describe_tleafx(const leaf_kind& kind);

} // namespace rootio
