// TDirectory's listing calls: pwd, ls and Print, in ROOT's layout.
#include "TDirectory.h"
#include "TFile.h"
#include "TObject.h"
#include "reader.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Shows on standard output where a directory is and what it holds. ls goes from the directory's
// own lines to its objects in memory, then asks the file's reader for the keys stored under the
// same path.
void TDirectory::pwd() const { std::printf("%s\n", GetPath().c_str()); }

void TDirectory::Print(Option_t*) const {
  const bool file = _mother == nullptr;
  std::printf("%s\t\t%s\t%s\n", file ? "TFile**" : "TDirectoryFile*", GetName(), GetTitle());
}

void TDirectory::ls(Option_t*) const {
  const bool file = _mother == nullptr;
  Print();
  std::printf(" %s\t\t%s\t%s\n", file ? "TFile*" : "TDirectoryFile*", GetName(), GetTitle());
  for (const TObject* obj : _list) {
    std::printf("  OBJ: %s\t%s\t%s : 0 at: %p\n", obj->ClassName(), obj->GetName(), obj->GetTitle(),
                static_cast<const void*>(obj));
  }
  const rootio::reader* r = _in_file == nullptr ? nullptr : Reader();
  if (r == nullptr) {
    return;
  }
  const std::string here = KeyPath();
  const rootio::directory_listing* d = &r->top();
  // The listing is reached one path part at a time: for "a/b" the first pass takes "a" and moves
  // start to 2, the second takes "b". The file's own path is empty, so its top listing serves.
  for (std::size_t start = 0; d != nullptr && start < here.size();) {
    const std::size_t slash = std::min(here.find('/', start), here.size());
    d = d->subdir(here.substr(start, slash - start));
    start = slash + 1;
  }
  if (d == nullptr) {
    return;
  }
  for (const rootio::key_info& k : d->keys) {
    std::printf("  KEY: %s\t%s;%d\t%s\n", k.class_name.c_str(), k.name.c_str(),
                static_cast<int>(k.cycle), k.title.c_str());
  }
}
