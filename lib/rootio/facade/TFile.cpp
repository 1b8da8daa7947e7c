// TFile: the facade over the writer, the objects' membership in files, and the list of files
// closed at process end.
#include "TFile.h"

#include "TObject.h"
#include "file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

namespace {

// Every file made by this process, never destroyed: it keeps the files (and through them their
// histograms) reachable until the process has ended.
std::vector<TFile*>* all_files = nullptr;
void close_at_exit() { TFile::CloseAll(); }

std::string upper(const char* s) {
  std::string out = s == nullptr ? "" : s;
  for (auto& c : out) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

} // namespace

TFile::TFile(const char* fname, Option_t* option, const char* ftitle, Int_t compress) {
  if (all_files == nullptr) {
    all_files = new std::vector<TFile*>;
    std::atexit(close_at_exit);
  }
  all_files->push_back(this);
  const std::string name = fname == nullptr ? "" : fname;
  const std::string opt = upper(option);
  if (!opt.empty() && opt != "RECREATE") {
    _bad_option = "Error in <TFile::TFile>: file " + name + ": option " + option +
                  " is not supported, only RECREATE";
    std::cerr << _bad_option << std::endl;
    ToMemory();
    return;
  }
  rootio::file_options fopt = rootio::default_file_options();
  fopt.beside = true;
  _file = std::make_unique<rootio::file>(name, ftitle == nullptr ? "" : ftitle, compress,
                                         std::move(fopt));
  Report();
  // like ROOT: a file that could not be made leaves no current file behind
  if (!_file->zombie()) {
    cd();
  } else {
    ToMemory();
  }
}

TFile::~TFile() {
  Close();
  // like ROOT: the objects of a file that is gone stay in memory
  const std::vector<TObject*> objects = Objects();
  for (TObject* obj : objects) {
    obj->SetDirectory(nullptr);
  }
  if (all_files != nullptr) {
    all_files->erase(std::remove(all_files->begin(), all_files->end(), this), all_files->end());
  }
}

Int_t TFile::Write(const char*, Int_t, Int_t) {
  if (!IsOpen()) {
    return 0;
  }
  std::vector<rootio::keyed_object> objects;
  objects.reserve(Objects().size());
  for (const TObject* obj : Objects()) {
    objects.push_back(obj->keyed());
  }
  const int nbytes = _file->write(objects);
  _file->commit(); // the file written is complete: now it replaces the old one
  Report();
  return nbytes;
}

void TFile::Close(Option_t*) {
  Leave();
  if (!IsOpen()) {
    return;
  }
  _file->close();
  Report();
}

Bool_t TFile::IsOpen() const { return _file != nullptr && _file->is_open(); }

Bool_t TFile::TestBit(UInt_t f) const {
  UInt_t bits = 0;
  if (!_bad_option.empty() || (_file != nullptr && _file->zombie())) {
    bits |= kZombie;
  }
  if (_file != nullptr && _file->write_error()) {
    bits |= kWriteError;
  }
  return (bits & f) != 0;
}

const char* TFile::GetName() const { return _file == nullptr ? "" : _file->path().c_str(); }

const char* TFile::GetErrorText() const {
  return _file == nullptr ? _bad_option.c_str() : _file->error().c_str();
}

void TFile::RemoveUnfinishedFiles() { rootio::remove_unfinished_files(); }

TFile* TFile::CurrentFile() { return dynamic_cast<TFile*>(CurrentDirectory()); }

void TFile::CloseAll() {
  if (all_files == nullptr) {
    return;
  }
  for (TFile* f : *all_files) {
    f->Close();
  }
}

// One line on standard error for the first failure of this file.
void TFile::Report() {
  if (_reported || _file == nullptr || _file->error().empty()) {
    return;
  }
  _reported = true;
  std::cerr << _file->error() << std::endl;
}
