// TH1's copies: the copy constructor's base, Clone, AddDirectory, and the table of the facade's
// histogram classes that makes copies and empty histograms of a histogram's own class.
#include "TH1.h"
#include "TH1C.h"
#include "TH1D.h"
#include "TH1F.h"
#include "TH1I.h"
#include "TH1S.h"
#include "TH2.h"
#include "TProfile.h"
#include "hist_kinds.h"
#include "th1.h"

#include <cstring>
#include <iostream>

namespace {

// Copies, assigns and creates histograms of the class an object reports through ClassName,
// although callers hold only a TH1. A table pairs each class name with functions instantiated for
// that class; copy_histogram, histogram_like and assign_histogram look up the row and call through
// it, and Clone builds on the first. Two flags shared by the whole process, set through TH1's
// static calls, are read by AppendToCurrentFile when a histogram is attached.
bool add_directory = true;
bool default_sumw2 = false;

// The cast is unchecked: it relies on kind_of having matched the class name first. The caller
// receives a new object.
template <class H> TH1* copy_of(const TH1& h) { return new H(static_cast<const H&>(h)); }

template <class H> void assign(TH1& to, const TH1& from) {
  static_cast<H&>(to) = static_cast<const H&>(from);
}

template <class H>
TH1* make_1d(const std::string& name, const std::string& title, const rootio::axis_model& x,
             const rootio::axis_model&) {
  // Empty edges mean equal bins. The unnamed second axis is there so that make_1d and make_2d fit
  // the same function pointer.
  if (x.edges.empty()) {
    return new H(name.c_str(), title.c_str(), x.nbins, x.xmin, x.xmax);
  }
  return new H(name.c_str(), title.c_str(), x.nbins, x.edges.data());
}

template <class H>
TH1* make_2d(const std::string& name, const std::string& title, const rootio::axis_model& x,
             const rootio::axis_model& y) {
  const char* n = name.c_str();
  const char* t = title.c_str();
  if (x.edges.empty() && y.edges.empty()) {
    return new H(n, t, x.nbins, x.xmin, x.xmax, y.nbins, y.xmin, y.xmax);
  }
  if (y.edges.empty()) {
    return new H(n, t, x.nbins, x.edges.data(), y.nbins, y.xmin, y.xmax);
  }
  if (x.edges.empty()) {
    return new H(n, t, x.nbins, x.xmin, x.xmax, y.nbins, y.edges.data());
  }
  return new H(n, t, x.nbins, x.edges.data(), y.nbins, y.edges.data());
}

struct hist_kind {
  const char* name;
  TH1* (*copy)(const TH1&);
  void (*assign)(TH1&, const TH1&);
  TH1* (*make)(const std::string&, const std::string&, const rootio::axis_model&,
               const rootio::axis_model&);
};

// One row per class of the facade.
const hist_kind kinds[] = {
    {"TH1F", copy_of<TH1F>, assign<TH1F>, make_1d<TH1F>},
    {"TH1D", copy_of<TH1D>, assign<TH1D>, make_1d<TH1D>},
    {"TH1I", copy_of<TH1I>, assign<TH1I>, make_1d<TH1I>},
    {"TH2F", copy_of<TH2F>, assign<TH2F>, make_2d<TH2F>},
    {"TH2D", copy_of<TH2D>, assign<TH2D>, make_2d<TH2D>},
    {"TProfile", copy_of<TProfile>, assign<TProfile>, make_1d<TProfile>},
    {"TH1C", copy_of<TH1C>, assign<TH1C>, make_1d<TH1C>},
    {"TH1S", copy_of<TH1S>, assign<TH1S>, make_1d<TH1S>},
    {"TH2C", copy_of<TH2C>, assign<TH2C>, make_2d<TH2C>},
    {"TH2S", copy_of<TH2S>, assign<TH2S>, make_2d<TH2S>},
    {"TH2I", copy_of<TH2I>, assign<TH2I>, make_2d<TH2I>},
};

// Null means the class has no row; the callers turn that into a null pointer or false.
const hist_kind* kind_of(const TH1& h) {
  for (const auto& k : kinds) {
    if (std::strcmp(k.name, h.ClassName()) == 0) {
      return &k;
    }
  }
  return nullptr;
}

} // namespace

