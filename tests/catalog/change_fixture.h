// Catalogues for the Change and Erase scenarios: disks put straight into
// the tables, the settings record open in area 4, the tables opened in
// their areas the way the main menu leaves them, and the tables read back.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/work_areas.h"
#include "catalog/columns.h"
#include "catalog_fixture.h"
#include "core/catalog_tables.h"
#include "core/catalog_schema.h"
#include "platform/keys.h"
#include "xbase/field_codec.h"
#include "xbase/workspace.h"

namespace catalog_test {

struct Disk {
  std::string TNUM, TITLE;
  long COUNT = 0;
  int lines = 0;  // file lines FILE<n>.TXT with the description "about <n>"
  std::string CODE = "ABC", RMK = "first remark", RMK2 = "second remark", FREE = "OLD SUMMARY";
  double FREEZ = 1;
};

struct StoredDisk {
  std::string TNUM, TITLE, CODE, RMK, RMK2, FREE;
  long COUNT = 0;
  double FREEZ = 0;
};

inline std::string numbered(long n, size_t width = 4) {
  std::string s = std::to_string(n);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

// The file line of FILE<n>.TXT as a read would have stored it.
inline std::string file_line(int n, const std::string& description) {
  return catalog::fit(catalog::fit("FILE" + std::to_string(n) + ".TXT", 12) + "      100   5-01-97 " + description, 72);
}

struct ChangeFixture : CatalogFixture {
  testing_support::CatalogFiles files = use_catalogue();
  fs::path settings = home / "COLOUR.SET";

  explicit ChangeFixture(const std::string& disk_key = "TNUM") {
    if (disk_key != "TNUM") testing_support::make_empty_catalogue(files, disk_key);
    st.ws.area(core::Area::Settings).use(settings);
    st.AUDO = 1;
    st.OPT = "GN";
  }

  void add(const std::vector<Disk>& disks) {
    {
      xbase::Workspace ws;
      xbase::WorkArea& d = ws.area(core::Area::Disks);
      xbase::WorkArea& l = ws.area(core::Area::FileLines);
      d.use(files.disks, {files.disks_index});
      l.use(files.lines, {files.lines_index});
      for (const Disk& disk : disks) {
        d.append_blank();
        auto text = [&](const char* f, const std::string& v) { d.replace(f, xbase::Value::text(v)); };
        text("TNUM", disk.TNUM);
        text("TITLE", disk.TITLE);
        text("CODE", disk.CODE);
        text("RMK", disk.RMK);
        text("RMK2", disk.RMK2);
        text("FREE", disk.FREE);
        d.replace("COUNT", xbase::Value::number(static_cast<double>(disk.COUNT)));
        d.replace("FREEZ", xbase::Value::number(disk.FREEZ));
        for (int n = 1; n <= disk.lines; ++n) {
          l.append_blank();
          l.replace("L1", xbase::Value::text(file_line(n, "about " + std::to_string(n))));
          l.replace("COUNT", xbase::Value::number(static_cast<double>(disk.COUNT)));
        }
      }
    }
    st.FILL += static_cast<long>(disks.size());
  }

  // Disks numbered 1..n, titles "DISK <n>", COUNT = n.
  void add_numbered(int n, int lines = 2) {
    std::vector<Disk> disks;
    for (int i = 1; i <= n; ++i) disks.push_back({numbered(i), "DISK " + std::to_string(i), i, lines});
    add(disks);
  }

  // Runs `procedure` as the main menu does: both tables open, area 3
  // current. False when the script ran out while it still waited.
  bool run(const std::function<void(core::State&)>& procedure, std::initializer_list<int> keys) {
    core::open_catalog_tables(st);
    con.script(keys);
    try {
      procedure(st);
    } catch (const testing_support::ScriptEnded&) {
      return false;
    }
    return true;
  }

  static std::string field(xbase::DbfTable& t, uint32_t r, const char* name) {
    return std::string(xbase::field_bytes(t.record(r), *t.field(name)));
  }
  std::vector<StoredDisk> disks() {
    xbase::DbfTable t(files.disks);
    std::vector<StoredDisk> out;
    for (uint32_t r = 1; r <= t.record_count(); ++r)
      out.push_back({field(t, r, "TNUM"), field(t, r, "TITLE"), field(t, r, "CODE"), field(t, r, "RMK"),
                     field(t, r, "RMK2"), field(t, r, "FREE"), std::stol(field(t, r, "COUNT")),
                     xbase::parse_number(field(t, r, "FREEZ"))});
    return out;
  }
  // The lines of one disk, found the way the program finds them: through
  // the file-line index.
  std::vector<std::string> lines(long count) {
    xbase::Workspace ws;
    xbase::WorkArea& l = ws.area(core::Area::FileLines);
    l.use(files.lines, {files.lines_index});
    std::vector<std::string> out;
    for (l.seek(xbase::Value::number(static_cast<double>(count)));
         !l.eof() && static_cast<long>(l.value("COUNT").number()) == count; l.skip())
      out.push_back(l.value("L1").text());
    return out;
  }
  uint32_t line_records() { return xbase::DbfTable(files.lines).record_count(); }
  long stored_fill() {
    xbase::DbfTable t(settings);
    return std::stol(field(t, 1, "FILL"));
  }

  // Every byte of the four catalogue files, to show that nothing changed.
  std::vector<std::string> snapshot() {
    std::vector<std::string> out;
    for (const fs::path& p : {files.disks, files.disks_index, files.lines, files.lines_index})
      out.push_back(testing_support::read_file(p));
    return out;
  }

  // The screen of the n-th wait from the end (1 = the last).
  platform::Screen seen(size_t from_end = 1) {
    platform::Screen s;
    s.restore(con.seen[con.seen.size() - from_end]);
    return s;
  }
};

}  // namespace catalog_test
