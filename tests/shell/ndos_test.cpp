// The built ndos, run as vellix runs it: in the program directory, with a
// platform.cfg there, one /C line at a time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "shell/dir_scan.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// One /C line is six commands joined by ^: define a helper alias, write the alias list to
// bink.ali, clear it, list A: into blick.txt, read the list back, drop the helper. The helper is
// defined before the save, so bink.ali holds it and is not empty even when the user has no
// aliases.
const std::string kSaveAliases = "alias \x11 \x11^ alias > bink.ali^ unalias *^ dir /OGN A: >&blick.txt^ "
                                 "alias /r bink.ali^ unalias \x11";
// The same steps spelled another way: NAME=VALUE instead of NAME VALUE, two blanks after > and a
// lower-case sort letter. Both spellings must leave the same files behind.
const std::string kSaveAliasesReRead = "alias \x11=\x11^ alias >  bink.ali^ unalias *^ dir /oGN A: >&blick.txt^ "
                                       "alias /r bink.ali^ unalias \x11";
// The disk may have no DESCRIPT.ION yet, so what attrib -h and the copy print goes to nul on both
// streams. The del has no redirection and must be silent by itself.
const std::string kCopyDescriptions = "attrib -h A:DESCRIPT.ION>&nul^ copy /q z.z A:DESCRIPT.ION>&nul^ "
                                      "del /q z.z^ attrib +h A:DESCRIPT.ION>&nul";

// Wraps a string as one word for the POSIX shell. Inside single quotes only the quote itself is
// special, so it becomes close, escaped quote, reopen: it's turns into 'it'\''s'. An empty string
// gives '', which is still an argument.
std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Sets access and modification time alike, read as UTC by timegm, which fits the TZ=UTC that run()
// passes. struct tm counts years from 1900 and months from 0, so January 1997 is 97 and 0. With
// AT_SYMLINK_NOFOLLOW a link would be dated itself, not its target.
void set_time(const fs::path& path, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = timegm(&tm);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

struct Outcome {
  int status;
  std::string out, err;
};

// A program directory with drive A on disk/ (a floppy's worth of files)
// and C on drives/C.
class Ndos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ndos())) << "build the ndos target first";
    fs::create_directories(home / "disk/GAMES");
    fs::create_directories(home / "drives/C");
    // The comment and the relative paths are part of the test: later tests compare the whole file,
    // so a mount has to add its line and keep this text byte for byte.
    write_file(home / "platform.cfg", "A = disk   # the floppy\nC = drives/C\n");
    // The sizes feed the totals expected later: 1234 + 45678 + 1 = 46,913 bytes in 3 files. The
    // dot file, the hidden secret.sys and descript.ion are in neither the list nor the sum.
    write_file(home / "disk/readme.txt", std::string(1234, 'r'));
    write_file(home / "disk/DATA.DAT", std::string(45678, 'd'));
    write_file(home / "disk/Long File Name.txt", "l");
    write_file(home / "disk/.hidden", "h");
    write_file(home / "disk/secret.sys", "s");
    platform::set_hidden(home / "disk/secret.sys", true);
    // One description follows a blank and the other a comma; the listing must show both without
    // the separator. The \x1A byte ends the file and must not show up as text.
    write_file(home / "disk/descript.ion", "readme.txt Read me first\r\nGAMES,The games\r\n\x1A");
    write_file(home / "disk/GAMES/x.exe", "12345");
    set_time(home / "disk/readme.txt", 1997, 1, 5, 14, 30);
    set_time(home / "disk/DATA.DAT", 1997, 1, 6, 8, 0);
    set_time(home / "disk/Long File Name.txt", 2024, 11, 2, 9, 5);
    set_time(home / "disk/GAMES/x.exe", 2020, 3, 4, 5, 6);
    // Dated after x.exe is written, because creating a file in a folder renews the folder's own
    // modification time.
    set_time(home / "disk/GAMES", 1996, 12, 31, 23, 59);
  }

  static fs::path ndos() { return testing_support::binary_dir() / "ndos"; }

  // Runs one ndos process and collects its exit status and both streams. A non-empty `line` goes
  // in after /C, an empty one starts the interactive shell, and `input` is piped to its standard
  // input. Standard error takes a detour through a file in home, so that it can be checked apart
  // from the output.
  Outcome run(const std::string& line, const std::string& input = "") {
    std::string env = "cd " + quote(home.path().string()) + " && VELLIX_HOME=" + quote(home.path().string()) +
                      " TZ=UTC PROMPT='Type EXIT$_$P$G' ";
    std::string err_file = (home / "stderr.out").string();
    std::string command = env + quote(ndos().string()) + (line.empty() ? "" : " /C " + quote(line));
    // The parentheses make the pipe feed the whole list. Without them the shell would join printf
    // to the cd in front of && and ndos would not see the input. printf %s passes backslashes and
    // percent signs in the input unchanged.
    if (!input.empty()) command = "printf %s " + quote(input) + " | (" + command + ")";
    Outcome r;
    r.out = testing_support::run_command(command + " 2>" + quote(err_file), &r.status);
    r.err = read_file(err_file);
    fs::remove(err_file);
    return r;
  }

  TempDir home;
};

