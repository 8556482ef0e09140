#include "utils/rebuild.h"

#include <string>
#include <vector>

#include "core/catalog_change.h"
#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "utils/deleted_records.h"
#include "utils/entry_rewrite.h"

namespace utils {

namespace {

std::string live(const char* ghost) { return std::string(".not. (") + ghost + ")"; }

// The table in `area` written to `name` on the data drive without its
// ghosts, in the order of `count_field` (its COUNT) or as it stood; it
// takes the old one's place at the commit. Returns the records written.
uint32_t rewrite(core::State& st, core::CatalogChange& change, core::Area area, const char* name, const char* ghost,
                 bool in_count_order, std::string_view count_field) {
  const std::filesystem::path fresh = core::resolve(st, core::on_drive(st.DD, name));
  change.replace_at_commit(area, fresh);
  core::WORK(st);
  std::vector<xbase::SortKey> keys;  // none: the order the records stand in
  if (in_count_order) keys.push_back({std::string(count_field), false});
  return st.ws.area(area).sort_to(fresh, keys, live(ghost));
}

// Drawn before work that waits for no key: shown at once, or the Working
// notice would take its place unseen.
void notice(core::State& st, std::string_view line1, std::string_view line2) {
  core::message_window(st, line1, line2);
  core::cursor_to_wait_row(st);
  st.con.flush();
}

}  // namespace

void rebuild_catalogue(core::State& st, bool in_count_order) {
  core::open_catalog_tables(st);
  uint32_t disks = 0;
  {
    core::CatalogChange change(st);
    change.enlist(core::Area::Settings);
    DeletedRecords hidden(st.ws, true);
    // The entries follow their lines: those of the lines the rewrite leaves
    // out (ghosts, deleted ones: what its condition finds) go too; the sorts
    // keep each disk's lines in order.
    std::vector<bool> kept;
    if (entries_stored(st)) {
      xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
      const xbase::ScanResult live_lines = lines.find_records(live(kGhostLine));
      kept.resize(lines.lastrec() + 1u);
      for (uint32_t i = 0; i < live_lines.count; ++i) kept[live_lines.records[i]] = true;
    }
    const EntryRewrite entries(st, 0, [&](const core::FileLine&, uint32_t record) {
      return kept[record] ? std::optional<std::string>(std::string()) : std::nullopt;
    });
    rewrite(st, change, core::Area::FileLines, kSortedLines, kGhostLine, in_count_order,
            core::field_name(core::LineField::Count));
    entries.write(st, change);
    disks = rewrite(st, change, core::Area::Disks, kSortedDisks, kGhostDisk, in_count_order,
                    core::field_name(core::DiskField::Count));
    core::store_setting(st, core::SettingField::DiskCount, static_cast<long>(disks));
    change.commit();
  }
  st.FILL = static_cast<long>(disks);
  core::open_disks(st);
}

void build_for_speed(core::State& st) {
  notice(st, "This Could Take Up To 10 Minutes.", "{You May Want To Take A Break}");
  rebuild_catalogue(st, true);
}

void chase_ghosts(core::State& st) {
  notice(st, "Who Ya Gonna Call?", "Ghost Buster!!");
  rebuild_catalogue(st, false);
}

}  // namespace utils
