/*
 * Stores this subsystem's three disk operations in the State, to be called through it.
 */
#include "catalog/catalog.h"

#include "catalog/change_disk.h"
#include "catalog/erase_disk.h"
#include "catalog/read_disk.h"
#include "core/state.h"

namespace catalog {

void link(core::State& st) {
  st.ADD = ADD;
  st.UPDATE = UPDATE;
  st.DELETE = DELETE;
}

}  // namespace catalog
