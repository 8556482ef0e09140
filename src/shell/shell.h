// ndos: runs command lines the way the DOS shells vellix was written for
// do. Built in: X: (change drive), CD, DIR, ATTRIB, COPY, DEL, ALIAS,
// UNALIAS, MOUNT, EXIT; anything else goes to /bin/sh, started in the
// current directory of the current drive.
//
// ndos starts in the directory it was started in (the "bare directory",
// which is the program directory when vellix runs it), so bare names like
// bink.ali lie there until a drive is chosen with "A:". Aliases are kept in
// the program directory (ndos.ali) and so outlive one run, as a DOS
// session's aliases outlive one command line.
#pragma once
#include <filesystem>
#include <istream>
#include <set>
#include <string>
#include <string_view>

#include "platform/drives.h"
#include "shell/aliases.h"
#include "shell/command_line.h"
#include "shell/dir_listing.h"

namespace shell {

class Shell {
 public:
  explicit Shell(platform::Drives drives);

  // Runs every command of the line (aliases expanded) and returns the
  // status of the last one (0 = it worked); a command that fails says why
  // in one line on standard error. EXIT stops the line and the shell.
  int run_line(std::string_view line);
  // Reads lines until EXIT or the end of input, writing the expanded prompt
  // before each; returns EXIT's status, else the last command's.
  int interactive(std::istream& in, std::string_view prompt);

  // The current drive and directory as $P shows it ("A:\GAMES").
  std::string where() const;

  // From now on SIGINT (the break key, or the program that runs us) stops
  // a DIR /S that runs or is still to run, and nothing else: the line goes
  // on with its next command, so that the aliases a read saved are loaded
  // again. forget_break() lets the next DIR /S run (each interactive line).
  static void catch_break();
  static void forget_break();

 private:
  // `expanding`: the aliases (upper case) whose expansion is being run, so
  // that none expands again inside itself.
  int run_text(std::string_view text, std::set<std::string>& expanding);
  // One command, its output redirected around it when it says so.
  int run_command(const Command& cmd);
  // The built-in the command names, else /bin/sh (external).
  int dispatch(const Command& cmd);

  int change_drive(char letter);
  int cd(const Command& cmd);
  int dir(const Command& cmd);
  int dir_tree(const std::string& target, const SortOrder& order, const std::string& capture);
  int attrib(const Command& cmd);
  int copy(const Command& cmd);
  int del(const Command& cmd);
  int alias(const Command& cmd);
  int unalias(const Command& cmd);
  int mount(const Command& cmd);
  int external(const Command& cmd);

  void save_aliases();
  std::filesystem::path alias_file() const;

  platform::Drives drives_;
  Aliases aliases_;
  char current_drive_ = 0;    // 0: the bare directory
  bool exited_ = false;       // EXIT has run
  bool interactive_ = false;  // Ctrl-C is the running command's, not ours
  int exit_status_ = 0;       // EXIT's number
};

// Writes `message` as one line on standard error and returns 1, the status
// of a command that failed.
int fail(std::string_view message);

}  // namespace shell
