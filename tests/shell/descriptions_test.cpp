/*
 * Feeds whole description files to read_descriptions as byte strings and compares the resulting
 * map from file name to description. Names become keys in capitals, and the first entry for a name
 * wins.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/descriptions.h"

TEST(Descriptions, ReadsTheFile) {
  using Map = std::map<std::string, std::string>;
  struct Case {
    std::string bytes;
    Map expected;
  };
  // CR, LF or both end a line, and byte 0x1A ends the file, so "y two" after it is not read. Only
  // one comma separates, which leaves ",odd" for "games,,odd". A line with an unclosed quote is
  // dropped, and a name alone gets an empty description.
  const Case cases[] = {
      {"readme.txt Read me first\r\n", {{"README.TXT", "Read me first"}}},
      {"a.b\tTabbed\nc.d,Comma\rE.F  two blanks  \r\n", {{"A.B", "Tabbed"}, {"C.D", "Comma"}, {"E.F", "two blanks"}}},
      {"x one\ry two", {{"X", "one"}, {"Y", "two"}}},
      {"x one\r\n\x1Ay two\r\n", {{"X", "one"}}},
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
  for (const Case& c : cases) EXPECT_EQ(shell::read_descriptions(c.bytes), c.expected) << c.bytes;
}
