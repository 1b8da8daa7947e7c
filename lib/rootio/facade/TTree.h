// TTree: a flat tree of entries, one value per branch, with ROOT's calls. Made while a file is
// open, it belongs to the current directory (the file or a subdirectory) as a histogram does: its
// baskets go to the file as they fill, naming that directory, the file's Write stores the tree's
// key after its last baskets, and the file's Close deletes it. A tree made in memory keeps its
// baskets until it is moved into a file (SetDirectory).
#pragma once

#include "RtypesCore.h"
#include "TBranch.h"
#include "TLeaf.h"
#include "TObject.h"
#include "tree_reading.h"
#include "ttree_writer.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace rootio {
class file;
class reader;
struct key_info;
} // namespace rootio

class TTree : public TObject {
public:
  /// A tree in the current file (in memory when none is open). The split level is accepted as in
  /// ROOT and not used: the branches of a flat tree are not split.
  TTree(const char* name, const char* title, Int_t splitlevel = 99);
  ~TTree() override;

  /// A branch of one value at address, described by a leaf list "name/T" of one leaf; T is I
  /// (Int_t), L (Long64_t), F (Float_t, also when "/T" is left out), D (Double_t) or O (Bool_t).
  /// The value is read from address at every Fill. bufsize is the basket size in bytes. Other
  /// leaf lists (several leaves, arrays, other types), a branch added after the first Fill and
  /// a name taken already are refused on standard error with nullptr.
  TBranch* Branch(const char* name, void* address, const char* leaflist, Int_t bufsize = 32000);
  /// Adds one entry: every branch's value as its address holds it now. Returns the bytes
  /// added.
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
  /// an object the tree owns). A type other than the branch's is refused with ROOT's message
  /// (kMismatch), an unknown branch with kMissingBranch; ptr, when given, gets the branch.
  template <class T> Int_t SetBranchAddress(const char* bname, T* add, TBranch** ptr = nullptr) {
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

  struct ntuple_tag {};
  TTree(const char* name, const char* title, ntuple_tag);
  /// The writer's baskets go to the tree's file, when it is open; else they wait in memory.
  void Attach() const;
  /// A branch of this name leaves the key of its baskets short enough.
  bool FitsBasketKey(const std::string& branch) const;

  mutable rootio::ttree_writer _tree;

private:
  struct column {
    const void* address;
  };
  std::vector<column> _columns;
  std::vector<std::unique_ptr<TBranch>> _branches;
  mutable rootio::file* _attached = nullptr;   ///< the writer the baskets go to, or nullptr
  mutable TDirectory* _attached_dir = nullptr; ///< the directory they name, with _attached
};
