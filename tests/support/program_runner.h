// Runs a program (q7ana unless told otherwise) in a scratch folder of its own, with answers on
// standard input, and collects standard output, standard error, the exit status or the signal
// that ended it, and the names of the files left in the folder. A run that outlasts its timeout
// is killed and says so.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace q7test {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// false when the file cannot be written whole.
inline bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

/// Anything under that name, a dangling symbolic link included.
inline bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

/// The lines of a text, without their line ends; a last line without one counts too.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      nl = text.size();
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

/// Line number and both texts of the first line where two outputs differ.
inline std::string first_difference(const std::string& want, const std::string& got) {
  const auto w = lines_of(want);
  const auto g = lines_of(got);
  for (std::size_t i = 0; i < w.size() || i < g.size(); ++i) {
    if (i >= w.size() || i >= g.size() || w[i] != g[i]) {
      return "line " + std::to_string(i + 1) + ":\n  want: " + (i < w.size() ? w[i] : "<end>") +
             "\n  got:  " + (i < g.size() ? g[i] : "<end>");
    }
  }
  return "the outputs differ only in the final line end";
}

/// The words of a text split at white space: a command line's arguments where none holds a space.
inline std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> w;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t\n", at)) != std::string::npos) {
    const std::size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
    w.push_back(text.substr(at, end - at));
    at = end;
  }
  return w;
}

/// Where a program of that name is on PATH, as a shell finds it; empty when it is nowhere.
inline std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string dir = end > at ? dirs.substr(at, end - at) : ".";
    const std::string file = dir + "/" + name;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(file.c_str(), X_OK) == 0) {
      return file;
    }
    at = end + 1;
  }
  return "";
}

