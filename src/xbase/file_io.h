// A file descriptor with the few operations the engine needs, and the
// last step every whole-file rewrite of the engine goes through (the file
// it writes is named by base::beside).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace xbase {

// One state of one file: the file itself (device, inode) and its size and
// times, which every write changes. Zeros when it cannot be told.
struct FileIdentity {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modified_ns = 0, changed_ns = 0;
  bool known() const { return inode != 0; }
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` as it is now.
FileIdentity identity_of(const std::filesystem::path& path);

class File {
 public:
  File() = default;
  // OpenError with the path and errno when the file cannot be opened. A
  // file asked for `writable` on a medium that refuses writing is opened
  // read-only instead: writable() tells.
  static File open(const std::filesystem::path& path, bool writable);
  static File create(const std::filesystem::path& path);  // truncates; OpenError
  // The file a rewrite of `target` is written to before it takes its
  // place: base::create_beside, so it keeps the target's mode and group.
  // OpenError naming the file beside.
  static File create_beside(const std::filesystem::path& target);
  File(File&& o) noexcept : fd_(o.fd_), writable_(o.writable_), path_(std::move(o.path_)) { o.fd_ = -1; }
  File& operator=(File&& o) noexcept;
  ~File();

  bool is_open() const { return fd_ >= 0; }
  bool writable() const { return writable_; }
  const std::filesystem::path& path() const { return path_; }
  uint64_t size() const;  // 0 when it cannot be told
  FileIdentity identity() const;
  // Failed calls below are Error(Other) naming the file, the info saying
  // why in words ("Write error (disk full) in"); NoRoomError for a full
  // disk.
  // Reads up to n bytes; returns how many were there (fewer only at the
  // end of the file).
  size_t read_at(uint64_t offset, void* buf, size_t n) const;
  // Writes all n bytes or throws; some may have been written then.
  void write_at(uint64_t offset, const void* buf, size_t n);
  void truncate(uint64_t size);
  // Makes the file take `size` bytes on its medium now (it grows to that
  // size when smaller), so that writes inside them cannot meet a full
  // disk. NoRoomError saying how many bytes more would be needed when the
  // medium has not the room; nothing is written then.
  void reserve(uint64_t size);
  void sync();
  void close();
  // Gives up the descriptor to the caller, who closes it.
  int release();

 private:
  int fd_ = -1;
  bool writable_ = false;
  std::filesystem::path path_;
};

// The bytes free for this program on the medium that holds `path` (0 when
// that cannot be told).
uint64_t free_room(const std::filesystem::path& path);
// NoRoomError for `file`, saying the `shortfall` in its words ("Write error
// (disk full: 1,234 bytes more needed) in").
[[noreturn]] void throw_no_room(const std::filesystem::path& file, uint64_t shortfall);

// Flushes `written` and renames it over `target` (and flushes the
// directory), so that the old or the new file is whole at every moment.
// Error(Other) when the flush fails: `written` is then left to the caller.
// OpenError naming the target when closing, the rename or the directory's
// flush fails: `written` is closed and, unless it was renamed, removed.
void commit_beside(File& written, const std::filesystem::path& target);

}  // namespace xbase
