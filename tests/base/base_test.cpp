/*
 * Checks the text helpers, the UTF-8 decoder and the file routines of base against literal
 * results. The text tests are plain calls on short strings, with CP437 bytes above 0x7F among them
 * to show that only ASCII gets special treatment. The file tests each work in a TempDir of their
 * own and look at what is left on disk: contents, mode, group and the temporary file beside the
 * target. Their failures are real ones, made with a missing directory, a child process under
 * another user or a terminal that hangs up. No test depends on what another one left.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "base/utf8.h"
#include "support/test_support.h"

namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

TEST(Text, OnlyAsciiLettersHaveACase) {
  // 0x81 is u-umlaut in CP437 and stays as it is.
  EXPECT_EQ(base::upper("abc\x81z-9"), "ABC\x81Z-9");
  EXPECT_EQ(base::lower("ABC\x9AZ"), "abc\x9Az");
  EXPECT_TRUE(base::iequals("Disks.DAT", "DISKS.dat"));
  EXPECT_FALSE(base::iequals("DISK", "DISKS"));
  // The small and the capital u-umlaut of CP437 stay different, as the comparison folds ASCII
  // letters only.
  EXPECT_FALSE(base::iequals("\x81", "\x9A"));
}

TEST(Text, TitleCaseRaisesTheFirstLetterOfEachWord) {
  EXPECT_EQ(base::title_case("file too large"), "File Too Large");
  EXPECT_EQ(base::title_case("read-only file system"), "Read-Only File System");
  EXPECT_EQ(base::title_case("no such file or directory: C:\\X"), "No Such File Or Directory: C:\\X");
  // A word's first character counts even when it has no case: the b after 0x81 and the l after 9
  // stay small. The literal is split because b and e are hex digits and would otherwise be read as
  // part of the \x81 escape.
  EXPECT_EQ(base::title_case("\x81" "ber 9lives  ok"), "\x81" "ber 9lives  Ok");
  EXPECT_EQ(base::title_case(""), "");
}

TEST(Text, TrimTakesBlanksOnly) {
  EXPECT_EQ(base::trim("  a b  "), "a b");
  EXPECT_EQ(base::trim_left("  a "), "a ");
  EXPECT_EQ(base::trim_right("  a "), "  a");
  EXPECT_EQ(base::trim("    "), "");
  EXPECT_EQ(base::trim("\ta\t"), "\ta\t");
}

// Blanks are taken eight at a time: runs shorter than, as long as and
// longer than eight, and a text that ends or starts inside a group of eight.
TEST(Text, TrimTakesRunsOfEveryLength) {
  // With the x in front the texts are 16 and 17 characters long, so 15 blanks make one group of
  // eight and seven over, and 16 make two whole groups.
  const std::string x15 = "x" + std::string(15, ' '), x16 = "x" + std::string(16, ' ');
  struct Case {
    std::string text, left, right;
  } cases[] = {
      {std::string(7, ' ') + "x", "x", std::string(7, ' ') + "x"},
      {std::string(8, ' ') + "x", "x", std::string(8, ' ') + "x"},
      {std::string(17, ' ') + "ab", "ab", std::string(17, ' ') + "ab"},
      {x15, x15, "x"},
      {x16, x16, "x"},
      {"NAME.TXT" + std::string(8, ' ') + "9,605" + std::string(19, ' '), "NAME.TXT" + std::string(8, ' ') + "9,605" + std::string(19, ' '), "NAME.TXT        9,605"},
      {std::string(16, ' '), "", ""},
      {"ab" + std::string(7, ' ') + "c", "ab" + std::string(7, ' ') + "c", "ab" + std::string(7, ' ') + "c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::trim_left(c.text), c.left) << "\"" << c.text << "\"";
    EXPECT_EQ(base::trim_right(c.text), c.right) << "\"" << c.text << "\"";
  }
  // Eleven is more than one group of eight and no multiple of it. The dot after the x shows that
  // each function works on its own end only.
  EXPECT_EQ(base::trim_left(std::string(11, '.') + "x.", "."), "x.");
  EXPECT_EQ(base::trim_right("x" + std::string(11, '.'), "."), "x");
}

TEST(Text, TrimTakesTheWhiteSpaceItIsGiven) {
  EXPECT_EQ(base::trim("\t a\tb \t", base::kBlankOrTab), "a\tb");
  EXPECT_EQ(base::trim_right("a \r\t", " \t\r"), "a");
  EXPECT_EQ(base::trim_left("..x.", "."), "x.");
  EXPECT_EQ(base::trim(" \t ", base::kBlankOrTab), "");
}

TEST(Text, SplitLinesAtLfWithOrWithoutCr) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(base::split_lines("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
  // A final LF ends the last line and does not begin an empty one; for the same reason an empty
  // text has no lines at all.
  EXPECT_EQ(base::split_lines("a\n"), (Lines{"a"}));
  // One CR at most belongs to the line end; a CR before that is text.
  EXPECT_EQ(base::split_lines("a\r\r\n"), (Lines{"a\r"}));
  EXPECT_EQ(base::split_lines(""), Lines{});
}

TEST(Text, PaddingNeverCuts) {
  EXPECT_EQ(base::pad_right("ab", 5), "ab   ");
  EXPECT_EQ(base::pad_left("42", 5), "   42");
  EXPECT_EQ(base::pad_right("abcdef", 3), "abcdef");
  EXPECT_EQ(base::pad_left("123456", 4), "123456");
  EXPECT_EQ(base::pad_left("", 2), "  ");
}

TEST(Text, ColumnsReadBlanksPastTheEnd) {
  // Columns count from 1, so column 2 is the B.
  EXPECT_EQ(base::columns("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(base::columns("ABCDEF", 5, 4), "EF  ");
  EXPECT_EQ(base::columns("ABC", 7, 2), "  ");
  // Column 0 lies before the text: the result is all blanks, not a blank followed by the A.
  EXPECT_EQ(base::columns("ABC", 0, 2), "  ");
  EXPECT_EQ(base::fit("AB", 4), "AB  ");
  EXPECT_EQ(base::fit("ABCDE", 3), "ABC");
}

// Only the ASCII letters have a case, whatever the locale: the bytes next
// to them and CP437's accented letters (0x82, 0x90, 0xE1) do not.
TEST(Text, AsciiLettersAndDigits) {
  for (char c : {'a', 'z', 'A', 'Z', 'm'}) EXPECT_TRUE(base::is_ascii_letter(c)) << c;
  for (char c : {'@', '[', '`', '{', '0', '_', '\x82', '\x90', '\xE1'}) EXPECT_FALSE(base::is_ascii_letter(c)) << c;
  EXPECT_TRUE(base::is_ascii_upper('Q'));
  EXPECT_FALSE(base::is_ascii_upper('q'));
  EXPECT_TRUE(base::is_ascii_lower('q'));
  EXPECT_FALSE(base::is_ascii_lower('Q'));
  for (char c : {'0', '9'}) EXPECT_TRUE(base::is_ascii_digit(c)) << c;
  // The slash and the colon are the neighbours of 0 and 9, where a range off by one would show;
  // 0xFD is CP437's superscript two.
  for (char c : {'/', ':', 'a', '\xFD'}) EXPECT_FALSE(base::is_ascii_digit(c)) << c;
  // 0x82 and 0x90 are the small and the capital e-acute of CP437, which must not be turned into
  // each other.
  EXPECT_EQ(base::upper_char('\x82'), '\x82');
  EXPECT_EQ(base::lower_char('\x90'), '\x90');
}

TEST(Text, PresentColumnsAreNotPadded) {
  EXPECT_EQ(base::present_columns("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(base::present_columns("ABCDEF", 5, 4), "EF");
  EXPECT_EQ(base::present_columns("ABC", 4, 2), "");
  EXPECT_EQ(base::present_columns("ABC", 0, 2), "");
}

TEST(Text, EscapedBytesStayOnOneLineAndComeBack) {
  // Control bytes, 0x7F and the percent sign are escaped, the last because it would otherwise read
  // as an escape on the way back. Blanks and bytes from 0x80 up pass as they are.
  EXPECT_EQ(base::escape_bytes("a\tb\nc%d\x7f\x01 \xc3\xa9"), "a%09b%0Ac%25d%7F%01 \xc3\xa9");
  EXPECT_EQ(base::escape_bytes("a b=c", " ="), "a%20b%3Dc");
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  EXPECT_EQ(base::unescape_bytes(base::escape_bytes(every)), every);
  // Hex digits count in either case. A percent sign without two of them after it is kept as text,
  // so %4%, %zz and the one at the end come through unchanged.
  EXPECT_EQ(base::unescape_bytes("%4a%4A%4%zz%"), "JJ%4%zz%");
  EXPECT_EQ(base::unescape_bytes("A\\x20B", "\\x"), "A B");
}

TEST(Utf8, DecodesWholeSequencesOnly) {
  struct Case {
    std::string bytes;
    size_t length;
    char32_t cp;
  } cases[] = {
      {"A", 1, U'A'},
      {"\xC3\xA9", 2, U'\u00E9'},
      {"\xE2\x95\x94", 3, U'\u2554'},
      {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
      {"\xE2\x95", 0, 0},      // cut short
      {"\xC3\x41", 0, 0},      // not a continuation byte
      {"\x80", 0, 0},          // a continuation byte alone
      {"\xC0\x80", 0, 0},      // overlong lead
      {"\xF5\x80\x80\x80", 0, 0},
  };
  for (const Case& c : cases) {
    char32_t cp = 0;
    // Length 0 is the refusal. 0xF5 is refused as a lead byte because it would begin code points
    // past U+10FFFF.
    EXPECT_EQ(base::decode_utf8(c.bytes, 0, &cp), c.length) << c.bytes;
    if (c.length) {
      EXPECT_EQ(cp, c.cp);
      std::string again;
      base::append_utf8(again, cp);
      EXPECT_EQ(again, c.bytes);
    }
  }
}

TEST(Files, ReplaceFileLeavesNothingBeside) {
  TempDir dir;
  write_file(dir / "a.cfg", "old");
  base::replace_file(dir / "a.cfg", "new text");
  EXPECT_EQ(read_file(dir / "a.cfg"), "new text");
  EXPECT_FALSE(std::filesystem::exists(base::beside(dir / "a.cfg")));
  EXPECT_EQ(base::beside(dir / "a.cfg").filename(), ".a.cfg.new~");
  EXPECT_EQ(base::beside_target(base::beside(dir / "FILELIST.DAT")), dir / "FILELIST.DAT");
  // None of these has the whole form of dot, name, .new~; in "..new~" the name between would be
  // empty.
  for (const char* other : {"FILELIST.DAT", ".hidden", ".new~", "..new~", "x.new~"})
    EXPECT_EQ(base::beside_target(dir / other), std::nullopt) << other;
}

// A rewrite keeps who may read the file: its mode, and its group where
// this process may give it (root may give any; others one of their own).
TEST(Files, AReplacementKeepsTheModeAndGroupOfTheFileItReplaces) {
  TempDir dir;
  const auto file = dir / "a.cfg";
  for (mode_t mode : {0600, 0640, 0755}) {
    write_file(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    base::replace_file(file, "new");
    EXPECT_EQ(testing_support::file_mode(file), mode);
    write_file(dir / "from", "copied");
    // The mode kept is that of the file written over, whatever the source's is.
    base::copy_file(dir / "from", file);
    EXPECT_EQ(testing_support::file_mode(file), mode);
    EXPECT_EQ(read_file(file), "copied");
  }
  // The mask can only be read by setting it, so the second call puts it back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  std::filesystem::remove(file);
  base::replace_file(file, "new");
  EXPECT_EQ(testing_support::file_mode(file), 0644u & ~mask) << "a new file";

  gid_t groups[64];
  const int count = ::getgroups(64, groups);
  // Root may give any group, so any number serves. For others 0 means none found yet, and the loop
  // takes the first of their groups that is not the effective one.
  gid_t other = ::getuid() == 0 ? 4321 : 0;
  for (int i = 0; i < count && other == 0; ++i)
    if (groups[i] != ::getegid()) other = groups[i];
  if (other == 0) GTEST_SKIP() << "no second group to give the file";
  ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), other), 0);
  base::replace_file(file, "again");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, other);
}

// A user who may not give the old file's group: the new file is theirs and
// their group's, so the old group's rights are not handed to it.
TEST(Files, AReplacementThatCannotKeepTheGroupGivesItsRightsToNoOtherGroup) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to make a file of a group its owner is not in";
  TempDir dir;
  const uid_t nobody = 65534;
  const gid_t foreign_group = 4321;
  // The child must be able to make the new file in this directory once it is no longer root.
  ASSERT_EQ(::chown(dir.path().c_str(), nobody, static_cast<gid_t>(-1)), 0);
  const auto file = dir / "a.cfg";
  write_file(file, "old");
  ASSERT_EQ(::chown(file.c_str(), nobody, foreign_group), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  // Giving up root cannot be taken back, so it happens in a child process.
  const int status = testing_support::exit_status_in_child([&] {
    // The groups go first: after setuid the process has no right to change them. Exit status 3
    // marks a failed preparation.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
    base::replace_file(file, "new");
  });
  ASSERT_EQ(status, 0);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(read_file(file), "new");
  EXPECT_NE(st.st_gid, foreign_group);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the owner's rights kept, the group's dropped";
}

TEST(Files, ReadWholeFileGivesEveryByteOrNothing) {
  TempDir dir;
  // The length is given because the text holds a zero byte, where a plain literal would end after
  // three characters.
  write_file(dir / "a.bin", std::string("one\0two\r\n\x1A", 10));
  EXPECT_EQ(base::read_whole_file(dir / "a.bin"), std::string("one\0two\r\n\x1A", 10));
  write_file(dir / "empty", "");
  // An empty file is an empty string; no value at all is kept for what cannot be read as a file.
  EXPECT_EQ(base::read_whole_file(dir / "empty"), "");
  EXPECT_EQ(base::read_whole_file(dir / "missing"), std::nullopt);
  EXPECT_EQ(base::read_whole_file(dir.path()), std::nullopt);
}

TEST(Files, AReadThatFailsPartWayIsAnErrorNotACutFile) {
  // A device that gives three bytes and then fails, as a pulled medium
  // does: a pseudo-terminal whose other side closes once they are read.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string device = ptsname(master);
  int held = open(device.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  termios raw;
  tcgetattr(held, &raw);
  // Without raw mode the terminal would hold back the three bytes until a line end came.
  cfmakeraw(&raw);
  tcsetattr(held, TCSANOW, &raw);
  ASSERT_EQ(write(master, "abc", 3), 3);
  std::thread hang_up([&] {
    // Starts at 1 so that the device is asked at least once; the loop ends when the reader has
    // taken all three bytes.
    int waiting = 1;
    while (waiting > 0 && ioctl(held, FIONREAD, &waiting) == 0) usleep(1000);
    // Gives the reader time to be waiting in its next read when the other side closes.
    usleep(20000);
    close(master);
  });
  try {
    std::optional<std::string> got = base::read_whole_file(device);
    ADD_FAILURE() << "read " << (got ? '"' + *got + '"' : std::string("nothing"));
  } catch (const base::FileError& e) {
    EXPECT_EQ(e.action(), "Cannot read");
    EXPECT_EQ(e.path(), device);
    EXPECT_EQ(e.error_number(), EIO);
  }
  // The thread asks through held, so it must end before held is closed.
  hang_up.join();
  close(held);
}

TEST(Files, ADirectoryThatCannotBeFlushedIsAnError) {
  TempDir dir;
  EXPECT_NO_THROW(base::sync_directory_of(dir / "a.cfg"));
  try {
    base::sync_directory_of(dir / "gone" / "a.cfg");
    ADD_FAILURE() << "no error";
  } catch (const base::FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot flush " + (dir / "gone").string() + ": no such file or directory");
  }
}

TEST(Files, AnUncommittedReplacementLeavesTheOldFile) {
  TempDir dir;
  write_file(dir / "a.cfg", "old");
  {
    // Leaving the block without commit drops the half-written text and the file beside.
    base::FileReplacement r(dir / "a.cfg");
    r.write("half");
  }
  EXPECT_EQ(read_file(dir / "a.cfg"), "old");
  EXPECT_FALSE(std::filesystem::exists(base::beside(dir / "a.cfg")));
  // Left to the system (an export), it still lands whole or not at all.
  for (bool commit : {false, true}) {
    {
      base::FileReplacement r(dir / "a.csv", base::Flush::LeftToTheSystem);
      r.write("new,");
      r.write("line\r\n");
      if (commit) r.commit();
    }
    EXPECT_EQ(std::filesystem::exists(dir / "a.csv"), commit);
  }
  EXPECT_EQ(read_file(dir / "a.csv"), "new,line\r\n");
  EXPECT_FALSE(std::filesystem::exists(base::beside(dir / "a.csv")));
}

TEST(Files, AFailureNamesTheFileAndTheReason) {
  TempDir dir;
  try {
    base::replace_file(dir / "gone" / "a.cfg", "new");
    ADD_FAILURE() << "no error";
  } catch (const base::FileError& e) {
    // Only the end of the message is compared, so the action named before the path may change.
    EXPECT_NE(std::string(e.what()).find("a.cfg: no such file or directory"), std::string::npos) << e.what();
    EXPECT_EQ(e.path(), dir / "gone" / "a.cfg");
  }
}

}  // namespace
