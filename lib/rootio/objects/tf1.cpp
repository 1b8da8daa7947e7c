// TF1 v9 and its TF1Parameters written and read, and their descriptions (as ROOT 6's files
// carry them, checksums included).
#include "tf1.h"

#include "tobject.h"

namespace rootio {
namespace {

// An STL collection as a member is framed with the version of its streamer (9).
constexpr std::int16_t stl_member_version = 9;

// Writes a frame, a 32-bit count and then the values, the layout read_doubles expects. Three
// values take 4 + 24 = 28 bytes after the frame's head; an empty vector still writes its frame and
// a zero count, so the fields after it stay in place.
void write_doubles(wbuffer& out, const std::vector<double>& v) {
  const auto frame = out.begin_object(stl_member_version);
  out.i32(static_cast<std::int32_t>(v.size()));
  for (const double d : v) {
    out.f64(d);
  }
  out.end_object(frame);
}

// Same framing as write_doubles, but the strings vary in length, so only the frame's byte count
// gives the total size.
void write_strings(wbuffer& out, const std::vector<std::string>& v) {
  const auto frame = out.begin_object(stl_member_version);
  out.i32(static_cast<std::int32_t>(v.size()));
  for (const std::string& s : v) {
    out.string(s);
  }
  out.end_object(frame);
}

std::vector<double> read_doubles(rbuffer& in, const char* what) {
  std::vector<double> v;
  const rframe f = read_frame(in, what);
  const std::int32_t n = in.i32();
  // The negative test comes before the cast, which would turn -1 into a huge size. Dividing the
  // bytes left by 8, instead of multiplying the count, avoids overflow: 20 bytes left admit at
  // most 2 values.
  if (in.ok() && (n < 0 || static_cast<std::size_t>(n) > in.remaining() / 8)) {
    in.fail(std::string(what) + ": " + std::to_string(n) + " values cannot fit");
    return v;
  }
  // Stops as soon as the buffer fails, so a shortened vector can be returned; in.ok() tells the
  // caller whether it is complete.
  for (std::int32_t i = 0; in.ok() && i < n; ++i) {
    v.push_back(in.f64());
  }
  check_frame_end(in, f, what);
  return v;
}

std::vector<std::string> read_strings(rbuffer& in, const char* what) {
  std::vector<std::string> v;
  const rframe f = read_frame(in, what);
  const std::int32_t n = in.i32();
  // Even an empty string takes one byte for its length, so a count above the bytes left cannot be
  // right. This bounds the loop without knowing the lengths.
  if (in.ok() && (n < 0 || static_cast<std::size_t>(n) > in.remaining())) {
    in.fail(std::string(what) + ": " + std::to_string(n) + " names cannot fit");
    return v;
  }
  for (std::int32_t i = 0; in.ok() && i < n; ++i) {
    v.push_back(in.string());
  }
  check_frame_end(in, f, what);
  return v;
}

} // namespace

// The parameter count goes out as f.npar, independently of the vectors. For read_tf1 to accept the
// result, parameters must hold exactly npar values and par_errors no more than that.
void write_tf1(wbuffer& out, const tf1_model& f) {
  const auto frame = out.begin_object(tf1_class.version);
  write_tnamed(out, f.name, f.title, f.bits);
  write_att_line(out, f.line);
  write_att_fill(out, f.fill);
  write_att_marker(out, f.marker);
  out.f64(f.xmin);
  out.f64(f.xmax);
  out.i32(f.npar);
  out.i32(f.ndim);
  out.i32(f.npx);
  out.i32(f.type);
  out.i32(f.npfits);
  out.i32(f.ndf);
  out.f64(f.chisquare);
  out.f64(f.minimum);
  out.f64(f.maximum);
  write_doubles(out, f.par_errors);
  write_doubles(out, f.par_min);
  write_doubles(out, f.par_max);
  write_doubles(out, f.save);
  out.boolean(f.normalized);
  out.f64(f.norm_integral);
  out.u32(0); // fFormula: none
  // fParams, through a pointer: byte count, class tag, the TF1Parameters
  const auto pointer = out.begin_count();
  out.class_tag(tf1parameters_class.name);
  const auto params = out.begin_object(tf1parameters_class.version);
  write_doubles(out, f.parameters);
  write_strings(out, f.par_names);
  // The three open scopes close from the inside out: the parameters object, the pointer around it,
  // then the TF1 itself. Each byte count then covers what was written within it.
  out.end_object(params);
  out.end_count(pointer);
  out.end_object(frame);
}

// Returns a model on every path, including failure, when it may be default or partly filled.
// Callers must test the buffer before using it.
tf1_model read_tf1(rbuffer& in) {
  tf1_model f;
  if (!in.enter("TF1")) {
    in.leave();
    return f;
  }
  const rframe fr = read_frame(in, "TF1");
  // A wrong version marks the buffer as failed but does not return; control runs on to the single
  // leave() at the end.
  if (in.ok() && fr.version != tf1_class.version) {
    in.fail("TF1 version " + std::to_string(fr.version) + " is not read (only version " +
            std::to_string(tf1_class.version) + ")");
  }
  read_tnamed(in, f.name, f.title, f.bits);
  read_att_line(in, f.line);
  read_att_fill(in, f.fill);
  read_att_marker(in, f.marker);
  f.xmin = in.f64();
  f.xmax = in.f64();
  f.npar = in.i32();
  f.ndim = in.i32();
  f.npx = in.i32();
  f.type = in.i32();
  f.npfits = in.i32();
  f.ndf = in.i32();
  f.chisquare = in.f64();
  f.minimum = in.f64();
  f.maximum = in.f64();
  f.par_errors = read_doubles(in, "TF1 fParErrors");
  f.par_min = read_doubles(in, "TF1 fParMin");
  f.par_max = read_doubles(in, "TF1 fParMax");
  f.save = read_doubles(in, "TF1 fSave");
  f.normalized = in.boolean();
  f.norm_integral = in.f64();
  const rpointer formula = read_pointer(in);
  if (in.ok() && formula.kind == rpointer::object) {
    // The formula's own fields are not decoded. Jumping to its recorded end puts the next read on
    // the fParams pointer.
    in.seek(formula.end); // a TFormula: the title holds its expression
  }
  const rpointer params = read_pointer(in);
  // If the pointer holds no object, parameters stays empty, and the check at the end then accepts
  // the function only when npar is 0.
  if (in.ok() && params.kind == rpointer::object) {
    const rframe pf = read_frame(in, "TF1Parameters");
    f.parameters = read_doubles(in, "TF1Parameters fParameters");
    f.par_names = read_strings(in, "TF1Parameters fParNames");
    check_frame_end(in, pf, "TF1Parameters");
  }
  check_frame_end(in, fr, "TF1");
  // npar is tested for being negative before the cast to an unsigned size. Fewer errors than
  // parameters, even none, are accepted; more are not. With npar 3, three values and no errors
  // pass, while two values fail.
  if (in.ok() && (f.npar < 0 || f.parameters.size() != static_cast<std::size_t>(f.npar) ||
                  f.par_errors.size() > f.parameters.size())) {
    in.fail("TF1 '" + f.name + "' has " + std::to_string(f.npar) + " parameters but " +
            std::to_string(f.parameters.size()) + " values");
  }
  in.leave();
  return f;
}

std::vector<std::string> tf1_classes() {
  return {tf1_class.name,      tnamed_class.name,     tobject_class.name,       tattline_class.name,
          tattfill_class.name, tattmarker_class.name, tf1parameters_class.name, tstring_class.name};
}

// Interpolates linearly between stored samples. save holds npx + 1 values at equal steps, then the
// low and high limits. For {0, 10, 20, 0, 4}, npx is 2 and the limits are 0 and 4; x = 3 gives t =
// 1.5, so i = 1, u = 0.5 and the result is 15.
double tf1_saved_value(const tf1_model& f, double x) {
  // Four entries are the least that work: two samples and the two limits. It also keeps the
  // subtraction below from wrapping round.
  if (f.save.size() < 4) {
    return 0.0;
  }
  const std::size_t npx = f.save.size() - 3;
  const double xmin = f.save[npx + 1], xmax = f.save[npx + 2];
  // Written as a negated test so that a NaN x also returns 0. The second condition refuses an
  // empty or reversed range before the division by its length.
  if (!(x >= xmin && x <= xmax) || xmax <= xmin) {
    return 0.0;
  }
  const double t = (x - xmin) / (xmax - xmin) * static_cast<double>(npx);
  std::size_t i = static_cast<std::size_t>(t);
  // At x = xmax, t equals npx. Stepping back to the last segment makes u = 1 and returns the last
  // sample; otherwise save[i + 1] would be the stored low limit, taken for a sample.
  if (i >= npx) {
    i = npx - 1;
  }
  const double u = t - static_cast<double>(i);
  return f.save[i] + u * (f.save[i + 1] - f.save[i]);
}

class_desc describe_tf1() {
  using namespace desc;
  // These two helpers fix the type, size and type name for double and int members, so the list
  // below gives only names and titles.
  const auto d = [](const char* name, const char* title) {
    return basic(name, title, t_double, 8, "double");
  };
  const auto i = [](const char* name, const char* title) {
    return basic(name, title, t_int, 4, "int");
  };
  // Lists the members in the order write_tf1 emits them. fFormula stays in the list although it is
  // written as null, because its pointer still takes up space in the record.
  return describe(
      tf1_class,
      {base(tnamed_class, named_title, t_tnamed),
       base(tattline_class, "Line attributes"),
       base(tattfill_class, "Fill area attributes"),
       base(tattmarker_class, "Marker attributes"),
       d("fXmin", "Lower bounds for the range"),
       d("fXmax", "Upper bounds for the range"),
       i("fNpar", "Number of parameters"),
       i("fNdim", "Function dimension"),
       i("fNpx", "Number of points used for the graphical representation"),
       i("fType", "(=0 for standard functions, 1 if pointer to function)"),
       i("fNpfits", "Number of points used in the fit"),
       i("fNDF", "Number of degrees of freedom in the fit"),
       d("fChisquare", "Function fit chisquare"),
       d("fMinimum", "Minimum value for plotting"),
       d("fMaximum", "Maximum value for plotting"),
       stl("fParErrors", "Array of errors of the fNpar parameters", "vector<double>", 1, t_double),
       stl("fParMin", "Array of lower limits of the fNpar parameters", "vector<double>", 1,
           t_double),
       stl("fParMax", "Array of upper limits of the fNpar parameters", "vector<double>", 1,
           t_double),
       stl("fSave", "Array of fNsave function values", "vector<double>", 1, t_double),
       basic("fNormalized", "Normalization option (false by default)", t_bool, 1, "bool"),
       d("fNormIntegral", "Integral of the function before being normalized"),
       member(element_kind::object_ptr, "fFormula",
              "Pointer to TFormula in case when user define formula", t_objectP, 8, "TFormula*"),
       member(element_kind::object_any_ptr, "fParams",
              "Pointer to Function parameters object (exusts only for not-formula functions)", 69,
              8, "TF1Parameters*")});
}

class_desc describe_tf1parameters() {
  using namespace desc;
  // The values come before the names, as write_tf1 writes them inside the fParams object and
  // read_tf1 takes them back.
  return describe(tf1parameters_class,
                  {stl("fParameters", "parameter values", "vector<double>", 1, t_double),
                   stl("fParNames", "parameter names", "vector<string>", 1, t_object)});
}

} // namespace rootio
