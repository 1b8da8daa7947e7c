// The check of what the objects need and hold: the StreamerInfo record and its coverage of
// every class the objects are made of, the objects the keys lists name, and the trees' baskets.
#include "check_parts.h"

#include "check.h"

#include "checksum.h"
#include "classes.h"
#include "registry.h"
#include "th1.h"
#include "ttree.h"
#include "ttree_check.h"

#include <set>

namespace rootio::checking {

void checker::check_streamers() {
  if (!_file.has_streamer_info()) {
    return;
  }
  std::string error;
  if (!_file.read_streamers(_infos, error)) {
    problem(own(error));
    return;
  }
  _infos_read = true;
  std::set<std::pair<std::string, std::int32_t>> seen;
  for (const class_info& c : _infos.classes) {
    const std::string where = "StreamerInfo of " + c.name + " version " + std::to_string(c.version);
    if (!seen.insert({c.name, c.version}).second) {
      warn("two StreamerInfo entries for " + c.name + " version " + std::to_string(c.version));
    }
    const root_class* known = find_root_class(c.name.c_str());
    if (known != nullptr && c.version == known->version && c.checksum != known->checksum) {
      problem(where + ": checksum " + hex(c.checksum) + ", ROOT's is " + hex(known->checksum) +
              " (ROOT warns about a checksum clash when it reads such a file)");
    }
    const std::uint32_t again = class_checksum(c);
    if (again != c.checksum) {
      warn(where + ": its elements give checksum " + hex(again) + ", not the recorded " +
           hex(c.checksum));
    }
    for (const element_info& e : c.elements) {
      if (e.element_class == "TStreamerBasicType") {
        if (const basic_type* b = find_basic_type(e.type_name)) {
          // a fixed array adds 20 to the code; an int may be a counter (6), an unsigned int
          // fBits (15), and older releases wrote bool as unsigned char (11)
          const int code = e.array_length > 0 ? e.type - 20 : e.type;
          const bool type_ok = code == b->type || (b->type == 3 && code == 6) ||
                               (b->type == 13 && code == 15) || (b->type == 18 && code == 11);
          if (!type_ok) {
            problem(where + ": " + e.name + " has fType " + std::to_string(e.type) + " for type " +
                    e.type_name);
          }
          // long is 4 bytes where a 32-bit machine wrote the file
          const bool platform = b->type == 4 || b->type == 14;
          // in 64 bits: a file's array length can be anything
          const std::int64_t size =
              std::int64_t{b->size} * (e.array_length > 0 ? e.array_length : 1);
          if (e.size != size && !platform) {
            problem(where + ": " + e.name + " has fSize " + std::to_string(e.size) + ", " +
                    e.type_name + " takes " + std::to_string(size));
          }
        }
      }
      if (e.element_class == "TStreamerBase" && _infos.describes(e.name) && e.base_version >= 0) {
        const class_info* base = _infos.find(e.name, e.base_version);
        if (base == nullptr) {
          problem(where + ": base " + e.name + " recorded as version " +
                  std::to_string(e.base_version) + ", which the StreamerInfo does not describe");
        } else if (e.max_index[1] != 0 && // 0 before ROOT 5.34/19
                   static_cast<std::uint32_t>(e.max_index[1]) != base->checksum) {
          problem(where + ": base " + e.name + " recorded with checksum " +
                  hex(static_cast<std::uint32_t>(e.max_index[1])) + ", its StreamerInfo has " +
                  hex(base->checksum));
        }
      }
    }
  }
}

// Every class an object is made of, its bases and the objects it holds, should be described
// (not the classes it points to: a null pointer writes nothing). Missing bases and missing
// histogram classes are problems, since readers decode those through the StreamerInfo.
void checker::check_coverage(const std::string& name, std::int32_t version,
                             const std::string& needed_by, bool base, std::set<std::string>& done) {
  if (!done.insert(name).second || never_described(name)) {
    return;
  }
  const class_info* c = version >= 0 ? _infos.find(name, version) : nullptr;
  if (c == nullptr) {
    for (const class_info& any : _infos.classes) {
      if (any.name == name) {
        c = &any;
        break;
      }
    }
  }
  if (c == nullptr) {
    const class_model* model = find_model(name);
    const bool needed = base || (model != nullptr && model->needs_description);
    const std::string what = "no StreamerInfo for " + name + needed_by;
    if (built_in.count(name) != 0) {
      warn(what + " (ROOT writes one; readers know the class)");
    } else if (needed) {
      problem(what + ": readers that decode through the StreamerInfo cannot read it");
    } else {
      warn(what + " (readers that decode through the StreamerInfo cannot read it)");
    }
    return;
  }
  for (const element_info& e : c->elements) {
    const bool is_base = e.element_class == "TStreamerBase";
    const bool held = e.type == 61 || e.type == 62; // kObject, kAny
    if (is_base || held) {
      check_coverage(is_base ? e.name : e.type_name, is_base ? e.base_version : -1,
                     ", needed by " + name, is_base, done);
    }
  }
}

void checker::check_objects() {
  if (_objects.empty()) {
    return;
  }
  if (!_file.has_streamer_info()) {
    problem("the objects need a StreamerInfo record, but the header has fSeekInfo=0");
    return;
  }
  std::set<std::string> done;
  for (const key_info* k : _objects) {
    check_coverage(k->class_name, -1, ", the class of " + quoted(k->name), false, done);
    const class_model* model = find_model(k->class_name);
    if (model == nullptr || model->read == nullptr) {
      continue;
    }
    const std::string where = "object " + quoted(k->name);
    histogram h;
    std::string error;
    if (!_file.read_histogram(*k, h, error)) {
      problem(own(error));
      continue;
    }
    if (h.bits & is_referenced) {
      problem(where + ": kIsReferenced (0x10) is set in fBits; uproot cannot read it");
    }
    // fitted functions (TF1 entries this library decodes) are what the list is for
    if (h.nfunctions > static_cast<std::int32_t>(h.functions.size())) {
      warn(where + ": fFunctions holds entries other than fitted TF1s");
    }
    if (h.name != k->name) {
      warn(where + ": object name " + quoted(h.name) + " differs from the key name");
    }
    if (h.title != k->title) {
      warn(where + ": object title differs from the key title");
    }
    if (!_infos_read) {
      continue;
    }
    const std::pair<std::string, std::int16_t> used[] = {
        {h.class_name, h.class_version}, {"TH1", h.th1_version}, {"TAxis", h.xaxis.version}};
    for (const auto& u : used) {
      if (_infos.describes(u.first) && _infos.find(u.first, u.second) == nullptr) {
        problem(where + ": carries " + u.first + " version " + std::to_string(u.second) +
                ", which the StreamerInfo does not describe (readers look classes up by "
                "version)");
      }
    }
  }
}

void checker::check_trees() {
  std::set<std::int64_t> claimed;
  std::set<std::string> unfollowed; ///< trees whose baskets are not followed
  for (const key_info* k : _objects) {
    if (is_tree_class(k->class_name)) {
      tree_findings f = check_tree(_file, *k, _keys);
      if (!f.followed) {
        unfollowed.insert(k->name);
      }
      for (const std::string& p : f.problems) {
        problem(p);
      }
      _rep.warnings.insert(_rep.warnings.end(), f.warnings.begin(), f.warnings.end());
      claimed.insert(f.baskets.begin(), f.baskets.end());
    }
  }
  for (const auto& k : _keys) {
    if (k.second.class_name == "TBasket" && claimed.count(k.first) == 0 &&
        unfollowed.count(k.second.title) == 0) {
      warn("basket " + quoted(k.second.name) + " of tree " + quoted(k.second.title) + " at " +
           std::to_string(k.first) + ": no branch of a listed tree names it");
    }
  }
}

} // namespace rootio::checking
