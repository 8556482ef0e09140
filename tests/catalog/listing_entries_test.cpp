// A tree's captured entries tied to its staged lines, and what of both a
// read stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/columns.h"
#include "catalog/listing_entries.h"

namespace {

using catalog::StagedRecord;
using platform::CapturedKind;

StagedRecord line(const std::string& text, bool deleted = false) {
  StagedRecord r;
  r.kind = core::RecordKind::FileLine;
  r.text = catalog::fit(text, 80);
  r.deleted = deleted;
  return r;
}

// The mark must land at index 72, so the text is brought to 72 columns before it is added.
StagedRecord omitted(const std::string& text) { return line(catalog::fit(text, 72) + "\x11"); }

// Builds a capture in the order given, which is the order the staged lines must follow. A folder
// heading gets no short name, only its path between slashes; other entries get the first 12
// characters in upper case, the form a listing line begins with. The size is just the length of
// the name.
platform::CapturedEntries capture(const std::vector<std::pair<CapturedKind, std::string>>& entries) {
  platform::CapturedEntries out;
  out.set_top("/");
  for (const auto& [kind, name] : entries) {
    platform::CapturedEntries::Entry e;
    e.kind = kind;
    e.size = name.size();
    const bool heading = kind == CapturedKind::Folder || kind == CapturedKind::Unreadable;
    out.add(e, heading ? "" : catalog::upper(name.substr(0, 12)), heading ? "/" + name + "/" : name, "");
  }
  return out;
}

// GAMES occurs twice: as the <DIR> line in the top folder, and as the heading above its own files.
// The entries are numbered from 0 in this order, the top not counted.
const platform::CapturedEntries kTree = capture({{CapturedKind::Directory, "GAMES"},
                                                 {CapturedKind::File, "A.TXT"},
                                                 {CapturedKind::Folder, "GAMES"},
                                                 {CapturedKind::File, "CHESS.EXE"}});

}  // namespace

TEST(ListingEntries, EachLiveLineTiedInOrderOrNoneAtAll) {
  struct Case {
    const char* what;
    std::vector<StagedRecord> staged;
    bool tied;
  };
  const StagedRecord games = line("GAMES   <DIR>           5-01-97");
  const Case cases[] = {
      {"as listed, a deleted \"..\" passed over",
       {games, line("..           <DIR>", true), line("A.TXT"), line("\\GAMES\\"), line("CHESS.EXE")}, true},
      {"a line too few", {games, line("A.TXT"), line("\\GAMES\\")}, false},
      {"a line too many", {games, line("A.TXT"), line("\\GAMES\\"), line("CHESS.EXE"), line("MORE.TXT")}, false},
      {"another name", {games, line("B.TXT"), line("\\GAMES\\"), line("CHESS.EXE")}, false},
      {"a folder line where a file stands", {games, line("\\A.TXT\\"), line("\\GAMES\\"), line("CHESS.EXE")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // tie_entries writes into the records, and the cases are const.
    std::vector<StagedRecord> staged = c.staged;
    EXPECT_EQ(catalog::tie_entries(staged, kTree), c.tied);
    std::vector<int32_t> ties;
    for (const StagedRecord& r : staged) ties.push_back(r.entry);
    if (c.tied)
      EXPECT_EQ(ties, (std::vector<int32_t>{0, -1, 1, 2, 3}));
    else
      EXPECT_EQ(ties, std::vector<int32_t>(staged.size(), -1));
  }
}

TEST(ListingEntries, AFolderLineLeftOutTakesTheFolderWithIt) {
  const platform::CapturedEntries tree = capture({{CapturedKind::File, "A.TXT"},
                                                  {CapturedKind::File, "B.TXT"},
                                                  {CapturedKind::Folder, "ONE"},
                                                  {CapturedKind::File, "C.TXT"},
                                                  {CapturedKind::Folder, "TWO"},
                                                  {CapturedKind::File, "D.TXT"}});
  std::vector<StagedRecord> staged = {line("A.TXT"), omitted("B.TXT"), omitted("\\ONE\\"), line("C.TXT"),
                                      line("\\TWO\\"), line("D.TXT")};
  // The ties must be set first, since lines_to_store finds the entry of a line through them.
  ASSERT_TRUE(catalog::tie_entries(staged, tree));
  const catalog::LinesToStore stored = catalog::lines_to_store(staged, tree, 7);
  EXPECT_EQ(stored.lines, (std::vector<std::string>{catalog::fit("A.TXT", 72), catalog::fit("\\TWO\\", 72),
                                                     catalog::fit("D.TXT", 72)}));
  // Three lines and the Top entry in front of them, so the entry of lines[n] is entries[n + 1].
  ASSERT_EQ(stored.entries.size(), 4u);
  EXPECT_EQ(stored.entries[0].kind, core::EntryKind::Top);
  EXPECT_EQ(stored.entries[0].name, "/");
  EXPECT_EQ(stored.entries[1].name, "A.TXT");
  EXPECT_EQ(stored.entries[2].kind, core::EntryKind::FolderLine);
  EXPECT_EQ(stored.entries[2].name, "/TWO/");
  EXPECT_EQ(stored.entries[3].name, "D.TXT");
  for (const core::EntryValues& e : stored.entries) EXPECT_EQ(e.count, 7);
  EXPECT_EQ(stored.entries[3].line, stored.lines[2]);

  // A read of one level stores its lines and no entries.
  std::vector<StagedRecord> flat = {line("A.TXT"), line("B.TXT")};
  // With an empty capture not even a Top entry is made, so the disk does not look like one read
  // with its folders.
  EXPECT_TRUE(catalog::lines_to_store(flat, platform::CapturedEntries{}, 7).entries.empty());
}
