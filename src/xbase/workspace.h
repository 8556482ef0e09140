// The ten work areas, the current one, SET DELETED, and the names an
// expression may use: fields of the current area, alias->field, and the
// program's variables through the owner's callback.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "xbase/name_scope.h"
#include "xbase/record_ranges.h"
#include "xbase/work_area.h"

namespace xbase {

class Workspace : public NameScope {
 public:
  static constexpr int kAreas = 10;
  using VariableLookup = std::function<const Value*(std::string_view name)>;

  explicit Workspace(VariableLookup variables = {});
  ~Workspace() override;
  // The areas point back at their workspace: it stays where it was made.
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Areas live as long as the workspace. area() and select() take 1..10:
  // Error(Other) otherwise, and the current area stays as it was.
  WorkArea& area(int number);
  WorkArea& current() { return *areas_[static_cast<size_t>(current_ - 1)]; }
  int current_number() const { return current_; }
  void select(int number);
  // The program names its areas by an enum of its own.
  template <class AreaName>
    requires std::is_enum_v<AreaName>
  WorkArea& area(AreaName name) { return area(static_cast<int>(name)); }
  template <class AreaName>
    requires std::is_enum_v<AreaName>
  void select(AreaName name) { select(static_cast<int>(name)); }
  // The area with this alias (case-insensitive), or nullptr.
  WorkArea* find_alias(std::string_view alias);

  void set_deleted(bool hide) { hide_deleted_ = hide; }
  bool deleted_hidden() const { return hide_deleted_; }
  // The most threads a scan of a large table uses (count, find_records):
  // as many as the machine has up to kMostScanThreads, unless set lower;
  // 1 scans everything on the calling thread.
  void set_scan_threads(unsigned most) { scan_threads_ = most == 0 ? 1 : most; }
  unsigned scan_threads() const { return scan_threads_; }
  void set_variables(VariableLookup variables) { variables_ = std::move(variables); }

  std::optional<FieldBinding> field(std::string_view alias, std::string_view name) override;
  const Value* variable(std::string_view name) override;

 private:
  std::array<std::unique_ptr<WorkArea>, kAreas> areas_;
  int current_ = 1;
  bool hide_deleted_ = false;
  unsigned scan_threads_ = kMostScanThreads;
  VariableLookup variables_;
};

}  // namespace xbase
