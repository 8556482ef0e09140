// The names an expression compiled for one work area resolves: the fields
// of one table, read through a record pointer the owner keeps current,
// and everything else (other areas, variables) through the workspace.
#pragma once
#include "xbase/dbf_table.h"
#include "xbase/name_scope.h"
#include "xbase/workspace.h"

namespace xbase {

inline FieldBinding bind(const FieldInfo& f, const char* const* slot) {
  return FieldBinding{slot, f.offset, f.def.length, f.def.decimals, f.def.type};
}

class TableScope : public NameScope {
 public:
  TableScope(const DbfTable* table, const char* const* slot, Workspace& workspace)
      : table_(table), slot_(slot), workspace_(workspace) {}
  std::optional<FieldBinding> field(std::string_view alias, std::string_view name) override {
    if (!alias.empty()) return workspace_.field(alias, name);
    if (!table_) return std::nullopt;
    const FieldInfo* f = table_->field(name);
    if (!f) return std::nullopt;
    return bind(*f, slot_);
  }
  const Value* variable(std::string_view name) override { return workspace_.variable(name); }

 private:
  const DbfTable* table_;
  const char* const* slot_;
  Workspace& workspace_;
};

}  // namespace xbase