// What vellix reads of A: columns 1-34 of the totals and the number in
// front of "bytes free"; the rest depends on the medium the test runs on.
const char* kListingOfA =
    "\n"
    " Volume in drive A is DISK        \n"
    " Directory of  A:\\*.*\n"
    "\n"
    "GAMES        <DIR>     12-31-96  23:59 The games\n"
    "data.dat        45678   1-06-97  08:00\n"
    "longfi~1.txt        1  11-02-24  09:05 Long File Name.txt\n"
    "readme.txt       1234   1-05-97  14:30 Read me first\n"
    "       46,913 bytes in 3 files    ";

// Every run of digits and commas as "N".
std::string numbers_as_n(std::string_view text) {
  // A comma counts as a digit, so a grouped number is one run: "1,235 bytes in 2 files" becomes "N
  // bytes in N files" whatever the figures are.
  std::string out;
  for (char c : text) {
    bool number = (c >= '0' && c <= '9') || c == ',';
    if (!number) out += c;
    else if (out.empty() || out.back() != 'N') out += 'N';
  }
  return out;
}

// Every run of blanks as one.
std::string squeezed(std::string_view text) {
  // Only the blank is squeezed. Newlines stay, so the text can still be compared line by line when
  // column padding varies with the width of a number.
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// Compares a listing of A: in two parts: the head byte for byte, the rest with its numbers blanked
// out, since allocated and free bytes differ between machines.
void expect_listing_of_a(const std::string& text) {
  const std::string head = kListingOfA;
  EXPECT_EQ(text.substr(0, head.size()), head);
  // The min keeps substr from throwing when the text is shorter than the head, so a short listing
  // ends as a failed comparison with the text shown.
  std::string tail = numbers_as_n(text.substr(std::min(head.size(), text.size())));
  const std::string allocated = "and N dir    N bytes allocated\n";
  EXPECT_EQ(tail.substr(0, allocated.size()), allocated) << text;
  // Drops the allocated line and the padding in front of the free count, whose width depends on
  // the number. If nothing but blanks is left, find_first_not_of gives npos and the min turns that
  // into erasing the whole tail.
  tail.erase(0, std::min(tail.find_first_not_of(' ', allocated.size()), tail.size()));
  EXPECT_EQ(tail, "N bytes free\n") << text;
}

}  // namespace

TEST_F(Ndos, ReadLinesKeepTheUsersAliases) {
  // Only the first = splits name from value, so v keeps "echo a=b", and the doubled blank after
  // the second alias is skipped.
  ASSERT_EQ(run("alias ll dir /ogn^alias  v=echo a=b").status, 0);
  const std::string before = read_file(home / "ndos.ali");
  ASSERT_EQ(before, "ll=dir /ogn\nv=echo a=b\n");

  // Both lines run in the same home, so the second finds the bink.ali and blick.txt of the first
  // and has to replace them, not add to them.
  for (const std::string& line : {kSaveAliases, kSaveAliasesReRead}) {
    SCOPED_TRACE(line);
    Outcome r = run(line);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // bink.ali shows the list at the moment of saving, helper included. ndos.ali must equal its
    // old content, which needs both the read back with /r and the final unalias to have worked.
    EXPECT_EQ(read_file(home / "bink.ali"), before + "\x11=\x11\n");
    EXPECT_EQ(read_file(home / "ndos.ali"), before);
    expect_listing_of_a(read_file(home / "blick.txt"));
  }
  // The restored aliases work in the next run.
  Outcome r = run("ll A:\\GAMES");
  // "ll A:\GAMES" has to become "dir /ogn A:\GAMES": the rest of the line follows the alias's
  // value. A folder below the root lists "." first, right after the heading.
  EXPECT_NE(r.out.find(" Directory of  A:\\GAMES\\*.*\n\n.            <DIR>"), std::string::npos) << r.out;
}

