// Output that never holds up the one who writes it: the bytes handed over
// are written to their file descriptor by a thread of its own, so that a
// query which reads the catalogue under a lock (and so holds up a change
// the full-screen program wants to make) reads on at full speed however
// slowly its reader takes the output: a pager, a terminal, a pipe into
// another program. What the reader has not taken yet waits in memory;
// when it keeps up, that is a buffer or two. The thread is started by the
// first write: an output handed over whole at its end (a query that
// found a few lines, or nothing) is written by the caller, and its
// process never starts a thread.
//
//   platform::SpooledOutput out(STDOUT_FILENO);
//   std::string buffer = out.empty_buffer();
//   ... buffer += text; when it is large: out.write(std::move(buffer)); buffer = out.empty_buffer();
//   if (!out.finish_with(std::move(buffer))) ... out.error_number() says why
//
// A spool may instead hand each buffer to a sink of the caller's (a file
// being written whole, say) and hold at most a few buffers: whoever writes
// then waits for room, so a report of gigabytes to a slow medium holds a
// few megabytes, while its own work and the system's work of writing go
// on side by side.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

// The file descriptor of standard output.
int standard_output();

class SpooledOutput {
 public:
  // Where the bytes go: 0 when every byte was written, else the errno of
  // the write that failed.
  using Sink = std::function<int(std::string_view)>;

  // Writes to `fd`, which stays open: the caller closes it. Never waits.
  explicit SpooledOutput(int fd);
  // Hands every buffer to `sink`; write() waits while `most_waiting`
  // buffers wait to be written.
  SpooledOutput(Sink sink, size_t most_waiting);
  // Waits for what was handed over, as finish() does.
  ~SpooledOutput();
  SpooledOutput(const SpooledOutput&) = delete;
  SpooledOutput& operator=(const SpooledOutput&) = delete;

  // `bytes` is written after everything handed over before; the call
  // returns at once (or once there is room, for a spool that holds at most
  // a few buffers). After a write has failed, the bytes are dropped.
  void write(std::string bytes);
  // An empty string, with the room of a buffer already written where
  // there is one, so that a long output reuses a few buffers.
  std::string empty_buffer();
  // Waits until every byte handed over is written (or a write failed).
  // False when one failed: error_number() is its errno.
  bool finish();
  // `last` written after everything handed over before, then finish():
  // by this thread when nothing was handed over before.
  bool finish_with(std::string last);
  int error_number() const;

 private:
  void write_out();

  Sink sink_;
  size_t most_waiting_ = 0;  // 0: no bound
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;  // handed over, not written yet
  std::vector<std::string> spare_;   // written, their room kept
  bool writing_ = false;             // the thread is writing a buffer taken from waiting_
  bool ending_ = false;
  int error_ = 0;
  std::thread thread_;  // started by the first write()
};

}  // namespace platform
