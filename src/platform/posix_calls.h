// The POSIX calls that more than one part of the program makes, each done
// whole: a write of every byte and a wait for a child's end, both carried
// on when a signal interrupts them (our handlers do not restart calls, so
// that a key wait sees a signal at once), and signals ignored for a while
// with their dispositions put back on every way out.
#pragma once
#include <csignal>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// Writes all of `bytes` to `fd`. Returns how many were written: fewer when
// a write failed (errno says why) or took nothing (errno is then 0).
size_t write_all(int fd, std::string_view bytes);

// Waits for the child `pid` to end and returns its wait status; 0 (as for
// an exit with status 0) when there is no such child to wait for.
int wait_for_exit(pid_t pid);

// Signals ignored for as long as the object lives; their dispositions are
// put back as they were when it goes.
class IgnoredSignals {
 public:
  explicit IgnoredSignals(std::initializer_list<int> signals);
  ~IgnoredSignals();
  IgnoredSignals(const IgnoredSignals&) = delete;
  IgnoredSignals& operator=(const IgnoredSignals&) = delete;

 private:
  struct Saved {
    int signal;
    struct sigaction disposition;
  };
  std::vector<Saved> saved_;
};

}  // namespace platform
