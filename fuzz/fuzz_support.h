// What the fuzz targets share: the one check beyond the sanitizers (a
// broken promise aborts, which libFuzzer reports as a crash and keeps the
// input), a scratch directory of the process, and the input cut into
// pieces at places the input itself chooses.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline void expect(bool promise, const char* what) {
  if (promise) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

// One directory per process, made on first use and removed at its end,
// where each run writes the same few names over again: in memory
// (/dev/shm) where there is one, since a disk's file system may flush a
// file rewritten from nothing at its close.
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vellix-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& scratch_dir() {
  static const ScratchDir dir;
  return dir.path();
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

// The bytes of a file; empty when it cannot be read.
inline std::string read_bytes(const std::filesystem::path& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string bytes;
  char buf[1 << 16];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// `to` made anew as a copy of the directory `from`, byte for byte through
// stdio: std::filesystem's copy gives up on EINTR, which libFuzzer's own
// timer causes now and then.
inline void copy_tree(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::remove_all(to, ec);
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
    const std::filesystem::path target = to / std::filesystem::relative(entry.path(), from);
    if (entry.is_directory()) std::filesystem::create_directories(target);
    else write_bytes(target, read_bytes(entry.path()));
  }
}

// The input as its first byte says: (first byte % 8) more bytes give the
// lengths of that many pieces (each byte % 32), the rest is the text those
// pieces are cut from; what is left after them is the last piece.
inline std::vector<std::string_view> split_input(std::string_view input, std::string_view& text) {
  std::vector<size_t> lengths;
  if (!input.empty()) {
    const size_t pieces = static_cast<uint8_t>(input[0]) % 8;
    input.remove_prefix(1);
    for (size_t i = 0; i < pieces && !input.empty(); ++i) {
      lengths.push_back(static_cast<uint8_t>(input[0]) % 32);
      input.remove_prefix(1);
    }
  }
  text = input;
  std::vector<std::string_view> out;
  for (size_t length : lengths) {
    const size_t n = std::min(length, input.size());
    out.push_back(input.substr(0, n));
    input.remove_prefix(n);
  }
  out.push_back(input);
  return out;
}

}  // namespace fuzz
