// The program's own directory: settings, printer codes, templates, work
// tables and platform.cfg. It is $VELLIX_HOME, else $XDG_DATA_HOME/vellix,
// else ~/.local/share/vellix. On the very first start (the directory does
// not exist, or holds none of the program files) it is made from the
// program files the build ships, with a default platform.cfg (unless one is
// there) and the directories of drives A and C. A directory that holds some
// of the program files is never changed here, even when one is missing:
// the program reports that itself.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// Empty when no home directory can be found either.
std::filesystem::path program_dir_path();

// Where the shipped program files are: $VELLIX_SHARE, else share/vellix
// beside the running executable (the build tree), else ../share/vellix
// from it (an installed program in PREFIX/bin).
std::filesystem::path shipped_files_dir();

struct PreparedDir {
  bool ok = false;
  bool created = false;  // this start made it
  std::string error;     // a one-line reason when not ok
};

// Creates `dir` from `shipped` when it does not exist; the new directory
// appears whole or not at all (it is put together beside its place and
// renamed into it), so a first start that is cut short is simply repeated.
// A directory there already that holds none of the program files is
// filled in place, each file whole.
PreparedDir prepare_program_dir(const std::filesystem::path& dir, const std::filesystem::path& shipped);

// A lock on one file, held as long as the object lives and given up when
// it goes or the process ends. Exclusive locks make the file when it is
// not there (a file that cannot be created, on a read-only medium, is
// locked through its read-only side when it exists already); shared ones
// never make it, so that a reader leaves no trace: a missing file is
// Missing. The waiting kinds wait for whoever holds the lock (taken
// exclusively, for a shared one); the others answer InUse at once.
class FileLock {
 public:
  enum class Kind { Exclusive, ExclusiveWaiting, Shared, SharedWaiting };
  enum class Status { Held, InUse, Failed, Missing };
  explicit FileLock(const std::filesystem::path& file, Kind kind = Kind::Exclusive);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  Status status() const { return status_; }
  // Why the lock failed, naming the file.
  const std::string& error() const { return error_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  Status status_ = Status::Failed;
  std::string error_;
};

// One running program per program directory: a FileLock on vellix.lock in
// it. Work tables are written there all the time, so a directory the
// program cannot write to is refused at once (Failed, saying so).
class ProgramLock {
 public:
  using Status = FileLock::Status;
  explicit ProgramLock(const std::filesystem::path& dir);

  Status status() const { return lock_ ? lock_->status() : Status::Failed; }
  // Why the lock failed (a read-only directory, say).
  const std::string& error() const { return lock_ ? lock_->error() : error_; }

 private:
  std::unique_ptr<FileLock> lock_;
  std::string error_;
};

}  // namespace platform
