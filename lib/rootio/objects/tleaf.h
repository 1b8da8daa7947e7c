// TLeaf and its flat kinds TLeafI, TLeafL, TLeafF, TLeafD and TLeafO: the type of one value a
// branch stores per entry, written and read (TLeaf version 2, the kinds version 1, as every
// release from ROOT 5.34 on writes them).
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
  char code;             ///< I, L, F, D or O
  const root_class& cls; ///< TLeafI, TLeafL, TLeafF, TLeafD, TLeafO
  std::int32_t size;     ///< bytes per value, big-endian on disk
  const char* type_name; ///< Int_t, Long64_t, Float_t, Double_t, Bool_t
};
/// The kind of a leaf-list letter or of a leaf class name, nullptr for types not handled.
const leaf_kind* leaf_kind_of(char code);
const leaf_kind* leaf_kind_of_class(const std::string& class_name);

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
  bool has_count = false; ///< fLeafCount set: a variable-length leaf, which flat trees lack
  double minimum = 0.0;   ///< fMinimum, fMaximum: ROOT updates them only for counter leaves
  double maximum = 0.0;
};

/// TLeafX framed, TLeaf framed inside it, then fMinimum and fMaximum in the leaf's type.
void write_tleaf(wbuffer& out, const tleaf_model& leaf);
/// A leaf of the class named by its pointer's tag, at the buffer's position. Another leaf class
/// is left unread (kind nullptr; the caller skips it by its pointer's count); other versions
/// fail the buffer with the class named.
void read_tleaf(rbuffer& in, const std::string& class_name, tleaf_model& out);

/// The StreamerInfo descriptions of TLeaf and of a leaf kind's class.
class_desc describe_tleaf();
class_desc describe_tleafx(const leaf_kind& kind);

} // namespace rootio
