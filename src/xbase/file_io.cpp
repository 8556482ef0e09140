/*
 * Wraps a POSIX file descriptor in File, which has one owner at a time and closes it on
 * destruction, and turns failed opens, reads and writes into exceptions. Reads and writes name
 * their offset, so they share no file position. To replace a file, one made by create_beside is
 * filled and given to commit_beside, which syncs it before it takes the target's place. A full
 * disk ends in NoRoomError, whether met while writing or found early by reserve.
 */
#include "xbase/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <utility>

#include "base/files.h"
#include "base/text.h"
#include "xbase/errors.h"

namespace xbase {

namespace {

// The failed call's errno, said in words: a full disk, a read-only medium
// and a refused permission each need another remedy.
[[noreturn]] void io_failure(const char* what, const std::filesystem::path& path) {
  // errno must still be that of the failed call, so callers come here directly after it or set it
  // themselves.
  std::string info = std::string(what) + " (" + base::reason(errno) + ") in";
  if (errno == ENOSPC || errno == EDQUOT) throw NoRoomError(std::move(info), path.string(), 0);
  throw Error(ErrorKind::Other, std::move(info), path.string());
}

FileIdentity identity_from(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<uint64_t>(st.st_dev);
  id.inode = static_cast<uint64_t>(st.st_ino);
  id.size = static_cast<uint64_t>(st.st_size);
  id.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  id.changed_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return id;
}

}  // namespace

FileIdentity identity_of(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return identity_from(st);
}

File File::open(const std::filesystem::path& path, bool writable) {
  File f;
  f.fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  // Settled by the first attempt alone, so a file that falls back to read-only below keeps
  // writable_ false though the open succeeds.
  f.writable_ = writable && f.fd_ >= 0;
  if (f.fd_ < 0 && writable && (errno == EACCES || errno == EROFS)) {
    // A read-only medium can still be read.
    f.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (f.fd_ < 0) throw OpenError("Cannot open file", path.string(), errno);
  f.path_ = path;
  return f;
}

File File::create(const std::filesystem::path& path) {
  File f;
  f.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (f.fd_ < 0) throw OpenError("Cannot create file", path.string(), errno);
  f.writable_ = true;
  f.path_ = path;
  return f;
}

File File::create_beside(const std::filesystem::path& target) {
  File f;
  f.path_ = base::beside(target);
  f.fd_ = base::create_beside(target);
  if (f.fd_ < 0) throw OpenError("Cannot create file", f.path_.string(), errno);
  f.writable_ = true;
  return f;
}

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    // The descriptor held so far is closed and o gives up its own, so only one object closes it.
    // Without the self test, this would close the very descriptor being kept.
    close();
    fd_ = o.fd_;
    writable_ = o.writable_;
    path_ = std::move(o.path_);
    o.fd_ = -1;
  }
  return *this;
}

File::~File() { close(); }

int File::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

uint64_t File::size() const {
  struct stat st;
  // A failed fstat reads as 0, the same as an empty file.
  if (::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

FileIdentity File::identity() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return {};
  return identity_from(st);
}

size_t File::read_at(uint64_t offset, void* buf, size_t n) const {
  size_t done = 0;
  while (done < n) {
    // pread may deliver less than asked, so the loop goes on from done. Only the end of the file
    // cuts it short: 100 bytes asked for at offset 60 of an 80-byte file return 20.
    ssize_t got = ::pread(fd_, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      io_failure("Read error", path_);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void File::write_at(uint64_t offset, const void* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t wrote = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      io_failure("Write error", path_);
    }
    if (wrote == 0) {  // nothing taken and no reason given: as good as a full disk
      errno = ENOSPC;
      io_failure("Write error", path_);
    }
    done += static_cast<size_t>(wrote);
  }
}

void File::truncate(uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) io_failure("Write error", path_);
}

void File::reserve(uint64_t size) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) io_failure("Write error", path_);
  // st_blocks counts units of 512 bytes, whatever the block size of the file system.
  const uint64_t taken = static_cast<uint64_t>(st.st_blocks) * 512;
  if (taken >= size) return;
  const int failed = ::posix_fallocate(fd_, 0, static_cast<off_t>(size));
  if (failed == 0) return;
  // posix_fallocate returns its error instead of setting errno, which io_failure reads.
  errno = failed;
  if (failed != ENOSPC && failed != EDQUOT) io_failure("Write error", path_);
  // What the medium lacks: the bytes still to take beyond those free now.
  const uint64_t free = free_room(path_);
  const uint64_t wanted = size - taken;
  // With 10000 bytes asked, 4096 taken and 1000 free, the shortfall is 5904 - 1000 = 4904. If the
  // free room looks sufficient although the call failed, the whole 5904 is reported.
  throw_no_room(path_, wanted > free ? wanted - free : wanted);
}

void File::sync() {
  if (::fsync(fd_) != 0) io_failure("Write error", path_);
}

uint64_t free_room(const std::filesystem::path& path) {
  struct statvfs medium;
  // Asks about the directory, as the file itself need not exist; a bare name has an empty parent
  // and means the current one. The 0 given on failure makes reserve report all it still wanted.
  if (::statvfs(path.parent_path().empty() ? "." : path.parent_path().c_str(), &medium) != 0) return 0;
  return static_cast<uint64_t>(medium.f_bavail) * medium.f_frsize;
}

void throw_no_room(const std::filesystem::path& file, uint64_t shortfall) {
  throw NoRoomError("Write error (disk full: " + base::thousands(shortfall) + " bytes more needed) in", file.string(),
                    shortfall);
}

void commit_beside(File& written, const std::filesystem::path& target) {
  written.sync();  // a write error reads as one, as for every other write
  const std::filesystem::path written_path = written.path();
  // From here on written no longer closes the descriptor, even if the commit throws;
  // commit_written receives it.
  int fd = written.release();
  try {
    base::commit_written(fd, written_path, target);
  } catch (const base::FileError& e) {
    throw OpenError("Cannot replace file", target.string(), e.error_number());
  }
}

}  // namespace xbase