TEST_F(Ndos, DescriptionFileGoesOntoTheDiskHidden) {
  struct Case {
    const char* what;
    bool existing;
  };
  for (Case c : {Case{"over the disk's own descript.ion", true}, Case{"onto a disk without one", false}}) {
    SCOPED_TRACE(c.what);
    // The second case deletes the file that the first one wrote. The first hides the existing
    // file, so that the line's attrib -h has something to undo before the copy.
    if (!c.existing) fs::remove(home / "disk/descript.ion");
    else platform::set_hidden(home / "disk/descript.ion", true);
    const std::string bytes = "\r\nVellix Description File\r\nreadme.txt New text\r\n\x1A";
    write_file(home / "z.z", bytes);

    Outcome r = run(kCopyDescriptions);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_FALSE(fs::exists(home / "z.z"));
    // Copying over an existing file keeps the spelling it has on the disk; a new file takes the
    // spelling used on the command line.
    const fs::path written = home / (c.existing ? "disk/descript.ion" : "disk/DESCRIPT.ION");
    EXPECT_EQ(read_file(written), bytes);
    EXPECT_TRUE(platform::is_hidden(written));
    int copies = 0;
    // Counted by DOS name, because the host's file system may hold descript.ion and DESCRIPT.ION
    // side by side. Each name is converted alone, so a twin would count as well and not get a ~1
    // name.
    for (const auto& e : fs::directory_iterator(home / "disk"))
      copies += platform::dos_names({e.path().filename().string()})[0] == "DESCRIPT.ION";
    EXPECT_EQ(copies, 1);
    // The listing shows the new text, so the copied file is the one DIR reads its descriptions
    // from, even though it is hidden.
    EXPECT_NE(run("dir A:").out.find("readme.txt       1234   1-05-97  14:30 New text\n"), std::string::npos);
  }
}

TEST_F(Ndos, BadInputGivesOneLineOnStandardError) {
  TempDir outside;
  write_file(outside / "x", "secret");
  // A link inside the drive that leads out of it. Listing it and copying through it must both be
  // refused.
  fs::create_symlink(outside.path(), home / "disk/out");
  struct Case {
    std::string line;
    const char* error;  // a part of the one line
  };
  const Case cases[] = {
      {"dir B:", "Invalid drive B:"},
      {"B:", "Invalid drive B:"},
      {"copy /q A:nofile.txt z.z", "File not found \"A:\\NOFILE.TXT\""},
      {"del /q A:\\nodir\\x.txt", "Path not found"},
      {"cd A:\\nodir", "Invalid directory"},
      {"dir A:out", "Access denied"},
      {"copy /q A:out\\x z.z", "Access denied"},
      {"dir A:bad\x01name", "Invalid name"},
      {"attrib +h A:..\\..\\platform.cfg", "File not found \"A:\\PLATFORM.CFG\""},
      {"dir /X A:", "Invalid switch"},
      {"dir /OQ A:", "Invalid sort order"},
      {"dir A: >", "no file after >"},
      {"unalias nosuch", "Alias not found"},
      {"alias /r A:none.ali", "File not found"},
      {"mount E: no/such/dir", "Directory not found"},
      {"attrib +h A:GAMES", "Access denied"},
      {"attrib +h \"\"", "Access denied"},
      {"nosuchcommand_xyz", "Unknown command \"nosuchcommand_xyz\""},
      {"./nosuch.exe", "Unknown command \"./nosuch.exe\""},
  };
  // Each line runs in a process of its own and must fail with exactly one newline on standard
  // error: the message, with no second line after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Outcome r = run(c.line);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_TRUE(fs::exists(home / "platform.cfg"));
  // Neither the failed mount nor the attrib through ".." may touch the configuration. The latter
  // names A:\PLATFORM.CFG, since ".." cannot climb above the drive's root to the real file one
  // level up.
  EXPECT_EQ(read_file(home / "platform.cfg"), "A = disk   # the floppy\nC = drives/C\n");

  // ".." stops at the drive's root; the status is the last command's.
  Outcome up = run("dir B:^dir /ogn A:..\\..\\..");
  // Here the failing command comes first and the good one last, so the status is 0. The swapped
  // order below gives 1.
  EXPECT_EQ(up.status, 0);
  expect_listing_of_a(up.out);
  EXPECT_EQ(run("dir A:^dir B:").status, 1);
}

