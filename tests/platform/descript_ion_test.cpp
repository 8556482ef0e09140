#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/descript_ion.h"

TEST(Descriptions, ReadsTheFile) {
  using Map = std::map<std::string, std::string>;
  struct Case {
    std::string bytes;
    Map expected;
  };
  const Case cases[] = {
      {"readme.txt Read me first\r\n", {{"README.TXT", "Read me first"}}},
      {"a.b\tTabbed\nc.d,Comma\rE.F  two blanks  \r\n", {{"A.B", "Tabbed"}, {"C.D", "Comma"}, {"E.F", "two blanks"}}},
      {"x one\ry two", {{"X", "one"}, {"Y", "two"}}},
      // A Ctrl-Z in the middle hides nothing after it, and is no part of a name.
      {"x one\r\n\x1Ay two\r\nz th\x1A" "ree\r\n\x1A", {{"X", "one"}, {"Y", "two"}, {"Z", "three"}}},
      // Extended information after a Ctrl-D is not shown.
      {"prog.exe The program\x04\x01\x02 data of another tool\r\nx\x04hidden\r\n",
       {{"PROG.EXE", "The program"}, {"X", ""}}},
      {"X first\nx second\n", {{"X", "first"}}},
      {"lonely\n\n   \r\n", {{"LONELY", ""}}},
      {"\"long name.txt\" Long one\n\"unclosed x\n", {{"LONG NAME.TXT", "Long one"}}},
      {"games,,odd\n", {{"GAMES", ",odd"}}},
      {"\r\nVellix Description File\r\nreadme.txt Read me first" + std::string(27, ' ') + "\r\nGAMES " +
           std::string(40, ' ') + "\r\n\x1A",
       {{"VELLIX", "Description File"}, {"README.TXT", "Read me first"}, {"GAMES", ""}}},
      {"caf\x82.txt Caf\x82 au lait\n", {{"CAF\x82.TXT", "Caf\x82 au lait"}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::read_descriptions(c.bytes), c.expected) << c.bytes;
}

// Each entry keeps its line byte for byte, so that a program writing the
// file back can leave the lines it does not change as they were.
TEST(Descriptions, EntriesKeepTheirLines) {
  const std::string bytes = "\r\nVellix Description File\r\nLong.Txt " + std::string(60, 'x') +
                            "\x04\xFF\x01\r\n\r\n\"two words\" quoted\n\x1A" "after.doc stray end\r\n\x1A";
  std::vector<platform::DescriptionEntry> entries = platform::description_entries(bytes);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "Vellix");
  EXPECT_EQ(entries[0].line, "Vellix Description File");
  EXPECT_EQ(entries[1].name, "Long.Txt");
  EXPECT_EQ(entries[1].text, std::string(60, 'x'));
  EXPECT_EQ(entries[1].line, "Long.Txt " + std::string(60, 'x') + "\x04\xFF\x01");
  EXPECT_EQ(entries[1].extended, "\x04\xFF\x01");
  EXPECT_EQ(entries[2].extended, "");
  EXPECT_EQ(entries[2].name, "two words");
  EXPECT_EQ(entries[2].line, "\"two words\" quoted");
  EXPECT_EQ(entries[3].name, "after.doc");
  EXPECT_EQ(entries[3].text, "stray end");
  EXPECT_EQ(entries[3].line, "\x1A" "after.doc stray end");
}
