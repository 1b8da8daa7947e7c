// The safe replacement of a file: the new file written beside its name (or unnamed, through
// O_TMPFILE) and put under it only when complete, the names of unfinished files kept for a signal
// handler to remove, and the leftovers of writers that were killed removed on the next open.
#include "file.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace rootio {

namespace {

// The new files being written beside their names, for remove_unfinished_files: fixed slots of
// pointers, since a signal handler may neither allocate nor lock. They change only while the
// signals that end a run are blocked, so a handler never sees a name half registered.
constexpr std::size_t max_unfinished = 16;
std::atomic<const char*> unfinished[max_unfinished];

/// Blocks the signals that may end a run (and remove its unfinished files) for its lifetime.
class signals_held {
public:
  signals_held() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGHUP);
    sigaddset(&s, SIGPIPE);
    sigaddset(&s, SIGXFSZ);
    sigprocmask(SIG_BLOCK, &s, &_old);
  }
  ~signals_held() { sigprocmask(SIG_SETMASK, &_old, nullptr); }
  signals_held(const signals_held&) = delete;
  signals_held& operator=(const signals_held&) = delete;

private:
  sigset_t _old;
};

void set_unfinished(const char* from, const char* to) {
  for (auto& slot : unfinished) {
    if (slot.load() == from) {
      slot.store(to);
      return;
    }
  }
}

constexpr std::size_t suffix_length = 6;

/// A name beside path that is not likely to be taken, "NAME.tmp-PID-XXXXXX": the writer's pid
/// lets a later writer tell a file left by a killed one; open(O_EXCL) makes sure.
std::string name_beside(const std::string& path, unsigned attempt) {
  static std::uint64_t counter = 0;
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t x = ticks ^ (static_cast<std::uint64_t>(getpid()) << 32) ^ (++counter << 48) ^
                    (std::uint64_t{attempt} * 0x9E3779B97F4A7C15ULL);
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (std::size_t i = 0; i < suffix_length; ++i) {
    suffix += digits[x % 36];
    x /= 36;
  }
  return path + ".tmp-" + std::to_string(getpid()) + "-" + suffix;
}

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

/// The writer's pid of a name "BASE.tmp-PID-XXXXXX" (lower-case letters and digits), or 0.
pid_t stale_pid(const std::string& name, const std::string& base) {
  const std::string prefix = base + ".tmp-";
  if (name.size() <= prefix.size() + suffix_length + 2 || name.compare(0, prefix.size(), prefix)) {
    return 0;
  }
  const std::size_t dash = name.size() - suffix_length - 1;
  if (name[dash] != '-') {
    return 0;
  }
  for (std::size_t i = dash + 1; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i])) && !(name[i] >= 'a' && name[i] <= 'z')) {
      return 0;
    }
  }
  long pid = 0;
  for (std::size_t i = prefix.size(); i < dash; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || pid > 4194304) {
      return 0;
    }
    pid = pid * 10 + (name[i] - '0');
  }
  return static_cast<pid_t>(pid);
}

/// A regular file, empty or starting with "root", opened without following a link.
bool looks_unfinished(int folder, const char* name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat st {};
  char magic[4] = {};
  const bool ok =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      (st.st_size == 0 || (::pread(fd, magic, 4, 0) == 4 && std::memcmp(magic, "root", 4) == 0));
  ::close(fd);
  return ok;
}

} // namespace

int remove_stale_files(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || base.empty()) {
    if (folder >= 0) {
      ::close(folder);
    }
    return 0;
  }
  DIR* d = ::fdopendir(folder);
  if (d == nullptr) {
    ::close(folder);
    return 0;
  }
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const pid_t pid = stale_pid(e->d_name, base);
    if (pid <= 0 || pid == getpid()) {
      continue;
    }
    const bool gone = ::kill(pid, 0) != 0 && errno == ESRCH;
    if (gone && looks_unfinished(::dirfd(d), e->d_name) &&
        ::unlinkat(::dirfd(d), e->d_name, 0) == 0) {
      ++removed;
    }
  }
  ::closedir(d);
  return removed;
}

