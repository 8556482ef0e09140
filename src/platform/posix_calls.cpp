/*
 * Wraps write, waitpid and sigaction so that callers need not handle interrupted calls or restore
 * signal dispositions themselves.
 */
#include "platform/posix_calls.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

size_t write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 does not set errno, so a stale value could pass for a cause.
    if (n == 0) errno = 0;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

int wait_for_exit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;
  }
  return status;
}

IgnoredSignals::IgnoredSignals(std::initializer_list<int> signals) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Reserving first means no push_back can throw after some signals are already ignored.
  saved_.reserve(signals.size());
  for (int s : signals) {
    saved_.push_back({s, {}});
    sigaction(s, &ignore, &saved_.back().disposition);
  }
}

IgnoredSignals::~IgnoredSignals() {
  for (const auto& saved : saved_) sigaction(saved.signal, &saved.disposition, nullptr);
}

}  // namespace platform
