// Arbitrary bytes as a data file, through the reader and the record as the program uses them.
// Invariants: the reader agrees with a plain operator>> model call by call (result, fills and
// every line written), it ends, it keeps saying the end, its output is made of the record's own
// lines and dump tables whose cells match printf, and a complete event dumps the same after a
// re-read.
#include "capture.h"
#include "cevent.h"
#include "eventtext.h"
#include "fuzz_support.h"
#include "output_forms.h"
#include "reference_reader.h"
#ifdef Q7_FUZZ_FAST_SOURCE
#include "parallel_source.h"
#endif

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using q7fuzz::check;

struct use_result {
  std::string read_out; ///< what next() wrote
  std::string use_out;  ///< what the dump and the accessors wrote
  int result = 0;
  int n = cevent::refused;   ///< number_particles(), when the result was an event
  std::vector<float> values; ///< px, py, pz, mass, charge of each particle 1..n
};

// The program's use of a record that came back with 0: dump, count, masses, x momenta; then the
// accessors that the program does not call, over the same range.
void use_event(cevent& ev, use_result& u) {
  capture_stdout cap;
  ev.print();
  u.n = ev.number_particles();
  for (int j = 1; j <= u.n; ++j) {
    u.values.push_back(ev.momentum(j, 1));
    u.values.push_back(ev.momentum(j, 2));
    u.values.push_back(ev.momentum(j, 3));
    u.values.push_back(ev.mass(j));
    u.values.push_back(ev.charge(j));
  }
  u.use_out = cap.str();
}

template <class Source> use_result real_call(basic_event_reader<Source>& reader) {
  use_result u;
  cevent ev;
  {
    capture_stdout cap;
    u.result = reader.next(ev);
    u.read_out = cap.str();
  }
  if (u.result == read_result::event) {
    use_event(ev, u);
  }
  return u;
}

use_result model_call(q7fuzz::reference_reader& model) {
  use_result u;
  cevent ev;
  const q7fuzz::reference_event r = model.next();
  u.result = r.result;
  if (r.result == read_result::event) {
    capture_stdout cap;
    ev.setnce(r.n);
    for (const auto& f : r.fills) {
      ev.setce(f.k, f.px, f.py, f.pz, f.mq);
    }
    u.read_out = cap.str();
  }
  if (u.result == read_result::event) {
    use_event(ev, u);
  }
  return u;
}

std::string cell(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%9.3f", static_cast<double>(v));
  return buf;
}

void check_forms(const use_result& u, std::size_t call) {
  const std::string where = " (call " + std::to_string(call) + ")";
  bool nl = true;
  for (const auto& line : q7fuzz::split_lines(u.read_out, &nl)) {
    check(q7fuzz::starts_with(line, "ERROR cevent::set") && q7fuzz::is_record_error_line(line),
          "reading wrote '" + line + "'" + where);
  }
  check(nl, "reading output does not end a line" + where);
  if (u.result != read_result::event) {
    check(u.read_out.empty(), "result " + std::to_string(u.result) + " with output" + where);
    return;
  }
  const auto lines = q7fuzz::split_lines(u.use_out, &nl);
  check(nl, "dump output does not end a line" + where);
  if (u.n == cevent::refused) {
    check(lines.size() == 2 && lines[0] == "ERROR cevent::print:  event not (fully) initialized " &&
              lines[1] == "ERROR cevent::number_particles: event not (fully) initialized ",
          "incomplete event used: '" + u.use_out + "'" + where);
    return;
  }
  check(u.n >= 1 && u.n <= cevent::max_particles, "count " + std::to_string(u.n) + where);
  std::size_t at = 0;
  std::vector<std::vector<std::string>> rows;
  std::string why;
  check(q7fuzz::parse_dump_block(lines, at, u.n, rows, why), why + where);
  check(at == lines.size(), "lines after the dump" + where);
  for (int j = 0; j < u.n; ++j) {
    const float* v = &u.values[static_cast<std::size_t>(j) * 5];
    for (int c = 0; c < 4; ++c) {
      check(rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)] == cell(v[c]),
            "dump cell '" + rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)] +
                "' vs printf '" + cell(v[c]) + "'" + where);
    }
    check(std::isfinite(v[3]) && !std::signbit(v[3]), "mass not finite or signed" + where);
    check(v[4] == -1.0F || v[4] == 0.0F || v[4] == 1.0F, "charge " + cell(v[4]) + where);
    check((v[4] == 0.0F) == (v[3] == 0.0F), "charge 0 iff mass 0" + where);
  }
}

