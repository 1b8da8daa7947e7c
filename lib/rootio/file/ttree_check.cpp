// The check of a tree's baskets.
#include "ttree_check.h"

#include "reader.h"
#include "tbasket.h"
#include "ttree_layout.h"
#include "ttree_reader.h"

#include <algorithm>
#include <cstdint>

namespace rootio {

namespace {

// Sums of what a file states: held at the largest (or smallest) Long64_t rather than wrapped,
// so that a lying count makes a mismatch to report, never undefined arithmetic.
void add_capped(std::int64_t& sum, std::int64_t v) {
  // On overflow the builtin still stores the wrapped result in sum, so the next line has to
  // overwrite it. Two numbers of opposite sign cannot overflow, so the sign of v alone tells which
  // end was passed: INT64_MAX - 1 plus 5 becomes INT64_MAX.
  if (__builtin_add_overflow(sum, v, &sum)) {
    sum = v > 0 ? INT64_MAX : INT64_MIN;
  }
}

constexpr std::size_t basket_header_read = 4096; ///< more than any basket header takes

// A tree that is not flat: every branch's baskets, sub-branches too, followed to records of
// the walk whose headers agree with the branch's tables. The values are not looked into.
void follow_layout(const reader& file, const key_info& k,
                   const std::map<std::int64_t, key_info>& records, const std::string& label,
                   const std::vector<branch_layout>& branches, tree_findings& f) {
  for (const branch_layout& b : branches) {
    const std::string branch = label + ", branch '" + shown(b.name) + "'";
    // Sub-branches come before the tests below, because those can leave this branch with a
    // continue and its sub-branches must still be followed. The label passed down is the tree's,
    // so a message names a sub-branch directly under the tree.
    follow_layout(file, k, records, label, b.branches, f);
    if (!b.file_name.empty() || !b.unread.empty()) {
      continue; // its baskets are elsewhere, or its record was not taken apart
    }
    // A negative fWriteBasket counts as no baskets; cast unclamped, it would become a huge index.
    const auto written = static_cast<std::size_t>(std::max(b.write_basket, 0));
    // The loop below indexes all three tables up to written without further tests, so each must be
    // at least that long.
    if (b.basket_bytes.size() < written || b.basket_entry.size() < written ||
        b.basket_seek.size() < written) {
      f.problems.push_back(branch + ": fWriteBasket " + std::to_string(b.write_basket) +
                           " exceeds its basket tables (fMaxBaskets " +
                           std::to_string(b.basket_bytes.size()) + ")");
      continue;
    }
    for (std::size_t i = 0; i < written; ++i) {
      const std::int64_t seek = b.basket_seek[i];
      const std::string where =
          branch + ", basket " + std::to_string(i) + " at " + std::to_string(seek);
      if (seek == 0 && b.basket_bytes[i] == 0) {
        continue; // a basket slot never written (ROOT leaves them in split branches)
      }
      const auto rec = records.find(seek);
      if (rec == records.end()) {
        f.problems.push_back(where + ": no record starts there (fBasketBytes " +
                             std::to_string(b.basket_bytes[i]) + ")");
        continue;
      }
      // Noted before its header is read: a branch claims this record even when the header turns
      // out to be wrong. Being a set, it keeps one entry when two slots name the same record.
      f.baskets.insert(seek);
      std::vector<std::uint8_t> head;
      // The smallest of the stated size, what is left of the file and the header limit: a basket
      // said to take 32000 bytes with 1500 left in the file gives 1500. A negative stated size
      // gives 0.
      const auto n = static_cast<std::size_t>(
          std::min<std::int64_t>({std::max(b.basket_bytes[i], 0), file.size() - seek,
                                  static_cast<std::int64_t>(basket_header_read)}));
      if (!file.read_at(seek, n, head)) {
        f.problems.push_back(where + ": cannot read its header");
        continue;
      }
      rbuffer in(head);
      key_info bk;
      read_key_header(in, bk);
      tbasket_header h;
      // The basket's own fields follow the key header directly, and only in a TBasket; in another
      // class those bytes mean something else. Reading them can fail too, hence the second look at
      // in.ok() below.
      if (in.ok() && bk.class_name == "TBasket") {
        read_tbasket_fields(in, h);
      }
      if (!in.ok() || bk.class_name != "TBasket") {
        f.problems.push_back(
            where + ": " +
            (in.ok() ? "the record there is a " + shown(bk.class_name) + ", not a TBasket"
                     : in.error()));
        continue;
      }
      if (bk.nbytes != b.basket_bytes[i]) {
        f.problems.push_back(where + ": fNbytes " + std::to_string(bk.nbytes) +
                             ", the branch's fBasketBytes says " +
                             std::to_string(b.basket_bytes[i]));
      }
      // A basket ends where the next table slot starts, or at the branch's entry count when the
      // table has no further slot. With slots 0, 100 and 200, basket 1 covers [100, 200); with
      // slots 0 and 100 and 150 entries, it covers [100, 150) and must hold 50.
      const std::int64_t end = i + 1 < b.basket_entry.size() ? b.basket_entry[i + 1] : b.entries;
      std::int64_t count = 0;
      // Both bounds come from the file, so their difference may overflow. That counts as a
      // mismatch, and count is then not looked at.
      if (__builtin_sub_overflow(end, b.basket_entry[i], &count) || h.nevbuf != count) {
        f.problems.push_back(where + ": fNevBuf " + std::to_string(h.nevbuf) +
                             ", the branch's fBasketEntry gives it entries [" +
                             std::to_string(b.basket_entry[i]) + ", " + std::to_string(end) + ")");
      }
      if (bk.name != b.name) {
        f.warnings.push_back(where + ": its key is named '" + shown(bk.name) +
                             "', not after its branch");
      }
    }
  }
}

// What the flat reader takes: TTree 19 or 20 of TBranch 12 or 13, one plain value of
// TLeafI/L/F/D/O per branch, no sub-branches, no baskets in the record.
bool flat(const tree_layout& t) {
  if (t.version != 19 && t.version != 20) {
    return false;
  }
  for (const branch_layout& b : t.branches) {
    // The order matters: leaves[0] may be touched only once the size is known to be 1.
    if (b.class_name != "TBranch" || (b.version != 12 && b.version != 13) || !b.branches.empty() ||
        !b.embedded.empty() || b.leaves.size() != 1 || b.leaves[0].len != 1 ||
        !b.leaves[0].count.empty() || leaf_kind_of_class(b.leaves[0].class_name) == nullptr) {
      return false;
    }
  }
  return true;
}

} // namespace

// Expects in to stand just past the key header. The fields are taken only when fKeylen exceeds the
// parsed header by exactly their size; otherwise, or when reading them fails, k is left as it was.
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

// The layout is decoded first and decides the route: a tree that is not flat goes to
// follow_layout, a flat one is opened again with ttree_reader and compared in more detail. The
// keys of records must be the bytes where records start, since baskets are looked up by position.
tree_findings check_tree(const reader& file, const key_info& k,
                         const std::map<std::int64_t, key_info>& records) {
  tree_findings f;
  const std::string prefix = file.path() + ": ";
  // Takes the file's path off a message that starts with it, and returns others unchanged.
  const auto own = [&](const std::string& s) {
    return s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : s;
  };
  // a tree the flat reader does not take (other versions, arrays, texts, objects, baskets in
  // its record): every branch followed to its baskets, the values not looked into
  {
    object_data obj;
    std::string error;
    tree_layout layout;
    if (file.read_object(k, obj, error)) {
      rbuffer in(obj.buffer);
      in.set_unit(" of the record");
      in.seek(obj.payload_begin);
      read_tree_layout(in, k.class_name, layout);
      error = in.ok() ? "" : "tree '" + shown(k.name) + "': " + in.error();
    }
    if (!error.empty()) {
      f.followed = false;
      f.problems.push_back(own(error));
      return f;
    }
    if (!flat(layout)) {
      const std::string label = "tree '" + shown(layout.name) + "'";
      follow_layout(file, k, records, label, layout.branches, f);
      // branches whose record was not taken apart: named once, their baskets left alone
      std::size_t unread = 0;
      std::string first;
      for (std::size_t i = 0; i < layout.branches.size(); ++i) {
        const branch_layout& b = layout.branches[i];
        // The counter moves only for branches with a reason in unread, so the test against 0 picks
        // the first of them for the message.
        if (!b.unread.empty() && unread++ == 0) {
          first = (b.name.empty() ? "branch " + std::to_string(i) : "'" + shown(b.name) + "'") +
                  ": " + b.unread;
        }
      }
      if (unread > 0) {
        // Baskets already found by follow_layout stay in f.baskets; the flag says that the set may
        // be incomplete.
        f.followed = false;
        f.warnings.push_back(label + ": " + std::to_string(unread) +
                             (unread == 1 ? " branch" : " branches") +
                             " of a class or version not read (" + first +
                             "); the tree's baskets are not all followed");
      }
      return f;
    }
  }
  const ttree_reader tree(file, k);
  if (!tree.ok()) {
    f.followed = false;
    f.problems.push_back(own(tree.error()));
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
      // A basket left out here, or for want of a record above, adds nothing to the branch's sums,
      // so the totals below can differ on its account as well.
      if (!tree.read_basket_header(bi, i, info, error)) {
        f.problems.push_back(own(error));
        continue;
      }
      const tbasket_header& h = info.header;
      // Reports a mismatch and lets the checks go on, so one basket can give several problems.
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
      // Widened before multiplying: 300000000 entries of 8 bytes pass the 32-bit range. Only too
      // small a size is reported, so 1000 such entries need at least 8000 bytes.
      if (static_cast<std::int64_t>(h.objlen) <
          static_cast<std::int64_t>(h.nevbuf) * h.nevbuf_size) {
        f.problems.push_back(where + ": fObjlen " + std::to_string(h.objlen) +
                             " is less than its " + std::to_string(h.nevbuf) + " entries take");
      }
      // The basket's size before compression, key header included: a header of 70 bytes and an
      // object of 8000 give 8070, which fLast should equal and which also goes into the branch's
      // total.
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
      // The sums use what the basket headers say, not the branch's tables, so they test the
      // branch's totals independently. Two baskets of 8070 bytes, stored in 3000 each, give 16140
      // and 6000.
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
    // The tree's totals are held against what the branches state, not against the baskets' sums,
    // so a branch whose own total is off does not by itself cause a second warning here.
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
