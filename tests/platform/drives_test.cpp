/*
 * Checks the platform.cfg parser, the 8.3 names made for host files, and the drive letters that
 * stand for host directories. The plain tests pass text or name lists to a function and compare
 * what comes back. The DrivesTest cases build a temporary program directory with its own
 * platform.cfg and mount table, then resolve DOS names against real files. Drives objects share
 * state through that directory: the next object made there sees a drive's current directory set by
 * an earlier one, and mount() rewrites platform.cfg.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/config_problems.h"
#include "platform/drives.h"
#include "platform/folders_setting.h"
#include "platform/platform_config.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using platform::DriveError;
using platform::Drives;
using platform::PlatformConfig;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

TEST(PlatformConfig, ReadsDrivesAndPrinter) {
  struct Case {
    const char* text;
    char letter;
    const char* drive;  // nullptr: no such drive
    const char* printer;
  };
  // A # starts a comment at the start of a line or after a blank, so "~/a#b  # hash" gives
  // "~/a#b". The last of several lines for one key wins: C = one, then C = two, gives "two". The ~
  // is returned as written, not expanded.
  const Case cases[] = {
      {"A = auto\nC = drives/C\nprinter = printer.out\n", 'A', "auto", "printer.out"},
      {"A = auto\nC = drives/C\n", 'c', "drives/C", ""},
      {"c=~/vellix   # my disks\r\n", 'C', "~/vellix", ""},
      {"# A = auto\nC = x\n", 'A', nullptr, ""},
      {"C = ~/a#b  # hash inside a name stays\n", 'C', "~/a#b", ""},
      {"C = one\nC = two\nPRINTER = |lpr -P x\n", 'C', "two", "|lpr -P x"},
      {"junk line\n= nothing\nD = /tmp\n", 'D', "/tmp", ""},
      {"", 'A', nullptr, ""},
  };
  for (const Case& c : cases) {
    PlatformConfig config = PlatformConfig::parse(c.text);
    SCOPED_TRACE(c.text);
    if (c.drive)
      EXPECT_EQ(config.drive(c.letter), std::string(c.drive));
    else
      EXPECT_FALSE(config.drive(c.letter));
    EXPECT_EQ(config.printer(), c.printer);
  }
  // Letters come back in upper case, sorted and without repeats: C, A, c gives A, C.
  EXPECT_EQ(PlatformConfig::parse("C = x\nA = y\nc = z\n").drive_letters(), (std::vector<char>{'A', 'C'}));
}

TEST(PlatformConfig, SetDriveKeepsEverythingElse) {
  // set_drive('a') finds the line for A and swaps just the value, so the three blanks and the
  // comment after it stay. D has no line yet and is added at the end, after the printer.
  PlatformConfig config = PlatformConfig::parse("# drives\nA = auto   # floppy\n\nprinter = lp.out\n");
  config.set_drive('a', "/mnt/x");
  config.set_drive('D', "~/d");
  EXPECT_EQ(config.text(), "# drives\nA = /mnt/x   # floppy\n\nprinter = lp.out\nD = ~/d\n");
  EXPECT_EQ(PlatformConfig::parse(config.text()).drive('A'), "/mnt/x");
}

TEST(PlatformConfig, QuotedValues) {
  // Inside quotes a backslash before a quote or another backslash is dropped, while \x keeps both
  // characters. A quote further along in a value is plain text.
  struct Case {
    const char* text;
    const char* drive;
  } cases[] = {
      {"A = \"/media/disk #2\"\n", "/media/disk #2"},
      {"A = \"/media/disk #2\"   # the second one\n", "/media/disk #2"},
      {"A = \" two blanks \"\n", " two blanks "},
      {"A = \"say \\\"hi\\\" \\\\ there\"\n", "say \"hi\" \\ there"},
      {"A = \"\\x\"\n", "\\x"},
      {"A = not\"quoted\"\n", "not\"quoted\""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlatformConfig::parse(c.text).drive('A'), std::string(c.drive)) << c.text;

  // Written back quoted where reading needs it, and read back the same.
  for (std::string value : {"/media/disk #2", "/a#b", " x", "/say \"hi\"", "c:\\dos", "/plain/dir"}) {
    PlatformConfig config = PlatformConfig::parse("A = auto   # the floppy\n");
    config.set_drive('A', value);
    EXPECT_EQ(PlatformConfig::parse(config.text()).drive('A'), value) << config.text();
    EXPECT_TRUE(config.text().ends_with("   # the floppy\n")) << config.text();
  }
  PlatformConfig config;
  config.set_drive('B', "/media/disk #2");
  EXPECT_EQ(config.text(), "B = \"/media/disk #2\"\n");
  // A comment right after a closing quote stays a comment when the value
  // that takes the quotes' place needs none.
  PlatformConfig glued = PlatformConfig::parse("C = \"/disk #4\"# the fourth\n");
  // The quotes go away because /plain needs none. A blank has to come before the # in their place,
  // since "/plain# the fourth" would be read as one value with a # inside it.
  glued.set_drive('C', "/plain");
  EXPECT_EQ(glued.text(), "C = /plain # the fourth\n");
  EXPECT_EQ(PlatformConfig::parse(glued.text()).drive('C'), "/plain");
}

TEST(PlatformConfig, LinesThatAreNoSettingAreProblemsOfTheirLine) {
  PlatformConfig config = PlatformConfig::parse(
      "# fine\n"
      "A = auto\n"
      "junk line\n"
      "= nothing\n"
      "paper size = a4\n"
      "B = \"/open\n"
      "C = \"/c\" and more\n"
      "   \n"
      "D = \"/d\"  # fine too\n");
  using P = platform::ConfigProblem;
  EXPECT_EQ(config.line_problems(),
            (std::vector<P>{{3, "junk line", "not KEY = value: the line is left out"},
                            {4, "= nothing", "not KEY = value: the line is left out"},
                            {5, "paper size = a4", "not a setting Vellix knows: the line is left out"},
                            {6, "B = \"/open", "opens a quote it does not close: the line is left out"},
                            {7, "C = \"/c\" and more", "has text after its closing quote: the line is left out"}}));
  EXPECT_EQ(config.drive_letters(), (std::vector<char>{'A', 'D'}));
  EXPECT_EQ(config.setting("d")->line, 9);
}

TEST(PlatformConfig, EveryProblemOfTheFileInItsOrder) {
  // Problems of the line format and of single settings come out as one list by line number: the
  // line without an equals sign sits at 7, between offset and folders.
  PlatformConfig config = PlatformConfig::parse(
      "A = auto\n"
      "form = 0.01\n"
      "B =\n"
      "printer = pdf:\n"
      "paper = banana\n"
      "offset = 9x0\n"
      "no equals sign\n"
      "folders = some\n");
  using P = platform::ConfigProblem;
  // The offset is measured on the sheet really used: "banana" falls back to letter, 8.5 inches
  // wide, so 9 inches lies off it. A form of 0.01 inches is below one line of 1/6 inch, about
  // 0.17.
  EXPECT_EQ(platform::platform_config_problems(config),
            (std::vector<P>{
                {2, "form = 0.01", "shorter than one line (1/6 inch): a form of 11 inches is used"},
                {3, "B =", "names no directory: drive B: is not ready"},
                {4, "printer = pdf:", "names no file: nothing is printed until it names one"},
                {5, "paper = banana", "not letter, a4 or WIDTHxLENGTH in inches: letter is used"},
                {6, "offset = 9x0", "puts column 0 off the sheet (8.5 inches wide): 0.25x0 is used"},
                {7, "no equals sign", "not KEY = value: the line is left out"},
                {8, "folders = some", "not all or top: every folder is read"},
            }));
  EXPECT_TRUE(platform::platform_config_problems(PlatformConfig::parse(platform::default_platform_config())).empty());
}

TEST(PlatformConfig, DefaultMapsAutoAndDrivesC) {
  PlatformConfig config = PlatformConfig::parse(platform::default_platform_config());
  EXPECT_EQ(config.drive('A'), "auto");
  EXPECT_EQ(config.drive('C'), "drives/C");
  EXPECT_EQ(config.drive_letters(), (std::vector<char>{'A', 'C'}));
  EXPECT_EQ(config.value("folders"), "all");
}

TEST(PlatformConfig, FoldersReadAllOrTop) {
  struct Case {
    const char* text;
    platform::FolderReading reading;
    const char* error;
  };
  // An unknown word falls back to reading every folder and also sets an error, while a missing
  // setting gives the same reading with an empty error. Of two folders lines the last counts.
  const Case cases[] = {
      {"", platform::FolderReading::All, ""},
      {"folders = all\n", platform::FolderReading::All, ""},
      {"FOLDERS = Top   # as it always was\n", platform::FolderReading::Top, ""},
      {"folders = top\nfolders = all\n", platform::FolderReading::All, ""},
      {"folders = some\n", platform::FolderReading::All, "platform.cfg: folders = some: not all or top"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::FoldersSetting setting = platform::folders_setting(PlatformConfig::parse(c.text));
    EXPECT_EQ(setting.reading, c.reading);
    EXPECT_EQ(setting.error, c.error);
  }
}

TEST(DosNames, ShortNamesAndAliases) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> expected;
  };
  // Results keep the order of the input, but numbers are given in byte order: "Long File Name.txt"
  // sorts before "Long Filler.txt" ('e' before 'l') and gets ~1. A name that already fits keeps
  // its own form, so VERYLO~1.TXT stays and the long name beside it moves on to ~2. Of A.TXT and
  // a.txt, the first in byte order keeps the plain name.
  const Case cases[] = {
      {{"readme.txt", "GAMES", "x"}, {"README.TXT", "GAMES", "X"}},
      {{"Long Filler.txt", "Long File Name.txt"}, {"LONGFI~2.TXT", "LONGFI~1.TXT"}},
      {{"A.TXT", "a.txt"}, {"A.TXT", "A~1.TXT"}},
      {{".bashrc", "archive.tar.gz", "a+b.c"}, {"BASHRC~1", "ARCHIV~1.GZ", "A_B~1.C"}},
      {{"\xC3\xBCn\xC3\xAF.txt"}, {"_N_~1.TXT"}},
      {{"verylongname.txt", "VERYLO~1.TXT"}, {"VERYLO~2.TXT", "VERYLO~1.TXT"}},
      {{"...", "a.b.c"}, {"_~1", "AB~1.C"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::dos_names(c.names), c.expected) << c.names[0];

  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("longname" + std::to_string(i) + ".txt");
  std::vector<std::string> names = platform::dos_names(many);
  // Basis, tilde and number fill eight characters: six letters and ~1, or five letters and ~12. In
  // byte order 10 and 11 come right after 1, so name 9 is the twelfth and not the tenth.
  EXPECT_EQ(names[0], "LONGNA~1.TXT");
  EXPECT_EQ(names[9], "LONGN~12.TXT");  // last in byte order; the basis shrinks as N gets digits
}

TEST(DosNames, LinuxNamesAsDosText) {
  struct Case {
    const char* utf8;
    const char* cp437;
  };
  const Case cases[] = {
      {"Long File Name.txt", "Long File Name.txt"},
      {"Caf\xC3\xA9 \xC3\xBC.txt", "Caf\x82 \x81.txt"},
      {"line\nbreak\ttab\x7F", "line?break?tab?"},
      {"\xE2\x98\xBA smile", "? smile"},      // CP437 draws it at byte 1, a control character here
      {"\xF0\x9F\x98\x80 \xFF\xC3", "? ??"},  // outside CP437; broken UTF-8
      {"a\xC0\xAF" "b", "a??b"},               // an overlong "/" is two bad bytes, not a slash
  };
  for (const Case& c : cases) EXPECT_EQ(platform::dos_text(c.utf8), c.cp437) << c.utf8;
}

TEST(DosNames, WhatFits83) {
  for (const char* yes : {"README.TXT", "readme.txt", "A", "12345678.123", "$X~1.(!)"}) EXPECT_TRUE(platform::is_dos_name(yes)) << yes;
  for (const char* no : {"", ".x", "123456789", "a.1234", "a.b.c", "a b", "a.", "a+b", "\xC3\xA9.txt"})
    EXPECT_FALSE(platform::is_dos_name(no)) << no;
}

TEST(NewestRemovableMount, LastMediaMountWins) {
  // The mount point is the fifth field, and a blank in it is written as \040, which has to be
  // decoded to give MY STICK. The /mnt/other line comes last but is no removable mount, so the
  // line before it wins.
  const std::string table =
      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "40 22 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
      "41 22 8:33 / /run/media/me/MY\\040STICK rw - vfat /dev/sdc1 rw\n"
      "42 22 0:5 / /mnt/other rw - tmpfs tmpfs rw\n";
  EXPECT_EQ(platform::newest_removable_mount(table), fs::path("/run/media/me/MY STICK"));
  // A file system mounted on /media itself is no medium; the mount point has to lie below it.
  EXPECT_FALSE(platform::newest_removable_mount("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n30 22 0:1 / /media rw - tmpfs x rw\n"));
}

// A program directory with two drives: A relative to it, C absolute.
class DrivesTest : public ::testing::Test {
 protected:
  // Mixed-case names on disk let the tests show that DOS names match in any case. The "out" link
  // leaves drive A and must be refused; "inside" stays within it and may be followed.
  void SetUp() override {
    fs::create_directories(home.path() / "disk" / "Games" / "Deep");
    fs::create_directories(other.path() / "c");
    write_file(home / "disk/disks.DAT", "d");
    write_file(home / "disk/Games/Readme.txt", "r");
    write_file(home / "disk/Long File Name.txt", "l");
    write_file(other / "secret", "s");
    fs::create_symlink(other.path(), home / "disk/out");
    fs::create_symlink("Games", home / "disk/inside");
    write_file(home / "platform.cfg",
               "# test drives\nA = disk\nC = " + (other.path() / "c").string() + "\nprinter = p.out\n");
    // This table has just the root file system, so "auto" finds no medium even when the machine
    // running the tests has a stick plugged in.
    write_file(home / "mounts", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
  }
  // Builds a new object from the files as they are now; a test that writes its own platform.cfg
  // does so before calling it.
  Drives drives() { return Drives(home.path(), {}, home / "mounts"); }

  TempDir home, other;
};

TEST_F(DrivesTest, ResolvesNames) {
  struct Case {
    const char* name;
    // The drive meant by a name without a letter; 0 means the program directory.
    char bare_drive;
    const char* path;  // relative to the program directory
    bool exists;
    const char* dos;
  };
  // The host path takes the spelling found on disk, and a last part that isn't there keeps the
  // spelling typed: "A:New.Txt" gives disk/New.Txt. Extra .. steps stop at the drive's root, so
  // "A:..\..\disks.dat" is still disk/disks.DAT, and "..\bink.ali" likewise stays in the program
  // directory. A followed link keeps its own name in the path instead of its target's.
  const Case cases[] = {
      {"A:DISKS.dat", 0, "disk/disks.DAT", true, "A:\\DISKS.DAT"},
      {"a:\\games\\README.TXT", 0, "disk/Games/Readme.txt", true, "A:\\GAMES\\README.TXT"},
      {"A:/Games/deep", 0, "disk/Games/Deep", true, "A:\\GAMES\\DEEP"},
      {"A:New.Txt", 0, "disk/New.Txt", false, "A:\\NEW.TXT"},
      {"A:\\GAMES\\new.txt", 0, "disk/Games/new.txt", false, "A:\\GAMES\\NEW.TXT"},
      {"A:..\\..\\disks.dat", 0, "disk/disks.DAT", true, "A:\\DISKS.DAT"},
      {"A:\\GAMES\\..\\..\\..\\GAMES\\.\\readme.txt", 0, "disk/Games/Readme.txt", true, "A:\\GAMES\\README.TXT"},
      {"A:LONGFI~1.TXT", 0, "disk/Long File Name.txt", true, "A:\\LONGFI~1.TXT"},
      {"A:inside\\readme.txt", 0, "disk/inside/Readme.txt", true, "A:\\INSIDE\\README.TXT"},
      {"A:", 0, "disk", true, "A:\\"},
      {"disks.dat", 'A', "disk/disks.DAT", true, "A:\\DISKS.DAT"},
      {"PLATFORM.CFG", 0, "platform.cfg", true, nullptr},
      {"..\\bink.ali", 0, "bink.ali", false, nullptr},
  };
  Drives d = drives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DosPath p = d.resolve(c.name, c.bare_drive);
    EXPECT_EQ(p.path, home.path() / c.path);
    EXPECT_EQ(p.exists, c.exists);
    if (c.dos) {
      EXPECT_EQ(p.dos, c.dos);
    }
  }
}

TEST_F(DrivesTest, RefusesBadNames) {
  struct Case {
    const char* name;
    const char* message;
  };
  // A file in the middle of a path counts as a path not found. The "out" link is refused by
  // itself, not just when a name goes on below it, because its target lies outside the drive's
  // root.
  const Case cases[] = {
      {"B:X.TXT", "Invalid drive B:"},
      {"1:X.TXT", "Invalid drive 1:"},
      {"A:nodir\\x.txt", "Path not found"},
      {"A:disks.dat\\x", "Path not found"},
      {"A:out\\secret", "Access denied"},
      {"A:out", "Access denied"},
      {"A:bad\x01name", "Invalid name"},
      {"A:\\...", "Invalid name"},
  };
  Drives d = drives();
  for (const Case& c : cases) {
    try {
      d.resolve(c.name);
      ADD_FAILURE() << c.name << " resolved";
    } catch (const DriveError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
  // The object was made while the directory was there, so its absence has to be noticed when the
  // name is resolved.
  fs::remove_all(other / "c");
  EXPECT_THROW(d.resolve("C:X"), DriveError);
}

TEST_F(DrivesTest, CurrentDirectoryIsSharedThroughTheProgramDirectory) {
  Drives d = drives();
  EXPECT_EQ(d.current_dir('A'), "\\");
  EXPECT_EQ(d.change_dir("A:\\games"), 'A');
  // "deep" has no letter, so the second argument supplies A, and it is looked up from \GAMES, the
  // directory set one line earlier.
  EXPECT_EQ(d.change_dir("deep", 'A'), 'A');

  Drives later = drives();  // another process would see the same
  EXPECT_EQ(later.current_dir('a'), "\\GAMES\\DEEP");
  EXPECT_EQ(later.resolve("A:..\\readme.txt").path, home.path() / "disk/Games/Readme.txt");
  EXPECT_EQ(later.resolve("A:\\disks.dat").path, home.path() / "disk/disks.DAT");
  EXPECT_EQ(later.current_dir('C'), "\\");

  // A failed change, to a missing directory or to a file, must leave the old current directory in
  // force.
  EXPECT_THROW(later.change_dir("A:\\nothing"), DriveError);
  EXPECT_THROW(later.change_dir("A:\\disks.dat"), DriveError);
  EXPECT_EQ(later.current_dir('A'), "\\GAMES\\DEEP");

  // A directory that went away (another disk in the drive) means the root.
  fs::remove_all(home / "disk/Games/Deep");
  EXPECT_EQ(later.current_dir('A'), "\\");
  EXPECT_EQ(drives().resolve("A:disks.dat").path, home.path() / "disk/disks.DAT");

  // The bare directory has its own current directory, in memory only.
  fs::create_directories(home / "sub");
  EXPECT_EQ(later.change_dir("sub"), 0);
  EXPECT_EQ(later.resolve("x.txt").path, home.path() / "sub/x.txt");
  EXPECT_EQ(drives().resolve("x.txt").path, home.path() / "x.txt");
}

TEST_F(DrivesTest, APathIsNamedAsTheUserKnowsIt) {
  fs::create_directories(home / "disk/GAMES/SUB");
  // D lies inside C, so a path under disk/GAMES matches both roots and the deeper one must win. E
  // points nowhere and must not disturb the others.
  write_file(home / "platform.cfg", "C = disk\nD = disk/GAMES\nE = gone\n");
  Drives d = drives();
  // A file right in a drive's root is written without a backslash, one further down with the whole
  // path from the root. An empty result means the path is under no drive and not in the program
  // directory.
  struct Case {
    fs::path path;
    std::string dos;
  } cases[] = {
      {home / "disk/VOSKS.dat", "C:VOSKS.dat"},
      {home / "disk/GAMES/SUB/x.txt", "D:\\SUB\\x.txt"},  // the closer drive
      {home / "disk/GAMES/a.b", "D:a.b"},
      {home / "disk/NEW.TXT", "C:NEW.TXT"},  // not there yet: named all the same
      {home / "FILELIST.DAT", "FILELIST.DAT"},  // the program directory
      {home / "drives.cur", "drives.cur"},
      {"/elsewhere/x.dat", ""},
      {"C:VOSKS.dat", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(d.dos_name_of(c.path), c.dos) << c.path;
}

TEST_F(DrivesTest, AutoFallsBackToDrivesDirectory) {
  write_file(home / "platform.cfg", "A = auto\n");
  EXPECT_THROW(drives().root('A'), DriveError);  // no medium, no drives/A
  fs::create_directories(home / "drives/A");
  EXPECT_EQ(drives().root('a'), home.path() / "drives/A");
}

TEST_F(DrivesTest, MountWritesTheConfigurationBack) {
  Drives d = drives();
  d.change_dir("A:\\GAMES");
  // Mounting another directory puts A back at its root, since the \GAMES set above belonged to the
  // old one.
  d.mount('a', (other / "c").string());
  EXPECT_EQ(read_file(home / "platform.cfg"),
            "# test drives\nA = " + (other / "c").string() + "\nC = " + (other / "c").string() + "\nprinter = p.out\n");
  EXPECT_EQ(d.root('A'), other.path() / "c");
  EXPECT_EQ(d.current_dir('A'), "\\");

  d.mount('D', "disk");
  EXPECT_EQ(d.resolve("D:disks.dat").path, home.path() / "disk/disks.DAT");
  // A directory whose name holds " #" is written quoted and still found.
  fs::create_directories(home / "disk #2");
  d.mount('F', "disk #2");
  EXPECT_TRUE(read_file(home / "platform.cfg").ends_with("F = \"disk #2\"\n"));
  EXPECT_EQ(d.root('F'), home.path() / "disk #2");
  EXPECT_EQ(PlatformConfig::load(home / "platform.cfg").printer(), "p.out");

  EXPECT_THROW(d.mount('E', "no/such/dir"), DriveError);
  // The line break would end the value and put "B = /" into platform.cfg as a setting of its own.
  EXPECT_THROW(d.mount('E', "disk\nB = /"), DriveError);
  EXPECT_THROW(d.mount('1', "disk"), DriveError);
  EXPECT_FALSE(d.exists('E'));
  EXPECT_EQ(d.letters(), (std::vector<char>{'A', 'C', 'D', 'F'}));
}

TEST_F(DrivesTest, MediumLabelIsTheDirectoryName) {
  fs::create_directories(home / "my-disk-label-long");
  write_file(home / "platform.cfg", "A = my-disk-label-long\n");
  platform::Medium m = drives().medium('A');
  // The label is cut to eleven characters and put in upper case, so the name ends after LAB.
  EXPECT_EQ(m.label, "MY-DISK-LAB");
  EXPECT_GT(m.free_bytes, 0u);
  EXPECT_GT(m.cluster, 0u);
}

TEST_F(DrivesTest, HiddenAttributeRoundTrips) {
  const fs::path file = home / "disk/disks.DAT";
  EXPECT_FALSE(platform::is_hidden(file));
  platform::set_hidden(file, true);
  EXPECT_TRUE(platform::is_hidden(file));
  // The mark belongs to the file and not to its name, so renaming must carry it along.
  fs::rename(file, home / "disk/moved.dat");
  EXPECT_TRUE(platform::is_hidden(home / "disk/moved.dat"));
  platform::set_hidden(home / "disk/moved.dat", false);
  EXPECT_FALSE(platform::is_hidden(home / "disk/moved.dat"));
  EXPECT_EQ(fs::status(home / "disk/moved.dat").permissions() & fs::perms::owner_write, fs::perms::owner_write);

  // Off FAT a directory's sticky bit means something else: not a hidden mark.
  fs::permissions(home / "disk/Games", fs::perms::sticky_bit, fs::perm_options::add);
  EXPECT_FALSE(platform::is_hidden(home / "disk/Games"));
  EXPECT_THROW(platform::set_hidden(home / "disk/Games", true), DriveError);
  EXPECT_THROW(platform::set_hidden(home / "disk/none", true), DriveError);
}