/// The complete event written back in the data format, every float exactly.
void append_event(std::string& data, const use_result& u) {
  std::vector<eventtext::particle> parts;
  for (int j = 0; j < u.n; ++j) {
    const float* v = &u.values[static_cast<std::size_t>(j) * 5];
    const float mq = v[4] < 0.0F ? -v[3] : v[3];
    parts.push_back({static_cast<double>(v[0]), static_cast<double>(v[1]),
                     static_cast<double>(v[2]), static_cast<double>(mq)});
  }
  eventtext::plain_layout layout;
  eventtext::write_event(data, layout, parts);
}

template <class Source>
std::vector<use_result> run_reader(const std::string& path, std::size_t limit) {
  basic_event_reader<Source> reader;
  check(reader.open(path.c_str()), "cannot open " + path);
  std::vector<use_result> calls;
  for (;;) {
    calls.push_back(real_call(reader));
    if (calls.back().result == read_result::end) {
      break;
    }
    check(calls.size() <= limit, "reader does not end");
  }
  for (int i = 0; i < 2; ++i) {
    const use_result again = real_call(reader);
    check(again.result == read_result::end && again.read_out.empty(),
          "a call after the end did not say the end");
  }
  return calls;
}

void same(const use_result& a, const use_result& b, std::size_t call, const char* what) {
  const std::string where = std::string(" (") + what + ", call " + std::to_string(call) + ")";
  check(a.result == b.result,
        "result " + std::to_string(a.result) + " vs " + std::to_string(b.result) + where);
  check(a.read_out == b.read_out,
        "reading output differs:\n" + a.read_out + "---\n" + b.read_out + where);
  check(a.use_out == b.use_out, "dump output differs:\n" + a.use_out + "---\n" + b.use_out + where);
  check(a.values.size() == b.values.size(), "accessor values differ" + where);
  for (std::size_t i = 0; i < a.values.size(); ++i) {
    check(a.values[i] == b.values[i] || (std::isnan(a.values[i]) && std::isnan(b.values[i])),
          "accessor value " + std::to_string(i) + " differs" + where);
  }
}

template <class Source>
void check_source(const std::string& data, const std::string& path, const char* what) {
  const std::size_t limit = data.size() + 2; // each call that does not end eats a byte or more
  const auto calls = run_reader<Source>(path, limit);
  q7fuzz::reference_reader model(data);
  std::size_t fill_lines = 0;
  std::string reread;
  std::vector<const use_result*> complete;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    same(calls[i], model_call(model), i + 1, what);
    check_forms(calls[i], i + 1);
    for (std::size_t p = calls[i].read_out.find("ERROR cevent::setce"); p != std::string::npos;
         p = calls[i].read_out.find("ERROR cevent::setce", p + 1)) {
      ++fill_lines;
    }
    if (calls[i].result == read_result::event && calls[i].n > 0) {
      append_event(reread, calls[i]);
      complete.push_back(&calls[i]);
    }
  }
  // One fill per index that was read: the output stays in proportion to the file.
  check(fill_lines <= data.size(), "more fill errors than bytes");

  if (complete.empty()) {
    return;
  }
  const std::string path2 = path + ".again";
  q7fuzz::write_file(path2, reread);
  const auto again = run_reader<Source>(path2, reread.size() + 2);
  check(again.size() == complete.size() + 1, "re-read gives another number of events");
  for (std::size_t i = 0; i < complete.size(); ++i) {
    check(again[i].read_out.empty() && again[i].use_out == complete[i]->use_out,
          "dump differs after a re-read:\n" + complete[i]->use_out + "---\n" + again[i].use_out);
  }
}

#ifdef Q7_FUZZ_FAST_SOURCE
/// The cut of the parallel source for the current input, chosen from its length.
parallel_source::options cut;

/// The parallel source on pieces of a few bytes: a hundred pieces or more in each input.
class cut_source : public parallel_source {
public:
  cut_source() : parallel_source(cut) {}
};
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string data(reinterpret_cast<const char*>(bytes), size);
  static const std::string path = q7fuzz::scratch_dir() + "/data.dat";
  q7fuzz::write_file(path, data);
  check_source<istream_source>(data, path, "istream_source");
#ifdef Q7_FUZZ_FAST_SOURCE
  check_source<fast_source>(data, path, "fast_source");
  // pieces of 1 byte and up, the sizes and the workers varying with the length
  cut.piece_size = size / 128 + size % 5 + 1;
  cut.workers = static_cast<unsigned>(size % 4) + 1;
  cut.exact_buffer = size % 7 + 1;
  check_source<cut_source>(data, path, "parallel_source");
#endif
  return 0;
}
