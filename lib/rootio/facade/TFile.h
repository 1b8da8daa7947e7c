// TFile: a ROOT file opened for writing, with ROOT's calls. Histograms made while a file is open
// belong to it; every file still open is closed when the process ends.
#pragma once

#include "RtypesCore.h"
#include "TDirectory.h"

#include <memory>
#include <string>
#include <vector>

namespace rootio {
class file;
}
class TObject;

class TFile : public TDirectory {
public:
  enum EStatusBits : UInt_t {
    kZombie = 1U << 13,     ///< the file could not be made
    kWriteError = 1U << 14, ///< a write to the file failed: what it should hold is not all there
  };

  /// Makes the file. Only "RECREATE" (any case, the default when empty) is supported: it
  /// replaces a file of that name. The compression is 100 * algorithm + level, as in ROOT: 1xx
  /// (and 0xx) zlib, 2xx LZMA, 4xx LZ4, 5xx ZSTD, level 0 none; 1 is zlib at level 1. A failure
  /// is reported on standard error and leaves the object a zombie. A regular file is written as a
  /// new file beside the name, which Write puts under the name; until then an old file of that
  /// name stays as it was, and a file closed without a Write replaces nothing (a new name still
  /// gets the empty file). Devices and FIFOs are written in place.
  TFile(const char* fname, Option_t* option = "", const char* ftitle = "", Int_t compress = 1);
  ~TFile() override;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  /// Writes every object of the file, the keys list, the class descriptions, the free list and
  /// the header, so that the file on disk is complete. Returns the bytes the histograms take.
  /// The name, option and buffer size are accepted as in ROOT and not used.
  Int_t Write(const char* name = nullptr, Int_t opt = 0, Int_t bufsize = 0);
  /// Finishes and closes the file. Histograms not written by Write are not stored, as in ROOT.
  void Close(Option_t* option = "");

  Bool_t IsZombie() const { return TestBit(kZombie); }
  Bool_t IsOpen() const;
  Bool_t TestBit(UInt_t f) const;
  const char* GetName() const;
  /// The file's first failure as the line reported on standard error, "" when there was none.
  /// Not in ROOT.
  const char* GetErrorText() const;

  /// The writer behind the file (a tree's baskets go to it), nullptr when there is none. Not in
  /// ROOT.
  rootio::file* GetWriter() const { return _file.get(); }

  /// Removes the unfinished new files of all files of the process; safe in a signal handler.
  /// Not in ROOT.
  static void RemoveUnfinishedFiles();

  /// The file new histograms go to: the one made last, while it is open.
  static TFile* CurrentFile();
  /// Closes every file still open (run at process end).
  static void CloseAll();

private:
  void Report();

  std::unique_ptr<rootio::file> _file;
  bool _reported = false;
  std::string _bad_option; ///< the line that refused the option, "" when it was fine
};
