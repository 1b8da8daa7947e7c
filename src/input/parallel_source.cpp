// parallel_source: the workers that convert pieces of the file, the ring of pieces in flight, and
// the reading thread's walk over their runs, with fast_source where a piece holds other forms.
#include "parallel_source.h"

#include "read_at.h"
#include "short_number.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using short_number::is_digit;
using short_number::is_space;

constexpr unsigned max_threads = 32;
constexpr unsigned max_in_flight = 32;
constexpr std::size_t max_piece = std::size_t{1} << 30; ///< an item's end fits 32 bits
constexpr std::size_t lookback = 64; ///< bytes read before a piece, to find the white space's start
constexpr std::size_t overlap = 64;  ///< bytes read after it: a longer item is no plain one anyway
constexpr std::size_t slack = 32;    ///< zero bytes behind the data, read by the window as words
constexpr std::uint32_t min_resume = 32; ///< items a run needs for fast_source to hand over to it

/// An item: the value as a float, and as an int unless i is not_int.
std::uint64_t item_of(float f, std::int32_t i) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32 | bits;
}

/// An integer item: as a float, the int rounded (the digits' own rounding), or -0 for "-0".
std::uint64_t int_item(std::int32_t i, bool neg) {
  return item_of(i == 0 && neg ? -0.0F : static_cast<float>(i), i);
}

// An item that the window does not take: [sign] digits [. digits] [e|E [sign] digits], whatever
// its length, followed by white space. Its value: round_short where it can tell (the quick scan's
// rule), else std::from_chars, correctly rounded like the strtof that operator>> ends in. Values
// beyond the float range, or below its normal range, are left to fast_source.
bool plain_scalar(const char* s, const char*& end, std::uint64_t& item) {
  const bool neg = *s == '-';
  s += neg || *s == '+' ? 1 : 0;
  const char* const number = s;
  std::uint64_t w = 0; // exact while digits <= 19
  int digits = 0;
  int frac = -1; // digits after the point; -1 without a point
  bool nonzero = false;
  for (;; ++s) {
    if (is_digit(*s)) {
      w = ++digits <= 19 ? w * 10 + static_cast<unsigned>(*s - '0') : w;
      nonzero = nonzero || *s != '0';
      frac += frac >= 0 ? 1 : 0;
    } else if (*s == '.' && frac < 0) {
      frac = 0;
    } else {
      break;
    }
  }
  if (digits == 0) {
    return false;
  }
  const bool sci = (*s | 0x20) == 'e';
  long ex = 0;
  if (sci) {
    ++s;
    const bool ex_neg = *s == '-';
    s += ex_neg || *s == '+' ? 1 : 0;
    if (!is_digit(*s)) {
      return false; // an e without exponent digits fails the reading
    }
    for (; is_digit(*s); ++s) {
      ex = ex < 100000 ? ex * 10 + (*s - '0') : ex;
    }
    ex = ex_neg ? -ex : ex;
  }
  if (!is_space(*s)) {
    return false; // another character, or the stop byte behind the data
  }
  end = s;
  if (!sci && frac < 0 && digits <= 19 && w < (std::uint64_t{1} << 31)) {
    const auto v = static_cast<std::int32_t>(w); // not_int, -2^31, is no int item
    item = int_item(neg ? -v : v, neg);
    return true;
  }
  float f = 0.0F;
  if (digits > 19 || !short_number::round_short(w, ex - (frac < 0 ? 0 : frac), f)) {
    const std::from_chars_result r = std::from_chars(number, end, f);
    if (r.ec != std::errc{} || r.ptr != end || (f == 0.0F ? nonzero : std::fabs(f) < FLT_MIN)) {
      return false;
    }
  }
  item = item_of(neg ? -f : f, parallel_source::not_int);
  return true;
}

#if Q7_READ_WINDOW
/// The short item the window at s holds whole (white space before it skipped): true with its end
/// and value. Without a point it is [sign] 1 to 8 digits, and its int is what window_int reads
/// ("-0" as 0).
bool window_item(const char* s, const char*& end, std::uint64_t& item) {
  float f = 0.0F;
  bool integral = false;
  int i = 0;
  const char* q = short_number::window_float(s, f, integral, i);
  if (q == nullptr) {
    return false;
  }
  end = q;
  item = item_of(f, integral ? i : parallel_source::not_int);
  return true;
}
#endif

