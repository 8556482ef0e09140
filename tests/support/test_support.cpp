/*
 * Gives the tests their hold on the operating system: scratch directories, a file size limit,
 * small tmpfs mounts, commands and child processes, and whole-file reads and writes. The classes
 * change something in the constructor and undo it in the destructor, so a test keeps the object
 * alive for as long as it needs the condition.
 */
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellix-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so `pattern` holds the real name only after the
  // call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with EFBIG instead.
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  old_soft_ = limit.rlim_cur;
  // Just the soft limit is lowered, since an unprivileged process may raise that again up to the
  // hard one.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = old_soft_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, old_handler_);
}

TmpfsMount::TmpfsMount(const std::filesystem::path& dir, unsigned long bytes) : dir_(dir) {
  std::filesystem::create_directories(dir);
  // The mount hides what the directory held, so its regular files are read beforehand and written
  // into the tmpfs. Subdirectories are not carried over.
  std::vector<std::pair<std::filesystem::path, std::string>> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) files.emplace_back(e.path(), read_file(e.path()));
  const std::string options = "size=" + std::to_string(bytes);
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0) {
    mounted_ = true;
    for (const auto& [path, bytes_of_file] : files) write_file(path, bytes_of_file);
    return;
  }
  why_not_ = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + "): the test needs root";
}

TmpfsMount::~TmpfsMount() {
  // MNT_DETACH takes the mount out of the tree even while files on it are open.
  if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
}

bool TmpfsMount::set_read_only(bool read_only) {
  if (!mounted_) return false;
  unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
  return ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, nullptr) == 0;
}

bool TmpfsMount::fill_but(uint64_t free) {
  struct statvfs s;
  if (!mounted_ || ::statvfs(dir_.c_str(), &s) != 0) return false;
  // f_bavail counts blocks of f_frsize bytes: 256 blocks of 4096 make 1048576, and with `free` at
  // 4096 the filler takes 1044480.
  const uint64_t avail = static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
  if (avail <= free) return false;
  const int fd = ::open((dir_ / "filler").c_str(), O_CREAT | O_WRONLY, 0644);
  if (fd < 0) return false;
  // posix_fallocate reserves real blocks, where merely setting the length would leave a sparse
  // file that uses no space.
  const bool filled = ::posix_fallocate(fd, 0, static_cast<off_t>(avail - free)) == 0;
  ::close(fd);
  return filled;
}

std::filesystem::path source_dir() { return VELLIX_SOURCE_DIR; }
std::filesystem::path binary_dir() { return VELLIX_BINARY_DIR; }

std::string run_command(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen failed: " + command);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  int rc = pclose(pipe);
  // -1 stands for a shell that did not exit normally, such as one ended by a signal.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

int exit_status_in_child(const std::function<void()>& body) {
  // Empties the stdio buffers so that the child gets no copy of pending text to print a second
  // time.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    try {
      body();
    } catch (...) {
      // An exception gives status 2 and a normal return 0, unless `body` ends the process itself.
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // A file that cannot be opened gives an empty string, just as an empty file does.
  return ss.str();
}

unsigned file_mode(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
