// end_signals: the handler that cleans up and re-raises the signal with its default action.
#include "end_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

void (*volatile the_cleanup)() = nullptr;

extern "C" void end_on_signal(int sig) {
  if (the_cleanup != nullptr) {
    the_cleanup();
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

} // namespace

namespace endsignal {

void clean_up_on_end_signals(void (*cleanup)()) {
  the_cleanup = cleanup;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
      struct sigaction sa {};
      sa.sa_handler = end_on_signal;
      sigemptyset(&sa.sa_mask);
      ::sigaction(sig, &sa, nullptr);
    }
  }
}

} // namespace endsignal