/// The plain item at s (its first byte): true with its end and value, false for any other form.
bool plain(const char* s, const char*& end, std::uint64_t& item) {
#if Q7_READ_WINDOW
  if (window_item(s, end, item)) {
    return true;
  }
  int i = 0;
  if (const char* q = short_number::window_int(s, i)) { // a value halfway between two floats
    end = q;
    item = int_item(i, *s == '-');
    return true;
  }
#endif
  return plain_scalar(s, end, item);
}

} // namespace

/// Consecutive plain items of a piece, and the white space before the first: fast_source may hand
/// over to the run when its position lies in [lo, hi].
struct run {
  unsigned long long lo;
  unsigned long long hi; ///< the first item's start
  std::uint32_t first;   ///< index of the first item
  std::uint32_t count;
  bool open_end; ///< the run ends with the piece's last item
};

struct piece_slot {
  // allocated for the most a piece can hold, touched as far as used
  std::unique_ptr<std::uint64_t[]> items;
  std::unique_ptr<std::uint32_t[]> ends; ///< each item's end, from the piece's start
  std::unique_ptr<run[]> runs;
  std::size_t nruns = 0;
  bool head = false; ///< runs[0] starts with the piece's first item: the run before goes on here
  std::atomic<std::uint64_t> ready{~std::uint64_t{0}}; ///< the piece whose results the slot holds
};

struct parallel_source::pipeline {
  int fd = -1;
  unsigned long long size = 0;
  std::size_t piece = 1;
  std::uint64_t npieces = 0;
  std::size_t nslots = 1;
  std::size_t max_items = 0;
  std::size_t max_runs = 0;
  std::unique_ptr<piece_slot[]> slots;
  std::mutex m;
  std::condition_variable work_cv;  // a worker may take the next piece, or must stop
  std::condition_variable ready_cv; // a piece is converted
  std::uint64_t next = 0;           ///< next piece to convert
  std::uint64_t released = 0;       ///< pieces below this are done with
  unsigned idle = 0;                ///< workers waiting on work_cv
  std::uint64_t wake_batch = 1;     ///< free slots that wake an idle worker (1 to nslots)
  std::uint64_t own_end = 0; ///< after the last piece the reading thread took; reading thread's
  bool stop = false;
  std::vector<std::thread> threads;

  piece_slot& slot(std::uint64_t p) { return slots[p % nslots]; }
  unsigned long long start(std::uint64_t p) const { return p * piece; }

  ~pipeline() {
    {
      const std::lock_guard<std::mutex> lock(m);
      stop = true;
    }
    work_cv.notify_all();
    for (std::thread& t : threads) {
      t.join();
    }
    if (fd >= 0) {
      ::close(fd);
    }
  }

  // The reading thread's piece p, every piece before it released: converted by a worker, or left
  // for the reading thread itself, as a slot without runs, so that fast_source reads it. When the
  // workers lag, the reading thread reads pieces too instead of only waiting: a piece that no
  // worker has taken it takes at once, and while it waits for one that a worker converts (and the
  // one after it is not converted either), it takes the next one nobody has taken, for later. So
  // on two cores the reading thread and one worker both read numbers, and with many workers, which
  // keep ahead, it only walks their runs.
  void acquire(std::uint64_t p) {
    piece_slot& s = slot(p);
    if (s.ready.load(std::memory_order_acquire) == p) {
      return;
    }
    std::unique_lock<std::mutex> lock(m);
    if (next == p) {
      take_own(); // no worker has taken it
      return;
    }
    if (s.ready.load(std::memory_order_acquire) != p) {
      // The workers lag when they have not converted the piece after this one either; when they
      // have, one of them is only late with this one, and the wait is short.
      const bool lag =
          p + 1 == npieces || slot(p + 1).ready.load(std::memory_order_acquire) != p + 1;
      if (lag && own_end <= p && free_slots() > 0) {
        take_own(); // a later piece, read while the workers convert this one and those between
      }
      ready_cv.wait(lock, [&] { return s.ready.load(std::memory_order_acquire) == p; });
    }
  }

