#include "platform/command_runner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <optional>
#include <vector>

#include "base/files.h"
#include "base/text.h"
#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/posix_calls.h"

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

fs::path default_comspec() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "ndos";
  return exe.parent_path() / "ndos";
}

int major_error_for(int error_number) {
  switch (error_number) {
    case ENOSPC: return 12;
    case EDQUOT: return 13;
    case EIO: return 14;
    case ENOMEM: case E2BIG: case EAGAIN: return 8;
    case ENOENT: case ENOTDIR: return 2;
    case EACCES: case EPERM: return 5;
    default: return 1;
  }
}

CommandRunner::CommandRunner(fs::path program_dir, Console* console)
    : program_dir_(std::move(program_dir)), console_(console) {}

namespace {

// The command processor to start.
struct CommandProcessor {
  std::string path;
  bool search_path = false;  // a bare name, looked up in PATH
};

CommandProcessor command_processor() {
  const char* comspec = std::getenv("COMSPEC");
  CommandProcessor processor;
  processor.path = comspec && *comspec ? comspec : default_comspec().string();
  // The child starts in the program directory, so a relative COMSPEC is
  // taken from where we are; a bare name is looked up in PATH.
  processor.search_path = processor.path.find('/') == std::string::npos;
  if (!processor.search_path && processor.path[0] != '/') processor.path = fs::absolute(processor.path).string();
  return processor;
}

bool is_variable_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(c == '_' || base::is_ascii_letter(c) || base::is_ascii_digit(c))) return false;
  return !base::is_ascii_digit(name[0]);
}

bool is_assignment(std::string_view text) {
  size_t eq = text.find('=');
  return eq != std::string_view::npos && is_variable_name(text.substr(0, eq));
}

std::string_view variable_of(std::string_view assignment) { return assignment.substr(0, assignment.find('=')); }

// Our environment with `assignments` put in (each replacing a variable of
// the same name).
std::vector<std::string> child_environment(const std::vector<std::string>& assignments) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    std::string_view variable(*entry);
    bool replaced = false;
    for (const auto& assignment : assignments)
      if (variable_of(assignment) == variable_of(variable)) replaced = true;
    if (!replaced) variables.emplace_back(variable);
  }
  for (const auto& assignment : assignments) variables.push_back(assignment);
  return variables;
}

// `COMSPEC /C line`, or COMSPEC alone for an interactive shell: the line is
// one argument, so nothing in it is split or interpreted on the way.
std::vector<std::string> command_arguments(const CommandProcessor& processor, std::string_view line) {
  if (line.empty()) return {processor.path};
  return {processor.path, "/C", std::string(line)};
}

// The terminal handed to an interactive shell for as long as the object
// lives (nothing happens for a command line or without a console).
class TerminalHandOver {
 public:
  TerminalHandOver(Console* console, bool interactive) : console_(interactive ? console : nullptr) {
    if (console_) console_->release_terminal();
  }
  ~TerminalHandOver() {
    if (console_) console_->reclaim_terminal();
  }
  TerminalHandOver(const TerminalHandOver&) = delete;
  TerminalHandOver& operator=(const TerminalHandOver&) = delete;

 private:
  Console* console_;
};

// Waits until the child has ended and gives its exit status (128 + the
// signal that ended it; 0 when it cannot be known). A shell stopped by its
// suspend key would wait for us forever, so a stopped child is continued.
int wait_for_end(pid_t pid) {
  for (;;) {
    int status;
    pid_t waited = waitpid(pid, &status, WUNTRACED);
    if (waited < 0 && errno == EINTR) continue;
    if (waited < 0) return 0;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    kill(pid, SIGCONT);
  }
}

// The end of a child as the wait status gives it; nothing while it runs.
std::optional<int> ended_status(pid_t pid) {
  int status;
  pid_t waited = waitpid(pid, &status, WNOHANG | WUNTRACED);
  if (waited < 0 && errno == EINTR) return std::nullopt;
  if (waited < 0) return 0;
  if (waited == 0) return std::nullopt;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  kill(pid, SIGCONT);
  return std::nullopt;
}

// Waits for the end as wait_for_end does, calling `watch` between waits of
// at most the watch interval: through a descriptor of the process where
// the kernel gives one (its end wakes the wait at once), else in steps.
int wait_watching(pid_t pid, const CommandRunner::Watch& watch) {
  const int process_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  struct ProcessFd {
    int fd;
    ~ProcessFd() {
      if (fd >= 0) close(fd);
    }
  } holder{process_fd};
  constexpr int kStepMs = 10;
  const int wait_ms = static_cast<int>(CommandRunner::kWatchInterval.count());
  bool stopping = false;
  auto next_watch = std::chrono::steady_clock::now() + CommandRunner::kWatchInterval;
  for (;;) {
    if (std::optional<int> status = ended_status(pid)) return *status;
    if (std::chrono::steady_clock::now() >= next_watch) {
      try {
        if (!stopping && watch()) {
          stopping = true;
          kill(pid, SIGINT);
        }
      } catch (...) {
        if (!stopping) kill(pid, SIGINT);
        wait_for_end(pid);
        throw;
      }
      next_watch = std::chrono::steady_clock::now() + CommandRunner::kWatchInterval;
    }
    if (process_fd >= 0) {
      pollfd ready{process_fd, POLLIN, 0};
      poll(&ready, 1, wait_ms);
    } else {
      usleep(kStepMs * 1000);
    }
  }
}

}  // namespace

bool CommandRunner::run(std::string_view line, long kilobytes_to_free, std::string_view reserved,
                        std::string_view assignment) {
  return run(line, kilobytes_to_free, reserved, assignment, Watch{});
}

bool CommandRunner::run(std::string_view line, long kilobytes_to_free, std::string_view reserved,
                        std::string_view assignment, const Watch& watch) {
  (void)kilobytes_to_free;  // nothing is swapped: every command gets what it needs
  (void)reserved;
  major_error_ = 0;
  exit_status_ = 0;
  error_.clear();

  // ndos finds platform.cfg and the drives' current directories here.
  std::vector<std::string> assignments = {"VELLIX_HOME=" + program_dir_.string()};
  if (!assignment.empty()) {
    if (!is_assignment(assignment)) {
      major_error_ = 1;
      error_ = "not an environment assignment: " + std::string(assignment);
      return false;
    }
    assignments.emplace_back(assignment);
  }
  CommandProcessor processor = command_processor();
  const bool interactive = line.empty();
  // In the program directory; a command line's stray reads must not take
  // the user's keys.
  ChildStart start;
  start.arguments = command_arguments(processor, line);
  start.search_path = processor.search_path;
  start.environment = child_environment(assignments);
  start.directory = program_dir_;
  start.stdin_from_null = !interactive;
  {
    TerminalHandOver hand_over(console_, interactive);
    // Keys meant for the shell must not stop or end us while it runs.
    IgnoredSignals ignored({SIGTSTP, SIGQUIT});
    pid_t pid = -1;
    try {
      pid = start_child(start);
    } catch (const std::system_error& e) {
      major_error_ = major_error_for(e.code().value());
      error_ = "cannot start " + processor.path + ": " + base::reason(e.code().value());
      return false;
    }
    exit_status_ = watch ? wait_watching(pid, watch) : wait_for_end(pid);
  }
  return true;
}

}  // namespace platform
