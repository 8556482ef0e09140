#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "catalog/columns.h"
#include "catalog/space_summary.h"

namespace {

TEST(SpaceSummary, FreeIsTheTwoLinesJoinedAndCutTo70) {
  struct Case {
    std::string totals;
    std::string free;
    std::string FREE;
  };
  // The totals line gives only its first 34 columns, trimmed: 999,999,999,999 bytes in 9999999
  // takes 32, so a blank and one F are all that is left of files. In the last row 38 columns go
  // before the free count, which leaves 32 for it and its wording.
  const Case cases[] = {
      {"       46,912 bytes in 2 files    and 1 dir    47,616 bytes allocated", "    1,407,488 bytes free",
       "46,912 BYTES IN 2 FILES WITH 1,407,488 BYTES FREE"},
      {"            0 bytes in 0 files", "  999,999,999 bytes free", "0 BYTES IN 0 FILES WITH 999,999,999 BYTES FREE"},
      // Long counts push the wording past 70 columns: the text is cut, not wrapped.
      {"999,999,999,999 bytes in 9999999 files  and 9 dirs", "1099511627776000 bytes free",
       "999,999,999,999 BYTES IN 9999999 F WITH 1099511627776000 BYTES FREE"},
      {"  123,456,789,012 bytes in 1234567 files", "1,234,567,890,123 bytes free by the way of more words",
       "123,456,789,012 BYTES IN 1234567 WITH 1,234,567,890,123 BYTES FREE BY "},
  };
  for (const auto& c : cases) {
    std::string r = catalog::summary_text(catalog::fit(c.totals, 80), catalog::fit(c.free, 80));
    std::string FREE = catalog::space_summary(r);
    EXPECT_EQ(FREE, catalog::fit(c.FREE, 70)) << c.totals;
    EXPECT_EQ(FREE.size(), 70u);
  }
}

TEST(SpaceSummary, FreeBytesIgnoreCommasAndStopAtTheWording) {
  struct Case {
    std::string free_line;
    std::string z;         // the "Z" record as staged
    std::string no_commas;  // as it is rewritten
    int64_t bytes;
  };
  const Case cases[] = {
      {"    1,407,488 bytes free", "    1,407,488", "    1407488", 1407488},
      {"            0 bytes free", "            0", "            0", 0},
      {"1,099,511,627 bytes free", "1,099,511,627", "1099511627", 1099511627},
      // ndos keeps the separators of a longer count: it runs on past the columns.
      {"79,754,694,656 bytes free", "79,754,694,656", "79754694656", 79754694656},
      // 13 digits and more are written without separators and fill the
      // columns; the count runs on and is taken whole.
      {"1099511627776 bytes free", "1099511627776", "1099511627776", 1099511627776},
      {"17592186044416 bytes free", "17592186044416", "17592186044416", 17592186044416},
      {"999999999999999 bytes free", "999999999999999", "999999999999999", 999999999999999},
      {"99999999999999999999999 bytes free", "99999999999999999999999", "99999999999999999999999", 999999999999999},
      {"", "             ", "             ", 0},
      {"Drive not ready", "Drive not rea", "Drive not rea", 0},
  };
  for (const auto& c : cases) {
    std::string z = catalog::free_count_columns(catalog::fit(c.free_line, 80));
    EXPECT_EQ(z, c.z) << c.free_line;
    EXPECT_EQ(catalog::without_commas(z), c.no_commas) << c.free_line;
    EXPECT_EQ(catalog::free_bytes(z), c.bytes) << c.free_line;
  }
}

}  // namespace