  /// The next piece, for the reading thread to read itself; m held and a slot free.
  void take_own() {
    piece_slot& s = slot(next);
    s.nruns = 0;
    s.head = false;
    s.ready.store(next, std::memory_order_release);
    own_end = ++next;
  }

  /// Slots free for converting; m held.
  std::uint64_t free_slots() const {
    return next >= npieces || next >= released + nslots ? 0 : released + nslots - next;
  }

  // The reading thread frees a slot per piece. Waking a worker for each one would cost the reading
  // thread a system call per piece, a quarter of its time with many workers: it wakes one once
  // wake_batch slots are free, and each worker that takes a piece wakes the next while slots are
  // left. The reading thread never waits for a piece that no worker has taken: it takes that one
  // itself (acquire).
  void release(std::uint64_t p) {
    bool wake = false;
    {
      const std::lock_guard<std::mutex> lock(m);
      released = p + 1;
      wake = idle > 0 && free_slots() >= std::min(wake_batch, npieces - next);
    }
    if (wake) {
      work_cv.notify_one();
    }
  }

  void work() {
    const std::size_t cap = lookback + piece + overlap;
    const std::unique_ptr<char[]> buf(new char[cap + slack]);
    for (;;) {
      std::uint64_t p = 0;
      bool more = false;
      {
        std::unique_lock<std::mutex> lock(m);
        ++idle;
        work_cv.wait(lock, [&] { return stop || next >= npieces || next < released + nslots; });
        --idle;
        if (stop || next >= npieces) {
          return;
        }
        p = next++;
        more = idle > 0 && free_slots() > 0;
      }
      if (more) {
        work_cv.notify_one(); // another worker may take the next piece too
      }
      convert(p, buf.get());
      slot(p).ready.store(p, std::memory_order_release);
      { const std::lock_guard<std::mutex> lock(m); }
      ready_cv.notify_one();
    }
  }

  void convert(std::uint64_t p, char* buf);
};

// A piece's items are those that start in [start, end). The bytes read are [from, to): lookback
// bytes before the piece, to know whether an item crosses its start and where the white space
// before its first item begins, and overlap bytes after it, to finish its last item.
void parallel_source::pipeline::convert(std::uint64_t p, char* buf) {
  piece_slot& out = slot(p);
  out.nruns = 0;
  out.head = false;
  const unsigned long long start = this->start(p);
  const unsigned long long end = std::min(start + piece, size);
  const unsigned long long from = start > lookback ? start - lookback : 0;
  const unsigned long long to = std::min(end + overlap, size);
  const auto n = static_cast<std::size_t>(to - from);
  std::memset(buf + n, 0, slack); // the stop byte, and zeros for the window
  if (read_at(fd, from, buf, n) != n) {
    return; // a short file or a read error: fast_source meets it as the single reader would
  }
  const auto at = [&](const char* q) { return from + static_cast<unsigned long long>(q - buf); };
  const auto end_of = [&](const char* q) { return static_cast<std::uint32_t>(at(q) - start); };
  const char* const data_end = buf + n;
  const char* const limit = buf + (end - from);
  const char* s = buf + (start - from);
  unsigned long long lo = start;
  if (start > 0 && !is_space(s[-1])) {
    while (s != data_end && !is_space(*s)) { // an item of the piece before: skip it
      ++s;
    }
    if (s == data_end) {
      return; // it goes on past the bytes read: fast_source reads it
    }
    lo = at(s);
  } else {
    const char* q = s;
    while (q != buf && is_space(q[-1])) {
      --q;
    }
    lo = at(q);
  }

  std::uint64_t* const items = out.items.get();
  std::uint32_t* const ends = out.ends.get();
  std::uint32_t nitems = 0;
  run r{lo, 0, 0, 0, false};
  // Keeps the run when fast_source may hand over to it, or when it starts the piece.
  const auto close_run = [&](bool open_end) {
    r.count = nitems - r.first;
    r.open_end = open_end;
    if ((out.nruns == 0 && r.first == 0 && r.lo == lo) || r.count >= min_resume) {
      out.head = out.head || (out.nruns == 0 && r.first == 0 && r.lo == lo);
      out.runs[out.nruns++] = r;
    } else {
      nitems = r.first;
    }
  };
  for (;;) {
#if Q7_READ_WINDOW
    // The common case first: a short plain item, white space before it included, in a run
    // already started and well before the piece's end (so it starts inside the piece).
    if (nitems != r.first && s + 16 <= limit) {
      const char* q = nullptr;
      if (window_item(s, q, items[nitems])) {
        ends[nitems++] = end_of(q);
        s = q;
        continue;
      }
    }
#endif
    while (is_space(*s)) { // the stop byte ends the white space
      ++s;
    }
    if (s >= limit) {
      break; // the next item belongs to the next piece, or the data end
    }
    if (nitems == r.first) {
      r.hi = at(s);
    }
    const char* q = nullptr;
    std::uint64_t item = 0;
    if (plain(s, q, item)) {
      ends[nitems] = end_of(q);
      items[nitems++] = item;
      s = q;
      continue;
    }
    // Another form: the run ends before it, and the next one starts behind it.
    close_run(false);
    while (s != data_end && !is_space(*s)) {
      ++s;
    }
    if (s == data_end) {
      return; // cut by the end of the bytes read: fast_source reads from here on
    }
    r = run{at(s), 0, nitems, 0, false};
  }
  if (nitems == r.first) {
    r.hi = at(s);
  }
  close_run(true);
}

