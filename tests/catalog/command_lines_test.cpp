/*
 * Pins, character by character, the command lines built from two settings, the read drive and the
 * sort text. The sort text is filtered down to the accepted letters and the minus sign before it
 * goes into a line. The drive has to be a single letter, and without one the builders return no
 * command at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalog/command_lines.h"

namespace {

const std::string k17 = "\x11";

TEST(CommandLines, AsTheShellIsSentThem) {
  EXPECT_EQ(catalog::listing_command("A", "GN"),
            "alias " + k17 + " " + k17 + "^ alias > bink.ali^ unalias *^ dir /OGN A: >&blick.txt^ alias /r bink.ali^ unalias " + k17);
  // Re-reading has its own wording: an equals sign between the two 17 bytes, two blanks before
  // bink.ali and a small /o. The drive is upper-cased, the sort text is not.
  EXPECT_EQ(catalog::relisting_command("b", "-d"),
            "alias " + k17 + "=" + k17 + "^ alias >  bink.ali^ unalias *^ dir /o-d B: >&blick.txt^ alias /r bink.ali^ unalias " + k17);
  // Every folder of the disk, the entry capture beside the listing.
  EXPECT_EQ(catalog::listing_command("A", "GN", true),
            "alias " + k17 + " " + k17 + "^ alias > bink.ali^ unalias *^ dir /OGN /S /R:blick.ent A: >&blick.txt^ alias /r bink.ali^ unalias " + k17);
  EXPECT_EQ(catalog::relisting_command("b", "-d", true),
            "alias " + k17 + "=" + k17 + "^ alias >  bink.ali^ unalias *^ dir /o-d /S /R:blick.ent B: >&blick.txt^ alias /r bink.ali^ unalias " + k17);
  EXPECT_EQ(catalog::description_path("a"), "A:DESCRIPT.ION");
  // The hidden attribute comes off before the copy and goes back on last, after z.z is deleted.
  EXPECT_EQ(catalog::copy_description_command("A"),
            "attrib -h A:DESCRIPT.ION>&nul^ copy /q z.z A:DESCRIPT.ION>&nul^ del /q z.z^ attrib +h A:DESCRIPT.ION>&nul");
}

TEST(CommandLines, SortTextKeepsOnlySortLetters) {
  struct Case {
    const char* OPT;
    const char* kept;
  };
  const Case cases[] = {
      {"GN", "GN"},  {"-d", "-d"},      {"G ", "G"},       {"", ""},          {"nesdgruia", "nesdgruia"},
      {"N^", "N"},   {"n>x", "n"},       {"s&del", "sde"},  {"\x11u", "u"},    {"n A: ^ rm", "nAr"},
      {"%P", ""},    {"i;a|b`c$", "ia"}, {"R-E", "R-E"},
  };
  // Characters are dropped one by one, so letters after a rejected one survive: "n A: ^ rm" gives
  // nAr.
  for (const auto& c : cases) EXPECT_EQ(catalog::sort_letters(c.OPT), c.kept) << c.OPT;
  // Whatever the settings hold, the line keeps its shape.
  EXPECT_EQ(catalog::listing_command("A", "G^ del /q *.*"),
            catalog::listing_command("A", "Gde"));
}

TEST(CommandLines, TheReadDriveIsOneLetter) {
  struct Case {
    const char* RED;
    std::optional<char> drive;
  };
  const Case cases[] = {{"A", 'A'}, {"z", 'Z'}, {"", std::nullopt}, {" ", std::nullopt}, {"AB", std::nullopt},
                        {"1", std::nullopt}, {"^", std::nullopt}, {":", std::nullopt}, {"\xc4", std::nullopt}};
  // An empty result from read_drive_letter must empty both builders too.
  for (const auto& c : cases) {
    EXPECT_EQ(catalog::read_drive_letter(c.RED), c.drive) << c.RED;
    EXPECT_EQ(catalog::listing_command(c.RED, "GN").has_value(), c.drive.has_value()) << c.RED;
    EXPECT_EQ(catalog::copy_description_command(c.RED).has_value(), c.drive.has_value()) << c.RED;
  }
}

}  // namespace