TEST_F(Ndos, DrivesKeepTheirDirectoryBetweenRuns) {
  // Every run() is a new process, so the folder chosen here has to be stored outside the process
  // for the next lines to see it. "games" in lower case finds GAMES.
  EXPECT_EQ(run("A:^cd games").status, 0);
  EXPECT_EQ(run("cd A:").out, "A:\\GAMES\n");
  Outcome r = run("dir A:");
  EXPECT_NE(r.out.find(" Directory of  A:\\GAMES\\*.*\n\n.            <DIR>"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("x.exe               5   3-04-20  05:06\n"), std::string::npos) << r.out;

  // Bare names still mean the program directory until a drive is chosen.
  EXPECT_EQ(run("echo one > out.txt^A:^echo two >out.txt^cd \\^echo three >> A:out.txt").status, 0);
  // The line writes the bare name out.txt twice: before A: is chosen it lands in the program
  // directory, afterwards in A:'s current folder GAMES. After "cd \" the name A:out.txt means the
  // root. The blank before > is not part of the echoed text.
  EXPECT_EQ(read_file(home / "out.txt"), "one\n");
  EXPECT_EQ(read_file(home / "disk/GAMES/out.txt"), "two\n");
  EXPECT_EQ(read_file(home / "disk/out.txt"), "three\n");

  EXPECT_EQ(run("mount D: disk/GAMES").status, 0);
  // The new drive is added as a last line with the path as typed, and the next run takes drive D
  // from there.
  EXPECT_EQ(read_file(home / "platform.cfg"), "A = disk   # the floppy\nC = drives/C\nD = disk/GAMES\n");
  EXPECT_NE(run("dir D:").out.find("x.exe"), std::string::npos);
}

TEST_F(Ndos, InteractiveUntilExit) {
  Outcome r = run("", "A:\ncd games\nexit\necho not run\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Type EXIT\n" + home.path().string() + ">Type EXIT\nA:\\>Type EXIT\nA:\\GAMES>");
  EXPECT_EQ(run("exit 3").status, 3);
  // An exit status is one byte: 300 - 256 = 44. The 23-digit number below does not fit 64 bits and
  // must still end as 255, not as 0, which would look like success.
  EXPECT_EQ(run("exit 300").status, 44);
  EXPECT_EQ(run("exit 99999999999999999999999").status, 255);
  // No exit is given here: the end of the input must end the shell. The prompts go to standard
  // output, so standard error holds the message alone.
  Outcome eof = run("", "dir B:\n");
  EXPECT_EQ(eof.err, "Invalid drive B:\n");
}

TEST_F(Ndos, HelpAndVersionStartNoShell) {
  int status = -1;
  // Called without run(), so VELLIX_HOME is not set by the test. Input from /dev/null keeps a
  // shell started by mistake from waiting for a keyboard.
  std::string help = testing_support::run_command(quote(ndos().string()) + " --help </dev/null", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(help.substr(0, 22), "Usage: ndos [/C line]\n");
  EXPECT_EQ(testing_support::run_command(quote(ndos().string()) + " --version </dev/null", &status), "ndos 2.10\n");
  EXPECT_EQ(status, 0);
  // Programs on PATH and the shell's own words still run.
  Outcome r = run("true ^ echo one ^ env >nul ^ X=1 printenv X");
  EXPECT_EQ(r.status, 0);
  // env's output vanishes in nul, and X=1 in front of printenv sets the variable for that program,
  // so only "one" and "1" remain.
  EXPECT_EQ(r.out, "one\n1\n");
}

TEST_F(Ndos, AnOptionItDoesNotKnowIsUsageAndStatusTwo) {
  // A bare "dir" is refused too: a command is taken only after /C.
  for (const char* option : {"--bogus", "-x", "/K", "dir"}) {
    int status = -1;
    std::string out = testing_support::run_command(quote(ndos().string()) + " " + option + " 2>&1 </dev/null", &status);
    EXPECT_EQ(status, 2) << option;
    // Takes the first two lines: the inner find gives the first newline, the outer one the second,
    // and + 1 keeps it. The rest of the usage text is left open.
    EXPECT_EQ(out.substr(0, out.find('\n', out.find('\n') + 1) + 1),
              std::string("ndos: unknown option ") + option + "\nUsage: ndos [/C line]\n")
        << option;
  }
}

TEST_F(Ndos, WithoutItsProgramDirectoryItListsNothingAndEndsWithOne) {
  int status = -1;
  const fs::path missing = home / "missing";
  std::string out = testing_support::run_command("cd " + quote(home.path().string()) + " && echo dir | VELLIX_HOME=" +
                                                     quote(missing.string()) + " " + quote(ndos().string()) + " 2>&1",
                                                 &status);
  // "echo dir" offers a command on standard input, yet the whole output is the one message: no
  // prompt and no listing come before the shell gives up.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "ndos: no program directory " + missing.string() + ": start vellix once, or set VELLIX_HOME\n");
}

// On a terminal the listing is shown in the terminal's characters; a file
// (the capture vellix reads) keeps code page 437.
TEST_F(Ndos, ATerminalGetsItsOwnCharactersAFileCodePage437) {
  write_file(home / "disk/Caf\xC3\xA9 menu.txt", "m");
  int master = -1;
  // forkpty gives the child a terminal as its standard streams; through the pipes of run() ndos
  // would see no terminal. 99 and 98 tell a failed chdir or exec from a status of ndos, and _exit
  // leaves without running the test program's exit handlers in the child.
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (chdir(home.path().c_str()) != 0) _exit(99);
    setenv("VELLIX_HOME", home.path().c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(ndos().c_str(), "ndos", "/C", "dir A:", static_cast<char*>(nullptr));
    _exit(98);
  }
  ASSERT_GT(pid, 0);
  std::string shown;
  char buf[4096];
  // Reads before waiting, since a child with much output would block on a full terminal buffer and
  // not end. On Linux the read fails once the child's side is closed, so an error ends the loop
  // just like 0 does.
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<size_t>(n));
  int status = -1;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The terminal turns each \n into \r\n. The e with acute is the two bytes C3 A9 in UTF-8 and the
  // single byte 82 in code page 437, which must not reach the terminal.
  EXPECT_NE(shown.find(" Caf\xC3\xA9 menu.txt\r\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x82'), std::string::npos);

  EXPECT_EQ(run("dir A: > listing.txt").status, 0);
  const std::string captured = read_file(home / "listing.txt");
  EXPECT_NE(captured.find(" Caf\x82 menu.txt\n"), std::string::npos) << captured;
}

// The DOS rules that differ from a Unix shell's: "*.*" also matches a name without a dot, "*."
// only such names, and case does not count. A pattern has to cover the whole name, so A*B refuses
// AXXBC.
TEST(DirPattern, DosWildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "GAMES", true},       {"*.*", "README.TXT", true}, {"*.txt", "README.TXT", true},
      {"*.TXT", "DATA.DAT", false}, {"R?ADME.*", "README", true}, {"*.", "README", true},
      {"*.", "A.B", false},         {"A*B", "AXXB", true},        {"A*B", "AXXBC", false},
      {"LONGFI~1.TXT", "longfi~1.txt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::matches_pattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(Ndos, ListsPatternsAndSingleFiles) {
  Outcome r = run("dir A:*.TXT");
  // The totals cover only what matched: 1 + 1234 = 1,235 bytes in 2 files, and 0 dirs because
  // GAMES does not fit *.TXT.
  EXPECT_NE(r.out.find(" Directory of  A:\\*.TXT\n\nlongfi~1.txt        1  11-02-24  09:05 Long File Name.txt\n"
                       "readme.txt       1234   1-05-97  14:30 Read me first\n"
                       "        1,235 bytes in 2 files    and 0 dirs"),
            std::string::npos)
      << r.out;
  r = run("dir a:\\README.txt");
  EXPECT_NE(r.out.find(" Directory of  A:\\README.TXT\n\nreadme.txt       1234   1-05-97  14:30 Read me first\n"
                       "        1,234 bytes in 1 file "),
            std::string::npos)
      << r.out;
  r = run("dir A:*.xyz");
  // A pattern without a match is not an error for the status, but no directory heading may be
  // printed.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Directory of"), std::string::npos) << r.out;
}

TEST_F(Ndos, ListsEveryFolderWithItsEntryCapture) {
  Outcome r = run("dir /OGN /S /R:blick.ent A:");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string head = std::string(kListingOfA) + "and 1 dir    ";
  // An ASSERT, because the next step cuts the output at head.size(), and substr would throw on a
  // shorter text.
  ASSERT_EQ(r.out.substr(0, head.size()), head) << r.out;
  // The times of "." and ".." and the medium's figures are the machine's.
  std::string tail = squeezed(numbers_as_n(r.out.substr(head.size())));
  // "N bytes free\n" is 13 characters long, so the blank goes right in front of the N. A count
  // that fills its column has no padding, and this makes it look like the padded case.
  if (tail.ends_with("\nN bytes free\n")) tail.insert(tail.size() - 13, " ");  // a free count of 13 columns
  EXPECT_EQ(tail,
            "N bytes allocated\n"
            "\n"
            " Directory of A:\\GAMES\\*.*\n"
            "\n"
            ". <DIR> N-N-N N:N\n"
            ".. <DIR> N-N-N N:N\n"
            "x.exe N N-N-N N:N\n"
            " N bytes in N file and N dirs N bytes allocated\n"
            "\n"
            " Total for: A:\\*.*\n"
            " N bytes in N files and N dirs N bytes allocated\n"
            " N bytes free\n");
  // The grand total adds x.exe: 46,913 + 5 = 46,918 bytes in 3 + 1 files. The 3 dirs are GAMES and
  // the "." and ".." listed inside it.
  EXPECT_NE(r.out.find("\n       46,918 bytes in 4 files    and 3 dirs "), std::string::npos) << r.out;
  // Fields are parted by tabs: short name, size, time as year to seconds, real name. "." and ".."
  // are left out. The 6 in the last line equals the number of D, F and P lines: one, four and one.
  EXPECT_EQ(read_file(home / "blick.ent"),
            "VELLIX ENTRIES 1\n"
            "T\t/\n"
            "D\tGAMES\t0\t19961231235900\tGAMES\n"
            "F\tDATA.DAT\t45678\t19970106080000\tDATA.DAT\n"
            "F\tLONGFI~1.TXT\t1\t20241102090500\tLong File Name.txt\n"
            "F\tREADME.TXT\t1234\t19970105143000\treadme.txt\n"
            "P\t/GAMES/\n"
            "F\tX.EXE\t5\t20200304050600\tx.exe\n"
            "E\t6\n");

  // A tree of one folder is listed as DIR lists the folder.
  fs::remove_all(home / "disk/GAMES");
  const std::string tree = run("dir /OGN /S A:").out, folder = run("dir /OGN A:").out;
  // Searching back from size() - 2 skips the final newline and finds the one before it, so the
  // last line is cut off. It holds the free bytes, which may change between the two runs.
  EXPECT_EQ(tree.substr(0, tree.rfind('\n', tree.size() - 2)), folder.substr(0, folder.rfind('\n', folder.size() - 2)));
  EXPECT_NE(run("dir /S A:*.txt").err.find("/S lists a drive or a folder"), std::string::npos);
  EXPECT_NE(run("dir /R:x A:").err.find("/R needs /S"), std::string::npos);
}

TEST_F(Ndos, TheBreakStopsATreeListingAndTheLineGoesOn) {
  ASSERT_EQ(run("alias ll dir /ogn").status, 0);
  // The signal comes before the listing begins: it stops it all the same.
  Outcome r = run("alias \x11 \x11^ alias > bink.ali^ unalias *^ kill -INT $PPID^ "
                  "dir /OGN /S /R:blick.ent A: >&blick.txt^ alias /r bink.ali^ unalias \x11^ echo after");
  EXPECT_EQ(r.status, 0) << r.err;
  // The interrupt ends the listing alone. The commands behind it still run, so the status is that
  // of the last echo and the user's aliases are read back as they were.
  EXPECT_EQ(r.out, "after\n");
  EXPECT_EQ(read_file(home / "blick.txt"), "Stopped\n");
  EXPECT_EQ(read_file(home / "ndos.ali"), "ll=dir /ogn\n");
  // The E line closes a complete capture. A stopped listing must not write it, so that a reader
  // can tell a cut-off capture from a whole one.
  EXPECT_EQ(read_file(home / "blick.ent").find("\nE\t"), std::string::npos);
}