parallel_source::parallel_source() : parallel_source(options{}) {}

parallel_source::parallel_source(const options& opt) : _opt(opt) {}

parallel_source::~parallel_source() { close(); }

bool parallel_source::open(const char* name) {
  close();
  if (!_in) {
    _in = std::make_unique<fast_source>(_opt.exact_buffer);
  }
  if (!_in->open(name)) {
    return false;
  }
  _eof = _fail = false;
  _failure = read_failure::none;
  _read_error = 0;
  _exact = true; // until there are pieces
  _resume_at = ~0ULL;
  _cur = _end = _first = nullptr;
  _piece = 0;
  _run = 0;
  _have_piece = false;
  _entry = 0;

  auto p = std::make_unique<pipeline>();
  p->fd = ::open(name, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  struct stat named {};
  if (p->fd < 0 || ::fstat(p->fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      ::stat(name, &named) != 0 || named.st_ino != st.st_ino || named.st_dev != st.st_dev) {
    return true; // fast_source reads it all
  }
  p->size = static_cast<unsigned long long>(st.st_size);
  p->piece = std::clamp<std::size_t>(_opt.piece_size, 1, max_piece);
  p->npieces = (p->size + p->piece - 1) / p->piece;
  const unsigned workers = std::min(_opt.workers, max_threads);
  const unsigned ahead = _opt.in_flight != 0 ? _opt.in_flight : std::max(2 * workers, 8U);
  p->nslots = std::clamp(ahead, 1U, max_in_flight);
  p->wake_batch = std::max<std::uint64_t>(1, p->nslots / 4);
  p->max_items = p->piece / 2 + 2; // an item and a white-space byte each, at most
  p->max_runs = p->max_items / min_resume + 2;
  p->slots = std::make_unique<piece_slot[]>(p->nslots);
  for (std::size_t i = 0; i < p->nslots; ++i) {
    p->slots[i].items.reset(new std::uint64_t[p->max_items]);
    p->slots[i].ends.reset(new std::uint32_t[p->max_items]);
    p->slots[i].runs.reset(new run[p->max_runs]);
  }
  ::posix_fadvise(p->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  for (unsigned i = 0; i < workers; ++i) {
    try {
      p->threads.emplace_back([q = p.get()] { q->work(); });
    } catch (const std::system_error&) {
      break; // no more threads: the ones made do the work
    }
  }
  if (p->threads.empty() && workers > 0) {
    return true; // no thread could be made: fast_source reads it all
  }
  _pipe = std::move(p);
  _exact = false; // the first reading takes piece 0
  return true;
}

void parallel_source::close() {
  _pipe.reset();
  if (_in) {
    _in->close();
  }
  _cur = _end = _first = nullptr;
  _exact = true;
  _resume_at = ~0ULL;
}

unsigned long long parallel_source::consumed() const {
  if (_exact) {
    return _in->consumed();
  }
  return _cur != _first ? _base + _ends[_cur - _first - 1] : _entry;
}

bool parallel_source::read_int_slow(int& v) {
  while (!_exact && _cur == _end) {
    next_run();
  }
  if (!_exact) {
    if (static_cast<std::int32_t>(*_cur >> 32) != not_int) {
      return read_int(v);
    }
    ++_run; // an integer read where the item has a point or is -0: the rest of the run is lost
    enter_exact(consumed());
  }
  if (_fail) {
    return false; // sticky, also when fast_source could not be placed
  }
  return after_exact(_in->read_int(v));
}

bool parallel_source::read_float_slow(float& v) {
  while (!_exact && _cur == _end) {
    next_run();
  }
  if (!_exact) {
    return read_float(v);
  }
  if (_fail) {
    return false;
  }
  return after_exact(_in->read_float(v));
}

// The run being read is used up: on to the next piece's first run when this one ends the piece
// and that one starts it, otherwise fast_source reads on.
void parallel_source::next_run() {
  pipeline& p = *_pipe;
  const unsigned long long at = consumed();
  if (_have_piece) {
    const run& r = p.slot(_piece).runs[_run];
    if (!r.open_end) {
      ++_run;
      enter_exact(at);
      return;
    }
    p.release(_piece);
    _have_piece = false;
    ++_piece;
  }
  if (_piece == p.npieces) {
    enter_exact(at); // the end of the file: fast_source finds it
    return;
  }
  p.acquire(_piece);
  _have_piece = true;
  _run = 0;
  if (p.slot(_piece).head) {
    take_run(0, at);
  } else {
    enter_exact(at);
  }
}

void parallel_source::take_run(std::size_t index, unsigned long long at) {
  const piece_slot& s = _pipe->slot(_piece);
  const run& r = s.runs[index];
  _run = index;
  _base = _pipe->start(_piece);
  _first = _cur = s.items.get() + r.first;
  _ends = s.ends.get() + r.first;
  _end = _cur + r.count;
  _entry = at;
  _exact = false;
}

void parallel_source::enter_exact(unsigned long long at) {
  _exact = true;
  _cur = _end = _first = nullptr;
  if (!_in->seek(at)) {
    // as a read error would end the data
    _read_error = errno != 0 ? errno : EIO;
    _failure = read_failure::read_error;
    _fail = true;
  }
  _resume_at = at; // looked at after the first reading
}

bool parallel_source::after_exact(bool ok) {
  _eof = _in->eof();
  _fail = _in->failed();
  _failure = _in->failure();
  _read_error = _in->read_error();
  if (!_eof && !_fail && _pipe) {
    const unsigned long long at = _in->consumed();
    if (at >= _resume_at) {
      try_resume(at);
    }
  }
  return ok;
}

// fast_source has read up to at: hands over to the first run whose white space holds at, or
// notes the position worth looking again at. Pieces passed over are released.
void parallel_source::try_resume(unsigned long long at) {
  pipeline& p = *_pipe;
  for (;;) {
    if (!_have_piece) {
      if (_piece >= p.npieces) {
        _resume_at = ~0ULL;
        return;
      }
      const unsigned long long start = p.start(_piece);
      const unsigned long long low = start > lookback ? start - lookback : 0;
      if (at < low) {
        _resume_at = low;
        return;
      }
      p.acquire(_piece);
      _have_piece = true;
      _run = 0;
    }
    const piece_slot& s = p.slot(_piece);
    for (; _run < s.nruns; ++_run) {
      const run& r = s.runs[_run];
      if (r.count < min_resume || at > r.hi) {
        continue;
      }
      if (at < r.lo) {
        _resume_at = r.lo;
        return;
      }
      take_run(_run, at);
      return;
    }
    p.release(_piece);
    _have_piece = false;
    ++_piece;
  }
}
