/*
 * Replaces whole files by writing a hidden neighbour and renaming it over the target, and reads
 * them whole. FileReplacement owns the neighbour's descriptor: its constructor gets it from
 * create_beside(), write() adds bytes, and commit() passes it to commit_written(), which flushes,
 * closes, renames and flushes the directory in that order. Destroyed before commit(), it closes
 * and deletes the neighbour instead. copy_file() and replace_file() run that sequence in one call.
 * Failures that stop the work become a FileError carrying errno, so errno is saved before cleanup
 * calls that could change it.
 */
#include "base/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace fs = std::filesystem;

// The base class is built first, so the message reads `path` before the member initializer moves
// it away.
FileError::FileError(const std::string& what, fs::path path, int error_number)
    : std::runtime_error(what + " " + path.string() + ": " + reason(error_number)),
      action_(what),
      path_(std::move(path)),
      error_number_(error_number) {}

std::string reason(int error_number) {
  switch (error_number) {
    case ENOSPC: return "disk full";
    case EDQUOT: return "disk quota exceeded";
    case EROFS: return "read-only";
    case EACCES: case EPERM: return "permission denied";
    case ENOENT: return "no such file or directory";
    case EIO: return "input/output error";
    default: return std::strerror(error_number);
  }
}

fs::path beside(const fs::path& target) {
  // The same directory means the same file system as a rule, which rename() needs to swap the file
  // in one step.
  return target.parent_path() / ("." + target.filename().string() + ".new~");
}

std::vector<LeftOver> left_over_replacements(const fs::path& dir) {
  constexpr std::string_view kSuffix = ".new~";
  std::vector<LeftOver> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // At least one character must stand between the dot and the suffix: ".A.new~" gives "A", while
    // "..new~" (six bytes) names no file and is passed over.
    if (name.size() <= 1 + kSuffix.size() || name[0] != '.' || !name.ends_with(kSuffix)) continue;
    // An error code of its own: an entry whose type cannot be read is skipped, where setting `ec`
    // would end the whole listing.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    found.push_back({it->path(), name.substr(1, name.size() - 1 - kSuffix.size())});
  }
  return found;
}

fs::path backup_of(const fs::path& file) { return file.parent_path() / (file.stem().string() + ".BAK"); }

int create_beside(const fs::path& target) {
  struct stat old;
  const bool replaces = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // Created for the owner alone, and opened up to the old file's mode only
  // once its group is set: other users never see the new bytes where they
  // could not see the old ones.
  const int fd = ::open(beside(target).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, replaces ? 0600 : 0644);
  if (fd < 0 || !replaces) return fd;
  // A group this process may not give (it is not one of its own) is left
  // as the system made it, and then the old group's rights are not given to
  // a group that never had them.
  mode_t mode = old.st_mode & 07777;
  struct stat made;
  // The group is read back too, so its rights stay only if it really took: otherwise 0664 becomes
  // 0604.
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 || ::fstat(fd, &made) != 0 || made.st_gid != old.st_gid)
    mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
  // The mode comes after the group because a change of group can clear the set-ID bits; fchmod,
  // unlike open, is not cut by the umask.
  if (::fchmod(fd, mode) != 0) {
    // close() and unlink() may overwrite errno, which the caller reads after the -1.
    const int error = errno;
    ::close(fd);
    ::unlink(beside(target).c_str());
    errno = error;
    return -1;
  }
  return fd;
}

std::optional<fs::path> beside_target(const fs::path& written) {
  const std::string name = written.filename().string();
  constexpr std::string_view kEnd = ".new~";
  if (name.size() <= 1 + kEnd.size() || name[0] != '.' || !name.ends_with(kEnd)) return std::nullopt;
  return written.parent_path() / name.substr(1, name.size() - 1 - kEnd.size());
}