namespace rootio {

TH1* copy_histogram(const TH1& h) {
  const hist_kind* k = kind_of(h);
  return k == nullptr ? nullptr : k->copy(h);
}

// Makes a histogram of h's class on the given axes, with h's axis titles and drawing attributes
// but not its contents or bin labels. The TH1T constructors it may call run AppendToCurrentFile,
// so a temporary has to be detached afterwards, as rebuild_axis does with SetDirectory(nullptr).
TH1* histogram_like(const TH1& h, const std::string& name, const std::string& title,
                    const axis_model& x, const axis_model& y) {
  const hist_kind* k = kind_of(h);
  if (k == nullptr) {
    return nullptr;
  }
  TH1* made = k->make(name, title, x, y);
  made->GetXaxis()->SetTitle(h.GetXaxis()->GetTitle());
  made->GetYaxis()->SetTitle(h.GetYaxis()->GetTitle());
  made->GetZaxis()->SetTitle(h.GetZaxis()->GetTitle());
  // SetBinContent grows a 1-D axis only when this field is set, so the new histogram has to carry
  // it to behave alike.
  for (int a = 1; a <= 3; ++a) {
    made->core().axis(a).time_display = h.core().axis(a).time_display;
  }
  // drawn as the histogram it comes from
  made->SetLineColor(h.GetLineColor());
  made->SetLineStyle(h.GetLineStyle());
  made->SetLineWidth(h.GetLineWidth());
  made->SetFillColor(h.GetFillColor());
  made->SetFillStyle(h.GetFillStyle());
  made->SetMarkerColor(h.GetMarkerColor());
  made->SetMarkerStyle(h.GetMarkerStyle());
  made->SetMarkerSize(h.GetMarkerSize());
  // made comes from h's own row, which is why the cast needs no second check.
  if (const auto* p = dynamic_cast<const TProfile*>(&h)) {
    static_cast<TProfile*>(made)->SetErrorOption(p->GetErrorOption());
  }
  return made;
}

bool assign_histogram(TH1& to, const TH1& from) {
  const hist_kind* k = kind_of(from);
  // The row's assign casts both sides to one class, so differing names must stop here, with to
  // left unchanged.
  if (k == nullptr || std::strcmp(to.ClassName(), from.ClassName()) != 0) {
    return false;
  }
  k->assign(to, from);
  return true;
}

void say_error(const TH1& h, const char* call, const std::string& what) {
  std::cerr << "Error in <" << h.ClassName() << "::" << call << ">: " << what << std::endl;
}

void say_warning(const TH1& h, const char* call, const std::string& what) {
  std::cerr << "Warning in <" << h.ClassName() << "::" << call << ">: " << what << std::endl;
}

} // namespace rootio

// Builds a view on a plain pointer at each call: it owns nothing, must not outlive the histogram,
// and lets even const methods reach a model that can be changed.
rootio::model_ref TH1::core() const { return {_h.get()}; }

// Takes effect at later attachments; histograms already in a file stay there.
void TH1::AddDirectory(Bool_t add) { add_directory = add; }
void TH1::StatOverflows(Bool_t flag) { rootio::stat_overflows_default = flag; }
TH1::EStatOverflows TH1::GetStatOverflows() const {
  return static_cast<EStatOverflows>(core().stat_overflows());
}
void TH1::SetStatOverflows(EStatOverflows statOverflows) {
  core().set_stat_overflows(statOverflows);
}
Bool_t TH1::GetDefaultSumw2() { return default_sumw2; }
void TH1::SetDefaultSumw2(Bool_t sumw2) { default_sumw2 = sumw2; }
Bool_t TH1::AddDirectoryStatus() { return add_directory; }

// The default for squared weights applies only to newly booked histograms and does not depend on
// add_directory; the flag decides only whether the histogram joins the current file.
void TH1::AppendToCurrentFile(bool booked) {
  if (booked && default_sumw2) {
    Sumw2();
  }
  if (add_directory) {
    TObject::AppendToCurrentFile();
  }
}

TObject* TH1::Clone(const char* newname) const {
  TH1* c = rootio::copy_histogram(*this);
  if (c == nullptr) {
    rootio::say_error(*this, "Clone", "this class cannot be copied");
    return nullptr;
  }
  // A null or empty newname keeps the original's name.
  if (newname != nullptr && *newname != '\0') {
    c->SetName(newname);
  }
  return c;
}
