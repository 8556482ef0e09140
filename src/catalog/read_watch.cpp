#include "catalog/read_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/message_window.h"
#include "core/question.h"
#include "core/state.h"
#include "platform/keys.h"

namespace catalog {

namespace {
constexpr size_t kReadSize = 1 << 20;
}  // namespace

ReadWatch::ReadWatch(core::State& st, std::filesystem::path capture, platform::CapturedEntries& entries)
    : st_(st), capture_(std::move(capture)), reader_(entries) {}

ReadWatch::~ReadWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void ReadWatch::read_more() {
  if (fd_ < 0) fd_ = ::open(capture_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;  // not written yet
  std::string buffer(kReadSize, '\0');
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    reader_.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
}

void ReadWatch::show_count() {
  if (reader_.files_read() == shown_) return;
  shown_ = reader_.files_read();
  core::work_count(st_, shown_);
}

bool ReadWatch::operator()() {
  read_more();
  show_count();
  if (st_.con.poll_key() != platform::key::Esc) return false;
  std::string answer = "N";
  const bool stop = core::ask(st_, "Stop Reading?", answer, 2) && core::is_yes(answer);
  core::WORK(st_);
  shown_ = UINT64_MAX;
  show_count();
  stopped_ = stop;
  return stop;
}

bool ReadWatch::finish() {
  read_more();
  show_count();
  return reader_.finish();
}

}  // namespace catalog
