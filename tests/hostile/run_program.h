// Runs the built q7ana in a folder of its own, answers from a file on standard input, and
// collects standard output, standard error and the exit status.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace hostile {

struct run_result {
  int status = -1; ///< exit status; -1 when a signal ended the run
  int signal = 0;
  std::string out;
  std::string err;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

/// A folder under TMPDIR (else /tmp), removed with everything in it at the end.
class scratch_folder {
public:
  scratch_folder() {
    const char* tmp = std::getenv("TMPDIR");
    _path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/q7hostile-XXXXXX";
    if (::mkdtemp(&_path[0]) == nullptr) {
      _path.clear();
    }
  }
  ~scratch_folder() {
    if (!_path.empty()) {
      const std::string cmd = "rm -rf '" + _path + "'";
      if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "could not remove %s\n", _path.c_str());
      }
    }
  }
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;
  const std::string& path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
  std::string _path;
};

/// Runs program in folder with the answers on standard input; a run longer than limit seconds
/// is ended by SIGALRM (the timer survives the exec).
inline run_result run_program(const std::string& program, const std::string& folder,
                              const std::string& answers, unsigned limit = 120) {
  const std::string in_path = folder + "/.answers";
  const std::string out_path = folder + "/.stdout";
  const std::string err_path = folder + "/.stderr";
  write_file(in_path, answers);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) {
      ::_exit(126);
    }
    ::alarm(limit);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  run_result r;
  int st = 0;
  if (pid > 0 && ::waitpid(pid, &st, 0) == pid) {
    if (WIFEXITED(st)) {
      r.status = WEXITSTATUS(st);
    } else if (WIFSIGNALED(st)) {
      r.signal = WTERMSIG(st);
    }
  }
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  ::unlink(in_path.c_str());
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return r;
}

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

} // namespace hostile
