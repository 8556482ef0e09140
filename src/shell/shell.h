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

namespace shell {

class Shell {
 public:
  explicit Shell(platform::Drives drives);

  // Runs every command of the line; the result is the status of the last
  // one (0 = it worked).
  int run_line(std::string_view line);
  // Reads lines until EXIT or the end of input, writing the expanded prompt
  // before each; returns the last status.
  int interactive(std::istream& in, std::string_view prompt);

  // The current drive and directory as $P shows it ("A:\GAMES").
  std::string where() const;

 private:
  int run_text(std::string_view text, std::set<std::string>& expanded);
  int run_command(const Command& cmd);
  int dispatch(const Command& cmd);

  int change_drive(char letter);
  int cd(const Command& cmd);
  int dir(const Command& cmd);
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
  char drive_ = 0;  // 0: the bare directory
  bool exited_ = false;
  bool interactive_ = false;  // Ctrl-C is the running command's, not ours
  int exit_status_ = 0;
};

// Writes all of `text` to a file descriptor (1 or 2 as redirected).
void write_fd(int fd, std::string_view text);
// A one-line error on standard error.
int fail(std::string_view message);

}  // namespace shell