/// A fresh folder under TMPDIR (else /tmp), removed with everything in it at the end.
class scratch_folder {
public:
  explicit scratch_folder(const char* prefix = "q7test") {
    const char* tmp = std::getenv("TMPDIR");
    _path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(&_path[0]) == nullptr) {
      _path.clear();
    }
  }
  ~scratch_folder() {
    if (!_path.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(_path, ec);
    }
  }
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  /// Empty when no folder could be made.
  const std::string& path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

  bool write(const std::string& name, const std::string& bytes) const {
    return write_file(*this / name, bytes);
  }
  std::string read(const std::string& name) const { return read_file(*this / name); }

  /// The names in the folder (or in its folder sub), sorted; a folder's name ends in '/'.
  std::vector<std::string> names(const std::string& sub = "") const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(sub.empty() ? _path : *this / sub, ec)) {
      names.push_back(e.path().filename().string() + (e.is_directory(ec) ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  std::string _path;
};

#ifdef Q7ANA
inline const char* const default_program = Q7ANA; ///< the build's q7ana, from the build
#else
inline const char* const default_program = "q7ana";
#endif

struct run_options {
  std::string program = default_program; ///< a path, or a name looked up on PATH
  std::vector<std::string> args;         ///< after the program's name
  std::string input;                     ///< standard input, from a file outside the folder
  std::vector<std::pair<std::string, std::string>> env; ///< set in the program's environment
  std::vector<std::string> unset_env;                   ///< removed from it
  /// Standard output goes to this file (opened from the folder, e.g. /dev/full) instead of
  /// being collected.
  std::string stdout_path;
  /// Standard output is a pipe whose reader has gone before the program writes.
  bool stdout_reader_gone = false;
  bool ignore_sigpipe = false;
  /// Above 0: the largest file in bytes the program may write (a write beyond it fails with
  /// EFBIG; SIGXFSZ is ignored so that the program sees the failure).
  long long file_size_limit = 0;
  /// Sent once, after signal_delay_ms, and (when not empty) once standard output holds
  /// signal_after_output.
  int signal = 0;
  int signal_delay_ms = 0;
  std::string signal_after_output;
  int timeout_seconds = 120;
  /// Run in the forked child instead of executing program; its result is the exit status.
  std::function<int()> entry;
};

struct run_result {
  int status = -1; ///< exit status; -1 when a signal ended the run
  int signal = 0;  ///< the signal that ended the run, else 0
  bool timed_out = false;
  bool signal_sent = false;
  std::string out;
  std::string err;
  std::vector<std::string> files; ///< the names left in the folder, as scratch_folder::names
};

namespace detail {

[[noreturn]] inline void child(const std::string& folder, const std::string& in_path, int out_fd,
                               int err_fd, const run_options& o) {
  ::setpgid(0, 0); // a group of its own, so that the timeout ends what it started as well
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGXFSZ, SIGPIPE}) {
    std::signal(s, SIG_DFL);
  }
  if (o.ignore_sigpipe) {
    std::signal(SIGPIPE, SIG_IGN);
  }
  if (o.file_size_limit > 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit lim{static_cast<rlim_t>(o.file_size_limit),
                     static_cast<rlim_t>(o.file_size_limit)};
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) {
      ::_exit(126);
    }
  }
  for (const auto& [name, value] : o.env) {
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  for (const auto& name : o.unset_env) {
    ::unsetenv(name.c_str());
  }
  const int in = ::open(in_path.c_str(), O_RDONLY);
  if (in < 0 || ::chdir(folder.c_str()) != 0) {
    ::_exit(126);
  }
  if (!o.stdout_path.empty()) {
    out_fd = ::open(o.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (out_fd < 0 || ::dup2(in, 0) < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0) {
    ::_exit(126);
  }
  for (int fd = 3; fd < 256; ++fd) {
    ::close(fd);
  }
  if (o.entry) {
    std::exit(o.entry());
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(o.program.c_str()));
  for (const auto& a : o.args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  ::execvp(o.program.c_str(), argv.data());
  ::_exit(127);
}

} // namespace detail

/// Runs the program in folder (its working directory) as the options say.
inline run_result run_program(const scratch_folder& folder, const run_options& o = {}) {
  run_result r;
  scratch_folder own("q7run"); // standard input lives outside the program's folder
  const std::string in_path = own / "stdin";
  if (folder.path().empty() || own.path().empty() || !write_file(in_path, o.input)) {
    r.err = "run_program: no scratch folder";
    return r;
  }
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
    return r;
  }
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    return r;
  }
  if (o.stdout_reader_gone) {
    ::close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    detail::child(folder.path(), in_path, out_pipe[1], err_pipe[1], o);
  }
  if (pid > 0) {
    ::setpgid(pid, pid);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (pid < 0) {
    for (const int fd : {out_pipe[0], err_pipe[0]}) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
    r.err = "run_program: fork failed";
    return r;
  }

  using clock = std::chrono::steady_clock;
  const auto start = clock::now();
  const auto deadline = start + std::chrono::seconds(o.timeout_seconds);
  const auto signal_time = start + std::chrono::milliseconds(o.signal_delay_ms);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int st = 0;
  bool reaped = false;
  for (;;) {
    const auto now = clock::now();
    if (now >= deadline && !r.timed_out) {
      ::kill(-pid, SIGKILL);
      r.timed_out = true;
    }
    if (o.signal != 0 && !r.signal_sent && now >= signal_time &&
        (o.signal_after_output.empty() || r.out.find(o.signal_after_output) != std::string::npos)) {
      ::kill(-pid, o.signal); // to the group, as a terminal sends Ctrl-C
      r.signal_sent = true;
    }
    const bool open_pipes = fds[0].fd >= 0 || fds[1].fd >= 0;
    if (!open_pipes) {
      // Both pipes closed: wait for the end, still keeping to the timeout and the signal.
      const pid_t w = ::waitpid(pid, &st, WNOHANG);
      if (w == pid || (w < 0 && errno != EINTR)) {
        reaped = w == pid;
        break;
      }
      ::usleep(1000);
      continue;
    }
    const int n = ::poll(fds, 2, 10);
    if (n < 0 && errno != EINTR) {
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buf[65536];
        const ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
        if (got > 0) {
          sinks[i]->append(buf, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          ::close(fds[i].fd);
          fds[i].fd = -1;
        }
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) {
      ::close(p.fd);
    }
  }
  if (!reaped) {
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
  }
  if (WIFEXITED(st)) {
    r.status = WEXITSTATUS(st);
  } else if (WIFSIGNALED(st)) {
    r.signal = WTERMSIG(st);
  }
  r.files = folder.names();
  return r;
}

/// A run of q7ana with these answers and nothing else set.
inline run_result run_q7ana(const scratch_folder& folder, const std::string& answers) {
  run_options o;
  o.input = answers;
  return run_program(folder, o);
}

} // namespace q7test
