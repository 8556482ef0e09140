/*
 * Prepares what the program's tests start from: a State with frame, rules and colours filled in,
 * and a catalogue of three tables with an index each. The paths are worked out from a base name
 * first, and make_empty_catalogue then creates the files at those paths.
 */
#include "support/program_fixtures.h"

#include "core/boxes.h"
#include "core/catalog_names.h"
#include "core/catalog_tables.h"
#include "core/catalog_schema.h"
#include "core/core_tables.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/work_areas.h"
#include "xbase/dbf_table.h"
#include "xbase/workspace.h"

namespace testing_support {

void set_startup_screen(core::State& st) {
  st.FRAME = std::string(core::kDoubleFrame);
  // 0xCD is the double horizontal line of CP437: 80 of them span the screen, 78 leave a column
  // free on either side for a frame.
  st.LINE = std::string(80, '\xCD');
  st.LINE1 = std::string(78, '\xCD');
  st.S = "W+";
  st.SB = "B";
  st.E = "N";
  st.BAC = "W";
  st.B = "B";
  st.colours.standard = platform::make_attr(15, 1);
  st.colours.input = platform::make_attr(0, 7);
}

CatalogFiles catalogue_files(const std::filesystem::path& dir, std::string_view base) {
  const core::CatalogNames names = core::catalog_names(base);
  // The values go in by position and are all paths, so a swapped pair would still compile: keep
  // the order of CatalogFiles's members.
  return {dir / names.disk_table,      dir / core::index_file(names.disk_index), dir / names.line_table,
          dir / core::index_file(names.line_index), dir / names.entry_table, dir / core::index_file(names.entry_index)};
}

CatalogFiles use_catalogue(core::State& st, std::string_view drive, const std::filesystem::path& drive_dir,
                           std::string_view base) {
  st.DD = std::string(drive);
  core::set_file_names(st, base);
  return catalogue_files(drive_dir, base);
}

void make_empty_catalogue(const CatalogFiles& files, const std::string& disk_key) {
  xbase::DbfTable::create(files.disks, core::disk_table_schema());
  xbase::DbfTable::create(files.lines, core::file_line_table_schema());
  xbase::Workspace ws;
  ws.area(core::Area::Disks).use(files.disks);
  ws.area(core::Area::Disks).index_on(disk_key, files.disks_index);
  ws.area(core::Area::FileLines).use(files.lines);
  ws.area(core::Area::FileLines).index_on("COUNT", files.lines_index);
  // A missing file is no error for remove, so this also works in a fresh directory.
  std::filesystem::remove(files.entries);
  core::make_entry_table(files.entries, files.entries_index);
}

}  // namespace testing_support
