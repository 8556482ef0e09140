// A file descriptor with the few operations the engine needs, and the
// write-beside-then-rename step every whole-file rewrite goes through.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace xbase {

class File {
 public:
  File() = default;
  // Throws OpenError with the path and errno.
  static File open(const std::filesystem::path& path, bool writable);
  static File create(const std::filesystem::path& path);  // truncates
  File(File&& o) noexcept : fd_(o.fd_), writable_(o.writable_), path_(std::move(o.path_)) { o.fd_ = -1; }
  File& operator=(File&& o) noexcept;
  ~File();

  bool is_open() const { return fd_ >= 0; }
  bool writable() const { return writable_; }
  const std::filesystem::path& path() const { return path_; }
  uint64_t size() const;
  // Reads up to n bytes; returns how many were there.
  size_t read_at(uint64_t offset, void* buf, size_t n) const;
  // Writes all n bytes or throws Error(Other) naming the file.
  void write_at(uint64_t offset, const void* buf, size_t n);
  void truncate(uint64_t size);
  void sync();
  void close();
  // Gives up the descriptor to the caller, who closes it.
  int release();

 private:
  int fd_ = -1;
  bool writable_ = false;
  std::filesystem::path path_;
};

// The name a rewrite of `target` is written under before it takes its place.
std::filesystem::path beside(const std::filesystem::path& target);

// Flushes `tmp` and renames it over `target` (and flushes the directory),
// so that the old or the new file is whole at every moment.
void commit_beside(File& tmp, const std::filesystem::path& target);

}  // namespace xbase
