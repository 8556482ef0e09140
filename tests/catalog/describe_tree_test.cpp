// Describing a disk read with its folders, through the real ndos: every
// folder's lines in the editor, each folder's DESCRIPT.ION merged back with
// the files' real names, and a disk that cannot be written told once.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/columns.h"
#include "catalog/read_disk.h"
#include "catalog_fixture.h"
#include "core/catalog_tables.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "xbase/dbf_table.h"

namespace {

namespace fs = std::filesystem;
namespace k = platform::key;
using testing_support::read_file;
using testing_support::write_file;

constexpr const char* kHeading = "\r\n\r\nVellix Description File";

// Drive A: "a b.txt" at the top; Trip with "Day one.jpg", day2.jpg and the
// folder Beach; Beach with Sunset.png and a DESCRIPT.ION of its own that
// another program wrote (a file no longer there, information after a
// Ctrl-D); all dated 1 May 1997.
struct DescribeTree : catalog_test::CatalogFixture {
  testing_support::CatalogFiles files = use_catalogue();
  bool mounted = false;

  // `read_only`: the medium cannot be written (mounted read-only as root;
  // its folders without write permission otherwise).
  explicit DescribeTree(bool read_only = false) {
    use_ndos();
    use_folders("all");
    if (read_only && geteuid() == 0) mounted = ::mount("tmpfs", drive_a.c_str(), "tmpfs", 0, nullptr) == 0;
    fs::create_directories(drive_a / "Trip/Beach");
    write_file(drive_a / "a b.txt", "ab");
    write_file(drive_a / "Trip/Day one.jpg", "1");
    write_file(drive_a / "Trip/day2.jpg", "22");
    write_file(drive_a / "Trip/Beach/Sunset.png", "333");
    write_file(drive_a / "Trip/Beach/DESCRIPT.ION", "gone.txt Was here\r\nsunset.png Red sky\x04x=1\r\n");
    for (const auto& e : fs::recursive_directory_iterator(drive_a))
      testing_support::run_command("touch -t 199705011430 '" + e.path().string() + "'");
    if (read_only && mounted)
      ::mount("tmpfs", drive_a.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
    else if (read_only)
      testing_support::run_command("chmod -R a-w '" + drive_a.string() + "'");
    st.OPT = "GN";
    st.AUDO = 1;
    st.ANS = "Y";
    core::open_catalog_tables(st);
  }
  ~DescribeTree() {
    if (mounted) ::umount(drive_a.c_str());
    testing_support::run_command("chmod -R u+w '" + drive_a.string() + "'");
  }

  // ADD: the supplemental form left with PgDn, descriptions added now,
  // then `keys`; false when the script ran out while it still waited.
  bool read_and_describe(std::initializer_list<int> keys) {
    con.key(k::PgDn).key(k::Enter);
    for (int key : keys) con.key(key);
    return testing_support::runs_to_its_end([&] { catalog::ADD(st); });
  }

  // The stored lines, their trailing blanks trimmed.
  std::vector<std::string> lines() {
    xbase::DbfTable t(files.lines);
    const xbase::FieldInfo& l1 = *t.field("L1");
    std::vector<std::string> out(t.record_count());
    for (uint32_t r = 1; r <= out.size(); ++r) out[r - 1] = base::trim_right(xbase::field_bytes(t.record(r), l1));
    return out;
  }
};

// The lines as the editor lists them, from its first row on:
//   0 TRIP <DIR>  1 AB~1.TXT  2 \TRIP\  3 BEACH <DIR>  4 DAY2.JPG
//   5 DAYONE~1.JPG  6 \TRIP\BEACH\  7 SUNSET.PNG
std::string padded(const std::string& description) { return catalog::fit(description, 40); }

TEST(DescribeTree, EachFolderGetsItsOwnFileMergedWithWhatItHad) {
  DescribeTree f;
  // N to the common description; a new one for "Day one.jpg" (the alias's
  // long name stood in its description), one for Sunset.png; Enter on the
  // folder line \TRIP\ changes nothing; then the editor is left.
  ASSERT_FALSE(f.read_and_describe({'N', k::Down, k::Down, k::Enter, k::Down, k::Down, k::Down, k::Enter, 'S', 'e',
                                    'a', k::Del, k::Del, k::Del, k::Del, k::Del, k::Del, k::Del, k::Del, k::Enter,
                                    k::Down, k::Down, k::Enter, 'D', 'u', 's', 'k', k::Del, k::Del, k::Del, k::Enter,
                                    k::PgDn, k::Esc}));
  ASSERT_TRUE(f.was_shown("}Vellix Description{"));
  EXPECT_EQ(f.lines(), (std::vector<std::string>{
                           "TRIP    <DIR>           5-01-97",
                           "AB~1.TXT            2   5-01-97 a b.txt",
                           "\\TRIP\\",
                           "BEACH   <DIR>           5-01-97",
                           "DAY2.JPG            2   5-01-97",
                           "DAYONE~1.JPG        1   5-01-97 Sea",
                           "\\TRIP\\BEACH\\",
                           "SUNSET.PNG          3   5-01-97 Dusk",
                       }));
  // The top folder's, by the shell's copy, as before: "a b.txt" stood in
  // for a description and is none.
  EXPECT_EQ(read_file(f.drive_a / "DESCRIPT.ION"), std::string(kHeading) + "\r\n\x1a");
  // Each line under its real name, quoted when it holds a blank.
  EXPECT_EQ(read_file(f.drive_a / "Trip/DESCRIPT.ION"),
            std::string(kHeading) + "\r\n\"Day one.jpg\" " + padded("Sea") + "\r\n\x1a");
  EXPECT_TRUE(platform::is_hidden(f.drive_a / "Trip/DESCRIPT.ION"));
  // What another program wrote is kept: the file no longer there, and what
  // followed the Ctrl-D of the file described anew.
  EXPECT_EQ(read_file(f.drive_a / "Trip/Beach/DESCRIPT.ION"),
            std::string(kHeading) + "\r\ngone.txt Was here\r\nsunset.png " + padded("Dusk") + "\x04x=1\r\n\x1a");
}

TEST(DescribeTree, TheCommonDescriptionGoesToEveryFileOfEveryFolder) {
  DescribeTree f;
  f.st.ANS = "N";
  ASSERT_TRUE(f.read_and_describe({'Y', k::Enter, k::Enter}));
  const std::string title = padded("DRIVE_A");  // the volume label, the title offered
  // Folder lines keep their paths, and no description.
  EXPECT_EQ(f.lines()[2], "\\TRIP\\");
  EXPECT_EQ(f.lines()[6], "\\TRIP\\BEACH\\");
  EXPECT_EQ(f.lines()[5], "DAYONE~1.JPG        1   5-01-97 DRIVE_A");
  EXPECT_EQ(read_file(f.drive_a / "Trip/DESCRIPT.ION"),
            std::string(kHeading) + "\r\nBeach " + title + "\r\nday2.jpg " + title + "\r\n\"Day one.jpg\" " + title +
                "\r\n\x1a");
  // The common description is the user's for every file: the disk's own
  // entry of the file takes it, what follows its Ctrl-D kept.
  EXPECT_EQ(read_file(f.drive_a / "Trip/Beach/DESCRIPT.ION"),
            std::string(kHeading) + "\r\ngone.txt Was here\r\nsunset.png " + title + "\x04x=1\r\n\x1a");
}

TEST(DescribeTree, ADiskThatCannotBeWrittenIsToldOnceAndKeepsTheDescriptions) {
  DescribeTree f(/*read_only=*/true);
  if (geteuid() == 0 && !f.mounted) GTEST_SKIP() << "no tmpfs can be mounted here to stand for a read-only medium";
  const std::string before = read_file(f.drive_a / "Trip/Beach/DESCRIPT.ION");
  f.st.ANS = "N";
  ASSERT_TRUE(f.read_and_describe({'N', k::Down, k::Down, k::Down, k::Down, k::Down, k::Enter, 'S', 'e', 'a',
                                   k::Del, k::Del, k::Del, k::Del, k::Del, k::Del, k::Del, k::Del, k::Enter, k::PgDn,
                                   k::Esc, ' ', k::Enter}));
  EXPECT_TRUE(f.was_shown("DESCRIPT.ION Not Written: The Vosk Cannot Be Written"));
  EXPECT_TRUE(f.was_shown("{The Descriptions Are Kept In The Catalog}"));
  EXPECT_EQ(f.lines()[5], "DAYONE~1.JPG        1   5-01-97 Sea");
  EXPECT_FALSE(fs::exists(f.drive_a / "DESCRIPT.ION"));
  EXPECT_FALSE(fs::exists(f.drive_a / "Trip/DESCRIPT.ION"));
  EXPECT_EQ(read_file(f.drive_a / "Trip/Beach/DESCRIPT.ION"), before);
}

}  // namespace
