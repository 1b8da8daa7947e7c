// TFile and TH1F: the facade over the writer, and the list of files closed at process end.
#include "TFile.h"

#include "TH1F.h"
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
TFile* current_file = nullptr;
// Histograms made while no file was open, which ROOT keeps in its top memory directory. Never
// destroyed either, for the same reason.
std::vector<TH1F*>* unowned_histograms = nullptr;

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
    current_file = nullptr;
    return;
  }
  rootio::file_options fopt = rootio::default_file_options();
  fopt.beside = true;
  _file = std::make_unique<rootio::file>(name, ftitle == nullptr ? "" : ftitle, compress,
                                         std::move(fopt));
  Report();
  // like ROOT: a file that could not be made leaves no current file behind
  current_file = _file->zombie() ? nullptr : this;
}

TFile::~TFile() {
  Close();
  if (!_list.empty() && unowned_histograms == nullptr) {
    unowned_histograms = new std::vector<TH1F*>;
  }
  for (TH1F* h : _list) {
    h->_directory = nullptr;
    unowned_histograms->push_back(h);
  }
  if (all_files != nullptr) {
    all_files->erase(std::remove(all_files->begin(), all_files->end(), this), all_files->end());
  }
}

Int_t TFile::Write(const char*, Int_t, Int_t) {
  if (!IsOpen()) {
    return 0;
  }
  std::vector<const rootio::th1f*> objects;
  objects.reserve(_list.size());
  for (const TH1F* h : _list) {
    objects.push_back(&h->_hist);
  }
  const int nbytes = _file->write(objects);
  _file->commit(); // the file written is complete: now it replaces the old one
  Report();
  return nbytes;
}

void TFile::Close(Option_t*) {
  if (current_file == this) {
    current_file = nullptr;
  }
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

TFile* TFile::CurrentFile() { return current_file; }

void TFile::CloseAll() {
  if (all_files == nullptr) {
    return;
  }
  for (TFile* f : *all_files) {
    f->Close();
  }
}

void TFile::Append(TH1F* h) { _list.push_back(h); }

// One line on standard error for the first failure of this file.
void TFile::Report() {
  if (_reported || _file == nullptr || _file->error().empty()) {
    return;
  }
  _reported = true;
  std::cerr << _file->error() << std::endl;
}

TH1F::TH1F(const char* name, const char* title, Int_t nbinsx, Double_t xlow, Double_t xup)
    : _hist(name == nullptr ? "" : name, title == nullptr ? "" : title, nbinsx, xlow, xup) {
  if (TFile* f = TFile::CurrentFile()) {
    _directory = f;
    f->Append(this);
    return;
  }
  if (unowned_histograms == nullptr) {
    unowned_histograms = new std::vector<TH1F*>;
  }
  unowned_histograms->push_back(this);
}

TH1F::~TH1F() {
  auto* list = _directory != nullptr ? &_directory->_list : unowned_histograms;
  if (list != nullptr) {
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
  }
}

Int_t TH1F::Fill(Double_t x) { return _hist.fill(x); }

Double_t TH1F::GetBinContent(Int_t bin) const {
  const int last = _hist.nbins() + 1;
  const int b = bin < 0 ? 0 : (bin > last ? last : bin);
  return static_cast<Double_t>(_hist.contents()[static_cast<std::size_t>(b)]);
}

Double_t TH1F::GetBinWidth(Int_t) const {
  return (_hist.xmax() - _hist.xmin()) / static_cast<double>(_hist.nbins());
}

Double_t TH1F::GetBinLowEdge(Int_t bin) const {
  return _hist.xmin() + static_cast<double>(bin - 1) * GetBinWidth(bin);
}

Double_t TH1F::GetSumOfWeights() const {
  double sum = 0.0;
  for (int bin = 1; bin <= _hist.nbins(); ++bin) {
    sum += static_cast<double>(_hist.contents()[static_cast<std::size_t>(bin)]);
  }
  return sum;
}

void TH1F::GetStats(Double_t* stats) const {
  stats[0] = _hist.tsumw();
  stats[1] = _hist.tsumw2();
  stats[2] = _hist.tsumwx();
  stats[3] = _hist.tsumwx2();
}
