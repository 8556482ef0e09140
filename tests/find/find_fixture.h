// A small catalogue on drive C of a temporary program directory, opened in
// areas 2 and 3 as the main menu leaves it, and FIND run on it with a key
// script. Screens are read back by row and column.
#pragma once
#include <cmath>
#include <concepts>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/text.h"
#include "core/boxes.h"
#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/state.h"
#include "find/find.h"
#include "platform/drives.h"
#include "support/program_fixtures.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"
#include "xbase/ntx_index.h"

namespace find_test {

struct Disk {
  std::string TNUM, TITLE;
  long COUNT = 0;
  std::string CODE = {}, RMK = {}, RMK2 = {}, FREE = {};
  long FREEZ = 0;
};

struct Line {
  std::string L1;
  long COUNT = 0;
};

// A file line as the catalogue stores it: name in 1-12, size ending in 21,
// date in 24-31, description from 33.
inline std::string file_line(std::string name, std::string size = "100", std::string date = " 1-05-97",
                             std::string description = "") {
  std::string l(72, ' ');
  l.replace(0, name.size(), name);
  l.replace(21 - size.size(), size.size(), size);
  l.replace(23, date.size(), date);
  l.replace(32, std::min<size_t>(description.size(), 40), description.substr(0, 40));
  return l;
}

using base::pad_right;

class FindFixture : public testing_support::ScreenFixture {
 public:
  FindFixture() {
    std::filesystem::create_directories(dir_ / "C");
    testing_support::write_file(dir_ / "platform.cfg", "C = " + (dir_ / "C").string() + "\n");
    st.drives = &drives_;
    testing_support::use_catalogue(st, "C", dir_ / "C", "VOSKS");
  }

  // Writes both tables and their indexes (the disks on `disk_key`), and
  // the entry table with `entries` (core/catalog_entries.h), then opens
  // them as the main menu does.
  void catalogue(const std::vector<Disk>& disks, const std::vector<Line>& lines, const char* disk_key = "TNUM",
                 const std::vector<core::EntryValues>& entries = {}) {
    write_table(st.SS, core::disk_table_schema(), disks.size(), [&](xbase::DbfTable& t, char* rec, size_t i) {
      const Disk& d = disks[i];
      set(t, rec, "TNUM", xbase::Value::text(d.TNUM));
      set(t, rec, "TITLE", xbase::Value::text(d.TITLE));
      set(t, rec, "CODE", xbase::Value::text(d.CODE));
      set(t, rec, "RMK", xbase::Value::text(d.RMK));
      set(t, rec, "RMK2", xbase::Value::text(d.RMK2));
      set(t, rec, "FREE", xbase::Value::text(d.FREE));
      set(t, rec, "COUNT", xbase::Value::number(static_cast<double>(d.COUNT)));
      set(t, rec, "FREEZ", xbase::Value::number(static_cast<double>(d.FREEZ)));
    });
    index_on(st.SS, disk_key, st.TT);
    write_table(st.FF, core::file_line_table_schema(), lines.size(), [&](xbase::DbfTable& t, char* rec, size_t i) {
      set(t, rec, "L1", xbase::Value::text(lines[i].L1));
      set(t, rec, "COUNT", xbase::Value::number(static_cast<double>(lines[i].COUNT)));
    });
    index_on(st.FF, "COUNT", st.FFN);
    {
      const std::filesystem::path p = drives_.resolve(core::on_drive(st.DD, st.entry_table)).path;
      xbase::DbfTable::create(p, core::entry_table_schema());
      xbase::DbfTable t(p);
      const core::EntryLayout layout(t);
      for (const core::EntryValues& e : entries)
        for (const std::string& r : core::entry_records(t, layout, e)) t.append(r.data());
    }
    index_on(st.entry_table, "COUNT", st.entry_index);
    core::open_catalog_tables(st);
  }

  // The Linux path of a catalogue file on drive C.
  std::filesystem::path path_of(const std::string& name) { return drives_.resolve(core::on_drive(st.DD, name)).path; }

  // FIND with the keys given; the run stops where the script ends.
  void find(std::initializer_list<int> keys) {
    con.keys(keys);
    try {
      find::FIND(st);
      returned = true;
    } catch (const testing_support::ScriptEnded&) {
    }
  }
  void type(const std::string& text) { con.text(text); }

  bool blinking(int r, int c) { return (attr(r, c) & 0x80) != 0; }
  // The text of a pick-list slot (1-32).
  std::string slot(int s) { return s <= 16 ? row(s + 1, 11, 26) : row(s - 15, 43, 26); }
  std::string text_at(const platform::Screen::Saved& s, int r, int c, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(s.cells[r * platform::kCols + c + i].ch));
    return out;
  }

  bool returned = false;

 private:
  template <class Fill>
  void write_table(const std::string& name, const xbase::Schema& schema, size_t count, Fill fill) {
    const std::filesystem::path p = drives_.resolve(core::on_drive(st.DD, name)).path;
    xbase::DbfTable::create(p, schema);
    xbase::DbfTable t(p);
    std::string rec(t.record_length(), ' ');
    for (size_t i = 0; i < count; ++i) {
      rec.assign(t.blank_record(), t.record_length());
      fill(t, rec.data(), i);
      t.append(rec.data());
    }
  }
  static void set(xbase::DbfTable& t, char* rec, const char* field, const xbase::Value& v) {
    xbase::store_value(rec, *t.field(field), v);
  }
  void index_on(const std::string& table, const char* field, const std::string& index) {
    xbase::DbfTable t(drives_.resolve(core::on_drive(st.DD, table)).path);
    const xbase::FieldInfo* f = t.field(field);
    const uint16_t width = f->def.length;
    std::vector<char> keys(static_cast<size_t>(width) * t.record_count());
    for (uint32_t r = 1; r <= t.record_count(); ++r) {
      std::string_view bytes = xbase::field_bytes(t.record(r), *f);
      char* key = keys.data() + static_cast<size_t>(r - 1) * width;
      if (f->def.type == xbase::FieldType::Numeric)
        xbase::encode_numeric_key(xbase::parse_number(bytes), width, f->def.decimals, key);
      else
        bytes.copy(key, width);
    }
    xbase::NtxIndex::build(drives_.resolve(core::on_drive(st.DD, index + ".NTX")).path, field, width,
                        f->def.decimals, keys.data(), t.record_count());
  }

  testing_support::TempDir dir_;
  platform::Drives drives_{dir_.path()};
};

// A case of a parameterised table prints as its name, so that the listed
// test names (ctest's among them) read as the case, not as its bytes. In
// the unnamed namespace because the test files keep their cases there,
// where argument-dependent lookup finds this.
namespace {
template <class Case>
  requires requires(const Case& c) {
    { c.name } -> std::convertible_to<const char*>;
  }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}
}  // namespace

}  // namespace find_test
