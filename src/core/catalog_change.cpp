#include "core/catalog_change.h"

#include "core/core_tables.h"
#include "core/state.h"

namespace core {

CatalogChange::CatalogChange(State& st) : journal_(resolve(st, kChangeJournal)) {
  journal_.enlist(st.ws.area(Area::FileLines));
  journal_.enlist(st.ws.area(Area::Disks));
}

void recover_catalog_change(State& st) { xbase::Journal::recover(resolve(st, kChangeJournal)); }

}  // namespace core
