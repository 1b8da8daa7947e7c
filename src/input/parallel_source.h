// The data file read on several cores: worker threads convert the numbers of the file's pieces
// ahead, and the reading thread takes them in file order, with fast_source wherever they cannot.
#pragma once

#include "fast_source.h"
#include "particle.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

/// Same interface and same results as fast_source, item by item: the same values, the same
/// characters consumed, the same sticky failure and end-of-file state, so that
/// basic_event_reader<parallel_source> gives exactly what the single reader gives.
///
/// The file is cut into pieces of a fixed size at arbitrary bytes, without knowing where events
/// or even numbers start. A worker converts the items of its piece: those that start inside it
/// (an item crossing the piece's start belongs to the piece before, whose worker reads a little
/// past its end to finish it). It only takes the plain forms, whose reading does not depend on
/// what was read before: [sign] digits [. digits] [e [sign] digits] with white space after them
/// and a value in the float range. It records each one's value (as an int too, for an integer
/// of 32 bits) and its end, as runs of consecutive plain items.
///
/// Event boundaries are found by the reading thread alone, as the single reader finds them:
/// basic_event_reader reads a count, then five numbers per particle, taking the items one after
/// the other from the runs; it never needs to know where an event starts. Wherever a piece holds
/// anything else (a letter, a NUL, a stray sign or point, a value beyond the float range, an item
/// cut by the end of the file, an integer read where the item has a point or an exponent), the
/// reading thread switches to fast_source,
/// placed at the byte offset it has consumed, and reads from there exactly as the single reader
/// would. It switches back at the start of a later run once fast_source's position lies in the
/// white space before that run's first item, so both ways consume the same bytes.
///
/// When the workers lag, the reading thread reads pieces itself, with fast_source, instead of
/// waiting: the piece it needs next when no worker has taken it, and, while it waits for one that
/// a worker converts, the next one nobody has taken (one at a time). Such a piece is a slot
/// without runs: fast_source reads through it and hands over to the next piece's first run as it
/// would after any other form. So on two cores the reading thread and one worker both read
/// numbers, while many workers keep ahead and leave the reading thread to walk their runs.
///
/// Memory is bounded: at most `in_flight` pieces are converted ahead of the reader, each read
/// with pread into a buffer of the worker's, so nothing of the file is mapped.
class parallel_source {
public:
  struct options {
    /// Threads converting pieces; 0: none, the reading thread takes every piece itself (the
    /// tests' way to read through that path alone).
    unsigned workers = 1;
    /// Bytes per piece, 1 to 2^30; bench/run.sh found 128 KiB as fast as 1 MiB, with less memory.
    std::size_t piece_size = 128 * 1024;
    /// Pieces converted ahead at most; 0: twice the workers, and 8 at least, so that a few
    /// workers go on converting while the reading thread reads a piece itself.
    unsigned in_flight = 0;
    std::size_t exact_buffer = 16 * 1024; ///< fast_source's reads, where the workers cannot help
  };

  parallel_source();
  explicit parallel_source(const options& opt);
  ~parallel_source();
  parallel_source(const parallel_source&) = delete;
  parallel_source& operator=(const parallel_source&) = delete;

  /// Sets the number of workers for the next open; the driver chooses them (read_threads.h).
  void set_workers(unsigned n) { _opt.workers = n; }

  /// Opens the file and starts the workers; a file that is not regular is read by fast_source
  /// alone.
  bool open(const char* name);
  /// Stops and joins the workers, closes the file.
  void close();

  bool eof() const { return _eof; }
  bool failed() const { return _fail; }

  bool read_int(int& v) {
    if (_cur != _end) {
      const auto i = static_cast<std::int32_t>(*_cur >> 32);
      if (i != not_int) {
        v = i;
        _cur++;
        return true;
      }
    }
    if (_exact && !_fail) {
      const bool ok = _in->read_int(v);
      return exact_done(ok) || after_exact(ok);
    }
    return read_int_slow(v);
  }
  bool read_float(float& v) {
    if (_cur != _end) {
      v = float_of(*_cur++);
      return true;
    }
    if (_exact && !_fail) {
      const bool ok = _in->read_float(v);
      return exact_done(ok) || after_exact(ok);
    }
    return read_float_slow(v);
  }

  /// A particle's record, the same as read_int(k) and, when that succeeds, one read_float per
  /// column; false when k cannot be read. The common case, the record's items all in the run
  /// being read with an integer first, at once.
  bool read_record(int& k, eventtext::particle_f& p) {
    constexpr int items = 1 + eventtext::fields;
    if (_end - _cur >= items) {
      const auto i = static_cast<std::int32_t>(_cur[0] >> 32);
      if (i != not_int) {
        k = i;
        take_columns(p, std::make_integer_sequence<int, eventtext::fields>{});
        _cur += items;
        return true;
      }
    }
    if (!read_int(k)) {
      return false;
    }
    read_columns(p, std::make_integer_sequence<int, eventtext::fields>{});
    return true;
  }

