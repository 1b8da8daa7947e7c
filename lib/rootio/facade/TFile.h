// TFile: a ROOT file opened for writing or reading, with ROOT's calls. A file opened becomes the
// current directory: histograms made then belong to it (or to the subdirectory cd() chose),
// its Write writes them and its Close deletes them. Every file still open is closed when the
// process ends; the list of files keeps what was never closed reachable until then.
#pragma once

#include "RtypesCore.h"
#include "TDirectory.h"

#include <memory>
#include <string>
#include <vector>

namespace rootio {
class file;
class reader;
} // namespace rootio
class TObject;

class TFile : public TDirectory {
public:
  enum EStatusBits : UInt_t {
    kZombie = 1U << 13,     ///< the file could not be opened
    kWriteError = 1U << 14, ///< a write to the file failed: what it should hold is not all there
  };

  /// Opens the file. The option (any case): "READ" (the default when empty) reads an existing
  /// file; "RECREATE" makes it, replacing a file of that name; "NEW" or "CREATE" makes it only
  /// when the name is free ("Error in <TFile::TFile>: file NAME already exists" otherwise).
  /// "UPDATE" is refused: this library does not change existing files. The compression is 100 *
  /// algorithm + level, as in ROOT: 1xx (and 0xx) zlib, 2xx LZMA, 4xx LZ4, 5xx ZSTD, level 0 none;
  /// 1 is zlib at level 1. A failure is reported on standard error and leaves the object a zombie.
  /// A regular file is written as a new, unnamed file in the name's folder, which Write puts
  /// under the name; until then an old file of that name stays as it was, a process killed
  /// leaves nothing behind, and a file closed without a Write replaces nothing (a new name still
  /// gets the empty file). Devices and FIFOs are written in place.
  TFile(const char* fname, Option_t* option = "", const char* ftitle = "", Int_t compress = 1);
  /// The file, or nullptr (deleted) when it could not be opened.
  static TFile* Open(const char* fname, Option_t* option = "", const char* ftitle = "",
                     Int_t compress = 1);
  ~TFile() override;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  /// Writes every object of the file and of its subdirectories (kOverwrite: replacing the
  /// highest cycle of each name), the keys lists, the class descriptions, the free list and the
  /// header, so that the file on disk is complete and under its name. Returns the bytes the
  /// objects take. The name and buffer size are accepted as in ROOT and not used.
  Int_t Write(const char* name = nullptr, Int_t opt = 0, Int_t bufsize = 0) override;
  /// Finishes and closes the file, then deletes its objects and subdirectories (see
  /// TDirectory::Close). Objects not written by Write are not stored, as in ROOT.
  void Close(Option_t* option = "") override;

  Bool_t IsZombie() const { return TestBit(kZombie); }
  Bool_t IsOpen() const;
  Bool_t TestBit(UInt_t f) const;
  const char* GetName() const override;
  /// "READ", "CREATE" or "RECREATE", as ROOT spells the mode opened.
  Option_t* GetOption() const { return _option.c_str(); }
  /// The file's first failure as the line reported on standard error, "" when there was none.
  /// Not in ROOT.
  const char* GetErrorText() const;

  /// Removes the unfinished new files of all files of the process; safe in a signal handler.
  /// Not in ROOT.
  static void RemoveUnfinishedFiles();

  /// The file new histograms go to: the one made last, while it is open.
  static TFile* CurrentFile();
  /// Closes every file still open (run at process end).
  static void CloseAll();

private:
  // What its directories ask of the file (TDirectory's calls).
  void Report() override;
  rootio::file* Writer() const override { return IsOpen() ? _file.get() : nullptr; }
  const rootio::reader* Reader() const override { return _reader.get(); }
  void OpenForReading();

  std::unique_ptr<rootio::file> _file;
  std::unique_ptr<rootio::reader> _reader;
  std::string _option;
  bool _reported = false;
  std::string _bad_option; ///< the line that refused the option, "" when it was fine
};
