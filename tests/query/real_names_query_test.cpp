// The command line on a catalogue with a disk read with its folders: find
// --file matches real names and folders' paths as File Find! does, and
// show, find and export give each line of such a disk its exact size,
// time, real name and folder; a disk without entries keeps its rows.
#include <gtest/gtest.h>

#include "query_fixture.h"

namespace query_test {
namespace {

// Columns of a find for file lines when the catalogue has entries: the usual seven, then four from
// the entry. The cases wrap it in std::string because two character pointers cannot be added.
constexpr const char* kFoundHeader = "number,title,count,name,size,date,description,bytes,modified,real_name,folder\r\n";

TEST(RealNameQueries, FindByARealNameOrAFoldersPath) {
  QueryFixture fx{QueryFixture::WithTree{}};
  expect_runs(fx, {
      {"find --file holiday --csv",
       std::string(kFoundHeader) +
           "20,Tree,5,MYHOLI~1.JPG,4882812K,7-01-19,\"My holiday, 2019.jpg\",5000000000,2019-07-01 09:05:07,"
           "\"My holiday, 2019.jpg\",/Photos/\r\n",
       0},
      // A character code page 437 lacks can stand in a real name only.
      {"find --file \u2615 --json",
       "{\"number\":\"20\",\"title\":\"Tree\",\"count\":5,\"name\":\"CAFE~1.TXT\",\"size\":\"7\",\"date\":\"1-02-20\","
       "\"description\":\"Caf\u00e9 ?.txt\",\"bytes\":7,\"modified\":\"2020-01-02 00:00:00\",\"real_name\":\"Caf\u00e9 "
       "\u2615.txt\",\"folder\":\"/Photos/\"}\n",
       0},
      // The folder's path, as Linux and as DOS write it; not the folder's
      // own line in its parent, whose name is "Photos".
      {"find --file photos/ --csv", std::string(kFoundHeader) + "20,Tree,5,\\PHOTOS\\,,,,,,,/Photos/\r\n", 0},
      {"find --file \\\\photos\\\\ --csv", std::string(kFoundHeader) + "20,Tree,5,\\PHOTOS\\,,,,,,,/Photos/\r\n", 0},
      // Lines of disks without entries have no values there.
      {"find --file .zip --csv",
       std::string(kFoundHeader) + "1,\"Games, \"\"best\"\" of 93\",1,FILES.ZIP,\"1,024\",1-05-94,An archive,,,,\r\n"
                                   "12,Many,4,B.ZIP,22,2-02-91,,,,,\r\n",
       0},
      {"find --file qzx --csv", kFoundHeader, 1},
      {"find --desc \u2615 --csv", "number,title,count,name,size,date,description\r\n", 1},
  });
}

// The extra columns go by disk here: disk 20 has entries and gets them, disk 12 in the same
// catalogue does not. find differs, leaving the four fields empty for such a disk.
TEST(RealNameQueries, ShowALinesEntry) {
  QueryFixture fx{QueryFixture::WithTree{}};
  // Each CSV row repeats the disk's fields, so this prefix stands before all five lines. The
  // summary's figures are those of the files alone, 1,234 + 5,000,000,000 + 7 bytes in 3 files,
  // without PHOTOS or \PHOTOS\.
  const std::string disk = "20,Tree,PIC,,,5,\"5,000,001,241 BYTES IN 3 FILES WITH 0 BYTES FREE\",0,";
  expect_runs(fx, {
      {"show 20",
       "Number         20\n"
       "Title          Tree\n"
       "Code           PIC\n"
       "Remark\n"
       "Second remark\n"
       "Count          5\n"
       "Space          5,000,001,241 BYTES IN 3 FILES WITH 0 BYTES FREE\n"
       "Free           0\n"
       "\n"
       "Name               Size      Date  Description                                             Bytes  Modified     "
       "        Real name             Folder\n"
       "README.TXT         1234   6-12-19                                                           1234  2019-06-12 "
       "14:30:00  readme.txt            /\n"
       "PHOTOS            <DIR>   7-01-19                                                              0  2019-07-01 "
       "09:05:07  Photos                /\n"
       "\\PHOTOS\\                                                                                                     "
       "                                /Photos/\n"
       "MYHOLI~1.JPG   4882812K   7-01-19  My holiday, 2019.jpg                               5000000000  2019-07-01 "
       "09:05:07  My holiday, 2019.jpg  /Photos/\n"
       "CAFE~1.TXT            7   1-02-20  Caf\u00e9 ?.txt                                                  7  "
       "2020-01-02 00:00:00  Caf\u00e9 \u2615.txt            /Photos/\n",
       0},
      {"show 20 --csv",
       "number,title,code,remark,remark2,count,summary,free,name,size,date,description,bytes,modified,real_name,"
       "folder\r\n" +
           disk + "README.TXT,1234,6-12-19,,1234,2019-06-12 14:30:00,readme.txt,/\r\n" + disk +
           "PHOTOS,<DIR>,7-01-19,,0,2019-07-01 09:05:07,Photos,/\r\n" + disk + "\\PHOTOS\\,,,,,,,/Photos/\r\n" + disk +
           "MYHOLI~1.JPG,4882812K,7-01-19,\"My holiday, 2019.jpg\",5000000000,2019-07-01 09:05:07,\"My holiday, "
           "2019.jpg\",/Photos/\r\n" +
           disk + "CAFE~1.TXT,7,1-02-20,Caf\u00e9 ?.txt,7,2020-01-02 00:00:00,Caf\u00e9 \u2615.txt,/Photos/\r\n",
       0},
      {"show 20 --json",
       "{\"number\":\"20\",\"title\":\"Tree\",\"code\":\"PIC\",\"remark\":\"\",\"remark2\":\"\",\"count\":5,"
       "\"summary\":\"5,000,001,241 BYTES IN 3 FILES WITH 0 BYTES FREE\",\"free\":0,\"lines\":["
       "{\"name\":\"README.TXT\",\"size\":\"1234\",\"date\":\"6-12-19\",\"description\":\"\",\"bytes\":1234,"
       "\"modified\":\"2019-06-12 14:30:00\",\"real_name\":\"readme.txt\",\"folder\":\"/\"},"
       "{\"name\":\"PHOTOS\",\"size\":\"<DIR>\",\"date\":\"7-01-19\",\"description\":\"\",\"bytes\":0,"
       "\"modified\":\"2019-07-01 09:05:07\",\"real_name\":\"Photos\",\"folder\":\"/\"},"
       "{\"name\":\"\\\\PHOTOS\\\\\",\"size\":\"\",\"date\":\"\",\"description\":\"\",\"bytes\":null,"
       "\"modified\":null,\"real_name\":null,\"folder\":\"/Photos/\"},"
       "{\"name\":\"MYHOLI~1.JPG\",\"size\":\"4882812K\",\"date\":\"7-01-19\",\"description\":\"My holiday, "
       "2019.jpg\",\"bytes\":5000000000,\"modified\":\"2019-07-01 09:05:07\",\"real_name\":\"My holiday, "
       "2019.jpg\",\"folder\":\"/Photos/\"},"
       "{\"name\":\"CAFE~1.TXT\",\"size\":\"7\",\"date\":\"1-02-20\",\"description\":\"Caf\u00e9 ?.txt\","
       "\"bytes\":7,\"modified\":\"2020-01-02 00:00:00\",\"real_name\":\"Caf\u00e9 \u2615.txt\","
       "\"folder\":\"/Photos/\"}]}\n",
       0},
      // A disk without entries shows as it always did.
      {"show 12 --csv",
       "number,title,code,remark,remark2,count,summary,free,name,size,date,description\r\n"
       "12,Many,MNY,,,4,\"5 BYTES IN 5 FILES WITH 362,496 BYTES FREE\",362496,A.TXT,1,1-01-90,Caf\u00e9 notes\r\n"
       "12,Many,MNY,,,4,\"5 BYTES IN 5 FILES WITH 362,496 BYTES FREE\",362496,B.ZIP,22,2-02-91,\r\n"
       "12,Many,MNY,,,4,\"5 BYTES IN 5 FILES WITH 362,496 BYTES FREE\",362496,C.TXT,333,3-03-92, starts with a "
       "blank\r\n"
       "12,Many,MNY,,,4,\"5 BYTES IN 5 FILES WITH 362,496 BYTES FREE\",362496,D.DOC,\"4,444\",4-04-93,Read me "
       "first\r\n"
       "12,Many,MNY,,,4,\"5 BYTES IN 5 FILES WITH 362,496 BYTES FREE\",362496,E.TXT,\"55,555\",12-31-99,Last\r\n",
       0},
  });
}

TEST(RealNameQueries, ExportTheEntriesBesideTheTables) {
  QueryFixture fx{QueryFixture::WithTree{}};
  const fs::path out = fx.tmp / "out";
  fs::create_directories(out);
  // Both forms go into one directory and are read after the second run, so the JSON export must
  // leave the CSV files in place.
  for (const char* form : {"csv", "json"}) {
    const Outcome run = fx.vellix(std::string("export --format ") + form + " " + out.string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(testing_support::read_file(out / "entries.csv"),
            "count,line,kind,bytes,modified,real_name,folder\r\n"
            "5,1,F,1234,2019-06-12 14:30:00,readme.txt,/\r\n"
            "5,2,D,0,2019-07-01 09:05:07,Photos,/\r\n"
            "5,3,P,,,,/Photos/\r\n"
            "5,4,F,5000000000,2019-07-01 09:05:07,\"My holiday, 2019.jpg\",/Photos/\r\n"
            "5,5,F,7,2020-01-02 00:00:00,Caf\u00e9 \u2615.txt,/Photos/\r\n");
  // One object to a line with no array around them, and null where the CSV leaves a field empty.
  EXPECT_EQ(testing_support::read_file(out / "entries.json"),
            "{\"count\":5,\"line\":1,\"kind\":\"F\",\"bytes\":1234,\"modified\":\"2019-06-12 14:30:00\","
            "\"real_name\":\"readme.txt\",\"folder\":\"/\"}\n"
            "{\"count\":5,\"line\":2,\"kind\":\"D\",\"bytes\":0,\"modified\":\"2019-07-01 09:05:07\","
            "\"real_name\":\"Photos\",\"folder\":\"/\"}\n"
            "{\"count\":5,\"line\":3,\"kind\":\"P\",\"bytes\":null,\"modified\":null,\"real_name\":null,"
            "\"folder\":\"/Photos/\"}\n"
            "{\"count\":5,\"line\":4,\"kind\":\"F\",\"bytes\":5000000000,\"modified\":\"2019-07-01 09:05:07\","
            "\"real_name\":\"My holiday, 2019.jpg\",\"folder\":\"/Photos/\"}\n"
            "{\"count\":5,\"line\":5,\"kind\":\"F\",\"bytes\":7,\"modified\":\"2020-01-02 00:00:00\","
            "\"real_name\":\"Caf\u00e9 \u2615.txt\",\"folder\":\"/Photos/\"}\n");

  // A catalogue without entries writes its two tables alone, as before.
  QueryFixture plain;
  // The second fixture has its own temporary directory, so the entries.csv written above cannot be
  // found here.
  const fs::path plain_out = plain.tmp / "out";
  fs::create_directories(plain_out);
  EXPECT_EQ(plain.vellix("export --format csv " + plain_out.string()).status, 0);
  // The file is left out altogether, not written with a header alone.
  EXPECT_FALSE(fs::exists(plain_out / "entries.csv"));
}

}  // namespace
}  // namespace query_test
