// The registry: one line a class.
#include "registry.h"

#include "tf1.h"
#include "tgraph.h"

#include "tatt.h"
#include "taxis.h"
#include "tbranch_element.h"
#include "th2.h"
#include "tleaf_element.h"
#include "tlist.h"
#include "tobjarray.h"
#include "tobject.h"
#include "tobjstring.h"
#include "ttree.h"

#include <cassert>
#include <iterator>

namespace rootio {

namespace {

// emplace makes an empty histogram the active alternative and the reader fills it in place. After
// a failed read the variant therefore still holds a histogram, perhaps half filled: the buffer's
// state tells success, not the variant.
void read_histogram_model(rbuffer& in, const std::string& class_name, const streamer_list* infos,
                          object_model& out) {
  read_histogram_object(in, class_name, infos, out.model.emplace<histogram>());
}

// Builds the registry in the order that class_models() promises: first the histogram rows, then
// the others as listed. The lookups take the first row whose name matches, so a name entered twice
// would hide its later row.
std::vector<class_model> make_models() {
  std::vector<class_model> models;
  // the histogram classes, one line each in their class table
  for (const hist_class& row : hist_classes()) {
    // Both row.cls and the lambda refer to the row in the histogram table itself and copy nothing.
    // That table has to outlive the registry, and its rows must not move once this has run.
    models.push_back(
        {row.cls, [&row] { return describe_histogram(row); }, read_histogram_model, true});
  }
  // the classes of other models, one line each (a key of them read: its read function)
  const class_model others[] = {
      {th1_class, describe_th1, nullptr, true},
      {th2_class, describe_th2, nullptr, true},
      {tnamed_class, describe_tnamed, nullptr, false},
      {tobject_class, describe_tobject, nullptr, false},
      {tattline_class, describe_tattline, nullptr, true},
      {tattfill_class, describe_tattfill, nullptr, true},
      {tattmarker_class, describe_tattmarker, nullptr, true},
      {taxis_class, describe_taxis, nullptr, true},
      {tattaxis_class, describe_tattaxis, nullptr, true},
      {thashlist_class, describe_thashlist, nullptr, false},
      {tlist_class, describe_tlist, nullptr, false},
      {tseqcollection_class, describe_tseqcollection, nullptr, false},
      {tcollection_class, describe_tcollection, nullptr, false},
      {tstring_class, describe_tstring, nullptr, false},
      {tntuple_class, describe_tntuple, nullptr, true},
      {ttree_class, describe_ttree, nullptr, true},
      {tiofeatures_class, describe_tiofeatures, nullptr, true},
      {tbranch_class, describe_tbranch, nullptr, true},
      {tleaf_class, describe_tleaf, nullptr, true},
      {tleafi_class, [] { return describe_tleafx(*leaf_kind_of('I')); }, nullptr, true},
      {tleafl_class, [] { return describe_tleafx(*leaf_kind_of('L')); }, nullptr, true},
      {tleaff_class, [] { return describe_tleafx(*leaf_kind_of('F')); }, nullptr, true},
      {tleafd_class, [] { return describe_tleafx(*leaf_kind_of('D')); }, nullptr, true},
      {tleafo_class, [] { return describe_tleafx(*leaf_kind_of('O')); }, nullptr, true},
      {tobjarray_class, describe_tobjarray, nullptr, false},
      // the trees beyond one plain value per branch
      {tleafb_class, [] { return describe_tleafx(*leaf_kind_of('B')); }, nullptr, true},
      {tleafs_class, [] { return describe_tleafx(*leaf_kind_of('S')); }, nullptr, true},
      {tleafc_class, [] { return describe_tleafx(*leaf_kind_of('C')); }, nullptr, true},
      {tbranchelement_class, describe_tbranch_element, nullptr, true},
      {tleafelement_class, describe_tleaf_element, nullptr, true},
      {tntupled_class, describe_tntupled, nullptr, true},
      {vector_char_class, [] { return describe_vector_of(*leaf_kind_of('B')); }, nullptr, true},
      {vector_uchar_class, [] { return describe_vector_of(*leaf_kind_of('b')); }, nullptr, true},
      {vector_short_class, [] { return describe_vector_of(*leaf_kind_of('S')); }, nullptr, true},
      {vector_ushort_class, [] { return describe_vector_of(*leaf_kind_of('s')); }, nullptr, true},
      {vector_int_class, [] { return describe_vector_of(*leaf_kind_of('I')); }, nullptr, true},
      {vector_uint_class, [] { return describe_vector_of(*leaf_kind_of('i')); }, nullptr, true},
      {vector_long64_class, [] { return describe_vector_of(*leaf_kind_of('L')); }, nullptr, true},
      {vector_ulong64_class, [] { return describe_vector_of(*leaf_kind_of('l')); }, nullptr, true},
      {vector_float_class, [] { return describe_vector_of(*leaf_kind_of('F')); }, nullptr, true},
      {vector_double_class, [] { return describe_vector_of(*leaf_kind_of('D')); }, nullptr, true},
      {vector_bool_class, [] { return describe_vector_of(*leaf_kind_of('O')); }, nullptr, true},
      {tobjstring_class, describe_tobjstring, nullptr, false},
      // Functions and graphs. Their readers (read_tf1, read_tgraph) go here once a row's reader
      // may return any model; until then TKey.cpp reads them.
      {tf1_class, describe_tf1, nullptr, true},
      {tf1parameters_class, describe_tf1parameters, nullptr, true},
      {tgraph_class, describe_tgraph, nullptr, true},
      {tgrapherrors_class, describe_tgrapherrors, nullptr, true},
      {tgraphasymmerrors_class, describe_tgraphasymmerrors, nullptr, true},
  };
  // class_model has a reference member, so its rows can be copied into the vector but not
  // assigned. Sorting the models or erasing one from the middle would not compile.
  for (const class_model& m : others) {
    models.push_back(m);
  }
  return models;
}

} // namespace

// Built on the first call and unchanged afterwards, so the pointers that find_model() hands out
// stay valid for the rest of the program.
const std::vector<class_model>& class_models() {
  static const std::vector<class_model> models = make_models();
  return models;
}

// A linear search by exact, case-sensitive name. A name read from a file may well be unknown, so
// callers have to expect nullptr.
const class_model* find_model(const std::string& name) {
  for (const class_model& m : class_models()) {
    if (name == m.cls.name) {
      return &m;
    }
  }
  return nullptr;
}

// Runs each model's describe() once, on the first call, and keeps the results. Entry i describes
// entry i of class_models(), and find_class() can return pointers into the table because it is not
// changed again.
const std::vector<class_desc>& class_table() {
  static const std::vector<class_desc> table = [] {
    std::vector<class_desc> t;
    for (const class_model& m : class_models()) {
      t.push_back(m.describe());
    }
    return t;
  }();
  return table;
}

// Searches the descriptions, where find_model() searches the models. Calling it for the first time
// builds the whole table, not just the class asked for.
const class_desc* find_class(const std::string& name) {
  for (const class_desc& c : class_table()) {
    if (name == c.name) {
      return &c;
    }
  }
  return nullptr;
}

// Writes one description per name, in the order given. Nothing here removes duplicates: a name
// passed twice is described twice, so a caller that merges the class lists of several objects has
// to drop the repeats first.
void write_streamer_list(wbuffer& out, const std::vector<std::string>& classes) {
  std::vector<const class_desc*> descriptions;
  descriptions.reserve(classes.size());
  for (const std::string& name : classes) {
    // Only pointers are collected; they lead into the static table and so outlive this call.
    descriptions.push_back(find_class(name));
    // An unregistered name is a mistake in the program, not in a file, which is why it is asserted
    // and does not fail a buffer. A class added to some object's list needs its row in
    // make_models() too.
    assert(descriptions.back() != nullptr);
  }
  write_streamer_record(out, descriptions);
}

} // namespace rootio
