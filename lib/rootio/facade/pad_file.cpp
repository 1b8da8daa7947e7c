// A pad's SaveAs below the ROOT calls: the pad's ROOT file, and q7plot run on it.
#include "pad_file.h"

#include "TFile.h"
#include "TLegend.h"
#include "TPad.h"
#include "tobjstring.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Saves a pad in two separate steps: its drawn objects go into a ROOT file, and an external
// program then makes a picture from such a file. Collecting walks the pad and its subpads depth
// first and settles a unique key name for each object it keeps. The same list of names then goes
// to the pad's Record, so the layout can refer to objects by the keys they were written under.
// Both steps return false with a text in error, and the file has to be complete before the program
// is started on it.
extern char** environ;

namespace rootio {

std::string json_quote(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    // Where char is signed, a byte such as 0xC3 is negative and would pass the test for control
    // characters below; as unsigned it reaches the last branch and is kept as it is.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string json_number(double v) {
  if (!std::isfinite(v)) {
    return "null";
  }
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no NUL, so the text ends at r.ptr. The shortest form of a double takes at most
  // 24 characters, which fit the buffer, so r.ec needs no test.
  return std::string(buf, r.ptr);
}

namespace {

using names_t = std::vector<std::pair<const TObject*, std::string>>;

// The objects the pad and its subpads draw, each once, in drawing order, with the key each gets.
void collect(const TPad& pad, names_t& names, std::vector<keyed_object>& keys,
             std::set<std::string>& used) {
  for (const TPad::primitive& p : pad.Primitives()) {
    if (const auto* sub = dynamic_cast<const TPad*>(p.object)) {
      // The three containers are shared with the subpad, so names stay unique over the whole tree
      // of pads. The subpad itself gets no key.
      collect(*sub, names, keys, used);
      continue;
    }
    if (dynamic_cast<const TLegend*>(p.object) != nullptr) {
      continue; // in the layout record
    }
    bool seen = false;
    // Compared by address, not by name: an object drawn twice keeps its first key, while two
    // objects both called h are both written.
    for (const auto& n : names) {
      seen = seen || n.first == p.object;
    }
    if (seen) {
      continue;
    }
    keyed_object k = p.object->keyed();
    std::string name = k.name;
    // k.name stays the original during the search, so a third h tries h_2 and then h_3, not h_2_3.
    for (int n = 2; used.count(name) != 0; ++n) {
      name = k.name + "_" + std::to_string(n);
    }
    used.insert(name);
    k.name = name;
    names.emplace_back(p.object, name);
    keys.push_back(std::move(k));
  }
}

} // namespace

bool write_pad_file(const TPad& pad, const std::string& path, std::string& error) {
  names_t names;
  std::vector<keyed_object> keys;
  std::set<std::string> used = {pad.GetName()}; // the layout record's name
  collect(pad, names, keys, used);
  // Opening a TFile changes the current directory, so the caller's is noted here and made current
  // again once the file object is gone.
  TDirectory* before = TDirectory::CurrentDirectory();
  bool ok = false;
  {
    TFile file(path.c_str(), "RECREATE");
    if (!file.IsZombie()) {
      for (const keyed_object& k : keys) {
        file.WriteKeyed(k, false);
      }
      file.WriteKeyed(tobjstring_object(pad.GetName(), pad.Record(names)), false);
      file.Write();
      ok = !file.TestBit(TFile::kWriteError) && *file.GetErrorText() == '\0';
      file.Close();
    }
    if (!ok) {
      // the file has said why on standard error already
      error = "cannot write the canvas into '" + path + "'" +
              (*file.GetErrorText() != '\0' ? " (said above)" : "");
    }
  }
  if (before != nullptr) {
    before->cd();
  }
  return ok;
}

namespace {

bool executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

} // namespace

bool run_q7plot(const std::string& file, const std::string& canvas, const std::string& out,
                std::string& error) {
  // which q7plot: $Q7PLOT, the installed one, the PATH's
  std::string program = "q7plot";
  const char* from_env = std::getenv("Q7PLOT");
#ifdef Q7_INSTALLED_Q7PLOT
  const std::string installed = Q7_INSTALLED_Q7PLOT;
#else
  const std::string installed;
#endif
  std::string tried;
  // An empty Q7PLOT counts as unset. tried records the places considered, for the message when no
  // program is found.
  if (from_env != nullptr && *from_env != '\0') {
    program = from_env;
    tried = "Q7PLOT=" + program;
  } else if (!installed.empty() && executable(installed)) {
    program = installed;
    tried = installed;
  } else {
    tried = (installed.empty() ? "" : installed + " and ") + "q7plot on the PATH";
  }

  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) {
    error = std::string("cannot run q7plot: ") + std::strerror(errno);
    return false;
  }
  ::fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  // The actions run in the order added: the pipe must be on descriptor 2 before its original
  // descriptor is closed.
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  // the names are arguments of their own: nothing in them reaches a shell or an option
  std::vector<std::string> args = {program, "--canvas", canvas, "--save", out, "--", file};
  // argv points into the strings of args, so args must not change or go before the spawn; the null
  // pointer ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  // posix_spawnp returns the error number itself and need not set errno, hence strerror(spawned).
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    error = spawned == ENOENT ? "q7plot, which draws the pictures, is not installed (looked for " +
                                    tried + "); install q7ana's q7plot and node, or set Q7PLOT"
                              : "cannot run " + program + ": " + std::strerror(spawned);
    return false;
  }
  std::string said;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
    if (n > 0) {
      // Output past the limit is still read but dropped, since a child writing to a full pipe
      // would block. The size is tested before appending, so said can reach 65535 + 4096 bytes.
      if (said.size() < 65536) {
        said.append(buf, static_cast<std::size_t>(n));
      }
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipe_fds[0]);
  int status = 0;
  // Waiting comes after the pipe has been drained; the other order could leave both processes
  // waiting for each other.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    return true;
  }
  // Without a newline, find gives npos and substr takes the whole text.
  const std::string first = said.substr(0, said.find('\n'));
  if (!first.empty()) {
    error = first;
  } else if (WIFEXITED(status)) {
    error = program + " ended with status " + std::to_string(WEXITSTATUS(status));
  } else {
    error = program + " ended by signal " + std::to_string(WTERMSIG(status));
  }
  return false;
}

} // namespace rootio
