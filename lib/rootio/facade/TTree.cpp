// TTree: the facade over the tree writer, with the tree's baskets sent to its file.
#include "TTree.h"

#include "TDirectory.h"
#include "compress.h"
#include "file.h"

#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr std::size_t max_names = 32000; ///< a basket's key header stays below 0x7FFF bytes

// A basket to the file: the values compressed under the file's setting when that pays, behind
// the basket's header, which names the tree's directory at seek_pdir.
rootio::basket_sink sink_into(rootio::file* f, std::int64_t seek_pdir) {
  return [f, seek_pdir](rootio::tbasket_header& h, const std::vector<std::uint8_t>& data) {
    const std::vector<std::uint8_t> stored = rootio::compress_payload(data, f->compression());
    h.datime = f->now();
    h.seek_pdir = seek_pdir;
    h.nbytes = h.keylen() + static_cast<std::int32_t>(stored.size());
    const std::int64_t at = f->write_unlisted(h.nbytes, [&](std::int64_t seek) {
      h.seek_key = seek;
      rootio::wbuffer out;
      rootio::write_tbasket_header(out, h);
      out.bytes(stored);
      return out.take();
    });
    return at >= 0;
  };
}

} // namespace

TTree::TTree(const char* name, const char* title, Int_t)
    : _tree(name == nullptr ? "" : name, title == nullptr ? "" : title, false) {
  AppendToCurrentFile();
}

TTree::TTree(const char* name, const char* title, ntuple_tag)
    : _tree(name == nullptr ? "" : name, title == nullptr ? "" : title, true) {
  AppendToCurrentFile();
}

TTree::~TTree() = default;

TBranch* TTree::Branch(const char* name, void* address, const char* leaflist, Int_t bufsize) {
  const std::string bname = name == nullptr ? "" : name;
  const std::string list = leaflist == nullptr ? "" : leaflist;
  const auto refuse = [&](const std::string& why) -> TBranch* {
    std::cerr << "Error in <TTree::Branch>: tree " << GetName() << ", branch '" << bname
              << "': " << why << std::endl;
    return nullptr;
  };
  if (bname.empty()) {
    return refuse("the branch needs a name");
  }
  if (address == nullptr) {
    return refuse("no address to read the value from");
  }
  if (_tree.entries() > 0) {
    return refuse("the tree has entries already; add branches before the first Fill");
  }
  if (!FitsBasketKey(bname)) {
    return refuse("the branch's and the tree's names take more than " + std::to_string(max_names) +
                  " characters together, more than a basket's key can hold");
  }
  if (GetBranch(bname.c_str()) != nullptr) {
    return refuse("the tree has a branch of that name already");
  }
  // "x/F": one leaf; the name before the slash is the leaf's, the letter its type
  const std::size_t slash = list.find('/');
  const std::string leaf = list.substr(0, slash);
  const std::string type = slash == std::string::npos ? "F" : list.substr(slash + 1);
  if (leaf.empty() || list.find_first_of(":[]") != std::string::npos) {
    return refuse("leaf list '" + list +
                  "' is not one plain leaf \"name/T\" (several leaves and arrays are not "
                  "supported)");
  }
  const rootio::leaf_kind* kind = type.size() == 1 ? rootio::leaf_kind_of(type[0]) : nullptr;
  if (kind == nullptr) {
    return refuse("type '" + type + "' of leaf list '" + list +
                  "' is not supported; use I (Int_t), L (Long64_t), F (Float_t), D (Double_t) "
                  "or O (Bool_t)");
  }
  _tree.add_branch(bname, *kind, bufsize);
  _columns.push_back({address});
  _branches.emplace_back(new TBranch(this, _branches.size()));
  return _branches.back().get();
}

Int_t TTree::Fill() {
  Attach();
  Int_t nbytes = 0;
  for (std::size_t i = 0; i < _columns.size(); ++i) {
    _tree.set(i, _columns[i].address);
    nbytes += _tree.branch(i).leaves[0].kind->size;
  }
  _tree.end_entry();
  return nbytes;
}

// Both names go into every basket's key header, whose length is a 16-bit number.
bool TTree::FitsBasketKey(const std::string& branch) const {
  return branch.size() + _tree.model().name.size() <= max_names;
}

TBranch* TTree::GetBranch(const char* name) {
  if (_reading) {
    return ReadingBranch(name == nullptr ? "" : name);
  }
  // a TNtuple's branches are the writer's alone until asked for
  while (_branches.size() < _tree.branch_count()) {
    _branches.emplace_back(new TBranch(this, _branches.size()));
  }
  for (std::size_t i = 0; i < _branches.size(); ++i) {
    if (name != nullptr && _tree.branch(i).name == name) {
      return _branches[i].get();
    }
  }
  return nullptr;
}

void TTree::Attach() const {
  TDirectory* dir = directory();
  rootio::file* f = dir == nullptr ? nullptr : dir->FileWriter();
  if (f == _attached && (f == nullptr || dir == _attached_dir)) {
    return;
  }
  _attached = f;
  _attached_dir = f == nullptr ? nullptr : dir;
  if (f == nullptr) {
    _tree.set_sink({}, 1);
  } else {
    _tree.set_sink(sink_into(f, dir->SeekDir()), f->compression());
  }
}

Int_t TTree::FlushBaskets() {
  Attach();
  if (_attached == nullptr) {
    return -1;
  }
  const std::int64_t before = _tree.model().zip_bytes;
  _tree.flush();
  return static_cast<Int_t>(_tree.model().zip_bytes - before);
}

Int_t TTree::Write(const char* name, Int_t option, Int_t) const {
  Attach();
  if (_attached == nullptr) {
    std::cerr << "Error in <TTree::Write>: tree " << GetName()
              << " is in no file opened for writing: it has not been written; make it while a "
                 "file opened with \"RECREATE\" or \"NEW\" is the current directory, or move it "
                 "there with SetDirectory"
              << std::endl;
    return 0;
  }
  rootio::keyed_object obj = keyed(); // the last baskets go first
  if (name != nullptr && *name != '\0') {
    obj.name = name;
  }
  const Int_t nbytes = _attached_dir->WriteKeyed(obj, (option & (kOverwrite | kWriteDelete)) != 0);
  return _attached_dir->CompleteFile() ? nbytes : 0;
}

rootio::keyed_object TTree::keyed() const {
  Attach();
  _tree.flush();
  return rootio::ttree_object(_tree.model());
}
