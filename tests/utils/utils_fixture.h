// The utilities on small catalogues made by the tests: the catalogue of
// the Change scenarios (drive C, base name VOSKS, the settings record in
// area 4), lines put in with the texts a test needs, and the tables read
// back through the engine and by the peers (python3-dbf, dbfread, Perl's
// XBase::Index).
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "catalog/change_fixture.h"
#include "find/find_fixture.h"
#include "core/catalog_change.h"
#include "core/catalog_tables.h"
#include "core/program_files.h"
#include "support/peer_readers.h"
#include "support/test_support.h"
#include "xbase/field_codec.h"
#include "xbase/ntx_index.h"

namespace utils_test {

namespace fs = std::filesystem;
using catalog_test::ChangeFixture;
using catalog_test::Disk;

// A stored line: name in 1-12, size ending in column 21, date in 24-31,
// description from 33.
inline std::string line(const std::string& name, const std::string& size = "100", const std::string& date = " 1-05-97",
                        const std::string& description = "") {
  return find_test::file_line(name, size, date, description);
}

inline std::string name_of(const std::string& l1) { return std::string(base::trim(l1.substr(0, 12))); }

struct StoredLine {
  std::string L1;
  long COUNT = 0;
  bool deleted = false;
  bool operator==(const StoredLine&) const = default;
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

struct UtilsFixture : ChangeFixture {
  // The printer codes ship beside the program: Printer SetUp and the
  // Lists&Labels menu read them.
  explicit UtilsFixture(const std::string& disk_key = "TNUM") : ChangeFixture(disk_key) {
    for (const core::ProgramFile& p : core::program_files())
      if (p.name == "PRINT.SET") core::write_program_file(home.path(), p);
  }

  // File lines put straight into the table (after the disks' own).
  void add_lines(const std::vector<StoredLine>& lines) {
    xbase::Workspace ws;
    xbase::WorkArea& l = ws.area(core::Area::FileLines);
    l.use(files.lines, {files.lines_index});
    for (const StoredLine& s : lines) {
      l.append_record({{"L1", xbase::Value::text(s.L1)}, {"COUNT", xbase::Value::number(static_cast<double>(s.COUNT))}});
      if (s.deleted) l.delete_record();
    }
  }

  // Runs a utility as the Utilities menu does, with both tables open and
  // the disk table current. False when the script ran out first.
  bool utility(const std::function<void(core::State&)>& task, std::initializer_list<int> keys = {}) {
    return run(task, keys);
  }

  // The next start: every table closed, an unfinished change put right,
  // the catalogue opened again from its files.
  void restart() {
    core::close_all_tables(st);
    core::recover_catalog_change(st);
    core::open_catalog_tables(st);
  }

  // The file-line table in record order.
  std::vector<StoredLine> stored_lines() {
    xbase::DbfTable t(files.lines);
    std::vector<StoredLine> out;
    for (uint32_t r = 1; r <= t.record_count(); ++r)
      out.push_back({field(t, r, "L1"), std::stol(field(t, r, "COUNT")), t.record(r)[0] == '*'});
    return out;
  }
  // Names (columns 1-12, trimmed) of a disk's lines in the order the index gives them.
  std::vector<std::string> names(long count) {
    std::vector<std::string> out;
    for (const std::string& l : lines(count)) out.push_back(name_of(l));
    return out;
  }
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (const catalog_test::StoredDisk& d : disks()) out.push_back(std::string(base::trim(d.TITLE)));
    return out;
  }
  long stored_number(const char* field_name) {
    xbase::DbfTable t(settings);
    return std::stol(field(t, 1, field_name));
  }
  std::string index_key(const fs::path& index) { return xbase::NtxIndex(index).expression(); }
};

// ------------------------------------------------------------------ peers

using testing_support::peer;
using testing_support::peer_rows;
using testing_support::peer_walk;

// What the peers print for the file-line table, made from the lines.
inline std::vector<std::string> rows_of(const std::vector<StoredLine>& lines) {
  std::vector<std::string> rows;
  for (const StoredLine& s : lines)
    rows.push_back("R " + std::string(s.deleted ? "1" : "0") + "|" + std::string(base::trim_right(s.L1)) + "|" +
                   std::to_string(s.COUNT) + ".0");
  return rows;
}

// Both python readers agree with the engine on the file-line table, and
// Perl walks its index in COUNT order through every record. dbfread lists
// the live records first, then the deleted ones.
inline void peers_agree_on_lines(UtilsFixture& f) {
  const std::vector<StoredLine> stored = f.stored_lines();
  std::vector<StoredLine> live_first = stored;
  std::stable_partition(live_first.begin(), live_first.end(), [](const StoredLine& s) { return !s.deleted; });
  EXPECT_EQ(peer_rows("dbf", f.files.lines), rows_of(stored));
  EXPECT_EQ(peer_rows("dbfread", f.files.lines), rows_of(live_first));
  std::vector<uint32_t> walk = peer_walk(f.files.lines_index, f.files.lines, "COUNT");
  for (size_t i = 1; i < walk.size(); ++i) {
    const StoredLine &a = stored[walk[i - 1] - 1], &b = stored[walk[i] - 1];
    EXPECT_TRUE(a.COUNT < b.COUNT || (a.COUNT == b.COUNT && walk[i - 1] < walk[i])) << "at " << i;
  }
}

}  // namespace utils_test