void remove_unfinished_files() noexcept {
  for (auto& slot : unfinished) {
    if (const char* name = slot.load()) {
      ::unlink(name);
    }
  }
}

// The OS file the records go to: a new file beside the name (see file_options::beside) or the
// name itself. A regular file or a link under the name is replaced, not overwritten, so that
// another link to the old file keeps its contents; devices and the like are opened in place.
bool file::open_target() {
  struct stat st {};
  const bool present = !_path.empty() && ::lstat(_path.c_str(), &st) == 0;
  const bool replaceable = !present || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
  if (!_opt.beside || _path.empty() || !replaceable) {
    if (present && replaceable) {
      ::unlink(_path.c_str());
    }
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return _fd >= 0;
  }
  if (_opt.exclusive && present) {
    errno = EEXIST;
    return false;
  }
  _replaces = present;
  remove_stale_files(_path);
  if (_opt.unnamed && open_unnamed()) {
    return true;
  }
  return open_named();
}

// O_TMPFILE in the target's folder: the file has no name until commit() links it.
// Only where it can be linked later: through /proc (without it, linkat needs a privilege).
bool file::open_unnamed() {
  _fd = ::open(folder_of(_path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (_fd >= 0 && ::access(("/proc/self/fd/" + std::to_string(_fd)).c_str(), F_OK) != 0) {
    ::close(_fd);
    _fd = -1;
  }
  _unnamed = _fd >= 0;
  return _unnamed;
}

bool file::open_named() {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = name_beside(_path, attempt);
    const signals_held held;
    _fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (_fd >= 0) {
      _new_path = std::move(name);
      set_unfinished(nullptr, _new_path.c_str());
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

// Gives the unnamed file a name beside the target (the fallback's pattern, so that a writer
// killed before the rename leaves a file the next one removes), or the target's own name for an
// exclusive file, which never replaces one.
bool file::link_unnamed() {
  const std::string proc = "/proc/self/fd/" + std::to_string(_fd);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = _opt.exclusive ? _path : name_beside(_path, attempt);
    int rc = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    if (rc != 0 && errno == ENOENT) {
      rc = ::linkat(_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH); // no /proc
    }
    if (rc == 0) {
      _unnamed = false;
      if (!_opt.exclusive) {
        _new_path = std::move(name);
        set_unfinished(nullptr, _new_path.c_str());
      }
      return true;
    }
    if (errno != EEXIST || _opt.exclusive) {
      return false;
    }
  }
  return false;
}

bool file::commit() {
  if (_new_path.empty() && !_unnamed) {
    return !_zombie && !_write_error;
  }
  if (_write_error) {
    discard();
    return false;
  }
  int err = 0;
  {
    const signals_held held;
    if (_unnamed && !link_unnamed()) {
      err = errno;
    } else if (_new_path.empty()) {
      // linked under the name itself
    } else if (_opt.exclusive ? ::link(_new_path.c_str(), _path.c_str()) == 0 &&
                                    ::unlink(_new_path.c_str()) == 0
                              : ::rename(_new_path.c_str(), _path.c_str()) == 0) {
      set_unfinished(_new_path.c_str(), nullptr);
      _new_path.clear();
    } else {
      err = errno;
    }
  }
  if (err == EEXIST && _opt.exclusive) {
    fail("TFile::Write", "file " + _path + " already exists", false);
    discard();
    return false;
  }
  if (err != 0) {
    fail("TFile::Write", "file " + _path + " can not be replaced (" + std::strerror(err) + ")");
    discard();
    return false;
  }
  return true;
}

void file::discard() {
  _unnamed = false; // an unnamed file goes with its descriptor
  if (_new_path.empty()) {
    return;
  }
  const signals_held held;
  ::unlink(_new_path.c_str());
  set_unfinished(_new_path.c_str(), nullptr);
  _new_path.clear();
}
// A file written beside its name goes under it, unless nothing was ever written to it and it
// would replace something: a run that ends before its write leaves an old file as it was.
void file::settle(bool never_written) {
  if (never_written && _replaces) {
    discard();
  } else {
    commit();
  }
}

} // namespace rootio
