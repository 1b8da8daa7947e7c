// The event loop's reader: one event per call from an open data file, read_result::end at the
// end; and basic_event_reader, the reader over a source of numbers.
#pragma once

#include "cevent.h"
#include "particle.h"
#include "read_result.h"
#include "reading_stop.h"

#include <sys/stat.h>

#include <type_traits>
#include <utility>

/// A reader of events: open a data file, then one event per next(), then where it stopped.
class event_reader {
public:
  virtual ~event_reader() = default;
  /// Opens the data file; false when it cannot be read (a directory counts as unreadable).
  virtual bool open(const char* name) = 0;
  /// read_result::event: an event was handed to ev (maybe incomplete); read_result::empty: an
  /// event of zero particles; read_result::end: the data have ended, and every later call says
  /// so again.
  virtual int next(cevent& ev) = 0;
  /// Where and why the data ended, when not cleanly after a complete event (reading_stop.h); also
  /// before next() has said so, once a reading inside the last event handed out has failed.
  virtual reading_stop stop() = 0;
};

/// The reader over a Source of numbers, which reads them as std::istream's operator>> would in
/// the "C" locale. fast_source and parallel_source are the program's; the tests and the benchmark
/// compare them with one over std::ifstream. A Source provides:
///   bool open(const char* name)     opens the file, in a fresh state; false when it cannot
///   void close()
///   bool read_int(int& v)           one integer; a failed reading leaves v as it was
///   bool read_float(float& v)       one float, the same
///   bool eof() const                a reading has run into the end of the data (no look-ahead)
///   bool failed() const             a reading has failed; sticky, every later one fails too
///   unsigned long long consumed()   bytes of the file that the readings so far have consumed
///   read_failure failure() const    why the first failed reading failed; none while none has
///   int read_error() const          errno of the read error that ended the data, else 0
/// and may provide bool read_record(int& k, eventtext::particle_f& p), a particle's record at
/// once with the same results as read_int(k) and, when that succeeds, one read_float per column;
/// and int read_records(int n, int& k, eventtext::particle_f& p, put), up to n records that all
/// read, each handed to put(k, p), the last left in k and p, their count returned.
/// Sources give the same readings, states and values, item by item (see the differential test).
template <class Source> class basic_event_reader final : public event_reader {
public:
  bool open(const char* name) override {
    struct stat st {};
    if (::stat(name, &st) == 0 && S_ISDIR(st.st_mode)) {
      return false;
    }
    return _in.open(name);
  }

  int next(cevent& ev) override {
    if (_ended || _in.eof()) {
      return end(true);
    }
    int n = -1;
    _in.read_int(n); // n stays -1 when no integer can be read
    if (n > 0) {
      ev.setnce(n);
      // When a reading fails, its variable keeps the value of the record before (the event's
      // first record starts from 0): a record cut short after its index fills that particle
      // with the fields read and those values. Once a reading has failed every later one
      // fails, so the records after it are missing altogether and fill nothing: stop there.
      int k = 0;
      eventtext::particle_f p{0.0F, 0.0F, 0.0F, 0.0F};
      for (int i = 0; i < n; ++i) {
        if constexpr (reads_runs<Source>::value) {
          // Records the source holds converted ahead, at once; the loop goes on with the others.
          i += _in.read_records(n - i, k, p, [&ev](int index, const eventtext::particle_f& q) {
            ev.setce(index, q.px, q.py, q.pz, q.mq);
          });
          if (i == n) {
            break;
          }
        }
        if (!read_record(k, p)) {
          break;
        }
        ev.setce(k, p.px, p.py, p.pz, p.mq);
        if (_in.failed()) {
          break;
        }
      }
      return read_result::event;
    }
    if (n == 0) {
      return read_result::empty;
    }
    return end(false);
  }

  reading_stop stop() override {
    if (_ended) {
      return _stop;
    }
    return _in.failed() ? stop_here(true) : reading_stop{};
  }

  Source& source() { return _in; }

private:
  template <class S, class = void> struct reads_records : std::false_type {};
  template <class S>
  struct reads_records<S, std::void_t<decltype(std::declval<S&>().read_record(
                              std::declval<int&>(), std::declval<eventtext::particle_f&>()))>>
      : std::true_type {};

  struct record_sink {
    void operator()(int, const eventtext::particle_f&) const {}
  };
  template <class S, class = void> struct reads_runs : std::false_type {};
  template <class S>
  struct reads_runs<
      S, std::void_t<decltype(std::declval<S&>().read_records(
             0, std::declval<int&>(), std::declval<eventtext::particle_f&>(), record_sink{}))>>
      : std::true_type {};

  /// A particle's record: the index, then its columns; false when the index cannot be read. A
  /// source may read the record at once (Source::read_record), with the same results.
  bool read_record(int& k, eventtext::particle_f& p) {
    if constexpr (reads_records<Source>::value) {
      return _in.read_record(k, p);
    } else {
      if (!_in.read_int(k)) {
        return false;
      }
      read_columns(p, std::make_integer_sequence<int, eventtext::fields>{});
      return true;
    }
  }

  /// One read_float per column, in the file's order (unrolled: the loop runs for every particle).
  template <int... F>
  void read_columns(eventtext::particle_f& p, std::integer_sequence<int, F...>) {
    (_in.read_float(p.*eventtext::columns<float>[F]), ...);
  }

  // after_event: the readings before ran into the end of the data (a reading inside the event
  // handed out last failed, or the data end behind it); otherwise the count just read ended them.
  // Out of line, once per file: next() stays small enough to be inlined into its caller.
  [[gnu::cold, gnu::noinline]] int end(bool after_event) {
    if (!_ended) {
      _stop = stop_here(after_event);
      _in.close();
      _ended = true;
    }
    return read_result::end;
  }
  reading_stop stop_here(bool after_event) {
    if (_in.failed()) {
      return stop_after_failure(_in.failure(), _in.consumed(), _in.read_error(), after_event);
    }
    if (after_event) {
      return {}; // the last number of a complete event ended at the end of the file
    }
    return {stop_reason::negative_count, _in.consumed(), 0};
  }

  Source _in;
  bool _ended = false;
  reading_stop _stop;
};
