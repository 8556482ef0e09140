// A program directory in a temporary place, made from the shipped files,
// with drives C and D mapped, and a State on a scripted console that sees
// it: what the start-up, SetUp and fault-handler scenarios run on.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/core_tables.h"
#include "core/program_end.h"
#include "core/program_files.h"
#include "core/startup.h"
#include "platform/drives.h"
#include "platform/line_output.h"
#include "support/program_fixtures.h"
#include "support/screen_fixture.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/workspace.h"

namespace core_test {

namespace fs = std::filesystem;

struct ProgramDirFixture {
  testing_support::TempDir tmp;
  fs::path dir = tmp / "home";
  testing_support::ScriptedConsole con;
  platform::LineOutput out{con.screen(), nullptr};
  std::unique_ptr<platform::Drives> drives;
  std::unique_ptr<core::State> state;

  ProgramDirFixture() {
    fs::create_directories(dir / "drives" / "C");
    fs::create_directories(dir / "drives" / "D");
    core::write_program_files(dir);
    testing_support::write_file(dir / "platform.cfg", "C = drives/C\nD = drives/D\n");
    drives = std::make_unique<platform::Drives>(dir);
    state = std::make_unique<core::State>(con);
    st().drives = drives.get();
    st().out = &out;
  }
  core::State& st() { return *state; }

  // A field of the one settings record, as stored (or written).
  std::string setting(const std::string& field) {
    xbase::DbfTable t(dir / "COLOUR.SET");
    return std::string(xbase::field_bytes(t.record(1), *t.field(field)));
  }
  void set_setting(const std::string& field, const xbase::Value& v) {
    xbase::DbfTable t(dir / "COLOUR.SET");
    std::string rec(t.record(1), t.record_length());
    xbase::store_value(rec.data(), *t.field(field), v);
    t.write_record(1, rec.data());
  }
  void set_setting(const std::string& field, const char* text) { set_setting(field, xbase::Value::text(text)); }

  // The data files of the base name VOSKS on drive C, as the SetUp screen
  // makes them, with `disks` disk records and as many file lines.
  void make_data_files(int disks = 0) {
    set_setting("DAT", "C");
    st().DD = "C";
    const testing_support::CatalogFiles files = testing_support::catalogue_files(dir / "drives/C", "VOSKS");
    testing_support::make_empty_catalogue(files);
    for (const fs::path& table : {files.disks, files.lines}) {
      xbase::DbfTable t(table);
      for (int i = 1; i <= disks; ++i) {
        std::string rec(t.blank_record(), t.record_length());
        xbase::store_value(rec.data(), *t.field("COUNT"), xbase::Value::number(i));
        t.append(rec.data());
      }
    }
    // The indexes built anew over those records, as the SetUp screen and
    // every later change leave them.
    xbase::Workspace ws;
    xbase::WorkArea& a = ws.area(core::Area::Spare);
    a.use(files.disks);
    a.index_on("TNUM", files.disks_index);
    a.use(files.lines);
    a.index_on("COUNT", files.lines_index);
  }
  uint32_t records(const fs::path& table) { return xbase::DbfTable(table).record_count(); }

  // The whole program: the exit status of ProgramEnd, or -1 when the
  // script ran out first.
  int run() {
    try {
      core::run_program(st());
    } catch (const core::ProgramEnd& end) {
      return end.status;
    } catch (const testing_support::ScriptEnded&) {
      return -1;
    }
  }

  // The screen as it stood at the n-th wait for a key (from 0), and the
  // first wait whose screen shows `text` at (row, col); -1 when none did.
  std::string at_wait(size_t n, int row, int col, size_t len) {
    platform::Screen s;
    s.restore(con.seen.at(n));
    return s.text(row, col, static_cast<int>(len));
  }
  int wait_showing(int row, int col, const std::string& text) {
    for (size_t i = 0; i < con.seen.size(); ++i)
      if (at_wait(i, row, col, text.size()) == text) return static_cast<int>(i);
    return -1;
  }
  std::string row(int r, int c = 0, int n = platform::kCols) { return con.screen().text(r, c, n); }
};

}  // namespace core_test
