#include "core/catalog_change.h"

#include "core/core_tables.h"
#include "core/state.h"

namespace core {

CatalogChange::CatalogChange(State& st) : st_(st), journal_(resolve(st, kChangeJournal)) {
  journal_.enlist(st.ws.area(Area::FileLines));
  journal_.enlist(st.ws.area(Area::Disks));
}

void CatalogChange::enlist(Area area) { journal_.enlist(st_.ws.area(area)); }

void CatalogChange::replace_at_commit(Area area, const std::filesystem::path& replacement) {
  journal_.replace_at_commit(st_.ws.area(area), replacement);
}

void recover_catalog_change(State& st) { xbase::Journal::recover(resolve(st, kChangeJournal)); }

}  // namespace core
