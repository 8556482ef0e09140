// ATTRIB, COPY and DEL: the file commands vellix uses to put a description
// file onto a disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include "base/files.h"
#include "base/text.h"
#include "platform/posix_calls.h"
#include "shell/shell.h"
#include "shell/terminal_text.h"

namespace fs = std::filesystem;

namespace shell {

namespace {

std::string quoted(const platform::DosPath& p) { return "\"" + p.dos + "\""; }

// The names of a command, and whether it had /q, the one switch COPY and
// DEL know; false (after the message) for any other.
bool quiet_and_names(const Command& cmd, bool* quiet, std::vector<std::string>* names) {
  for (size_t i = 1; i < cmd.words.size(); ++i) {
    const std::string& word = cmd.words[i];
    if (!word.starts_with('/')) {
      names->push_back(word);
    } else if (word.size() == 2 && base::lower_char(word[1]) == 'q') {
      *quiet = true;
    } else {
      fail("Invalid switch: " + word);
      return false;
    }
  }
  return true;
}

// Copies through a hidden file beside the target and renames it over the
// target, so that the old contents stay whole until the new ones are.
bool copy_file(const fs::path& from, const fs::path& to, std::string* error) {
  struct stat st;
  if (::stat(from.c_str(), &st) != 0) {
    *error = "Cannot read";
    return false;
  }
  std::optional<base::FileReplacement> replacement;
  try {
    replacement.emplace(to);
  } catch (const base::FileError&) {
    *error = "Access denied";
    return false;
  }
  base::FileReplacement& copy = *replacement;
  try {
    base::copy_contents(from, copy);
    // DOS keeps a copy's date; the hidden attribute is not copied. A FAT
    // medium refuses modes, which is no reason to fail the copy.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::futimens(copy.fd(), times);
    (void)::fchmod(copy.fd(), st.st_mode & 0777);
    copy.commit();
    return true;
  } catch (const base::FileError& e) {
    *error = e.action() == "Cannot read" ? "Cannot read" : e.error_number() == ENOSPC ? "Disk full" : "Cannot write";
    return false;
  }
}

}  // namespace

int Shell::attrib(const Command& cmd) {
  // What +h/-h and +r/-r ask for; neither: the attributes are shown.
  std::optional<bool> make_hidden, make_readonly;
  std::vector<std::string> names;
  for (size_t i = 1; i < cmd.words.size(); ++i) {
    const std::string& word = cmd.words[i];
    if (word.size() > 1 && (word.front() == '+' || word.front() == '-')) {
      for (char c : word.substr(1)) {
        if (base::lower_char(c) == 'h')
          make_hidden = word.front() == '+';
        else if (base::lower_char(c) == 'r')
          make_readonly = word.front() == '+';
        else
          return fail("Invalid attribute: " + word);
      }
    } else {
      names.push_back(word);
    }
  }
  if (names.empty()) return fail("Syntax error: attrib needs a file name");
  int status = 0;
  for (const std::string& name : names) {
    platform::DosPath file = drives_.resolve(name, current_drive_);
    if (!file.exists) {
      status = fail("File not found " + quoted(file));
      continue;
    }
    if (make_hidden) platform::set_hidden(file.path, *make_hidden);
    if (make_readonly) {
      struct stat st;
      mode_t mode = ::stat(file.path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0644;
      mode = *make_readonly ? (mode & ~mode_t{0222}) : (mode | S_IWUSR);
      if (::chmod(file.path.c_str(), mode) != 0) status = fail("Access denied " + quoted(file));
    }
    if (!make_hidden && !make_readonly) {
      bool readonly = ::access(file.path.c_str(), W_OK) != 0;
      std::string flags = std::string(readonly ? "R" : "_") + (platform::is_hidden(file.path) ? "H" : "_");
      write_text(1, flags + "  " + file.dos + "\n");
    }
  }
  return status;
}

int Shell::copy(const Command& cmd) {
  bool quiet = false;
  std::vector<std::string> names;
  if (!quiet_and_names(cmd, &quiet, &names)) return 1;
  if (names.size() != 2) return fail("Syntax error: copy needs a file and a target");
  platform::DosPath from = drives_.resolve(names[0], current_drive_);
  std::error_code ec;
  if (!from.exists || fs::is_directory(from.path, ec)) return fail("File not found " + quoted(from));
  platform::DosPath to = drives_.resolve(names[1], current_drive_);
  fs::path target = to.path;
  if (to.exists && fs::is_directory(target, ec)) target /= from.path.filename();
  if (fs::exists(target, ec) && fs::equivalent(from.path, target, ec))
    return fail("Cannot copy a file onto itself " + quoted(from));
  std::string error;
  if (!copy_file(from.path, target, &error)) return fail(error + " " + quoted(to));
  if (!quiet) write_text(1, "     1 file copied\n");
  return 0;
}

int Shell::del(const Command& cmd) {
  bool quiet = false;
  std::vector<std::string> names;
  if (!quiet_and_names(cmd, &quiet, &names)) return 1;
  if (names.empty()) return fail("Syntax error: del needs a file name");
  int status = 0;
  for (const std::string& name : names) {
    platform::DosPath file = drives_.resolve(name, current_drive_);
    std::error_code ec;
    if (!file.exists)
      status = fail("File not found " + quoted(file));
    else if (fs::is_directory(file.path, ec) || ::unlink(file.path.c_str()) != 0)
      status = fail("Access denied " + quoted(file));
  }
  return status;
}

}  // namespace shell
