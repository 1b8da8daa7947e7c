// q7gen: writes simulated e+e- -> Z events in q7ana's data-file format.
#include "channels.h"
#include "end_signals.h"
#include "event_writer.h"
#include "lineshape.h"
#include "options.h"
#include "output_file.h"
#include "q7_version.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int status_usage = 2;
constexpr int status_refused = 2; // the output named a ROOT file
constexpr int status_io = 1;

} // namespace

int main(int argc, char** argv) {
  q7gen::options opt;
  const std::string err = q7gen::parse_options(argc - 1, argv + 1, opt);
  if (!err.empty()) {
    std::fprintf(stderr, "q7gen: %s\nTry 'q7gen --help'.\n", err.c_str());
    return status_usage;
  }
  if (opt.help) {
    std::fputs(q7gen::usage, stdout);
    return 0;
  }
  if (opt.version) {
    std::fputs("q7gen " Q7_VERSION "\n", stdout);
    return 0;
  }
  // Megabytes of numbers on a screen help nobody; an explicit --output - still writes there.
  if (opt.output.empty() && ::isatty(STDOUT_FILENO) == 1) {
    std::fputs("q7gen: refusing to write events to a terminal; use --output FILE or redirect\n",
               stderr);
    return status_usage;
  }

  // a signal that ends the run leaves no unfinished new file behind; an existing file under the
  // name stays as it was
  endsignal::clean_up_on_end_signals(q7gen::remove_unfinished_output);
  q7gen::output_file file;
  if (!file.open(opt.output)) {
    std::fprintf(stderr, "q7gen: %s\n", file.error().c_str());
    return file.refused() ? status_refused : status_io;
  }

  // With --lumi the number of events follows the line shape (a Poisson draw of its own).
  const std::uint64_t events =
      opt.lumi_given ? q7gen::run_events(opt.seed, opt.sqrts, opt.lumi) : opt.events;

  q7gen::z_generator gen(opt.sqrts, opt.mix, opt.seed);
  q7gen::event_writer out(file.stream(), file.shown_name());
  std::vector<q7gen::record> parts;
  parts.reserve(q7gen::max_particles);
  for (std::uint64_t i = 0; i < events && out.error().empty(); ++i) {
    gen.next(parts);
    out.write_event(parts);
  }
  if (!out.flush()) {
    file.discard();
    std::fprintf(stderr, "q7gen: %s\n", out.error().c_str());
    return status_io;
  }
  if (!file.commit()) {
    std::fprintf(stderr, "q7gen: %s\n", file.error().c_str());
    return status_io;
  }
  return 0;
}
