// TTree: a tree of entries with ROOT's calls: branches of leaf lists ("x/F:y/F:n/I", every type
// letter ROOT has, fixed and counted arrays "px[n]/F", C strings), of std::vector of a basic type
// and of std::string (TBranchElement, as ROOT writes them). Made while a file is
// open, it belongs to the current directory (the file or a subdirectory) as a histogram does: its
// baskets go to the file as they fill, naming that directory, the file's Write stores the tree's
// key after its last baskets, and the file's Close deletes it. A tree made in memory keeps its
// baskets until it is moved into a file (SetDirectory).
#pragma once

#include "RtypesCore.h"
#include "TBranch.h"
#include "TLeaf.h"
#include "TObjArray.h"
#include "TObject.h"
#include "tree_reading.h"
#include "ttree_writer.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace rootio {
class file;
class reader;
struct key_info;
} // namespace rootio

/// The leaf-list letter of a basic type (0: none), and of a std::vector's values. Not in ROOT.
namespace rootio_types {
template <class T> struct letter : std::integral_constant<char, 0> {};
template <> struct letter<Char_t> : std::integral_constant<char, 'B'> {};
template <> struct letter<UChar_t> : std::integral_constant<char, 'b'> {};
template <> struct letter<Short_t> : std::integral_constant<char, 'S'> {};
template <> struct letter<UShort_t> : std::integral_constant<char, 's'> {};
template <> struct letter<Int_t> : std::integral_constant<char, 'I'> {};
template <> struct letter<UInt_t> : std::integral_constant<char, 'i'> {};
template <> struct letter<Long64_t> : std::integral_constant<char, 'L'> {};
template <> struct letter<ULong64_t> : std::integral_constant<char, 'l'> {};
template <> struct letter<Float_t> : std::integral_constant<char, 'F'> {};
template <> struct letter<Double_t> : std::integral_constant<char, 'D'> {};
template <> struct letter<Bool_t> : std::integral_constant<char, 'O'> {};
template <class T> struct vector_letter : std::integral_constant<char, 0> {};
template <class U>
struct vector_letter<std::vector<U>> : std::integral_constant<char, letter<U>::value> {};
} // namespace rootio_types

class TTree : public TObject {
public:
  /// A tree in the current file (in memory when none is open). The split level is accepted as in
  /// ROOT and not used: the branches of a flat tree are not split.
  TTree(const char* name, const char* title, Int_t splitlevel = 99);
  ~TTree() override;

  /// A branch of the leaves of a leaf list at address, as ROOT: "x/F" one value, "x/F:y/F:n/I"
  /// several packed one after the other (no padding), "x[3]/D" and "m[2][3]/F" fixed arrays,
  /// "px[n]/F" an array counted by the leaf n of a branch made before (an integer; the array at
  /// address has room for the largest count), "s/C" a C string. The letters: B (Char_t), b
  /// (UChar_t), S (Short_t), s (UShort_t), I (Int_t), i (UInt_t), L (Long64_t), l (ULong64_t),
  /// F (Float_t, also when "/T" is left out), D (Double_t), O (Bool_t), C (char*). The values are
  /// read from address at every Fill; bufsize is the basket size in bytes. A leaf list that
  /// cannot be made (a type ROOT's writer has and this one lacks, a count that is no integer
  /// leaf, a counted array or C string beside other leaves), a branch added after the first
  /// Fill and a name taken already are refused on standard error with nullptr.
  TBranch* Branch(const char* name, void* address, const char* leaflist, Int_t bufsize = 32000);
  /// A branch of the object at address: a basic type (the leaf list name/T made from it), a
  /// std::vector of one or a std::string (a TBranchElement, as ROOT writes them). Other types do
  /// not compile.
  template <class T>
  TBranch* Branch(const char* name, T* address, Int_t bufsize = 32000, Int_t splitlevel = 99);
  /// The same for a std::vector or std::string through a pointer to it: the object it points to
  /// at each Fill (none: an empty one).
  template <class T>
  TBranch* Branch(const char* name, T** address, Int_t bufsize = 32000, Int_t splitlevel = 99);
  /// Adds one entry: every branch's value as its address holds it now. Returns the bytes
  /// added; -1 when a std::vector or std::string was too large for a basket (1 GiB), said on
  /// standard error and stored empty.
  virtual Int_t Fill();
  virtual Long64_t GetEntries() const;
  Int_t GetNbranches() const;
  /// The directory the tree belongs to (its baskets and key go to its file), nullptr in memory.
  TDirectory* GetDirectory() const { return directory(); }
  /// The branch of a name, or nullptr.
  TBranch* GetBranch(const char* name);
  /// Writes the baskets that hold entries (full or not) to the file; returns the bytes of the
  /// baskets written, -1 when the tree is in no open file.
  Int_t FlushBaskets();
  /// Writes the tree (and its last baskets) into its own directory, as ROOT's TTree does, under
  /// name when given: a new cycle of its key (kOverwrite: the highest cycle is replaced), with
  /// the file's keys lists, so that the file on disk is complete. Returns the bytes of the
  /// tree's record, 0 when the tree is in no file open for writing (said on standard error).
  Int_t Write(const char* name = nullptr, Int_t option = 0, Int_t bufsize = 0) const override;

