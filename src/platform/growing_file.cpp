/*
 * Hands on a growing file's new bytes, relying on the descriptor's own offset to remember the
 * place between calls.
 */
#include "platform/growing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

namespace {
constexpr size_t kReadSize = 1 << 20;
}  // namespace

GrowingFile::GrowingFile(std::filesystem::path path) : path_(std::move(path)) {}

GrowingFile::~GrowingFile() {
  if (fd_ >= 0) ::close(fd_);
}

void GrowingFile::read_new(const std::function<void(std::string_view)>& take) {
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;  // not written yet
  std::string buffer(kReadSize, '\0');
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    // End of file and a read error both end this call; the descriptor stays open, so the next call
    // tries again.
    if (n <= 0) return;
    take(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
}

}  // namespace platform
