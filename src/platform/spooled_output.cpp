/*
 * Queues buffers for a background thread that passes them to a sink in the order they came. One
 * mutex guards the queue, the spare buffers and the flags, and one condition variable signals
 * every change to writers, finish() and the thread alike. The first error sticks: later buffers
 * are dropped and finish() returns false.
 */
#include "platform/spooled_output.h"

#include <cerrno>
#include <unistd.h>

#include <utility>

#include "platform/posix_calls.h"

namespace platform {

namespace {
// Buffers kept for reuse; more would only hold memory a slow reader made.
constexpr size_t kSpareBuffers = 4;
}  // namespace

int standard_output() { return STDOUT_FILENO; }

SpooledOutput::SpooledOutput(int fd)
    : SpooledOutput(
          [fd](std::string_view bytes) {
            // Cleared first so that a short write that sets no errno is reported as EIO and not as
            // some older error.
            errno = 0;
            if (write_all(fd, bytes) == bytes.size()) return 0;
            return errno == 0 ? EIO : errno;
          },
          0) {}

SpooledOutput::SpooledOutput(Sink sink, size_t most_waiting) : sink_(std::move(sink)), most_waiting_(most_waiting) {}

SpooledOutput::~SpooledOutput() {
  if (!thread_.joinable()) return;
  // Drains the queue before ending_ is set; without a thread nothing was queued, so there is
  // nothing to wait for.
  finish();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SpooledOutput::write(std::string bytes) {
  if (bytes.empty()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (most_waiting_ > 0)
      changed_.wait(lock, [this] { return waiting_.size() < most_waiting_ || error_ != 0; });
    if (error_ != 0) return;
    waiting_.push_back(std::move(bytes));
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { write_out(); });
  changed_.notify_all();
}

bool SpooledOutput::finish_with(std::string last) {
  if (thread_.joinable()) {
    write(std::move(last));
    return finish();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // No thread exists here, so the sink runs on the caller's thread.
  if (error_ == 0 && !last.empty()) error_ = sink_(last);
  return error_ == 0;
}

std::string SpooledOutput::empty_buffer() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spare_.empty()) return {};
  std::string buffer = std::move(spare_.back());
  spare_.pop_back();
  buffer.clear();
  return buffer;
}

bool SpooledOutput::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return (waiting_.empty() && !writing_) || error_ != 0; });
  return error_ == 0;
}

int SpooledOutput::error_number() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void SpooledOutput::write_out() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !waiting_.empty() || ending_; });
    if (waiting_.empty()) return;  // ending, and everything written
    std::string buffer = std::move(waiting_.front());
    waiting_.pop_front();
    // The buffer now being written is no longer in waiting_, so finish() needs this flag to know
    // that work is still under way.
    writing_ = true;
    // The sink runs unlocked, so a slow one does not keep writers from queueing.
    lock.unlock();
    if (most_waiting_ > 0) changed_.notify_all();  // room for the next
    const int error = sink_(buffer);
    lock.lock();
    writing_ = false;
    if (error != 0 && error_ == 0) {
      error_ = error;
      waiting_.clear();
    }
    if (spare_.size() < kSpareBuffers) spare_.push_back(std::move(buffer));
    changed_.notify_all();
  }
}

}  // namespace platform
