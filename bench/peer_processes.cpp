/*
 * Spawns commands, waits for them and takes their peak memory from wait4. To measure a command
 * alone, peak_rss_kb starts this same executable with --rss-of; rss_child there forks the command
 * and prints the figure, which comes back through the output file.
 */
#include "peer_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "support/test_support.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

ProcessRun run_process(const std::vector<std::string>& args, const fs::path& out, bool read_output,
                       const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_text = {"LC_ALL=C", "PATH=/usr/bin:/bin"};
  env_text.insert(env_text.end(), environment.begin(), environment.end());
  // Pointers are taken only once env_text is complete, since growing it would move the strings.
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  ProcessRun r;
  pid_t pid = 0;
  // When the spawn fails, status keeps its -1, so a test against 0 sees the failure.
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), env.data()) == 0) {
    rusage ru{};
    wait4(pid, &r.status, 0, &ru);
    r.max_rss_kb = ru.ru_maxrss;
  }
  posix_spawn_file_actions_destroy(&fa);
  if (!read_output) return r;
  r.out = testing_support::read_file(out);
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == ' ')) r.out.pop_back();
  return r;
}

int rss_child(char** argv) {
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv);
    // Reached only if the exec failed; _exit skips flushing stdio buffers copied from the parent.
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  std::printf("%ld\n", ru.ru_maxrss);
  // A command ended by a signal counts as 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

long peak_rss_kb(std::vector<std::string> command, const fs::path& out, const std::vector<std::string>& environment) {
  command.insert(command.begin(), {fs::read_symlink("/proc/self/exe").string(), "--rss-of"});
  ProcessRun r = run_process(command, out, true, environment);
  if (r.status != 0) return -1;
  // The command's own output precedes the figure: "abc\n5120" yields 5120.
  size_t last = r.out.rfind('\n');
  return std::stol(last == std::string::npos ? r.out : r.out.substr(last + 1));
}

}  // namespace bench
