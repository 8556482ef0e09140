// A file another process is still writing, read as it grows: each read
// hands on the bytes written since the one before. The file need not be
// there yet; it is opened once it is, and stays open until the object goes.
#pragma once
#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

class GrowingFile {
 public:
  explicit GrowingFile(std::filesystem::path path);
  ~GrowingFile();
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  // The bytes written since the last read, handed to `take` in pieces of
  // up to a megabyte (cut anywhere); nothing while the file is not there.
  void read_new(const std::function<void(std::string_view)>& take);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace platform
