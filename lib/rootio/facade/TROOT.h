// TROOT and gROOT: the calls a program that saves pictures makes of ROOT's top object. Pictures
// are always made in batch here (a canvas has no window), so SetBatch is accepted and IsBatch is
// true; SetStyle and ForceStyle accept ROOT's style names and keep gStyle as it is.
#pragma once

#include "RtypesCore.h"

class TROOT {
public:
  /// Accepted: every canvas is drawn without a window.
  void SetBatch(Bool_t batch = kTRUE) { (void)batch; }
  Bool_t IsBatch() const { return kTRUE; }
  /// "Modern" (the default), "Plain", "Classic", ...: accepted; the pictures keep one look.
  void SetStyle(const char* stylename = "Default") { (void)stylename; }
  void ForceStyle(Bool_t force = kTRUE) { (void)force; }
  /// Accepted and does nothing (ROOT clears its interpreter's state).
  void Reset(Option_t* option = "") { (void)option; }
};

/// ROOT's top object, as in ROOT.
extern TROOT* gROOT;
