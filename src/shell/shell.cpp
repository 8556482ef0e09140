/*
 * Runs command lines: a line is split into segments, a first word that is an alias is replaced by
 * its text, and the parsed result goes to a built-in or else to /bin/sh. Control passes from
 * run_line to run_text, which calls itself for alias text, then to run_command, which sets up
 * redirection, and on to dispatch. The current drive, the aliases and the exit flag live in the
 * Shell object and carry over between lines. The break flag belongs to the whole process: the
 * signal handler sets it and a DIR /S watches it.
 */
#include "shell/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/files.h"
#include "base/text.h"
#include "platform/posix_calls.h"
#include "shell/dir_scan.h"
#include "shell/prompt.h"
#include "shell/tree_listing.h"
#include "shell/terminal_text.h"

namespace fs = std::filesystem;

namespace shell {

namespace {

// Limits how many aliases may be open inside one another: the sixteenth still expands, while a
// seventeenth runs as a plain command.
constexpr int kMaxAliasDepth = 16;

// "A:" and the like.
bool is_drive_word(std::string_view word) {
  return word.size() == 2 && word[1] == ':' && base::is_ascii_letter(word[0]);
}

// The comparison is made in upper case, so "nul" and "/dev/null" both match. run_command then
// opens /dev/null without resolving the name on a drive.
bool is_null_device(std::string_view target) {
  std::string name = base::upper(target);
  return name == "NUL" || name == "NUL:" || name == "NUL." || name == "/DEV/NULL";
}

// Puts fd 1 (and 2) onto a file for one command and back again after it.
class OutputRedirection {
 public:
  // Takes over fd and closes it, so the caller must not. The old descriptors are saved before dup2
  // overwrites them, as the destructor needs them to undo the change.
  OutputRedirection(int fd, bool with_errors) : with_errors_(with_errors) {
    saved_out_ = ::dup(1);
    ::dup2(fd, 1);
    if (with_errors_) {
      saved_err_ = ::dup(2);
      ::dup2(fd, 2);
    }
    ::close(fd);
  }
  ~OutputRedirection() {
    ::dup2(saved_out_, 1);
    ::close(saved_out_);
    if (with_errors_) {
      ::dup2(saved_err_, 2);
      ::close(saved_err_);
    }
  }
  // A second copy would restore and close the same saved descriptors again.
  OutputRedirection(const OutputRedirection&) = delete;
  OutputRedirection& operator=(const OutputRedirection&) = delete;

