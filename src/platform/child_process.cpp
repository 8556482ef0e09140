/*
 * Starts a child with posix_spawn or posix_spawnp from the description in a ChildStart.
 * start_child copies the argument and environment texts, builds pointer arrays over the copies,
 * and has SpawnSettings turn the directory, descriptors and signal rules into file actions and
 * attributes. All of these are locals that outlive the spawn call. The caller gets the process id
 * and has to wait for the child itself.
 */
#include "platform/child_process.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// The null-terminated array of pointers that exec wants, into `texts`
// (which must outlive it).
std::vector<char*> exec_array(std::vector<std::string>& texts) {
  // The pointers lead into the strings themselves, so `texts` must not grow or change while the
  // array is in use.
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The file actions and attributes of one start, given back however it ends.
class SpawnSettings {
 public:
  explicit SpawnSettings(const ChildStart& start) {
    posix_spawn_file_actions_init(&actions_);
    // The actions run in the child before the exec, so a relative program path with a slash is
    // resolved from this directory.
    if (!start.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions_, start.directory.c_str());
    // A given descriptor wins over stdin_from_null.
    if (start.stdin_fd >= 0) posix_spawn_file_actions_adddup2(&actions_, start.stdin_fd, STDIN_FILENO);
    else if (start.stdin_from_null) posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (start.stderr_fd >= 0) posix_spawn_file_actions_adddup2(&actions_, start.stderr_fd, STDERR_FILENO);
    posix_spawnattr_init(&attributes_);
    sigset_t defaults, unblocked;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGPIPE, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGTERM, SIGHUP, SIGWINCH, SIGCONT})
      sigaddset(&defaults, s);
    sigemptyset(&unblocked);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &unblocked);
    // Without these two flags the signal sets above would be ignored.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

pid_t start_child(const ChildStart& start) {
  std::vector<std::string> argument_texts = start.arguments;
  std::vector<std::string> environment_texts = start.environment;
  std::vector<char*> arguments = exec_array(argument_texts);
  std::vector<char*> environment = exec_array(environment_texts);
  // An empty list would give an array holding just the null, a child with no variables at all, so
  // ours is passed instead.
  char** child_environment = start.environment.empty() ? environ : environment.data();
  SpawnSettings settings(start);
  pid_t pid = -1;
  // Both calls return the error number instead of setting errno.
  int error = start.search_path
                  ? posix_spawnp(&pid, arguments[0], settings.actions(), settings.attributes(), arguments.data(),
                                 child_environment)
                  : posix_spawn(&pid, arguments[0], settings.actions(), settings.attributes(), arguments.data(),
                                child_environment);
  if (error != 0) throw std::system_error(error, std::generic_category(), "cannot start " + start.arguments[0]);
  return pid;
}

}  // namespace platform
