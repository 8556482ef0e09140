#include "catalog/catalog.h"

#include "catalog/read_disk.h"
#include "core/state.h"

namespace catalog {

void link(core::State& st) {
  st.ADD = ADD;
  recover_unfinished_store(st);
}

}  // namespace catalog