 private:
  bool with_errors_;
  // saved_err_ stays -1 when errors are not redirected, and the destructor then leaves fd 2 alone.
  int saved_out_ = -1, saved_err_ = -1;
};

}  // namespace

// Adds the newline itself, so messages come without one. Returning 1 lets a caller report and set
// its status in one expression.
int fail(std::string_view message) {
  write_text(2, std::string(message) + "\n");
  return 1;
}

Shell::Shell(platform::Drives drives) : drives_(std::move(drives)) {
  try {
    // An empty result leaves the alias table empty without a message; only a FileError is
    // reported.
    if (std::optional<std::string> text = base::read_whole_file(alias_file())) aliases_.load(*text);
  } catch (const base::FileError& e) {
    fail(e.what());  // the shell starts without them rather than with a part
  }
}

fs::path Shell::alias_file() const { return drives_.program_dir() / "ndos.ali"; }

// A failed save is reported here and goes no further; the changed aliases stay in force in memory
// for this run.
void Shell::save_aliases() {
  try {
    base::replace_file(alias_file(), aliases_.text());
  } catch (const base::FileError&) {
    fail("Cannot save the aliases in " + alias_file().string());
  }
}

std::string Shell::where() const {
  // A drive that can no longer be resolved must not stop the prompt from being written, so the
  // bare "A:" stands in for its directory.
  try {
    if (current_drive_ == 0) return drives_.resolve("", 0).path.string();
    return std::string(1, current_drive_) + ":" + drives_.current_dir(current_drive_);
  } catch (const platform::DriveError&) {
    return std::string(1, current_drive_) + ":";
  }
}

// Each line starts with an empty set, so an alias used on one line can expand again on the next.
int Shell::run_line(std::string_view line) {
  std::set<std::string> expanding;
  return run_text(line, expanding);
}

int Shell::run_text(std::string_view text, std::set<std::string>& expanding) {
  int status = 0;
  for (const std::string& segment : split_commands(text)) {
    if (exited_) break;
    std::string_view rest;
    std::string_view word = first_word(segment, &rest);
    if (word.starts_with('*')) {  // "*dir" runs dir itself, not an alias of it
      std::string plain = std::string(word.substr(1)) + std::string(rest);
      status = run_command(parse_command(plain));
      continue;
    }
    std::optional<std::string> value = word.empty() ? std::nullopt : aliases_.find(word);
    std::string key = base::upper(word);
    // With DIR defined as "dir /s", "dir a:" becomes "dir /s a:" and is run again; DIR is now in
    // the set, so this time the built-in runs. The key is upper case, so a different spelling
    // cannot get round the check.
    if (value && !expanding.contains(key) && expanding.size() < kMaxAliasDepth) {
      expanding.insert(key);
      // Alias text may hold several commands, hence run_text and not run_command. The rest of the
      // segment is joined on without a blank, so it lands behind the last of them. The key is
      // erased afterwards so that later segments can use the alias.
      status = run_text(*value + std::string(rest), expanding);
      expanding.erase(key);
      continue;
    }
    status = run_command(parse_command(segment));
  }
  return status;
}

int Shell::run_command(const Command& cmd) {
  if (!cmd.error.empty()) return fail(cmd.error);
  if (cmd.words.empty()) return 0;
  if (cmd.output.mode == Redirection::Mode::None) return dispatch(cmd);

  std::string path;
  if (is_null_device(cmd.output.target)) {
    path = "/dev/null";
  } else {
    try {
      path = drives_.resolve(cmd.output.target, current_drive_).path.string();
    } catch (const platform::DriveError& e) {
      return fail(e.what());
    }
  }
  // The target is opened before the command runs, so without append it is emptied even if the
  // command then fails. O_CLOEXEC covers only this descriptor: the copies dup2 puts on 1 and 2
  // stay open in a started program.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC |
              (cmd.output.mode == Redirection::Mode::Append ? O_APPEND : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return fail("Cannot open \"" + cmd.output.target + "\"");
  // Lives until dispatch has returned. Errors that dispatch catches are therefore written while
  // the redirection holds, and land in the file when with_errors is set.
  OutputRedirection redirection(fd, cmd.output.with_errors);
  return dispatch(cmd);
}

int Shell::dispatch(const Command& cmd) {
  std::string name = base::upper(cmd.words[0]);
  try {
    // The name is in upper case from here on, so drive letters and built-ins match in either case.
    // "CD\GAMES" and "CD.." arrive as a single word, which is why CD is also matched by its
    // beginning.
    if (is_drive_word(name)) return change_drive(name[0]);
    if (name == "CD" || name == "CHDIR" || name.starts_with("CD\\") || name.starts_with("CD.")) return cd(cmd);
    if (name == "DIR") return dir(cmd);
    if (name == "ATTRIB") return attrib(cmd);
    if (name == "COPY") return copy(cmd);
    if (name == "DEL" || name == "ERASE") return del(cmd);
    if (name == "ALIAS") return alias(cmd);
    if (name == "UNALIAS") return unalias(cmd);
    if (name == "MOUNT") return mount(cmd);
    if (name == "EXIT") {
      // The flag ends the segment loops of run_text at every alias level, and the loop of
      // interactive. EXIT 300 gives 300 & 0xFF = 44, EXIT -1 gives 255, and a word that is no
      // number gives 0.
      exited_ = true;
      // The status a process can end with: the number's low 8 bits, as a
      // shell's exit gives them (strtoll stops, without overflow, at the end
      // of what it can hold).
      exit_status_ = cmd.words.size() > 1 ? static_cast<int>(std::strtoll(cmd.words[1].c_str(), nullptr, 10) & 0xFF) : 0;
      return exit_status_;
    }
  } catch (const platform::DriveError& e) {
    return fail(e.what());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return external(cmd);
}

// The root is looked up before the assignment, so a missing drive leaves the current one as it
// was; dispatch reports the exception.
int Shell::change_drive(char letter) {
  char drive = base::upper_char(letter);
  drives_.root(drive);  // throws for a drive that is not there
  current_drive_ = drive;
  return 0;
}

int Shell::cd(const Command& cmd) {
  std::string arg = cmd.args;
  std::string first = cmd.words[0];
  // For "cd..", the first word is longer than two characters, so the argument is cut from the text
  // after "cd" and becomes "..". CHDIR is longer too but has its argument in args like a plain CD.
  if (first.size() > 2 && !base::upper(first).starts_with("CHDIR")) arg = cmd.text.substr(2);  // "cd\" and "cd.."
  arg = std::string(base::trim(arg, base::kBlankOrTab));
  if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') arg = arg.substr(1, arg.size() - 2);
  if (arg.empty()) {
    write_text(1, where() + "\n");
    return 0;
  }
  // "cd b:" only shows the directory of B:, as in DOS; the current drive does not change.
  if (is_drive_word(arg)) {
    char drive = base::upper_char(arg[0]);
    write_text(1, std::string(1, drive) + ":" + drives_.current_dir(drive) + "\n");
    return 0;
  }
  drives_.change_dir(arg, current_drive_);
  return 0;
}

namespace {

// A signal handler may portably write only an object of this kind. dir_tree hands its address to
// walk_tree.
volatile std::sig_atomic_t stop_requested = 0;

extern "C" void request_stop(int) { stop_requested = 1; }

// DIR /R: the entry capture's file, written afresh.
int open_capture(const platform::DosPath& file) {
  return ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

}  // namespace

void Shell::catch_break() {
  struct sigaction action {};
  action.sa_handler = request_stop;
  // With SA_RESTART an interrupted read or wait resumes, so Ctrl-C at the prompt does not look
  // like the end of input. A caught signal returns to its default action on exec, so started
  // programs do not inherit the handler.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
}

void Shell::forget_break() { stop_requested = 0; }

int Shell::dir(const Command& cmd) {
  std::string target, letters;  // letters: the sort order after /O
  std::string capture;          // /R:FILE
  bool have_target = false, tree = false;
  for (size_t i = 1; i < cmd.words.size(); ++i) {
    const std::string& word = cmd.words[i];
    if (word.starts_with('/')) {
      const char letter = word.size() >= 2 ? base::upper_char(word[1]) : 0;
      // The colon is optional: "/O:N" has its value at 3 and "/ON" at 2. "/O" alone gives empty
      // letters, but "/R" and "/R:" have no file name and are refused as invalid switches.
      const size_t value_at = word.size() > 2 && word[2] == ':' ? 3 : 2;
      if (letter == 'O') {
        letters = word.substr(value_at);
      } else if (letter == 'S' && word.size() == 2) {
        tree = true;
      } else if (letter == 'R' && word.size() > value_at) {
        capture = word.substr(value_at);
      } else {
        return fail("Invalid switch: " + word);
      }
    } else if (have_target) {
      return fail("Too many parameters: " + word);
    } else {
      target = word;
      have_target = true;
    }
  }
  SortOrder order;
  try {
    order = parse_sort_order(letters);
  } catch (const BadSortOrder& e) {
    return fail(e.what());
  }
  // Checked after the loop, so /R may stand before /S.
  if (!capture.empty() && !tree) return fail("/R needs /S");
  if (!tree) {
    write_text(1, format_listing(scan_directory(drives_, target, current_drive_, order)));
    return 0;
  }
  return dir_tree(target, order, capture);
}

int Shell::dir_tree(const std::string& target, const SortOrder& order, const std::string& capture) {
  platform::DosPath where = drives_.resolve(target, current_drive_);
  std::error_code ec;
  if (!where.exists || !fs::is_directory(where.path, ec)) return fail("/S lists a drive or a folder: " + where.dos);
  TreeStart start;
  start.dir = where.path;
  // Drive 0 is the bare directory, which has no drive root to look up.
  start.root = where.drive ? drives_.root(where.drive) : drives_.bare_dir();
  start.dos_path = where.dos;
  const platform::Medium medium = drives_.medium(where.drive);
  start.cluster = medium.cluster;

  int capture_fd = -1;
  if (!capture.empty()) {
    platform::DosPath file = drives_.resolve(capture, current_drive_);
    capture_fd = open_capture(file);
    if (capture_fd < 0) return fail("Cannot open \"" + file.dos + "\"");
  }
  struct CloseCapture {
    int fd;
    ~CloseCapture() {
      if (fd >= 0) ::close(fd);
    }
  } close_capture{capture_fd};

  // The heading gets exactly one backslash before the pattern: "A:\" gives "A:\*.*" and "A:\GAMES"
  // gives "A:\GAMES\*.*". Being declared after close_capture, the listing is destroyed first,
  // while the capture file is still open.
  TreeListing listing(1, capture_fd, where.drive ? std::string(1, where.drive) : start.root.string(),
                      where.dos + (where.dos.ends_with('\\') ? "" : "\\") + "*.*", medium);
  try {
    walk_tree(start, order, listing, &stop_requested);
  } catch (const WalkStopped&) {
    return fail("Stopped");
  }
  // errno has to be read straight after finish(); another call in between could change it.
  if (!listing.finish()) return fail("Write error: " + base::reason(errno));
  return 0;
}

int Shell::alias(const Command& cmd) {
  std::string_view args = cmd.args;
  if (args.empty()) {
    write_text(1, aliases_.text());
    return 0;
  }
  if (cmd.words.size() >= 2 && base::upper(cmd.words[1]) == "/R") {
    if (cmd.words.size() == 2) return fail("Syntax error: alias /r needs a file");
    int status = 0;
    // A file that fails does not stop those after it; the table is saved once, after the last.
    for (size_t i = 2; i < cmd.words.size(); ++i) {
      platform::DosPath file = drives_.resolve(cmd.words[i], current_drive_);
      std::optional<std::string> text = base::read_whole_file(file.path);
      if (!text || !file.exists) {
        status = fail("File not found \"" + file.dos + "\"");
        continue;
      }
      if (aliases_.load(*text) > 0) status = fail("Bad alias lines in \"" + file.dos + "\"");
    }
    save_aliases();
    return status;
  }
  // "alias d" shows a definition, while "alias d=dir" and "alias d dir" both fall through to
  // define.
  if (cmd.words.size() == 2 && cmd.words[1].find('=') == std::string::npos) {
    std::optional<std::string> value = aliases_.find(cmd.words[1]);
    if (!value) return fail("Alias not found: " + cmd.words[1]);
    write_text(1, *value + "\n");
    return 0;
  }
  std::string error = aliases_.define(args);
  if (!error.empty()) return fail(error);
  save_aliases();
  return 0;
}

int Shell::unalias(const Command& cmd) {
  if (cmd.words.size() < 2) return fail("Syntax error: unalias needs a name or *");
  int status = 0;
  for (size_t i = 1; i < cmd.words.size(); ++i) {
    if (cmd.words[i] == "*")
      aliases_.clear();
    else if (!aliases_.remove(cmd.words[i]))
      status = fail("Alias not found: " + cmd.words[i]);
  }
  // Written once for all names, even when some were not found, so the removals that worked are
  // kept.
  save_aliases();
  return status;
}

int Shell::mount(const Command& cmd) {
  auto show_drive = [&](char drive) {
    std::string line = std::string(1, drive) + ": = " + drives_.setting(drive);
    // Caught for each drive, so one that cannot be resolved shows its reason and the list goes on.
    try {
      line += "  (" + drives_.root(drive).string() + ")";
    } catch (const platform::DriveError& e) {
      line += "  (" + std::string(e.what()) + ")";
    }
    write_text(1, line + "\n");
  };
  if (cmd.words.size() == 1) {
    for (char drive : drives_.letters()) show_drive(drive);
    return 0;
  }
  const std::string& letter = cmd.words[1];
  if (!is_drive_word(letter)) return fail("Invalid drive " + letter);
  char drive = base::upper_char(letter[0]);
  if (cmd.words.size() == 2) {
    if (!drives_.exists(drive)) return fail(std::string("Invalid drive ") + drive + ":");
    show_drive(drive);
    return 0;
  }
  std::string_view value;
  // The value is everything after the drive word, not words[2], so a path with blanks stays whole.
  first_word(cmd.args, &value);
  value = base::trim(value, base::kBlankOrTab);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  drives_.mount(drive, value);
  return 0;
}

namespace {

// What /bin/sh runs without looking on PATH: its keywords and builtins.
bool shell_word(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      ".", ":", "!", "{", "}", "[", "alias", "bg", "break", "case", "cd", "command", "continue", "do",
      "done", "echo", "elif", "else", "esac", "eval", "exec", "exit", "export", "false", "fg", "fi",
      "for", "getopts", "hash", "if", "jobs", "kill", "local", "printf", "pwd", "read", "readonly",
      "return", "set", "shift", "test", "then", "times", "trap", "true", "type", "ulimit", "umask",
      "unalias", "unset", "until", "wait", "while"};
  for (std::string_view w : kWords)
    if (w == word) return true;
  return false;
}

// Directories usually carry the execute bit as well, so access alone would accept them.
bool executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0 && !fs::is_directory(path); }

// Whether /bin/sh would find a command for the first word of a line: a
// keyword or builtin, a variable assignment, a path to a program, or a
// program on PATH. What it would not find is ours to report, in the
// shell's own words, rather than /bin/sh's.
bool runnable(const std::string& word, const std::string& dir) {
  if (word.empty() || shell_word(word) || word.find('=') != std::string::npos) return true;
  // A relative path is tested against dir because the child changes to it before /bin/sh starts.
  if (word.find('/') != std::string::npos) return executable(word[0] == '/' ? word : dir + "/" + word);
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  for (;;) {
    size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    if (executable((entry.empty() ? std::string(".") : std::string(entry)) + "/" + word)) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

int Shell::external(const Command& cmd) {
  std::string dir;
  try {
    dir = current_drive_ ? drives_.resolve(std::string(1, current_drive_) + ":").path.string() : drives_.resolve("", 0).path.string();
  } catch (const platform::DriveError& e) {
    return fail(e.what());
  }
  if (!runnable(cmd.words[0], dir)) return fail("Unknown command \"" + cmd.words[0] + "\"");
  pid_t pid = ::fork();
  if (pid < 0) return fail("Cannot start /bin/sh");
  // The child leaves through _exit, so it neither runs the parent's exit handlers nor flushes its
  // copied buffers a second time.
  if (pid == 0) {
    if (interactive_) ::signal(SIGINT, SIG_DFL);
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::execl("/bin/sh", "sh", "-c", cmd.text.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = platform::wait_for_exit(pid);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // The shells' convention for a program ended by a signal: SIGINT, number 2, gives 130.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int Shell::interactive(std::istream& in, std::string_view prompt) {
  int status = 0;
  std::string line;
  interactive_ = true;
  // Ctrl-C belongs to the command that runs; in ndos's own DIR /S it stops
  // the listing.
  catch_break();
  while (!exited_) {
    // A break stays set for the rest of its line and is cleared only here, before the next prompt.
    forget_break();
    write_text(1, expand_prompt(prompt, where()));
    if (!std::getline(in, line)) {
      write_text(1, "\n");
      break;
    }
    // Lines from a DOS text file end in CR LF, and getline removes only the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    status = run_line(line);
  }
  return exited_ ? exit_status_ : status;
}

}  // namespace shell
