// Placeholder of the ROOT file facade until the writer lands: same calls, writes nothing.
#pragma once

class TFile {
public:
  enum { kWriteError = 1 << 14 };
  TFile(const char *, const char *, const char * = "", int = 1) {}
  int Write(const char * = nullptr, int = 0, int = 0) { return 0; }
  bool IsZombie() const { return false; }
  bool TestBit(unsigned) const { return false; }
};
