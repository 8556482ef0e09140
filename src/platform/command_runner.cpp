#include "platform/command_runner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/console.h"

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

fs::path default_comspec() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "ndos";
  return exe.parent_path() / "ndos";
}

int major_error_for(int err) {
  switch (err) {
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
    : dir_(std::move(program_dir)), console_(console) {}

namespace {

bool valid_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return !(name[0] >= '0' && name[0] <= '9');
}

// Our environment with `assignments` put in (replacing a variable of the same name).
std::vector<std::string> child_environment(const std::vector<std::string>& assignments) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string_view var(*e);
    std::string_view name = var.substr(0, var.find('='));
    bool replaced = false;
    for (const auto& a : assignments)
      if (std::string_view(a).substr(0, a.find('=')) == name) replaced = true;
    if (!replaced) out.emplace_back(var);
  }
  for (const auto& a : assignments) out.push_back(a);
  return out;
}

}  // namespace

bool CommandRunner::run(std::string_view line, long kilobytes, std::string_view third, std::string_view env) {
  (void)kilobytes;  // nothing is swapped: every command gets what it needs
  (void)third;
  major_error_ = 0;
  error_.clear();

  const char* comspec_env = std::getenv("COMSPEC");
  std::string comspec = comspec_env && *comspec_env ? comspec_env : default_comspec().string();
  // The child starts in the program directory, so a relative COMSPEC is
  // taken from where we are; a bare name is looked up in PATH.
  bool search_path = comspec.find('/') == std::string::npos;
  if (!search_path && comspec[0] != '/') comspec = fs::absolute(comspec).string();

  std::vector<std::string> assignments;
  // ndos finds platform.cfg and the drives' current directories here.
  assignments.push_back("VELLIX_HOME=" + dir_.string());
  if (!env.empty()) {
    size_t eq = env.find('=');
    if (eq == std::string_view::npos || !valid_name(env.substr(0, eq))) {
      major_error_ = 1;
      error_ = "not an environment assignment: " + std::string(env);
      return false;
    }
    assignments.emplace_back(env);
  }
  std::vector<std::string> envs = child_environment(assignments);
  std::vector<char*> envp;
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string line_arg(line);
  std::string slash_c = "/C";
  std::vector<char*> argv = {comspec.data()};
  bool interactive = line.empty();
  if (!interactive) {
    argv.push_back(slash_c.data());
    argv.push_back(line_arg.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, dir_.c_str());
  // A command's stray reads must not take the user's keys.
  if (!interactive) posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // What we ignore (the break key, broken pipes) the command must not.
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGPIPE, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGTERM, SIGHUP, SIGWINCH, SIGCONT})
    sigaddset(&defaults, s);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  if (interactive && console_) console_->release_terminal();
  // Keys meant for the shell must not stop or end us while it runs.
  struct sigaction ignore {}, old_tstp {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTSTP, &ignore, &old_tstp);
  sigaction(SIGQUIT, &ignore, &old_quit);

  pid_t pid = -1;
  int rc = search_path ? posix_spawnp(&pid, comspec.c_str(), &fa, &attr, argv.data(), envp.data())
                       : posix_spawn(&pid, comspec.c_str(), &fa, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc == 0) {
    int status;
    for (;;) {
      pid_t w = waitpid(pid, &status, WUNTRACED);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) break;
      // A shell stopped by its suspend key would wait for us forever.
      if (WIFSTOPPED(status)) {
        kill(pid, SIGCONT);
        continue;
      }
      break;
    }
  }
  sigaction(SIGTSTP, &old_tstp, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  if (interactive && console_) console_->reclaim_terminal();

  if (rc != 0) {
    major_error_ = major_error_for(rc);
    error_ = "cannot start " + comspec + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

}  // namespace platform
