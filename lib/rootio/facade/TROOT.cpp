// gROOT.
#include "TROOT.h"

namespace {
// gROOT points to this one static object; never delete it.
TROOT top;
}

TROOT* gROOT = &top;