  const char* GetName() const override { return _tree.model().name.c_str(); }
  const char* GetTitle() const override { return _tree.model().title.c_str(); }
  const char* ClassName() const override { return "TTree"; }
  /// The tree's key, after its last baskets went to the file (the file's Write asks for it).
  rootio::keyed_object keyed() const override;

  /// The writer behind the tree. Not in ROOT.
  const rootio::ttree_writer& writer() const { return _tree; }

  // Reading: a tree read from a file (TFile::Get<TTree>), its entries one at a time into the
  // addresses given. The tree belongs to the file's directory (Close deletes it) and reads from
  // the file while it is open. Of a branch's baskets one is held at a time.

  /// ROOT's codes of SetBranchAddress.
  enum ESetBranchAddressStatus : Int_t { kMissingBranch = -5, kMismatch = -2, kMatch = 0 };
  /// The branch's values of each entry GetEntry reads go to add: a variable (Int_t n), a fixed
  /// array (Float_t x[3]), an array big enough for a counted array's largest count
  /// (Float_t px[NMAX] for "px[n]": more values than the count leaf's maximum are not copied),
  /// a char array for a char* branch (at least the leaf's longest text and its NUL), the
  /// address of a std::string or std::vector<T>, or of a pointer to one (a null pointer gets
  /// an object the tree owns), for a leaf list ("x/F:y/F:n/I") the address of a struct of its
  /// leaves in order (each at the sum of the sizes before it, as in ROOT; "branch.leaf" names
  /// one leaf alone). A type other than the branch's is refused with ROOT's message
  /// (kMismatch), an unknown branch with kMissingBranch; ptr, when given, gets the branch.
  template <class T> Int_t SetBranchAddress(const char* bname, T* add, TBranch** ptr = nullptr) {
    if constexpr (std::is_array_v<T>) {
      // &array (Float_t (*)[3]): the address of its first element
      return SetBranchAddress(bname, reinterpret_cast<std::remove_all_extents_t<T>*>(add), ptr);
    }
    T* const at = add;
    return BindAddress(bname, add, rootio::address_kind_of<T>(),
                       rootio::object_fill_of<T>([at] { return at; }), typeid(T).name(), ptr);
  }
  template <class T> Int_t SetBranchAddress(const char* bname, T** add, TBranch** ptr = nullptr) {
    if constexpr (rootio::address_kind_of<T>() != rootio::address_kind::object) {
      return SetBranchAddress(bname, static_cast<void*>(add), ptr);
    } else {
      if (add != nullptr && *add == nullptr && Reading() != nullptr) {
        *add = new T();
        Reading()->keep(std::shared_ptr<void>(*add, [](void* p) { delete static_cast<T*>(p); }));
      }
      return BindAddress(bname, add == nullptr ? nullptr : *add, rootio::address_kind::object,
                         rootio::object_fill_of<T>([add] { return *add; }), typeid(T).name(), ptr);
    }
  }
  /// An address of the branch's own type, not checked.
  Int_t SetBranchAddress(const char* bname, void* add, TBranch** ptr = nullptr) {
    return BindAddress(bname, add, rootio::address_kind::any, {}, "void", ptr);
  }
  /// Reads entry into the addresses of the active branches (all unless SetBranchStatus turned
  /// some off). Returns the bytes the entry takes in those branches, 0 for an entry that does not
  /// exist, -1 when it cannot be read (said on standard error). getall is accepted as in ROOT.
  virtual Int_t GetEntry(Long64_t entry = 0, Int_t getall = 0);
  /// The entry number within the tree: entry itself, -2 when the tree has no such entry.
  virtual Long64_t LoadTree(Long64_t entry);
  /// Turns the reading of the branches matching bname ("*" and "?" as wildcards) on or off;
  /// a branch off costs nothing. found, when given, gets how many matched.
  virtual void SetBranchStatus(const char* bname, Bool_t status = 1, UInt_t* found = nullptr);
  /// The tree's branches, in order (the array and the branches belong to the tree).
  TObjArray* GetListOfBranches();
  /// The leaf of a name ("px", or "branch.leaf" of a leaf list), nullptr when there is none.
  TLeaf* GetLeaf(const char* name);
  /// The branch names, their types and entries, as a table (TTree::Print's form, shortened).
  virtual void Print(Option_t* option = "") const;
  /// Prints the entries as TTree::Scan does: varexp "" or "*" for every branch, or the names
  /// separated by ':'; arrays one row per instance. Selections are not read: a non-empty one is
  /// refused on standard error. Returns the entries shown.
  virtual Long64_t Scan(const char* varexp = "", const char* selection = "", Option_t* option = "",
                        Long64_t nentries = 1000000000000LL, Long64_t firstentry = 0);
  /// The reading of the tree loaded now, nullptr for a tree being written. Not in ROOT.
  rootio::tree_reading* Reading() const { return _reading.get(); }
  /// A tree read from a file's key; null with the reason when it cannot be. Not in ROOT (TKey's
  /// way in).
  static TObject* Read(const rootio::reader& file, const rootio::key_info& key, std::string& error);

protected:
  struct reading_tag {};
  struct chain_tag {};
  /// A TChain: no file of its own, reading the trees it loads.
  TTree(chain_tag, const char* name, const char* title);
  /// A tree read from a file: the reader's record of it.
  TTree(reading_tag, std::unique_ptr<rootio::tree_reading> reading);
  /// What SetBranchAddress does, once the type is known.
  virtual Int_t BindAddress(const char* bname, void* add, rootio::address_kind kind,
                            rootio::object_fill fill, const char* type_name, TBranch** ptr);
  /// Forgets the tree read (a TChain moving to its next file): its branches and leaves too.
  void DropReading();
  /// GetBranch of a tree read from a file.
  TBranch* ReadingBranch(const std::string& name);
  std::unique_ptr<rootio::tree_reading> _reading;
  std::vector<std::unique_ptr<TLeaf>> _leaves;
  TObjArray _list_of_branches;

