#include "platform/program_dir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

#include "base/files.h"
#include "platform/platform_config.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// A variable's value; null when it is unset or empty.
const char* env_value(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

fs::path home_dir() {
  if (const char* home = env_value("HOME")) return home;
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

// Fills a directory that holds none of the program files; false with
// `error` on the first failure. Each file is copied whole or not at all; a
// platform.cfg the user put there first is kept.
bool fill_program_dir(const fs::path& dir, const fs::path& shipped, std::string& error) {
  std::error_code ec;
  int copied = 0;
  for (const auto& entry : fs::directory_iterator(shipped, ec)) {
    if (!entry.is_regular_file()) continue;
    try {
      base::copy_file(entry.path(), dir / entry.path().filename());
    } catch (const base::FileError& e) {
      error = "cannot copy " + entry.path().string() + ": " + base::reason(e.error_number());
      return false;
    }
    ++copied;
  }
  if (ec || copied == 0) {
    error = "the program files to install are not in " + shipped.string() + (ec ? ": " + base::reason(ec.value()) : "");
    return false;
  }
  if (!fs::exists(platform_config_path(dir), ec)) {
    try {
      base::replace_file(platform_config_path(dir), default_platform_config());
    } catch (const base::FileError& e) {
      error = "cannot write " + e.path().string() + ": " + base::reason(e.error_number());
      return false;
    }
  }
  for (const char* drive : {"drives/A", "drives/C"}) {
    fs::create_directories(dir / drive, ec);
    if (ec) {
      error = "cannot create " + (dir / drive).string() + ": " + base::reason(ec.value());
      return false;
    }
  }
  return true;
}

// A directory that exists but holds none of the files the program ships
// (an empty VELLIX_HOME made beforehand, one with only a platform.cfg) is
// set up as a missing one is. One that holds some of them is an install
// that lost a file: the program says which.
bool holds_no_program_file(const fs::path& dir, const fs::path& shipped) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(shipped, ec))
    if (entry.is_regular_file() && fs::exists(dir / entry.path().filename(), ec)) return false;
  return true;
}

}  // namespace

fs::path program_dir_path() {
  if (const char* vellix_home = env_value("VELLIX_HOME")) return vellix_home;
  // A relative XDG_DATA_HOME is to be ignored.
  if (const char* data = env_value("XDG_DATA_HOME"); data && data[0] == '/') return fs::path(data) / "vellix";
  fs::path home = home_dir();
  if (home.empty()) return {};
  return home / ".local" / "share" / "vellix";
}

fs::path shipped_files_dir() {
  if (const char* share = env_value("VELLIX_SHARE")) return share;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // The build tree keeps them beside the program; an installed program
  // (PREFIX/bin/vellix) finds them in PREFIX/share/vellix.
  fs::path in_build_tree = exe.parent_path() / "share" / "vellix";
  if (fs::is_directory(in_build_tree, ec)) return in_build_tree;
  return exe.parent_path().parent_path() / "share" / "vellix";
}

PreparedDir prepare_program_dir(const fs::path& dir, const fs::path& shipped) {
  PreparedDir prepared;
  std::error_code ec;
  if (dir.empty()) {
    prepared.error = "no program directory: set VELLIX_HOME or HOME";
    return prepared;
  }
  auto status = fs::status(dir, ec);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) {
      prepared.error = dir.string() + " is not a directory";
      return prepared;
    }
    if (!holds_no_program_file(dir, shipped)) {
      prepared.ok = true;
      return prepared;
    }
    prepared.ok = fill_program_dir(dir, shipped, prepared.error);
    prepared.created = prepared.ok;
    return prepared;
  }
  fs::path parent = dir.parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    prepared.error = "cannot create " + parent.string() + ": " + base::reason(ec.value());
    return prepared;
  }
  fs::path building = dir;
  building += ".new-" + std::to_string(getpid());
  fs::remove_all(building, ec);
  if (!fs::create_directory(building, ec)) {
    prepared.error = "cannot create " + dir.string() + ": " + (ec ? base::reason(ec.value()) : "it is in the way");
    return prepared;
  }
  if (!fill_program_dir(building, shipped, prepared.error)) {
    fs::remove_all(building, ec);
    return prepared;
  }
  try {
    base::move_into_place(building, dir);
  } catch (const base::FileError&) {
    fs::remove_all(building, ec);
    // Another first start may have won the race; its directory is as good.
    prepared.ok = fs::is_directory(dir);
    if (!prepared.ok) prepared.error = "cannot create " + dir.string();
    return prepared;
  }
  prepared.ok = true;
  prepared.created = true;
  return prepared;
}

FileLock::FileLock(const fs::path& file, Kind kind) : file_(file) {
  const bool shared = kind == Kind::Shared || kind == Kind::SharedWaiting;
  const bool waiting = kind == Kind::ExclusiveWaiting || kind == Kind::SharedWaiting;
  fd_ = ::open(file.c_str(), shared ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int open_error = errno;  // why it cannot be made says more than a missing file
    if (!shared && (open_error == EROFS || open_error == EACCES || open_error == EPERM))
      fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      if (shared && open_error == ENOENT) status_ = Status::Missing;
      error_ = file.string() + ": " + base::reason(open_error);
      return;
    }
  }
  const int operation = (shared ? LOCK_SH : LOCK_EX) | (waiting ? 0 : LOCK_NB);
  int result;
  do {
    result = ::flock(fd_, operation);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    status_ = Status::Held;
    return;
  }
  int lock_error = errno;
  status_ = lock_error == EWOULDBLOCK ? Status::InUse : Status::Failed;
  if (status_ == Status::Failed) error_ = "cannot lock " + file.string() + " (" + base::reason(lock_error) + ")";
  ::close(fd_);
  fd_ = -1;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

ProgramLock::ProgramLock(const fs::path& dir) {
  if (::access(dir.c_str(), W_OK) != 0) {
    int access_error = errno;
    bool read_only = access_error == EACCES || access_error == EROFS || access_error == EPERM;
    error_ = dir.string() + (read_only ? " is read-only" : ": " + base::reason(access_error));
    return;
  }
  lock_ = std::make_unique<FileLock>(dir / "vellix.lock");
}

}  // namespace platform
