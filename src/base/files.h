// Whole files: read in one call, and replaced so that a power cut or a
// kill at any moment leaves either the old file or the whole new one: the
// new bytes are written beside the target, flushed, renamed over it, and
// the directory is flushed so that the rename itself survives. Every
// rewrite of a whole file in the program goes through here; so does the one
// directory that is built beside its place (the program directory on a
// first start).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A file operation that failed: the path it was about and the errno.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, std::filesystem::path path, int error_number);
  const std::string& action() const { return action_; }  // what failed: "Cannot write"
  const std::filesystem::path& path() const { return path_; }
  int error_number() const { return error_number_; }

 private:
  std::string action_;
  std::filesystem::path path_;
  int error_number_;
};

// Why a file operation failed, in words a user understands: "disk full",
// "read-only", "permission denied", else the system's own text.
std::string reason(int error_number);

// The name a rewrite of `target` is written under before it takes its
// place: ".NAME.new~" in the same directory, hidden from listings (ours and
// the shell's) should a kill leave it behind.
std::filesystem::path beside(const std::filesystem::path& target);

// What a kill left in `dir` while replacements were written there: each
// regular file named as beside() names one, with the name of the file it
// was to replace ("VOSKS.NTX" for ".VOSKS.NTX.new~"). Empty when the
// directory cannot be read.
struct LeftOver {
  std::filesystem::path path;
  std::string replaced;
};
std::vector<LeftOver> left_over_replacements(const std::filesystem::path& dir);

// Creates beside(target), emptied, open for reading and writing, and
// returns its descriptor. A target already there gives it its mode and its
// group, so that a file a user keeps to themselves stays theirs after it is
// rewritten; where this process may not give that group, the new file keeps
// the system's group without the group's rights. A new target gets 0644, as
// the umask leaves it. -1 with errno set when it cannot be created.
int create_beside(const std::filesystem::path& target);

// Where the old bytes of a file put right are kept: NAME.BAK beside it
// (FOSKS.dat -> FOSKS.BAK).
std::filesystem::path backup_of(const std::filesystem::path& file);

// The target a name that beside() gives stands for: NAME in the same
// directory for ".NAME.new~"; nothing for any other name.
std::optional<std::filesystem::path> beside_target(const std::filesystem::path& written);

// Flushes the directory that holds `path` (a rename or a new file in it).
// FileError ("Cannot flush", naming the directory) when it cannot be
// opened or flushed: the change in it may not survive a power cut.
void sync_directory_of(const std::filesystem::path& path);

// How far a replacement makes sure of its bytes: flushed to the disk before
// it takes its place (every file of the program's own), or left to the
// system as `cat > file` leaves them (an export, made again at will): in
// place whole, but a power cut soon after may take it.
enum class Flush { ToDisk, LeftToTheSystem };

// The last step of every replacement: `written` (whole, open as `fd`) is
// flushed and closed, renamed over `target` and the directory flushed
// (only closed and renamed with Flush::LeftToTheSystem). `fd` is closed
// whatever happens; on failure `written` is removed and FileError names
// the step that failed. A directory that cannot be flushed after the
// rename ("Cannot flush") leaves the new file in place.
void commit_written(int fd, const std::filesystem::path& written, const std::filesystem::path& target,
                    Flush flush = Flush::ToDisk);

// Renames `from` (a file or a directory already complete and flushed) to
// `to` and flushes the directory. FileError on failure; `from` is left.
void move_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// A replacement written in pieces: bytes go to create_beside(target) until
// commit(); a replacement destroyed without commit removes what it wrote
// and leaves the target as it was. What write() is given goes on to the
// disk while more is written (it is handed on every few megabytes), so
// that the flush of a large file at commit() waits only for its last part.
class FileReplacement {
 public:
  // FileError when it cannot be created. With Flush::LeftToTheSystem
  // nothing is handed on or flushed (see Flush).
  explicit FileReplacement(std::filesystem::path target, Flush flush = Flush::ToDisk);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void write(std::string_view bytes);  // FileError (a full disk, say)
  void commit();                       // FileError; the target is untouched then
  int fd() const { return fd_; }       // for callers that copy with their own loop
  const std::filesystem::path& target() const { return target_; }

 private:
  static constexpr uint64_t kHandOnBytes = 8 << 20;

  std::filesystem::path target_, written_;
  Flush flush_;
  int fd_ = -1;
  uint64_t written_bytes_ = 0;  // by write()
  uint64_t handed_bytes_ = 0;   // of those, the disk was asked to take
};

// Every byte of `from` written into `to` (not committed). FileError: a
// file that cannot be read ("Cannot read"), a full disk.
void copy_contents(const std::filesystem::path& from, FileReplacement& to);

// `to` replaced by a copy of `from`.
void copy_file(const std::filesystem::path& from, const std::filesystem::path& to);

// The bytes of a whole file; nullopt when it cannot be opened (or is a
// directory). A read that fails part way (a medium pulled, a bad sector) is
// FileError ("Cannot read"): never the part that was read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// The whole of `target` replaced by `bytes`.
void replace_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace base