void sync_directory_of(const fs::path& path) {
  fs::path dir = path.parent_path();
  // A bare file name has an empty parent path, which open() would refuse; it stands for the
  // current directory.
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError("Cannot flush", dir, errno);
  // A file system that cannot flush a directory on its own (EINVAL) keeps
  // its renames as it keeps its data: there is nothing more to ask of it.
  int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  if (error != 0) throw FileError("Cannot flush", dir, error);
}

void commit_written(int fd, const fs::path& written, const fs::path& target, Flush flush) {
  int error = flush == Flush::LeftToTheSystem || ::fsync(fd) == 0 ? 0 : errno;
  // Closed even after a failed flush, and the first error is the one reported.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(written.c_str());
    throw FileError("Cannot write", target, error);
  }
  if (std::rename(written.c_str(), target.c_str()) != 0) {
    error = errno;
    ::unlink(written.c_str());
    throw FileError("Cannot replace", target, error);
  }
  // Past the rename: an exception from here means the new file is in place, though perhaps not
  // durably.
  if (flush == Flush::ToDisk) sync_directory_of(target);
}

void move_into_place(const fs::path& from, const fs::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) throw FileError("Cannot rename", to, errno);
  sync_directory_of(to);
}

FileReplacement::FileReplacement(fs::path target, Flush flush)
    : target_(std::move(target)), written_(beside(target_)), flush_(flush) {
  // If this fails the destructor does not run, but create_beside() has then left no descriptor
  // open.
  fd_ = create_beside(target_);
  if (fd_ < 0) throw FileError("Cannot write", target_, errno);
}

FileReplacement::~FileReplacement() {
  // A descriptor still held means commit() was never reached.
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(written_.c_str());
  }
}

void FileReplacement::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    // Interrupted before a byte was taken: the same bytes are offered again.
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing sets no errno, so it is reported as a full disk rather than tried
    // forever.
    if (n <= 0) throw FileError("Cannot write", target_, n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
    written_bytes_ += static_cast<uint64_t>(n);
  }
  // Counted since the last hand-on: with full 65536-byte pieces from copy_contents(), every 128th
  // piece reaches the 8388608 bytes.
  if (flush_ == Flush::ToDisk && written_bytes_ - handed_bytes_ >= kHandOnBytes) {
    // Only asks for the write to begin (Linux); a failure shows at the flush.
    (void)::sync_file_range(fd_, static_cast<off_t>(handed_bytes_), static_cast<off_t>(written_bytes_ - handed_bytes_),
                            SYNC_FILE_RANGE_WRITE);
    handed_bytes_ = written_bytes_;
  }
}

void FileReplacement::commit() {
  int fd = fd_;
  // Given up before the call, since commit_written() closes the descriptor even when it throws;
  // the destructor would otherwise close that number a second time.
  fd_ = -1;
  commit_written(fd, written_, target_, flush_);
}

void copy_contents(const fs::path& from, FileReplacement& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw FileError("Cannot read", from, errno);
  try {
    char buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(in, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw FileError("Cannot read", from, errno);
      if (n == 0) break;
      to.write(std::string_view(buf, static_cast<size_t>(n)));
    }
  } catch (...) {
    ::close(in);
    throw;
  }
  ::close(in);
}

void copy_file(const fs::path& from, const fs::path& to) {
  FileReplacement copy(to);
  // If this throws, the destructor of `copy` removes the partial file and `to` keeps its old
  // bytes.
  copy_contents(from, copy);
  copy.commit();
}

std::optional<std::string> read_whole_file(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // A directory opens for reading without complaint and fails only at read(), which would give a
  // FileError instead of nullopt.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buf[1 << 16];
  // Reads until read() returns 0 instead of relying on the size from fstat, so a file that grows
  // or reports no size is still read to its end.
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      throw FileError("Cannot read", path, error);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void replace_file(const fs::path& target, std::string_view bytes) {
  FileReplacement replacement(target);
  replacement.write(bytes);
  replacement.commit();
}

}  // namespace base
