/*
 * Resolves three variable names, ignoring case, to pointers into the State; other names give null.
 */
#include "core/state.h"

#include "base/text.h"

namespace core {

const xbase::Value* State::variable(std::string_view name) const {
  if (base::iequals(name, "SELECTN")) return &SELECTN;
  if (base::iequals(name, "AF")) return &AF;
  if (base::iequals(name, "ER")) return &ER;
  return nullptr;
}

}  // namespace core