  struct ntuple_tag {};
  TTree(const char* name, const char* title, ntuple_tag);
  /// The writer's baskets go to the tree's file, when it is open; else they wait in memory.
  void Attach() const;
  /// A branch of this name leaves the key of its baskets short enough.
  bool FitsBasketKey(const std::string& branch) const;
  /// An ntuple's columns, one of the kind per ':'-separated name of varlist; an empty name or
  /// one given twice is refused on standard error (as "Error in <who::who>"), the columns
  /// before it stay. Not in ROOT.
  void AddColumns(const char* varlist, const rootio::leaf_kind& kind, Int_t bufsize,
                  const char* who);
  /// A tree read from a file (or a TChain) takes no entries: true, said on standard error, for
  /// one. Not in ROOT.
  bool ReadOnly() const;
  /// An ntuple's row: `given` values of x into its columns (the rest 0). Not in ROOT.
  template <class T> static void TakeRow(std::vector<T>& columns, const T* x, std::size_t given) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i] = i < given ? x[i] : T{};
    }
  }
  /// An ntuple's entry from its columns' values; the bytes filled, or -1 for a tree read
  /// back. Not in ROOT.
  template <class T> Int_t FillRow(const std::vector<T>& columns) {
    return FillColumns(columns.data(), columns.size(), sizeof(T));
  }
  Int_t FillColumns(const void* values, std::size_t count, std::size_t width);

  mutable rootio::ttree_writer _tree;

