// The generator's output file: a new file beside the name, renamed over it when complete.
#include "output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q7gen {

namespace {

// The unfinished file's name, for a signal handler to remove; one output at a time.
std::atomic<const char*> unfinished{nullptr};

/// Whether the regular file under name begins with ROOT's magic "root".
bool is_root_file(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  char magic[4] = {};
  const ssize_t n = ::read(fd, magic, sizeof magic);
  ::close(fd);
  // A file shorter than four bytes fails the length test and doesn't count as ROOT.
  return n == static_cast<ssize_t>(sizeof magic) && std::memcmp(magic, "root", sizeof magic) == 0;
}

// The name stays in the target's directory, so the later rename doesn't cross file systems. It is
// only a candidate: whether it is free shows when open() creates it.
std::string name_beside(const std::string& path, unsigned attempt) {
  static std::random_device seed;
  std::uint64_t x = (std::uint64_t{seed()} << 32 | seed()) ^ attempt;
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += digits[x % 36];
    x /= 36;
  }
  return path + ".tmp-" + suffix;
}

} // namespace

// Runs inside a signal handler, so it does no more than load the pointer and call unlink.
void remove_unfinished_output() noexcept {
  if (const char* name = unfinished.load()) {
    ::unlink(name);
  }
}

output_file::~output_file() { discard(); }

// Keeps the first reason and returns false, so callers can report and leave in one statement.
bool output_file::fail(const std::string& what) {
  if (_error.empty()) {
    _error = what;
  }
  return false;
}

bool output_file::open(const std::string& name) {
  _to_stdout = name.empty() || name == "-";
  _name = name;
  _shown = _to_stdout ? "standard output" : name;
  if (_to_stdout) {
    _file = stdout;
    return true;
  }
  struct stat st {};
  // lstat sees a symbolic link itself, while stat below follows it. A link to a ROOT file is
  // therefore refused, and any other link is itself replaced by the rename, not its target.
  const bool present = ::lstat(name.c_str(), &st) == 0;
  const bool replaceable = !present || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
  struct stat target {};
  const bool regular = ::stat(name.c_str(), &target) == 0 && S_ISREG(target.st_mode);
  if (regular && is_root_file(name)) {
    _refused = true;
    return fail("'" + name + "' is a ROOT file: nothing written, give another name");
  }
  if (!replaceable) {
    _file = std::fopen(name.c_str(), "wb"); // a device or a FIFO: written in place
    return _file != nullptr || fail("cannot open '" + name + "': " + std::strerror(errno));
  }
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string path = name_beside(name, attempt);
    // O_EXCL makes the call fail if the name exists, so no other file is overwritten; only that
    // failure leads to another try.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      _new_path = std::move(path);
      // The handler reads _new_path's own characters, so the string must not change until this
      // pointer is reset.
      unfinished.store(_new_path.c_str());
      _file = ::fdopen(fd, "wb");
      if (_file == nullptr) {
        // Saved at once, as close and discard may change errno.
        const int err = errno;
        ::close(fd);
        discard();
        return fail("cannot open '" + name + "': " + std::strerror(err));
      }
      return true;
    }
    if (errno != EEXIST) {
      return fail("cannot open '" + name + "': " + std::strerror(errno));
    }
  }
  return fail("cannot open '" + name + "': no free name beside it");
}

// The order matters: the data is flushed, synced and closed before the rename, so the old file is
// replaced only by a complete one.
bool output_file::commit() {
  if (_file == nullptr) {
    return _error.empty();
  }
  bool ok = std::fflush(_file) == 0;
  int err = ok ? 0 : errno;
  // Only a new file is synced; fsync fails on a pipe or terminal.
  if (!_new_path.empty() && ok && ::fsync(::fileno(_file)) != 0) {
    ok = false;
    err = errno;
  }
  if (!_to_stdout) {
    // Closes even after an earlier failure, whose errno is kept.
    if (std::fclose(_file) != 0 && ok) {
      ok = false;
      err = errno;
    }
    _file = nullptr;
  }
  if (ok && !_new_path.empty()) {
    if (::rename(_new_path.c_str(), _name.c_str()) == 0) {
      unfinished.store(nullptr);
      _new_path.clear();
    } else {
      ok = false;
      err = errno;
    }
  }
  if (!ok) {
    discard();
    return fail("cannot write '" + _shown + "': " + std::strerror(err));
  }
  return true;
}

// Can be called repeatedly: it closes and removes only what is still held, and after a successful
// commit finds nothing to remove. Standard output is left open.
void output_file::discard() {
  if (_file != nullptr && !_to_stdout) {
    std::fclose(_file);
  }
  _file = nullptr;
  if (!_new_path.empty()) {
    unfinished.store(nullptr);
    ::unlink(_new_path.c_str());
    _new_path.clear();
  }
}

} // namespace q7gen