  /// The records that the run being read holds whole, up to n of them: the same as n calls of
  /// read_record that all succeed, up to the count it returns, each record handed to
  /// put(k, p) and the last one left in k and p. The event loop's common case, in one loop that
  /// keeps the run's position in a register (the event's stores would otherwise reload it).
  template <class Put> int read_records(int n, int& k, eventtext::particle_f& p, Put&& put) {
    constexpr int items = 1 + eventtext::fields;
    const std::uint64_t* cur = _cur;
    const std::uint64_t* const end = _end;
    int done = 0;
    int last_k = k;
    eventtext::particle_f last = p;
    while (done < n && end - cur >= items) {
      const auto i = static_cast<std::int32_t>(cur[0] >> 32);
      if (i == not_int) {
        break;
      }
      last_k = i;
      last = particle_at(cur + 1, std::make_integer_sequence<int, eventtext::fields>{});
      put(last_k, last);
      cur += items;
      ++done;
    }
    _cur = cur;
    k = last_k;
    p = last;
    return done;
  }

  /// Bytes of the file that the readings so far have consumed.
  unsigned long long consumed() const;
  /// Why the first failed reading failed; none while no reading has failed. Only fast_source's
  /// readings fail: the workers' items are all readable.
  read_failure failure() const { return _failure; }
  /// errno of the read error that ended the data, else 0.
  int read_error() const { return _read_error; }

  // An item as a worker leaves it: its value read as a float (the bits) in the low half, and in
  // the high half its value read as an int, or not_int when an int reading would stop early
  // or fail (a point, or beyond 32 bits).
  static constexpr std::int32_t not_int = INT32_MIN;

private:
  struct pipeline;

  // A record's columns from the items after its index, and by one read_float each (unrolled).
  template <int... F>
  void take_columns(eventtext::particle_f& p, std::integer_sequence<int, F...>) {
    ((p.*eventtext::columns<float>[F] = float_of(_cur[1 + F])), ...);
  }
  template <int... F>
  static eventtext::particle_f particle_at(const std::uint64_t* column,
                                           std::integer_sequence<int, F...>) {
    eventtext::particle_f p{};
    ((p.*eventtext::columns<float>[F] = float_of(column[F])), ...);
    return p;
  }
  // Each column through a copy of its own: p's address never escapes into the slow readings,
  // so that p can stay in registers.
  template <int... F>
  void read_columns(eventtext::particle_f& p, std::integer_sequence<int, F...>) {
    (read_column(p.*eventtext::columns<float>[F]), ...);
  }
  void read_column(float& column) {
    float v = column;
    read_float(v);
    column = v;
  }

  static float float_of(std::uint64_t item) {
    const auto bits = static_cast<std::uint32_t>(item);
    float v = 0.0F;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

  /// A reading of fast_source's that changes nothing else: it succeeded, the data go on and no run
  /// is worth looking for yet. Then its state stays as the source's state was (inline, so that
  /// the pieces that fast_source reads go as fast as the single reader).
  bool exact_done(bool ok) const {
    return ok && !_in->eof() && _in->read_error() == 0 && _in->consumed() < _resume_at;
  }
  bool read_int_slow(int& v);
  bool read_float_slow(float& v);
  void next_run();
  void enter_exact(unsigned long long at);
  /// Takes over fast_source's state after its reading, which gave ok, and may hand over to a run.
  bool after_exact(bool ok);
  void try_resume(unsigned long long at);
  void take_run(std::size_t run, unsigned long long at);

  options _opt;
  std::unique_ptr<pipeline> _pipe;
  const std::uint64_t* _cur = nullptr;   ///< next item of the run being read
  const std::uint64_t* _end = nullptr;   ///< end of that run; both null while fast_source reads
  const std::uint64_t* _first = nullptr; ///< the run's first item
  const std::uint32_t* _ends = nullptr;  ///< the ends of the run's items, from _base
  unsigned long long _base = 0;          ///< start of the run's piece
  unsigned long long _entry = 0;         ///< where the run was entered
  unsigned long long _resume_at = ~0ULL; ///< fast_source's position worth looking for a run at
  std::uint64_t _piece = 0;              ///< the piece being read, or looked at for a run
  std::size_t _run = 0;                  ///< its run being read, or the next one to look at
  bool _have_piece = false;              ///< _piece is converted and held
  bool _exact = true;                    ///< fast_source reads
  bool _eof = false;
  bool _fail = false;
  read_failure _failure = read_failure::none;
  int _read_error = 0;
  std::unique_ptr<fast_source> _in; ///< the exact reader, placed where the workers stop
};
