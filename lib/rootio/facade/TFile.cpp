// TFile: the facade over the writer and the reader, the objects' membership in files, and the
// list of files closed at process end.
#include "TFile.h"

#include "TObject.h"
#include "file.h"
#include "reader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/stat.h>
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
  _in_file = this;
  _name = fname == nullptr ? "" : fname;
  _title = ftitle == nullptr ? "" : ftitle;
  const std::string opt = upper(option);
  const std::string& name = _name;
  _option = opt.empty() ? "READ" : (opt == "NEW" ? "CREATE" : opt);
  if (_option == "READ") {
    OpenForReading();
    return;
  }
  if (_option == "UPDATE") {
    _bad_option = "Error in <TFile::TFile>: file " + name +
                  ": option UPDATE is not supported: this library does not change existing "
                  "files; open it with READ to read it, or RECREATE to replace it";
  } else if (_option != "RECREATE" && _option != "CREATE") {
    _bad_option = "Error in <TFile::TFile>: file " + name + ": option " + option +
                  " is not supported: give READ, RECREATE, NEW or CREATE";
  } else if (struct stat st{}; _option == "CREATE" && ::lstat(name.c_str(), &st) == 0) {
    // as ROOT says it; the file stays as it was
    _bad_option = "Error in <TFile::TFile>: file " + name + " already exists";
  }
  if (!_bad_option.empty()) {
    std::cerr << _bad_option << std::endl;
    ToMemory();
    return;
  }
  rootio::file_options fopt = rootio::default_file_options();
  fopt.beside = true;
  fopt.exclusive = _option == "CREATE";
  _file = std::make_unique<rootio::file>(name, _title, compress, std::move(fopt));
  Report();
  // like ROOT: a file that could not be made leaves no current file behind
  if (!_file->zombie()) {
    cd();
  } else {
    ToMemory();
  }
}

void TFile::OpenForReading() {
  struct stat st {};
  if (::stat(_name.c_str(), &st) != 0) {
    _bad_option = "Error in <TFile::TFile>: file " + _name +
                  " does not exist: give the name of a ROOT file to read, or RECREATE to make it";
  } else {
    _reader = std::make_unique<rootio::reader>(_name);
    if (!_reader->ok()) {
      _bad_option = "Error in <TFile::TFile>: " + _reader->error();
      _reader.reset();
    }
  }
  if (!_bad_option.empty()) {
    std::cerr << _bad_option << std::endl;
    ToMemory();
    return;
  }
  cd();
}

TFile* TFile::Open(const char* fname, Option_t* option, const char* ftitle, Int_t compress) {
  auto* f = new TFile(fname, option, ftitle, compress);
  if (f->IsZombie()) {
    delete f;
    return nullptr;
  }
  return f;
}

TFile::~TFile() {
  Close();
  if (all_files != nullptr) {
    all_files->erase(std::remove(all_files->begin(), all_files->end(), this), all_files->end());
  }
}

Int_t TFile::Write(const char*, Int_t opt, Int_t) {
  if (!IsOpen()) {
    return 0;
  }
  if (_file == nullptr) {
    std::cerr << "Warning in <TFile::Write>: file " << _name
              << " not opened in write mode: open it with RECREATE to write" << std::endl;
    return 0;
  }
  const bool overwrite = (opt & (TObject::kOverwrite | TObject::kWriteDelete)) != 0;
  const Int_t nbytes = WriteObjects(overwrite);
  const bool done = !_file->write_error() && _file->finish();
  _file->commit(); // the file written is complete: now it replaces the old one
  Report();
  return done ? nbytes : 0;
}

void TFile::Close(Option_t*) {
  if (HoldsCurrent()) {
    ToMemory(); // as in ROOT: the current directory goes with its file
  }
  if (_file != nullptr && _file->is_open()) {
    _file->close();
    Report();
  }
  DeleteContents();
  _reader.reset();
}

Bool_t TFile::IsOpen() const {
  return (_file != nullptr && _file->is_open()) || _reader != nullptr;
}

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

const char* TFile::GetName() const { return _name.c_str(); }

const char* TFile::GetErrorText() const {
  return _file == nullptr ? _bad_option.c_str() : _file->error().c_str();
}

void TFile::RemoveUnfinishedFiles() { rootio::remove_unfinished_files(); }

TFile* TFile::CurrentFile() {
  TDirectory* dir = CurrentDirectory();
  return dir == nullptr ? nullptr : dir->GetFile();
}

void TFile::CloseAll() {
  if (all_files == nullptr) {
    return;
  }
  const std::vector<TFile*> files = *all_files;
  for (TFile* f : files) {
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
