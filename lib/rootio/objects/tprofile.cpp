// TProfile: its bin errors, what it adds to TH1D written, and read back at every version real
// files carry.
#include "tprofile.h"

#include <cctype>
#include <cmath>

namespace rootio {

// Writes, reads and describes one-dimensional profiles on top of the TH1D code, and turns an error
// option into its number. The option is matched as a whole after lowering its case, so "S" gives 1
// but "sg" gives 0. Reading chooses by version between decoding by hand and decoding by the file's
// description; both ways fill the same histogram and end in the same checks.
std::int32_t profile_error_mode(const std::string& option) {
  std::string o;
  for (const char c : option) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can be, hence the cast to unsigned char.
    o += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (o == "s") {
    return 1;
  }
  if (o == "i") {
    return 2;
  }
  if (o == "g") {
    return 3;
  }
  return 0;
}

// -- writing ------------------------------------------------------------------------------

// TProfile (v7) | TH1D (v3): TH1 block, TArrayD Σw·y | fBinEntries | fErrorMode | fYmin | fYmax |
// fTsumwy | fTsumwy2 | fBinSumw2
void write_tprofile(wbuffer& out, const histogram& p) {
  const auto frame = out.begin_object(tprofile_class.version);
  const auto base = out.begin_object(th1d_class.version); // the TH1D base, cells Σw·y
  write_th1_block(out, p);
  std::visit([&out](const auto& cells) { write_array(out, cells); }, p.contents.cells());
  // The TH1D frame has to close before the profile's own members begin, as a reader checks or
  // skips the base by its byte count.
  out.end_object(base);
  write_array(out, p.bin_entries);
  out.i32(p.error_mode);
  out.f64(p.ymin);
  out.f64(p.ymax);
  out.f64(p.tsumwy);
  out.f64(p.tsumwy2);
  write_array(out, p.bin_sumw2);
  out.end_object(frame);
}

// -- reading ------------------------------------------------------------------------------

namespace {

void profile_from(const values& v, histogram& h) {
  h.bin_entries = array(v, "fBinEntries");
  h.error_mode = int_of(number(v, "fErrorMode"));
  h.ymin = number(v, "fYmin");
  h.ymax = number(v, "fYmax");
  h.tsumwy = number(v, "fTsumwy");
  h.tsumwy2 = number(v, "fTsumwy2");
  h.bin_sumw2 = array(v, "fBinSumw2");
}

// The TH1D base: by hand for v1 to v3, else from the file's description.
void read_th1d_base(rbuffer& in, const streamer_list* infos, histogram& h) {
  const rframe f = read_frame(in, "TH1D");
  // If the frame itself failed, its version means nothing; the test is then false and the reads
  // below run on a buffer that has already failed.
  if (in.ok() && (f.version < 1 || f.version > 3)) {
    values v;
    read_by_info(in, "TH1D", f, infos, v);
    histogram_from(v, h);
    return;
  }
  read_th1(in, infos, h);
  h.contents = read_cells(in, cell::f64, "the bin contents");
  check_frame_end(in, f, "TH1D");
}

} // namespace

void read_tprofile_object(rbuffer& in, const hist_class&, const streamer_list* infos,
                          histogram& out) {
  const rframe f = read_frame(in, "TProfile");
  out.class_version = f.version;
  const bool described = infos != nullptr && infos->find("TProfile", f.version) != nullptr;
  // A v5 profile takes this path if the file describes v5 and the hand-written one otherwise; v6
  // goes by hand even when described; v3 or v8 comes here with or without a description.
  if (in.ok() && (f.version < 4 || f.version > 7 || (f.version < 6 && described))) {
    values v;
    read_histogram_by_info(in, "TProfile", f, infos, v, out);
    profile_from(v, out);
  } else {
    // v4 and v5 end before fBinSumw2
    read_th1d_base(in, infos, out);
    out.bin_entries = read_tarray(in, cell::f64, "fBinEntries");
    out.error_mode = in.i32();
    out.ymin = in.f64();
    out.ymax = in.f64();
    out.tsumwy = in.f64();
    out.tsumwy2 = in.f64();
    // Nothing in this branch sets bin_sumw2 for v4 and v5, so the caller should pass a fresh
    // histogram.
    if (f.version >= 6) {
      out.bin_sumw2 = read_tarray(in, cell::f64, "fBinSumw2");
    }
    check_frame_end(in, f, "TProfile");
  }
  check_histogram(in, out);
  if (!in.ok()) {
    return;
  }
  const std::size_t cells = out.contents.size();
  // One entry sum belongs to each cell, underflow and overflow included: 100 bins make 102 cells
  // and need 102 values. fBinSumw2 must have the same length, but may also be empty.
  if (out.bin_entries.size() != cells) {
    in.fail("profile " + shown(out.name) + " has " + std::to_string(out.bin_entries.size()) +
            " bin entries for " + std::to_string(cells) + " cells");
  } else if (!out.bin_sumw2.empty() && out.bin_sumw2.size() != cells) {
    in.fail("profile " + shown(out.name) + " has " + std::to_string(out.bin_sumw2.size()) +
            " sums of squared weights per bin for " + std::to_string(cells) + " cells");
  } else if (out.error_mode < 0 || out.error_mode > 3) {
    // The accepted range 0 to 3 is exactly what profile_error_mode can return, so a new mode has
    // to be added in both places.
    in.fail("profile " + shown(out.name) + " has the unknown error mode " +
            std::to_string(out.error_mode));
  }
}

// -- description --------------------------------------------------------------------------

class_desc describe_tprofile() {
  using namespace desc;
  using k = element_kind;
  // The elements stand in the order write_tprofile streams them. A reader that decodes by
  // StreamerInfo walks them in this order, so the two must change together.
  return describe(
      tprofile_class,
      {base(th1d_class, "1-Dim histograms (one double per channel)"),
       member(k::object_any, "fBinEntries", "number of entries per bin", t_any, 24, "TArrayD"),
       basic("fErrorMode", "Option to compute errors", t_int, 4, "EErrorType"),
       basic("fYmin", "Lower limit in Y (if set)", t_double, 8, "double"),
       basic("fYmax", "Upper limit in Y (if set)", t_double, 8, "double"),
       basic("fTsumwy", "Total Sum of weight*Y", t_double, 8, "double"),
       basic("fTsumwy2", "Total Sum of weight*Y*Y", t_double, 8, "double"),
       member(k::object_any, "fBinSumw2", "Array of sum of squares of weights per bin", t_any, 24,
              "TArrayD")});
}

} // namespace rootio
