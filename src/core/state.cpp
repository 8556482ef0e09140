/*
 * Looks up filter-text variables by name, ignoring case, and hands out pointers into the State,
 * null for other names.
 */
#include "core/state.h"

#include "base/text.h"
#include "core/lines_found.h"

namespace core {

const xbase::Value* State::variable(std::string_view name) const {
  if (base::iequals(name, "SELECTN")) return &SELECTN;
  if (base::iequals(name, "AF")) return &AF;
  if (base::iequals(name, "ER")) return &ER;
  if (base::iequals(name, kNameTextVariable)) return &name_text;
  return nullptr;
}

}  // namespace core
