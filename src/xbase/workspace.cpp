#include "xbase/workspace.h"

#include <string>

#include "xbase/errors.h"
#include "xbase/field_codec.h"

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
  area(number);
  current_ = number;
}

WorkArea* Workspace::find_alias(std::string_view alias) {
  for (auto& a : areas_)
    if (a->is_open() && equal_nocase(a->alias(), alias)) return a.get();
  // The letters A to J name areas 1 to 10 as in xBase.
  if (alias.size() == 1) {
    char c = alias[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c >= 'A' && c < 'A' + kAreas) return areas_[static_cast<size_t>(c - 'A')].get();
  }
  return nullptr;
}

std::optional<FieldBinding> Workspace::field(std::string_view alias, std::string_view name) {
  WorkArea* a = alias.empty() ? &current() : find_alias(alias);
  if (!a) return std::nullopt;
  return a->binding(name);
}

const Value* Workspace::variable(std::string_view name) { return variables_ ? variables_(name) : nullptr; }

}  // namespace xbase
