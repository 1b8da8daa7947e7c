// Bytes of an open file read at an offset, whatever the system hands over per call.
#pragma once

#include <cerrno>
#include <cstddef>

#include <sys/types.h>
#include <unistd.h>

/// Up to n bytes of fd from offset at into buf, retried after signals and short reads; fewer
/// only at the end of the file or on a read error (errno then tells).
inline std::size_t read_at(int fd, unsigned long long at, char* buf, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, buf + done, n - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  return done;
}
