// end_signals: the signals that end a run (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ) end it as
// they would, once the program has taken away what it had not finished writing.
#pragma once

namespace endsignal {

/// From now on SIGINT, SIGTERM and SIGHUP (and SIGPIPE, a reader of standard output that has
/// gone, and SIGXFSZ, a file-size limit) first call cleanup, then end the program as the signal
/// does by default (the same status, a core where it leaves one). A signal that was ignored when
/// the program started (nohup, a background job) stays ignored. cleanup runs in the handler: it
/// may use only what is safe there.
void clean_up_on_end_signals(void (*cleanup)());

} // namespace endsignal
