// The facade's histogram classes by name: a copy of a histogram in its own class, one of the
// same class made empty on other axes, and assignment between two of one class. Not in ROOT,
// where the dictionary makes objects of a class (TClass::New).
#pragma once

#include "TH1.h"

#include <string>

namespace rootio {

struct bin_axis;

/// A new copy of h, of h's class (it joins the current directory); nullptr for a class the
/// table does not know.
TH1* copy_histogram(const TH1& h);
/// A new, empty histogram of h's class (for a 1-D class, on x alone) with h's axis titles and,
/// for a profile, its error option; it joins the current directory.
TH1* histogram_like(const TH1& h, const std::string& name, const std::string& title,
                    const bin_axis& x, const bin_axis& y);
/// to = from, of one class; false when their classes differ.
bool assign_histogram(TH1& to, const TH1& from);
/// "Error in <TH1D::Divide>: what", on standard error, as ROOT says it.
void say_error(const TH1& h, const char* call, const std::string& what);
void say_warning(const TH1& h, const char* call, const std::string& what);

} // namespace rootio
