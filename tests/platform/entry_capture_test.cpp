// The entry capture ndos writes beside a tree's listing and vellix reads
// while it grows: its lines, its texts with any byte, and the captures it
// refuses.
#include <gtest/gtest.h>

#include <string>

#include "platform/entry_capture.h"

using platform::CapturedEntries;
using platform::CapturedKind;
using platform::EntryCaptureReader;
using platform::Stamp;

namespace {

// Written as one number this stamp is 20190612143005: year, month, day, hour, minute, second.
const Stamp kJune{2019, 6, 12, 14, 30, 5};

// The end line counts the lines between the top line and itself: D, F, P, F, L and U make 6.
std::string sample_capture() {
  return platform::capture_header_line() + platform::top_line("/") +
         platform::entry_line(CapturedKind::Directory, "PHOTOS", 0, kJune, "Photos") +
         platform::entry_line(CapturedKind::File, "README.TXT", 9223372036854775807u, kJune, "readme.txt") +
         platform::folder_line("/Photos/") +
         platform::entry_line(CapturedKind::File, "MYHOLI~1.JPG", 524288, kJune, "My holiday.jpg") +
         platform::entry_line(CapturedKind::Link, "LOOP", 4, kJune, "loop", "lo\top") +
         platform::unreadable_line("/Photos/x\n%y/", "permission denied") + platform::end_line(6);
}

}  // namespace

TEST(EntryCapture, LinesAsWritten) {
  // Tabs part the fields and a line break ends the line, so inside a text they become %09 and %0A.
  // The percent sign itself becomes %25, or a name that holds "%09" would read back as a tab.
  EXPECT_EQ(sample_capture(),
            "VELLIX ENTRIES 1\n"
            "T\t/\n"
            "D\tPHOTOS\t0\t20190612143005\tPhotos\n"
            "F\tREADME.TXT\t9223372036854775807\t20190612143005\treadme.txt\n"
            "P\t/Photos/\n"
            "F\tMYHOLI~1.JPG\t524288\t20190612143005\tMy holiday.jpg\n"
            "L\tLOOP\t4\t20190612143005\tloop\tlo%09op\n"
            "U\t/Photos/x%0A%25y/\tpermission denied\n"
            "E\t6\n");
  EXPECT_EQ(Stamp::from_number(kJune.number()).number(), 20190612143005);
  // The year is padded to four digits, 996 to 0996, so the stamp keeps its 14 digits; the reader
  // refuses one of 13.
  EXPECT_EQ(platform::entry_line(CapturedKind::File, "OLD", 1, {996, 5, 4, 6, 0, 0}, "old"),
            "F\tOLD\t1\t09960504060000\told\n");
}

TEST(EntryCapture, ReadBackInAnyPiecesWithEveryByte) {
  std::string odd;
  // A Linux name can hold any byte but NUL and the slash, so the name made here has all 254
  // others.
  for (int b = 1; b < 256; ++b)
    if (b != '/') odd += static_cast<char>(b);
  const std::string capture = platform::capture_header_line() + platform::top_line("/GAMES/") +
                              platform::entry_line(CapturedKind::File, "ODD~1", 7, kJune, odd) +
                              platform::folder_line("/GAMES/" + odd + "/") + platform::end_line(2);
  // Pieces of one and of seven bytes end in the middle of lines and of % codes, so the reader has
  // to keep what is unfinished until the rest comes.
  for (size_t piece : {capture.size(), size_t{1}, size_t{7}}) {
    SCOPED_TRACE(piece);
    CapturedEntries entries;
    EntryCaptureReader reader(entries);
    for (size_t at = 0; at < capture.size(); at += piece) reader.feed(capture.substr(at, piece));
    ASSERT_TRUE(reader.finish()) << reader.error();
    // Of the two entries one is a file; the folder line is an entry but isn't counted here. The
    // top line is no entry and is kept apart in top().
    EXPECT_EQ(reader.files_read(), 1u);
    EXPECT_EQ(entries.top(), "/GAMES/");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, CapturedKind::File);
    EXPECT_EQ(entries.short_name(entries[0]), "ODD~1");
    EXPECT_EQ(entries.name(entries[0]), odd);
    EXPECT_EQ(entries[0].size, 7u);
    EXPECT_EQ(entries[0].stamp, 20190612143005);
    EXPECT_EQ(entries[1].kind, CapturedKind::Folder);
    EXPECT_EQ(entries.name(entries[1]), "/GAMES/" + odd + "/");
  }
  CapturedEntries entries;
  EntryCaptureReader reader(entries);
  reader.feed(sample_capture());
  ASSERT_TRUE(reader.finish()) << reader.error();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[1].size, 9223372036854775807u);
  // The note is a link's target, or for an unreadable folder the reason.
  EXPECT_EQ(entries.note(entries[4]), "lo\top");
  EXPECT_EQ(entries.name(entries[5]), "/Photos/x\n%y/");
  EXPECT_EQ(entries.note(entries[5]), "permission denied");
}

TEST(EntryCapture, ACaptureThatIsNotWholeIsRefused) {
  const std::string head = platform::capture_header_line() + platform::top_line("/");
  const std::string file = platform::entry_line(CapturedKind::File, "A", 1, kJune, "a");
  struct Case {
    std::string capture;
    const char* error;
  };
  // The size 9223372036854775808 is one above the largest signed 64-bit number, which the test
  // above reads back. A stamp fails with 13 digits or with month 13. "E\t1" has the right count
  // but no line break, so it can't be told from a longer number cut off there.
  const Case cases[] = {
      {head + file, "line 4: no end"},
      {head + file + "E\t1", "line 4: cut short"},
      {head + file + platform::end_line(2), "line 4: the end counts 2 lines"},
      {head + file + platform::end_line(1) + file, "line 5: a line after the end"},
      {"VELLIX ENTRIES 2\n", "line 1: not an entry capture"},
      {platform::capture_header_line() + file, "line 2: no top folder"},
      {head + "F\tA\t1\t2019061214300\ta\n", "line 3: a bad size or time"},
      {head + "F\tA\t-1\t20190612143000\ta\n", "line 3: a bad size or time"},
      {head + "F\tA\t9223372036854775808\t20190612143000\ta\n", "line 3: a bad size or time"},
      {head + "F\tA\t1\t20191312143000\ta\n", "line 3: a bad size or time"},
      {head + "F\tA\t1\t20190612143000\ta/b\n", "line 3: a bad name"},
      {head + "F\tA\t1\t20190612143000\n", "line 3: a bad entry"},
      {head + "P\tPhotos/\n", "line 3: a bad folder path"},
      {head + "P\t/\n", "line 3: a bad folder path"},
      {head + "X\t1\n", "line 3: an unknown kind"},
      {head + "\n", "line 3: no kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capture);
    CapturedEntries entries;
    EntryCaptureReader reader(entries);
    reader.feed(c.capture);
    EXPECT_FALSE(reader.finish());
    EXPECT_EQ(reader.error(), c.error);
  }
}
