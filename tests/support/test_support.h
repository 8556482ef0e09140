// Small helpers every test program may use: temporary directories and the
// paths of the source and build trees.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

// A fresh directory under the system's temporary directory, removed again
// when the object goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path source_dir();
std::filesystem::path binary_dir();

// Runs a shell command and returns its standard output; sets *status to its
// exit status when given.
std::string run_command(const std::string& command, int* status = nullptr);

// A full disk, as far as this process is concerned: while it lives, no
// file grows past `bytes` (writes beyond fail with EFBIG; the signal that
// would come with it is ignored). It holds for root as well, which a
// read-only directory does not.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long old_soft_ = 0;
  void (*old_handler_)(int) = nullptr;
};

// A tmpfs of its own mounted on `dir` (made when missing) while the object
// lives, holding copies of the files that were in `dir`; the tests run as
// root here, where a read-only medium cannot be had by file modes.
// mounted() is false where mounting is not allowed: the test is then to be
// skipped, saying why.
class TmpfsMount {
 public:
  explicit TmpfsMount(const std::filesystem::path& dir, unsigned long bytes = 16ul << 20);
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  // Remounts it read-only or writable again; false when that fails.
  bool set_read_only(bool read_only);
  // Takes all its room but `free` bytes with a file of its own, "filler";
  // false when it has not that much free.
  bool fill_but(uint64_t free);

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  std::string why_not_;
};

// Runs `body` in a forked child and gives its exit status (-1 when it did
// not exit): 0 when `body` returns, 2 when it throws. Kill tests stop the
// child dead from inside `body` with _exit(9).
int exit_status_in_child(const std::function<void()>& body);

// Whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);
// The permission bits of a file (07777 of its mode); 0 when it is not there.
unsigned file_mode(const std::filesystem::path& path);

}  // namespace testing_support
