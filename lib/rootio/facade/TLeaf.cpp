// TLeaf: a leaf of a read tree, over its column.
#include "TLeaf.h"

#include "TTree.h"

// Answers questions about one column by going back to the tree's reading on each call, keeping
// only the column's index and its type name. Descriptive calls use the column and branch records,
// while GetLen and GetValue also depend on the reading's current entry. The tree must therefore
// outlive the leaf.
TLeaf::TLeaf(TTree* tree, std::size_t column) : _tree(tree), _column(column) {
  const rootio::tree_column& c = _tree->Reading()->entries().columns()[column];
  // Cuts an array suffix, so "Float_t[3]" gives "Float_t"; without a bracket the whole name stays.
  _type = c.type_name == "char*" ? "Char_t" : c.type_name.substr(0, c.type_name.find('['));
}

const char* TLeaf::GetName() const {
  return _tree->Reading()->entries().columns()[_column].name.c_str();
}

const char* TLeaf::GetTitle() const {
  const rootio::tree_entries& t = _tree->Reading()->entries();
  return t.layout().branches[t.columns()[_column].branch].title.c_str();
}

const char* TLeaf::GetTypeName() const { return _type.c_str(); }

Int_t TLeaf::GetLen() const {
  rootio::tree_reading* r = _tree->Reading();
  const std::int64_t entry = std::max<std::int64_t>(r->current(), 0);
  std::size_t n = 0;
  // A negative current() was raised to 0 above, so the first entry answers then.
  if (entry >= r->entries().entries() || !r->entries().count(_column, entry, n)) {
    return 0;
  }
  const rootio::tree_column& c = r->entries().columns()[_column];
  // For a counted column n counts elements: 4 elements of 3 values give 12.
  return static_cast<Int_t>(c.shape == rootio::column_shape::counted ? n * c.per_element() : n);
}

Int_t TLeaf::GetLenStatic() const {
  return static_cast<Int_t>(_tree->Reading()->entries().columns()[_column].per_element());
}

Int_t TLeaf::GetMaximum() const {
  return static_cast<Int_t>(_tree->Reading()->entries().columns()[_column].most);
}

TLeaf* TLeaf::GetLeafCount() const {
  const rootio::tree_column& c = _tree->Reading()->entries().columns()[_column];
  return c.count.empty() ? nullptr : _tree->GetLeaf(c.count.c_str());
}

Double_t TLeaf::GetValue(Int_t i) const {
  rootio::tree_reading* r = _tree->Reading();
  rootio::tree_cell cell;
  const std::int64_t entry = std::max<std::int64_t>(r->current(), 0);
  if (i < 0 || entry >= r->entries().entries() || !r->entries().read(_column, entry, cell) ||
      static_cast<std::size_t>(i) >= cell.numbers.size()) {
    return 0.0;
  }
  return rootio::number_as<double>(cell.numbers[static_cast<std::size_t>(i)]);
}

TBranch* TLeaf::GetBranch() const { return _tree->GetBranch(GetName()); }
