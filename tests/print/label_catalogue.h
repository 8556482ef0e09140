// The small catalogue the label and sleeve runs print from, opened as the
// Lists&Labels menu leaves it: the disk table filtered on the chosen
// disks, the printer codes of a common dot-matrix command set loaded.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "print_fixture.h"
#include "sample_disk.h"

namespace print_test {

// Two disks in TNUM order: "   1" with one file, "   2" with 23 (F0101 to
// F0123); a third with COUNT 0 that the choice leaves out. The table holds
// them, and their lines, out of that order.
inline const Disk kOne{"   1", "ONE FILE", 1, "ABC", "one's first remark", "one's second remark",
                       "1,024 BYTES IN 1 FILE WITH 1,456,128 BYTES FREE"};
inline const Disk kMany{"   2", "MANY FILES", 2, "ABC", "many's first remark", "many's second remark",
                        "123,456 BYTES IN 23 FILES WITH 1,234,567 BYTES FREE"};

inline std::string file_name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.TXT", i);
  return name;
}

struct RunFixture : PrintFixture {
  RunFixture() {
    std::vector<Line> lines;
    for (int i = 101; i <= 123; ++i)
      lines.push_back({dated_file_line(file_name(i), std::to_string(i), "01-05-97", "about file " + std::to_string(i)), 2});
    lines.push_back({dated_file_line(file_name(1), "1,024", "12-31-96", "the only file"), 1});
    catalogue({kMany, {"   0", "NOT CHOSEN", 0}, kOne}, lines);
    st.ws.area(core::Area::Disks).set_filter("count > 0");
    st.CPII = "P  ";
    st.DDH = "W  ";
    st.CCPI = "\x0f  ";
    st.SUB = "S  ";
    st.LFED = "A  ";
  }
};

}  // namespace print_test
