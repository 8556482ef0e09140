// A program directory of its own (the shipped files, PRINT.SET among them)
// with drive C mapped, a printer that writes to printer.out in it, and a
// State on a scripted console: what the printing scenarios run on. The
// catalogue is written through the engine, its disk table indexed on TNUM
// unless a test says otherwise.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/program_files.h"
#include "support/program_fixtures.h"
#include "support/screen_fixture.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/drives.h"
#include "platform/line_output.h"
#include "platform/printer.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/workspace.h"

namespace print_test {

namespace fs = std::filesystem;

struct Disk {
  std::string TNUM, TITLE;
  long COUNT = 0;
  std::string CODE = {}, RMK = {}, RMK2 = {}, FREE = {};
};

struct Line {
  std::string L1;
  long COUNT = 0;
};

inline std::string padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// The number right-aligned in `width` characters, as TNUM holds it.
inline std::string right(long n, size_t width = 4) {
  std::string s = std::to_string(n);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

class PrintFixture : public testing_support::ScreenFixture {
 public:
  testing_support::TempDir home;
  fs::path drive_c = home / "C";
  platform::Drives drives{home.path()};
  platform::Printer printer{"printer.out", home.path()};
  platform::LineOutput out{con.screen(), &printer};

  PrintFixture() {
    fs::create_directories(drive_c);
    testing_support::write_file(home / "platform.cfg", "C = " + drive_c.string() + "\n");
    core::write_program_files(home.path());
    st.drives = &drives;
    st.out = &out;
    testing_support::use_catalogue(st, "C", drive_c, "VOSKS");
  }

  // Both tables written and indexed (the disks on `disk_key`, the lines on
  // COUNT), and the entry table with `entries` (core/catalog_entries.h),
  // then opened as the main menu leaves them, area 3 current.
  void catalogue(const std::vector<Disk>& disks, const std::vector<Line>& lines, const char* disk_key = "TNUM",
                 const std::vector<core::EntryValues>& entries = {}) {
    xbase::Workspace ws;
    xbase::DbfTable::create(drive_c / st.SS, core::disk_table_schema());
    xbase::WorkArea& d = ws.area(core::Area::Disks);
    d.use(drive_c / st.SS);
    for (const Disk& k : disks)
      d.append_record({{"TNUM", xbase::Value::text(k.TNUM)},
                       {"TITLE", xbase::Value::text(k.TITLE)},
                       {"CODE", xbase::Value::text(k.CODE)},
                       {"RMK", xbase::Value::text(k.RMK)},
                       {"RMK2", xbase::Value::text(k.RMK2)},
                       {"FREE", xbase::Value::text(k.FREE)},
                       {"COUNT", xbase::Value::number(static_cast<double>(k.COUNT))}});
    d.index_on(disk_key, drive_c / (st.TT + ".NTX"));
    xbase::DbfTable::create(drive_c / st.FF, core::file_line_table_schema());
    xbase::WorkArea& l = ws.area(core::Area::FileLines);
    l.use(drive_c / st.FF);
    for (const Line& k : lines)
      l.append_record({{"L1", xbase::Value::text(k.L1)}, {"COUNT", xbase::Value::number(static_cast<double>(k.COUNT))}});
    l.index_on("COUNT", drive_c / (st.FFN + ".NTX"));
    xbase::DbfTable::create(drive_c / st.entry_table, core::entry_table_schema());
    {
      xbase::DbfTable table(drive_c / st.entry_table);
      const core::EntryLayout layout(table);
      for (const core::EntryValues& e : entries)
        for (const std::string& r : core::entry_records(table, layout, e)) table.append(r.data());
    }
    xbase::WorkArea& en = ws.area(core::Area::Entries);
    en.use(drive_c / st.entry_table);
    en.index_on("COUNT", drive_c / (st.entry_index + ".NTX"));
    ws.area(core::Area::Disks).close();
    ws.area(core::Area::FileLines).close();
    en.close();
    core::open_catalog_tables(st);
  }

  // Runs `procedure` with the keys given; the run stops where the script
  // ends. True when the procedure returned by itself.
  template <class Procedure>
  bool run(Procedure procedure) {
    try {
      procedure(st);
      return true;
    } catch (const testing_support::ScriptEnded&) {
      return false;
    }
  }

  std::string printed() { return testing_support::read_file(home / "printer.out"); }
  std::string on_c(const std::string& name) { return testing_support::read_file(drive_c / name); }
  // The files on drive C but the catalogue's own lock (.VOSKS.lock), which
  // stays while the program runs, and what is remembered of each index
  // found sound (.VOSKS.NTX.checked, for the next start).
  std::vector<std::string> files_on_c() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(drive_c))
      if (e.path().extension() != ".lock" && e.path().extension() != ".checked")
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Whether the screen at any wait for a key showed `text` at (row, col).
  bool shown_at(int row, int col, const std::string& text) {
    platform::Screen s;
    for (const auto& saved : con.seen) {
      s.restore(saved);
      if (s.text(row, col, static_cast<int>(text.size())) == text) return true;
    }
    return false;
  }
  bool shown(const std::string& text) {
    platform::Screen s;
    for (const auto& saved : con.seen) {
      s.restore(saved);
      for (int r = 0; r < platform::kRows; ++r)
        if (s.text(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace print_test

namespace print_test {

// `n` disks numbered 1..n (TNUM right-aligned, COUNT the same), each
// with its number in every text.
inline std::vector<Disk> numbered_disks(int n, long first = 1) {
  std::vector<Disk> disks;
  for (long i = first; i < first + n; ++i) {
    const std::string k = std::to_string(i);
    disks.push_back(Disk{right(i), "Title " + k, i, "C" + k.substr(0, 2), "Remark " + k, "Second remark " + k,
                         "1 FILE(S) WITH " + k + ",000 BYTES FREE"});
  }
  return disks;
}

// A file line as the catalogue stores it: name in 1-12, size ending in 21,
// date in 24-31, description from 33; 72 characters.
inline std::string file_line(const std::string& name, const std::string& size = "1,024",
                             const std::string& description = "") {
  std::string l(72, ' ');
  l.replace(0, name.size(), name);
  l.replace(21 - size.size(), size.size(), size);
  l.replace(23, 8, " 1-05-97");
  l.replace(32, std::min<size_t>(description.size(), 40), description.substr(0, 40));
  return l;
}

// The disk numbers the Listing file shows, in order (the first four
// characters of each disk's first line; its second begins with blanks).
inline std::vector<std::string> listed_numbers(const std::string& listing) {
  std::vector<std::string> numbers;
  size_t pos = 0;
  while ((pos = listing.find("\r\n", pos)) != std::string::npos) {
    pos += 2;
    size_t end = listing.find("\r\n", pos);
    std::string line = listing.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (line.size() == 96 && line.substr(0, 31) != std::string(31, ' ')) numbers.push_back(line.substr(0, 4));
  }
  return numbers;
}

}  // namespace print_test
