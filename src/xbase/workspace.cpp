/*
 * Owns the ten work areas and resolves the names in an expression: a field through the current
 * area or the one its alias names, a variable through the owner's callback. Areas are numbered
 * from 1 outside and from 0 in the array.
 */
#include "xbase/workspace.h"

#include <string>

#include "base/text.h"
#include "xbase/errors.h"

namespace xbase {

Workspace::Workspace(VariableLookup variables) : variables_(std::move(variables)) {
  for (int i = 0; i < kAreas; ++i) areas_[static_cast<size_t>(i)] = std::make_unique<WorkArea>(*this, i + 1);
}

Workspace::~Workspace() = default;

WorkArea& Workspace::area(int number) {
  if (number < 1 || number > kAreas) throw Error(ErrorKind::Other, "No such work area", std::to_string(number));
  return *areas_[static_cast<size_t>(number - 1)];
}

void Workspace::select(int number) {
  // Called for its range check alone: it throws before current_ changes.
  area(number);
  current_ = number;
}

WorkArea* Workspace::find_alias(std::string_view alias) {
  // An open area's alias wins over the letters: "b" gives area 2, open or not, only when no open
  // area has the alias B.
  for (auto& area : areas_)
    if (area->is_open() && base::iequals(area->alias(), alias)) return area.get();
  // The letters A to J name areas 1 to 10 as in xBase.
  if (alias.size() == 1) {
    const char letter = base::upper_char(alias[0]);
    if (letter >= 'A' && letter < 'A' + kAreas) return areas_[static_cast<size_t>(letter - 'A')].get();
  }
  return nullptr;
}

std::optional<FieldBinding> Workspace::field(std::string_view alias, std::string_view name) {
  WorkArea* area = alias.empty() ? &current() : find_alias(alias);
  if (!area) return std::nullopt;
  return area->binding(name);
}

const Value* Workspace::variable(std::string_view name) { return variables_ ? variables_(name) : nullptr; }

}  // namespace xbase