private:
  /// Fills the entry of branch i; false when it had to be stored empty (too large).
  using filler = std::function<bool(rootio::ttree_writer&, std::size_t)>;
  /// The checks every Branch makes; "" when the branch may be added, else why not.
  std::string CannotBranch(const std::string& name, bool address) const;
  TBranch* RefuseBranch(const std::string& name, const std::string& why) const;
  /// A std::vector (code its values' letter) or std::string (code 0) branch filled by fill.
  TBranch* BranchElement(const char* name, char code, Int_t bufsize, Int_t splitlevel, filler fill);
  TBranch* Added();

  struct column {
    const void* address; ///< leaves: where their values are
    bool plain;          ///< one value: the writer's set
    filler fill;         ///< a vector or string: how it gets its entry
  };
  std::vector<column> _columns;
  std::vector<std::unique_ptr<TBranch>> _branches;
  mutable rootio::file* _attached = nullptr;   ///< the writer the baskets go to, or nullptr
  mutable TDirectory* _attached_dir = nullptr; ///< the directory they name, with _attached
};

template <class T>
TBranch* TTree::Branch(const char* name, T* address, Int_t bufsize, Int_t splitlevel) {
  constexpr char code = rootio_types::letter<T>::value;
  constexpr char values = rootio_types::vector_letter<T>::value;
  constexpr bool text = std::is_same_v<T, std::string>;
  static_assert(code != 0 || values != 0 || text,
                "TTree::Branch takes a basic type, a std::vector of one or a std::string; give "
                "other objects a leaf list");
  if constexpr (code != 0) {
    const std::string list = std::string(name == nullptr ? "" : name) + "/" + code;
    return Branch(name, static_cast<void*>(address), list.c_str(), bufsize);
  } else if constexpr (text || values != 0) {
    if (address == nullptr) {
      return BranchElement(name, values, bufsize, splitlevel, {});
    }
    return BranchElement(
        name, values, bufsize, splitlevel, [address](rootio::ttree_writer& w, std::size_t i) {
          if constexpr (text) {
            return w.fill_string(i, address->data(), address->size());
          } else if constexpr (values == 'O') {
            const std::vector<unsigned char> bytes(address->begin(), address->end());
            return w.fill_vector(i, bytes.data(), bytes.size());
          } else {
            return w.fill_vector(i, address->data(), address->size());
          }
        });
  } else {
    return nullptr; // not compiled: the assertion above says why
  }
}

template <class T>
TBranch* TTree::Branch(const char* name, T** address, Int_t bufsize, Int_t splitlevel) {
  constexpr bool text = std::is_same_v<T, std::string>;
  constexpr char values = rootio_types::vector_letter<T>::value;
  static_assert(text || values != 0, "TTree::Branch through a pointer takes a std::vector of a "
                                     "basic type or a std::string");
  if constexpr (text || values != 0) {
    if (address == nullptr) {
      return BranchElement(name, values, bufsize, splitlevel, {});
    }
    return BranchElement(
        name, values, bufsize, splitlevel, [address](rootio::ttree_writer& w, std::size_t i) {
          const T* object = *address;
          if constexpr (text) {
            return w.fill_string(i, object == nullptr ? "" : object->data(),
                                 object == nullptr ? 0 : object->size());
          } else if constexpr (values == 'O') {
            const std::vector<unsigned char> bytes =
                object == nullptr ? std::vector<unsigned char>{}
                                  : std::vector<unsigned char>(object->begin(), object->end());
            return w.fill_vector(i, bytes.data(), bytes.size());
          } else {
            return w.fill_vector(i, object == nullptr ? nullptr : object->data(),
                                 object == nullptr ? 0 : object->size());
          }
        });
  } else {
    return nullptr; // not compiled: the assertion above says why
  }
}
