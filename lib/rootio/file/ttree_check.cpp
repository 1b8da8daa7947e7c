// The check of a tree's baskets.
#include "ttree_check.h"

#include "reader.h"
#include "tbasket.h"
#include "ttree_reader.h"

#include <cstdint>

namespace rootio {

namespace {

// Sums of what a file states: held at the largest (or smallest) Long64_t rather than wrapped,
// so that a lying count makes a mismatch to report, never undefined arithmetic.
void add_capped(std::int64_t& sum, std::int64_t v) {
  if (__builtin_add_overflow(sum, v, &sum)) {
    sum = v > 0 ? INT64_MAX : INT64_MIN;
  }
}

} // namespace

void take_basket_fields(rbuffer& in, key_info& k) {
  if (k.class_name != "TBasket" ||
      static_cast<std::size_t>(k.keylen) != k.parsed_length + basket_fields_size) {
    return;
  }
  tbasket_header h;
  read_tbasket_fields(in, h);
  if (in.ok()) {
    k.parsed_length += basket_fields_size;
  }
}

tree_findings check_tree(const reader& file, const key_info& k,
                         const std::map<std::int64_t, key_info>& records) {
  tree_findings f;
  const std::string prefix = file.path() + ": ";
  const auto own = [&](const std::string& s) {
    return s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : s;
  };
  const ttree_reader tree(file, k);
  if (!tree.ok()) {
    f.followed = false;
    (tree.unsupported() ? f.warnings : f.problems)
        .push_back(own(tree.error()) +
                   (tree.unsupported() ? "; its baskets are not followed" : ""));
    return f;
  }
  const ttree_model& t = tree.tree();
  const std::string label = "tree '" + shown(t.name) + "'";
  std::int64_t tot = 0;
  std::int64_t zip = 0;
  for (std::size_t bi = 0; bi < t.branches.size(); ++bi) {
    const tbranch_model& b = t.branches[bi];
    const std::string branch = label + ", branch '" + shown(b.name) + "'";
    const leaf_kind& kind = *b.leaves[0].kind;
    std::int64_t btot = 0;
    std::int64_t bzip = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(b.write_basket); ++i) {
      const std::string where =
          branch + ", basket " + std::to_string(i) + " at " + std::to_string(b.basket_seek[i]);
      const auto rec = records.find(b.basket_seek[i]);
      if (rec == records.end()) {
        f.problems.push_back(where + ": no record starts there");
        continue;
      }
      f.baskets.insert(b.basket_seek[i]);
      basket_info info;
      std::string error;
      if (!tree.read_basket_header(bi, i, info, error)) {
        f.problems.push_back(own(error));
        continue;
      }
      const tbasket_header& h = info.header;
      const auto number = [&](const char* what, std::int64_t got, std::int64_t want,
                              const char* whose) {
        if (got != want) {
          f.problems.push_back(where + ": " + what + " " + std::to_string(got) + ", " + whose +
                               " " + std::to_string(want));
        }
      };
      number("fNbytes", h.nbytes, b.basket_bytes[i], "the branch's fBasketBytes says");
      number("fNevBufSize", h.nevbuf_size, kind.size, "a value of its leaf takes");
      number("fNevBuf", h.nevbuf, info.count, "the branch's fBasketEntry gives it");
      if (static_cast<std::int64_t>(h.objlen) <
          static_cast<std::int64_t>(h.nevbuf) * h.nevbuf_size) {
        f.problems.push_back(where + ": fObjlen " + std::to_string(h.objlen) +
                             " is less than its " + std::to_string(h.nevbuf) + " entries take");
      }
      const std::int64_t keylen_objlen = std::int64_t{info.keylen} + h.objlen;
      if (h.last != keylen_objlen) {
        f.warnings.push_back(where + ": fLast " + std::to_string(h.last) +
                             ", not fKeylen + fObjlen " + std::to_string(keylen_objlen));
      }
      if (h.seek_pdir != k.seek_pdir) {
        f.warnings.push_back(where + ": fSeekPdir " + std::to_string(h.seek_pdir) +
                             ", not the tree's directory at " + std::to_string(k.seek_pdir));
      }
      if (h.branch != b.name || h.tree != t.name) {
        f.warnings.push_back(where + ": its key is named '" + shown(h.branch) + "' in '" +
                             shown(h.tree) + "', not after its branch and tree");
      }
      add_capped(btot, keylen_objlen);
      add_capped(bzip, h.nbytes);
    }
    if (btot != b.tot_bytes || bzip != b.zip_bytes) {
      f.warnings.push_back(branch + ": fTotBytes " + std::to_string(b.tot_bytes) +
                           " and fZipBytes " + std::to_string(b.zip_bytes) +
                           ", its baskets add up to " + std::to_string(btot) + " and " +
                           std::to_string(bzip));
    }
    if (b.entries != t.entries) {
      f.problems.push_back(branch + ": fEntries " + std::to_string(b.entries) + ", the tree has " +
                           std::to_string(t.entries));
    }
    add_capped(tot, b.tot_bytes);
    add_capped(zip, b.zip_bytes);
  }
  if (tot != t.tot_bytes || zip != t.zip_bytes) {
    f.warnings.push_back(label + ": fTotBytes " + std::to_string(t.tot_bytes) + " and fZipBytes " +
                         std::to_string(t.zip_bytes) + ", its branches add up to " +
                         std::to_string(tot) + " and " + std::to_string(zip));
  }
  return f;
}

} // namespace rootio
